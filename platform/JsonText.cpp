/*
 * Parses JSON text behind a linear scan of its nesting depth, and turns a failure of either step
 * into an error text.
 */
#include "platform/JsonText.h"

#include <nlohmann/json.hpp>

#include "platform/Excerpt.h"

std::string JsonText::CheckNesting(std::string_view text, size_t maxDepth) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped byte cannot end the string
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 64, the 65th bracket open at the same time is the one refused.
      if (++depth > maxDepth)
        return "nests deeper than " + std::to_string(maxDepth) + " levels (at byte " + std::to_string(i) + ")";
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return {};
}

std::optional<Json> JsonText::Parse(std::string_view text, std::string& error) {
  error = CheckNesting(text);
  if (!error.empty()) return std::nullopt;
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {  // also a number too large for a double
    error = Excerpt(e.what());
    return std::nullopt;
  }
}
