/*
 * Holds a colour as four floats, opaque white by default, compared exactly.
 */
#pragma once

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBBAA, as written in the rich-text tags.
  static constexpr Color FromHex(unsigned rgba) {
    // Shifts out one byte per channel: 0xFF8000FF gives 1, 128/255, 0, 1.
    return {((rgba >> 24) & 0xFF) / 255.f, ((rgba >> 16) & 0xFF) / 255.f,
            ((rgba >> 8) & 0xFF) / 255.f, (rgba & 0xFF) / 255.f};
  }
};
