#pragma once
// The natural pixel size of an SVG picture, read from the text of its root element as the
// rasteriser reads it: width and height at 96 dots an inch (px, pt, pc, mm, cm, in or no unit),
// each one that is missing or zero taken from the viewBox, rounded up to whole pixels. Only
// that plain form is read; a size in em, ex or per cent, a malformed number, or a picture sized
// by its contents gives nothing, and the caller learns the size by rasterising the picture.

#include <optional>
#include <string_view>

struct SvgSize {
  int width = 0, height = 0;

  static std::optional<SvgSize> Read(std::string_view svg);
};
