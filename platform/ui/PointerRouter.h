#pragma once
// One press-and-release state machine for every button: a press picks the top-most graphic under
// the pointer; releasing over the same button clicks it. A press that travels more than
// kDragSlop is a drag wherever it started: it clicks nothing, and over a scrolling list it
// scrolls the list (the wheel too). Drawing only reads the button's pressed flag.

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
  // True while the pointer is held on something of the user interface.
  bool pointerOverUi() const { return overUi_; }
  // Screen pixels a press may travel and still be a tap.
  static constexpr float kDragSlop = 8;
  static bool IsDrag(Vector2 pressAt, Vector2 now) { return Vector2::Distance(pressAt, now) > kDragSlop; }
  static PointerRouter& Shared();

 private:
  ComponentRef<Button> pressed_;
  ComponentRef<ScrollRect> dragging_;
  Vector2 pressAt_;
  bool overUi_ = false;
  bool dragged_ = false;  // the held press has travelled past the slop
};
