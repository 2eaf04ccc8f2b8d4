#pragma once
// One press-and-release state machine for every button: a press picks the top-most graphic under
// the pointer; releasing over the same button clicks it. Dragging or the wheel over a scrolling
// list scrolls it instead. Drawing only reads the button's pressed flag.

#include "platform/Component.h"
#include "platform/Math.h"

class Scene;
class Button;
class ScrollRect;

class PointerRouter {
 public:
  // Runs after Input::BeginFrame, before the scene's Update.
  void Process(Scene& scene);
  void Reset();
  // True while the pointer is held on something of the user interface (the game's own drag of
  // the world ignores such drags).
  bool pointerOverUi() const { return overUi_; }
  static PointerRouter& Shared();

 private:
  ComponentRef<Button> pressed_;
  ComponentRef<ScrollRect> dragging_;
  Vector2 pressAt_;
  bool overUi_ = false;
};
