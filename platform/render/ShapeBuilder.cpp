#include "platform/render/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

static constexpr float kPi = 3.14159265358979f;

// The outward normal of step i of a corner's arc.
static Vector2 ArcNormal(int corner, int i, int segments) {
  float start = kPi + corner * kPi / 2;  // y-down, so increasing angles turn clockwise
  float a = start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(segments);
  return {std::cos(a), std::sin(a)};
}

// The normals of every corner for each number of steps that panels use, worked out once: a
// frame draws dozens of panels.
static constexpr int kTabledSegments = 16;
static const Vector2* TabledNormals(int segments) {
  static const auto table = [] {
    std::vector<std::vector<Vector2>> t(kTabledSegments + 1);
    for (int s = 1; s <= kTabledSegments; ++s)
      for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= s; ++i) t[s].push_back(ArcNormal(corner, i, s));
    return t;
  }();
  return segments <= kTabledSegments ? table[segments].data() : nullptr;
}

void ShapeBuilder::RoundedRect(const Rect& r, float radius, int segments, std::vector<Vector2>& points,
                               std::vector<Vector2>& normals) {
  float rad = std::clamp(radius, 0.f, std::min(r.width, r.height) / 2);
  segments = std::max(1, segments);
  // Corner centres clockwise on screen from the top-left; each arc starts where the last ended.
  const Vector2 centres[4] = {{r.x + rad, r.y + rad},
                              {r.x + r.width - rad, r.y + rad},
                              {r.x + r.width - rad, r.y + r.height - rad},
                              {r.x + rad, r.y + r.height - rad}};
  const size_t perCorner = static_cast<size_t>(segments) + 1;
  points.resize(4 * perCorner);
  normals.resize(4 * perCorner);
  const Vector2* tabled = TabledNormals(segments);
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= segments; ++i) {
      size_t k = corner * perCorner + static_cast<size_t>(i);
      Vector2 n = tabled ? tabled[k] : ArcNormal(corner, i, segments);
      points[k] = centres[corner] + n * rad;
      normals[k] = n;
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
