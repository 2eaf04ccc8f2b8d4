#pragma once
// One picture of a figure, placed in world space, as the skeletal-animation layer hands it to
// the renderer.

#include <string>

#include "platform/Color.h"
#include "platform/Math.h"

struct DrawPart {
  std::string sprite;      // SVG asset name
  Vector3 position;        // world position of the part's pivot
  float rotation = 0;      // world degrees, counter-clockwise
  Vector2 size{1, 1};      // world units
  Vector2 pivot{0.5f, 0.5f};
  bool flipX = false;
  Color color = Color::White();
};
