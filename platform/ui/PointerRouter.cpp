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
  dragged_ = false;
}

void PointerRouter::Process(Scene& scene) {
  Vector2 p = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    Graphic* hit = HitTest(scene, p);
    overUi_ = hit != nullptr;
    pressAt_ = p;
    dragged_ = false;
    pressed_ = hit ? hit->gameObject()->GetComponentInParent<Button>() : nullptr;
    dragging_ = hit ? hit->gameObject()->GetComponentInParent<ScrollRect>() : nullptr;
    if (Button* b = pressed_.get()) b->pressed = b->interactable;
  } else if (Input::GetMouseButton(0)) {
    Vector2 d = Input::mouseDelta();
    if (!dragged_ && IsDrag(pressAt_, p)) {
      dragged_ = true;
      d = p - pressAt_;  // the list catches up with the finger at once
      if (Button* b = pressed_.get()) b->pressed = false;
      pressed_ = nullptr;
    }
    // Screen y runs down, canvas y up: the content moves with the finger.
    if (ScrollRect* s = dragging_.get(); s && dragged_) s->Scroll({d.x, -d.y});
  }
  if (Input::GetMouseButtonUp(0)) {
    Button* b = pressed_.get();
    pressed_ = nullptr;
    dragging_ = nullptr;
    overUi_ = false;
    if (b) {
      b->pressed = false;
      // A release far from the press (in the same frame as the travel) is still a drag.
      Graphic* hit = HitTest(scene, p);
      if (!IsDrag(pressAt_, p) && hit && hit->gameObject()->GetComponentInParent<Button>() == b) b->Click();
    }
  }
  if (float wheel = Input::mouseScrollDelta(); wheel != 0) {
    if (Graphic* hit = HitTest(scene, p))
      if (auto* s = hit->gameObject()->GetComponentInParent<ScrollRect>()) s->Scroll({0, -wheel * s->wheelStep});
  }
}
