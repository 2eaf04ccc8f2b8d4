/*
 * Sums draw statistics across kinds and frames and formats them as text. Counts from several
 * frames can be added together with +=, and Report then divides the sums by the frame count to
 * give averages.
 */
#include "platform/render/DrawCounts.h"

#include <cstdio>

uint32_t DrawCounts::TotalDraws() const {
  uint32_t n = 0;
  for (uint32_t d : draws) n += d;
  return n;
}

double DrawCounts::TotalPixels() const {
  double n = 0;
  for (double p : pixels) n += p;
  return n;
}

DrawCounts& DrawCounts::operator+=(const DrawCounts& other) {
  for (size_t i = 0; i < kKinds; ++i) {
    draws[i] += other.draws[i];
    pixels[i] += other.pixels[i];
  }
  textureSwitches += other.textureSwitches;
  return *this;
}

const char* DrawCounts::KindName(DrawKind kind) {
  switch (kind) {
    case DrawKind::Clear: return "clear";
    case DrawKind::WorldArt: return "world art";
    case DrawKind::WorldFill: return "world fill";
    case DrawKind::FigurePart: return "figure part";
    case DrawKind::UiArt: return "ui art";
    case DrawKind::UiFill: return "ui fill";
    case DrawKind::UiText: return "ui text";
    case DrawKind::Overlay: return "overlay";
    // Count is only the array size, so it shares the "?" result with values outside the enum.
    case DrawKind::Count: break;
  }
  return "?";
}

std::string DrawCounts::Report(double frames, double screenPixels) const {
  // Zero or negative divisors become 1, so the divisions below stay finite and the raw sums are
  // shown.
  if (frames <= 0) frames = 1;
  if (screenPixels <= 0) screenPixels = 1;
  char line[200];
  // With 120,000,000 pixels over 60 frames and 500,000 screen pixels, this prints 2.00 M = 4.00
  // screens.
  std::snprintf(line, sizeof line, "draws %.0f (texture switches %.0f), pixels %.2f M = %.2f screens\n",
                TotalDraws() / frames, textureSwitches / frames, TotalPixels() / frames * 1e-6,
                TotalPixels() / frames / screenPixels);
  std::string out = line;
  for (size_t i = 0; i < kKinds; ++i) {
    // Kinds without draws get no line.
    if (draws[i] == 0) continue;
    std::snprintf(line, sizeof line, "  %-12s draws %7.1f  pixels %6.3f M = %5.2f screens\n",
                  KindName(static_cast<DrawKind>(i)), draws[i] / frames, pixels[i] / frames * 1e-6,
                  pixels[i] / frames / screenPixels);
    out += line;
  }
  return out;
}
