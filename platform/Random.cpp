#include "platform/Random.h"

#include <random>

namespace {

std::mt19937_64& Engine() {
  static std::mt19937_64 engine(std::random_device{}());
  return engine;
}

}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

uint64_t Random::NextBits() { return Engine()(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Reject the top partial block of 2^64 so every value is equally likely.
  uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;
  uint64_t draw = NextBits();
  while (draw > limit) draw = NextBits();
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
  uint64_t bits = NextBits() >> 40;
  return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = Value();
  float value = minInclusive + (maxInclusive - minInclusive) * t;
  // Rounding can step just past a bound; keep the promise of the range.
  float low = minInclusive < maxInclusive ? minInclusive : maxInclusive;
  float high = minInclusive < maxInclusive ? maxInclusive : minInclusive;
  return value < low ? low : (value > high ? high : value);
}
