#pragma once
// Sums of balances, counts and timers that stop at the ends of their type instead of wrapping:
// a reward on top of the largest balance keeps the largest balance, never a negative one.

#include <cmath>
#include <cstdint>
#include <limits>

inline int SaturatingAdd(int a, int b) {
  int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// A double sum stays finite: infinity would be stored as null and make the save unreadable.
inline double SaturatingAdd(double a, double b) {
  double sum = a + b;
  if (std::isnan(sum)) return a;
  constexpr double largest = std::numeric_limits<double>::max();
  return sum > largest ? largest : sum < -largest ? -largest : sum;
}
