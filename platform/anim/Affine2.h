#pragma once
// A 2D affine map, world = (a·x + b·y + x0, c·x + d·y + y0): how the figure composes bones,
// pictures and the object's transform.

#include <cmath>

#include "platform/Math.h"

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, x0 = 0, y0 = 0;

  // Translate, then rotate (degrees, counter-clockwise), then scale.
  static Affine2 Make(float x, float y, float degrees, float sx, float sy) {
    float r = degrees * Mathf::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, -sn * sy, sn * sx, cs * sy, x, y};
  }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c,
            c * o.b + d * o.d, a * o.x0 + b * o.y0 + x0, c * o.x0 + d * o.y0 + y0};
  }
  Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + x0, c * p.x + d * p.y + y0}; }
};
