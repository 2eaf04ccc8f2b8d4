#include "platform/render/SvgSize.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr float kDpi = 96;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text from the root element's name to its closing '>', past any declaration, comment or
// doctype before it; empty when there is none.
std::string_view RootTag(std::string_view svg) {
  size_t at = 0;
  while ((at = svg.find('<', at)) != std::string_view::npos) {
    std::string_view rest = svg.substr(at);
    if (rest.starts_with("<!--")) {
      size_t end = svg.find("-->", at + 4);
      if (end == std::string_view::npos) return {};
      at = end + 3;
    } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
      size_t end = svg.find('>', at);
      if (end == std::string_view::npos) return {};
      at = end + 1;
    } else {
      size_t end = svg.find('>', at);
      if (end == std::string_view::npos) return {};
      std::string_view tag = svg.substr(at + 1, end - at - 1);
      if (!tag.starts_with("svg") || (tag.size() > 3 && !IsSpace(tag[3]) && tag[3] != '/')) return {};
      return tag.substr(3);
    }
  }
  return {};
}

struct Attributes {
  std::optional<std::string_view> width, height, viewBox;
};

// Name="value" pairs with either quote; false when the tag does not read as attributes.
bool ReadAttributes(std::string_view tag, Attributes& out) {
  size_t i = 0;
  auto skipSpace = [&] {
    while (i < tag.size() && IsSpace(tag[i])) ++i;
  };
  for (;;) {
    skipSpace();
    if (i >= tag.size() || tag[i] == '/') return true;
    size_t nameStart = i;
    while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '=') ++i;
    std::string_view name = tag.substr(nameStart, i - nameStart);
    skipSpace();
    if (i >= tag.size() || tag[i] != '=') return false;
    ++i;
    skipSpace();
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return false;
    char quote = tag[i++];
    size_t valueEnd = tag.find(quote, i);
    if (valueEnd == std::string_view::npos) return false;
    std::string_view value = tag.substr(i, valueEnd - i);
    i = valueEnd + 1;
    if (name == "width") out.width = value;
    if (name == "height") out.height = value;
    if (name == "viewBox") out.viewBox = value;
  }
}

// A length in pixels; 0 for "0", nullopt for anything not in the plain form.
std::optional<float> Length(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || value < 0) return std::nullopt;
  auto v = static_cast<float>(value);
  std::string_view unit(end, static_cast<size_t>(text.data() + text.size() - end));
  if (unit.empty() || unit == "px") return v;
  if (unit == "pt") return v / 72.0f * kDpi;
  if (unit == "pc") return v / 6.0f * kDpi;
  if (unit == "mm") return v / 25.4f * kDpi;
  if (unit == "cm") return v / 2.54f * kDpi;
  if (unit == "in") return v * kDpi;
  return std::nullopt;
}

// The viewBox's width and height: four numbers apart by spaces or commas.
std::optional<std::pair<float, float>> ViewBoxSize(std::string_view text) {
  float numbers[4];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (float& n : numbers) {
    while (p < end && (IsSpace(*p) || *p == ',')) ++p;
    double value = 0;
    auto [next, ec] = std::from_chars(p, end, value);
    if (ec != std::errc()) return std::nullopt;
    n = static_cast<float>(value);
    p = next;
  }
  while (p < end && IsSpace(*p)) ++p;
  if (p != end || numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  return std::pair{numbers[2], numbers[3]};
}

// One side: its own length unless missing or zero, else the viewBox's.
std::optional<float> Side(const std::optional<std::string_view>& own, std::optional<float> fromViewBox) {
  if (own) {
    std::optional<float> length = Length(*own);
    if (!length) return std::nullopt;
    if (*length > 0) return length;
  }
  return fromViewBox;
}

}  // namespace

std::optional<SvgSize> SvgSize::Read(std::string_view svg) {
  std::string_view tag = RootTag(svg);
  Attributes a;
  if (tag.empty() || !ReadAttributes(tag, a)) return std::nullopt;
  std::optional<std::pair<float, float>> box;
  if (a.viewBox) {
    box = ViewBoxSize(*a.viewBox);
    if (!box) return std::nullopt;
  }
  std::optional<float> w = Side(a.width, box ? std::optional(box->first) : std::nullopt);
  std::optional<float> h = Side(a.height, box ? std::optional(box->second) : std::nullopt);
  if (!w || !h) return std::nullopt;
  // Whole pixels, rounded up as the rasteriser sizes its picture.
  float pw = std::ceil(*w), ph = std::ceil(*h);
  if (pw < 1 || ph < 1 || pw > 1 << 16 || ph > 1 << 16) return std::nullopt;
  return SvgSize{static_cast<int>(pw), static_cast<int>(ph)};
}
