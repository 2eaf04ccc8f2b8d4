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
// The text without its tags.
std::string StripRichText(std::string_view text);
