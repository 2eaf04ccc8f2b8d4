/*
 * Supplies the vector, rectangle and scalar arithmetic for positions and movement. The types are
 * plain values: operators return new ones, and only the compound assignments change their object.
 * Lengths, distances and the MoveTowards steps all build on Magnitude. The scalar helpers in Mathf
 * follow the same patterns, but its Lerp limits t where the vector versions do not.
 */
#pragma once
// Small value types for positions, sizes and rectangles. World space is y-up in world units;
// screen space is y-down in logical canvas pixels.

#include <cmath>

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  // Compares the floats exactly, so results of different calculations may differ by a rounding
  // error and count as unequal.
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // (3, 4) has length 5 and gives (0.6, 0.8). A length of 1e-6 or less gives the zero vector
  // instead of dividing by almost nothing, so the result is not always of length 1.
  Vector2 Normalized() const { float m = Magnitude(); return m > 1e-6f ? *this / m : Vector2{}; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  // t is not clamped: 1.5 goes half the distance past b.
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float m = d.Magnitude();
    // Landing exactly on the target prevents overshoot and lets callers compare with ==. The
    // second test keeps a zero distance out of the division when maxDelta is negative.
    if (m <= maxDelta || m < 1e-9f) return target;
    // From (0, 0) towards (3, 4) with maxDelta 2, the direction is (0.6, 0.8) and the result (1.2,
    // 1.6).
    return current + d / m * maxDelta;
  }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Left implicit so that a Vector2 can be passed where a Vector3 is expected, with z as 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.Magnitude();
    if (m <= maxDelta || m < 1e-9f) return target;
    return current + d / m * maxDelta;
  }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool Contains(Vector2 p) const {
    // The left and top edges belong to the rectangle and the far ones do not, so a point on the
    // border of two adjoining rectangles hits just one. A zero width or height contains nothing.
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
};

namespace Mathf {
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  // From 10 towards 4 with maxDelta 2 this gives 8, then 6, then exactly 4 through the test above.
  return current + (target > current ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.f : -1.f; }
constexpr float Deg2Rad = 3.14159265358979f / 180.f;
constexpr float Rad2Deg = 180.f / 3.14159265358979f;
}  // namespace Mathf
