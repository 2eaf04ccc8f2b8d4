#include "platform/render/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

static constexpr float kPi = 3.14159265358979f;

void ShapeBuilder::RoundedRect(const Rect& r, float radius, int segments, std::vector<Vector2>& points,
                               std::vector<Vector2>& normals) {
  points.clear();
  normals.clear();
  float rad = std::clamp(radius, 0.f, std::min(r.width, r.height) / 2);
  segments = std::max(1, segments);
  // Corner centres clockwise on screen from the top-left; each arc starts where the last ended.
  const Vector2 centres[4] = {{r.x + rad, r.y + rad},
                              {r.x + r.width - rad, r.y + rad},
                              {r.x + r.width - rad, r.y + r.height - rad},
                              {r.x + rad, r.y + r.height - rad}};
  for (int corner = 0; corner < 4; ++corner) {
    float start = kPi + corner * kPi / 2;  // y-down, so increasing angles turn clockwise
    for (int i = 0; i <= segments; ++i) {
      float a = start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(segments);
      Vector2 n{std::cos(a), std::sin(a)};
      points.push_back(centres[corner] + n * rad);
      normals.push_back(n);
    }
  }
}

// Where a ray from the centre at a clockwise angle from twelve o'clock leaves the rectangle.
static Vector2 RayExit(Vector2 centre, float halfW, float halfH, float angle) {
  Vector2 d{std::sin(angle), -std::cos(angle)};
  float tx = std::fabs(d.x) > 1e-6f ? halfW / std::fabs(d.x) : 1e30f;
  float ty = std::fabs(d.y) > 1e-6f ? halfH / std::fabs(d.y) : 1e30f;
  return centre + d * std::min(tx, ty);
}

void ShapeBuilder::RadialFill(const Rect& r, float fraction, std::vector<Vector2>& points) {
  points.clear();
  float f = Mathf::Clamp01(fraction);
  if (f <= 0) return;
  Vector2 c = r.Center();
  float hw = r.width / 2, hh = r.height / 2;
  float sweep = f * 2 * kPi;
  float a = std::atan2(hw, hh);  // angle of the top-right corner
  const float cornerAngles[4] = {a, kPi - a, kPi + a, 2 * kPi - a};
  const Vector2 corners[4] = {{r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}, {r.x, r.y}};
  points.push_back(c);
  points.push_back(RayExit(c, hw, hh, 0));
  for (int i = 0; i < 4; ++i)
    if (cornerAngles[i] < sweep) points.push_back(corners[i]);
  points.push_back(RayExit(c, hw, hh, sweep));
}

int ShapeBuilder::CornerSegments(float radiusPixels) {
  return std::clamp(static_cast<int>(std::ceil(radiusPixels / 3)), 2, 16);
}
