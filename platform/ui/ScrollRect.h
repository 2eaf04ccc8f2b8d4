#pragma once
// A scrolling list: the content's anchored position moves by drag or wheel within the viewport,
// clamped so the content never leaves a gap at either end.

#include "platform/Component.h"
#include "platform/Math.h"

class RectTransform;

class ScrollRect : public Component {
 public:
  RectTransform* content = nullptr;   // child whose height grows with its rows
  RectTransform* viewport = nullptr;  // the visible window (defaults to this object's rect)
  bool vertical = true;
  bool horizontal = false;
  float wheelStep = 60;  // canvas units per wheel notch

  // Moves the content by a drag delta in canvas units (y-up).
  void Scroll(Vector2 delta);

 private:
  void Clamp();
};
