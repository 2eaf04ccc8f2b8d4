#pragma once
// Reading JSON texts that come from outside (saves, configuration, settings, animation data):
// nesting is checked before parsing, so a hostile text of a million brackets is refused in one
// pass over its bytes with a short message instead of being built into a million-deep tree.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

class JsonText {
 public:
  // Far deeper than any file of the game (a save nests six levels).
  static constexpr size_t kMaxDepth = 64;

  // Empty when the text's arrays and objects nest at most maxDepth levels, else the reason with
  // the byte where the limit was passed. Brackets inside strings do not count.
  static std::string CheckNesting(std::string_view text, size_t maxDepth = kMaxDepth);

  // Parses text after CheckNesting; on failure error holds a short reason (the parser's own
  // message, cut to a couple of hundred characters) and the result is empty.
  static std::optional<Json> Parse(std::string_view text, std::string& error);
};
