/*
 * Turns tagged text into coloured runs by collecting the stretches ScanRichText reports; stripping
 * joins those runs again without their colours.
 */
#include "platform/ui/RichText.h"

std::optional<Color> ParseTagColor(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  unsigned value = 0;
  for (char c : hex) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
  }
  // Six digits get FF as the last byte, so "FF8000" and "FF8000FF" give the same colour.
  if (hex.size() == 6) value = value << 8 | 0xFF;
  return Color::FromHex(value);
}

std::vector<TextRun> ParseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<Color> stack;
  ScanRichText(text, stack, [&](std::string_view shown, const Color* color) {
    std::optional<Color> c;
    if (color) c = *color;
    // Joins neighbouring stretches of equal colour, or both without one, so adjacent runs always
    // differ.
    if (!runs.empty() && runs.back().color == c)
      runs.back().text += shown;
    else
      runs.push_back({std::string(shown), c});
  });
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const auto& run : ParseRichText(text)) out += run.text;
  return out;
}
