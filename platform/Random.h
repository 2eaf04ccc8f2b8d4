#pragma once

#include <cstdint>

// The game's shared random generator (main thread). Seeded draws give the same sequence on
// every platform, because the distributions are computed here rather than by the library.
class Random {
 public:
  static void Seed(uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float between the two bounds, both included.
  static float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1], both ends included.
  static float Value();
  // 64 raw bits from the generator.
  static uint64_t NextBits();
};
