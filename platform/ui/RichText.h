#pragma once
// Splits a text with <color=#RRGGBB[AA]>…</color> tags into coloured runs; tags nest. A malformed
// tag is shown as written, so a stray '<' never eats the rest of the text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"

struct TextRun {
  std::string text;
  std::optional<Color> color;  // none: the element's own colour
  bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> ParseRichText(std::string_view text);
// The colour of a tag's hex digits (6 or 8), or none when they are not a colour.
std::optional<Color> ParseTagColor(std::string_view hex);

// Calls onText(shown, color) for each stretch of shown text between the tags, in order; color is
// nullptr for the element's own colour. The caller keeps `stack` (the open tags' colours), so a
// scan allocates nothing once it has grown.
template <class OnText>
void ScanRichText(std::string_view text, std::vector<Color>& stack, OnText&& onText) {
  stack.clear();
  size_t start = 0, i = 0;
  auto flush = [&](size_t end) {
    if (end > start) onText(text.substr(start, end - start), stack.empty() ? nullptr : &stack.back());
  };
  while (i < text.size()) {
    if (text[i] == '<') {
      std::string_view rest = text.substr(i);
      if (rest.starts_with("<color=#")) {
        size_t close = rest.find('>');
        if (close != std::string_view::npos) {
          if (auto c = ParseTagColor(rest.substr(8, close - 8))) {
            flush(i);
            stack.push_back(*c);
            i += close + 1;
            start = i;
            continue;
          }
        }
      } else if (rest.starts_with("</color>") && !stack.empty()) {
        flush(i);
        stack.pop_back();
        i += 8;
        start = i;
        continue;
      }
    }
    ++i;
  }
  flush(i);
}
// The text without its tags.
std::string StripRichText(std::string_view text);
