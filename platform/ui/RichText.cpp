#include "platform/ui/RichText.h"

static std::optional<Color> ParseHexColor(std::string_view hex) {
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
  if (hex.size() == 6) value = value << 8 | 0xFF;
  return Color::FromHex(value);
}

std::vector<TextRun> ParseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<Color> stack;
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    std::optional<Color> c;
    if (!stack.empty()) c = stack.back();
    if (!runs.empty() && runs.back().color == c)
      runs.back().text += current;
    else
      runs.push_back({current, c});
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      std::string_view rest = text.substr(i);
      if (rest.starts_with("<color=#")) {
        size_t close = rest.find('>');
        if (close != std::string_view::npos) {
          if (auto c = ParseHexColor(rest.substr(8, close - 8))) {
            flush();
            stack.push_back(*c);
            i += close + 1;
            continue;
          }
        }
      } else if (rest.starts_with("</color>") && !stack.empty()) {
        flush();
        stack.pop_back();
        i += 8;
        continue;
      }
    }
    current += text[i++];
  }
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const auto& run : ParseRichText(text)) out += run.text;
  return out;
}
