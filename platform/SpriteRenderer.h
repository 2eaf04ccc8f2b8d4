#pragma once
// A picture drawn in the world at its object's transform: an SVG asset by name (or a plain
// rectangle when empty), size in world units, centred on the object.

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"

class SpriteRenderer : public Component {
 public:
  std::string sprite;
  Vector2 size{1, 1};
  Vector2 pivot{0.5f, 0.5f};
  Color color = Color::White();
  bool flipX = false;
  int sortingOrder = 0;  // higher draws later
  // Drawn after every canvas instead of with the world, for pickups that fly to a balance on
  // the screen; sortingOrder still orders such sprites among themselves.
  bool overScreen = false;
  float cornerRadius = 0;  // world units, plain rectangles only
};
