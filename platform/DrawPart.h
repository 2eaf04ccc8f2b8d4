#pragma once
// One picture of a figure, placed in world space, as the skeletal-animation layer hands it to
// the renderer.

#include <string_view>

#include "platform/Color.h"
#include "platform/Math.h"

struct DrawPart {
  // SVG asset name, borrowed from the figure's own data: valid while the frame is drawn, and
  // copying it allocates nothing however many parts a frame has.
  std::string_view sprite;
  Vector3 position;        // world position of the part's pivot
  float rotation = 0;      // world degrees, counter-clockwise
  Vector2 size{1, 1};      // world units
  Vector2 pivot{0.5f, 0.5f};
  bool flipX = false;
  Color color = Color::White();
};
