#pragma once
// Rounding used by every economy figure and amount text: nearest whole number, ties to the even
// neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Written out rather than relying on the current
// floating-point rounding mode, which a library could have changed.

#include <cmath>

inline double RoundToEven(double value) {
  if (!std::isfinite(value)) return value;
  double whole = std::trunc(value);
  if (std::fabs(value - whole) == 0.5) return 2.0 * std::round(value / 2.0);
  return std::round(value);
}

// Ties to even at `decimals` places: the value is scaled, rounded and scaled back.
inline double RoundToEven(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  return RoundToEven(value * scale) / scale;
}
