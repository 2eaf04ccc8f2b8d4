#include "platform/ui/PointerRouter.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiWalk.h"

PointerRouter& PointerRouter::Shared() {
  static PointerRouter router;
  return router;
}

void PointerRouter::Reset() {
  pressed_ = {};
  dragging_ = {};
  overUi_ = false;
}

// A drag longer than this (pixels) no longer counts as a tap.
static constexpr float kTapSlop = 24;

void PointerRouter::Process(Scene& scene) {
  Vector2 p = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    Graphic* hit = HitTest(scene, p);
    overUi_ = hit != nullptr;
    pressAt_ = p;
    pressed_ = hit ? hit->gameObject()->GetComponentInParent<Button>() : nullptr;
    dragging_ = hit ? hit->gameObject()->GetComponentInParent<ScrollRect>() : nullptr;
    if (Button* b = pressed_.get()) b->pressed = b->interactable;
  } else if (Input::GetMouseButton(0)) {
    if (ScrollRect* s = dragging_.get()) {
      Vector2 d = Input::mouseDelta();
      s->Scroll({d.x, -d.y});  // screen y-down to canvas y-up... content moves with the finger
    }
    if (Vector2::Distance(p, pressAt_) > kTapSlop && dragging_.get())
      if (Button* b = pressed_.get()) {
        b->pressed = false;
        pressed_ = nullptr;
      }
  }
  if (Input::GetMouseButtonUp(0)) {
    Button* b = pressed_.get();
    pressed_ = nullptr;
    dragging_ = nullptr;
    overUi_ = false;
    if (b) {
      b->pressed = false;
      Graphic* hit = HitTest(scene, p);
      if (hit && hit->gameObject()->GetComponentInParent<Button>() == b) b->Click();
    }
  }
  if (float wheel = Input::mouseScrollDelta(); wheel != 0) {
    if (Graphic* hit = HitTest(scene, p))
      if (auto* s = hit->gameObject()->GetComponentInParent<ScrollRect>()) s->Scroll({0, -wheel * s->wheelStep});
  }
}
