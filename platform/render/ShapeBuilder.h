#pragma once
// Outlines of the filled shapes the renderer draws as triangle fans: rounded panels and the
// swept part of a radial fill. Points are in logical screen pixels (y-down).

#include <vector>

#include "platform/Math.h"

class ShapeBuilder {
 public:
  // The perimeter of a rounded rectangle, clockwise on screen, with each point's outward normal.
  // The radius is clamped to half the shorter side; segments is the number of steps per corner.
  static void RoundedRect(const Rect& r, float radius, int segments, std::vector<Vector2>& points,
                          std::vector<Vector2>& normals);

  // The part of a rectangle swept clockwise from twelve o'clock by a fraction of a turn: the
  // centre first, then the boundary from the start ray to the end ray. The polygon is exact (its
  // corners are the rectangle's own), so a fan over it covers the swept area and nothing else.
  static void RadialFill(const Rect& r, float fraction, std::vector<Vector2>& points);

  // Corner steps for a radius in physical pixels: enough that the arc looks round.
  static int CornerSegments(float radiusPixels);
};
