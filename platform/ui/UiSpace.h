#pragma once
// From canvas units to the logical screen (y-down pixels), for drawing and hit tests.

#include "platform/Math.h"

class Canvas;

// The screen rectangle of a rectangle given in the canvas's units; a world canvas goes through
// the main camera.
Rect CanvasRectToScreen(const Canvas* canvas, Rect canvasRect);
// The same mapping for a walk over all of one canvas's rectangles: a world canvas's transforms
// and the camera are read once, and each rectangle goes through the same steps, so it lands on
// exactly the same pixels.
class CanvasMapping {
 public:
  explicit CanvasMapping(const Canvas* canvas);
  Rect ToScreen(const Rect& canvasRect) const;
  // A world canvas seen through the camera, neither turned nor deeper than kept: each axis maps
  // on its own and in order, so a rectangle holding others maps to one holding theirs.
  bool KeepsBoxes() const;

 private:
  struct Level {
    Vector3 scale, position;
    float cos = 1, sin = 0;
    bool turned = false;
  };
  static constexpr int kMaxLevels = 12;
  Vector3 ToWorld(Vector3 local) const;

  const Canvas* canvas_;
  bool world_ = false, shown_ = true, deep_ = false, turned_ = false;  // deep_: more levels than kept; mapped as before
  Level levels_[kMaxLevels];  // the canvas's transform first, then its parents'
  int levelCount_ = 0;
  float worldScale_ = 1, ppu_ = 1;
  Vector3 camera_;
};

// Screen pixels per canvas unit (1 on the screen canvas).
float CanvasScreenScale(const Canvas* canvas);
