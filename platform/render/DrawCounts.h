#pragma once
// What one frame handed to the GPU, by kind of draw: draws, the texture switches between
// consecutive draws, and the pixels covered (destination areas after clipping, in physical
// pixels, summed). On a software rasteriser the covered pixels are most of a frame's cost, so
// these show where it goes; they are the same on every machine, unlike times.

#include <array>
#include <cstdint>
#include <string>

enum class DrawKind : uint8_t { Clear, WorldArt, WorldFill, FigurePart, UiArt, UiFill, UiText, Overlay, Count };

struct DrawCounts {
  static constexpr size_t kKinds = static_cast<size_t>(DrawKind::Count);

  std::array<uint32_t, kKinds> draws{};
  std::array<double, kKinds> pixels{};
  uint32_t textureSwitches = 0;

  void Add(DrawKind kind, double coveredPixels) {
    draws[static_cast<size_t>(kind)] += 1;
    pixels[static_cast<size_t>(kind)] += coveredPixels;
  }
  uint32_t Draws(DrawKind kind) const { return draws[static_cast<size_t>(kind)]; }
  double Pixels(DrawKind kind) const { return pixels[static_cast<size_t>(kind)]; }
  uint32_t TotalDraws() const;
  double TotalPixels() const;
  DrawCounts& operator+=(const DrawCounts& other);

  // "draws 812 (texture switches 640), pixels 3.10 M = 6.0 screens of W × H" and one line per
  // kind, each figure divided by `frames` (per frame when the counts are a run's sum).
  std::string Report(double frames, double screenPixels) const;
  static const char* KindName(DrawKind kind);
};
