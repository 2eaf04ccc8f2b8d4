#pragma once
// From canvas units to the logical screen (y-down pixels), for drawing and hit tests.

#include "platform/Math.h"

class Canvas;

// The screen rectangle of a rectangle given in the canvas's units; a world canvas goes through
// the main camera.
Rect CanvasRectToScreen(const Canvas* canvas, Rect canvasRect);
// The same mapping worked out once for a canvas, for a walk over all its rectangles: a world
// canvas's transforms and the camera are read when it is made, not for every rectangle.
class CanvasMapping {
 public:
  explicit CanvasMapping(const Canvas* canvas);
  Rect ToScreen(const Rect& canvasRect) const;

 private:
  bool world_ = false, shown_ = true;
  Vector2 origin_, perX_, perY_;  // the screen point of the canvas origin; screen pixels per canvas unit along x and y
};

// Screen pixels per canvas unit (1 on the screen canvas).
float CanvasScreenScale(const Canvas* canvas);
