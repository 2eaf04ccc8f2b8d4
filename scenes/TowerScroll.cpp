#include "scenes/TowerScroll.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiWalk.h"
#include "scenes/TowerLayout.h"

namespace {

// Whether the pointer belongs to the user interface rather than to the tower: anything on the
// screen canvases (bars, popups and their backdrops) and the buttons and lists of the floors.
// A floor's own pictures count as the tower, so a drag may start on them.
bool OverUi(const Scene& scene, Vector2 point) {
  Graphic* hit = HitTest(scene, point);
  if (!hit) return false;
  GameObject* o = hit->gameObject();
  Canvas* canvas = o->GetComponentInParent<Canvas>();
  if (canvas && canvas->renderMode == RenderMode::ScreenSpace) return true;
  return o->GetComponentInParent<Button>() || o->GetComponentInParent<ScrollRect>();
}

}  // namespace

void TowerScroll::Start() {
  camera_ = GetComponent<Camera>();
  lastHighest_ = highestY();
  Clamp();
}

float TowerScroll::highestY() const {
  if (!tower || !camera_) return lowestY;
  return std::max(lowestY, tower->roofTopWorldY() + roofMargin - camera_->orthographicSize);
}

void TowerScroll::Update(float dt) {
  HandlePointer();
  GlideAfterRoof(dt);
  Clamp();
  nearRoof_ = transform()->localPosition.y >= highestY() - followSlack;
}

void TowerScroll::GlideAfterRoof(float dt) {
  float top = highestY();
  if (top > lastHighest_ + 0.001f && nearRoof_) following = true;
  lastHighest_ = top;
  if (!following || dragging) return;
  float& y = transform()->localPosition.y;
  y = std::min(top, y + followSpeed * dt);
  if (y >= top) following = false;
}

void TowerScroll::HandlePointer() {
  if (Input::GetMouseButtonDown(0)) dragging = !OverUi(*scene(), Input::mousePosition());
  if (!Input::GetMouseButton(0)) dragging = false;
  float pixelsPerUnit = camera_ ? camera_->pixelsPerUnit() : 1;
  // The world follows the finger: dragging down (screen y grows) shows higher floors. The press
  // frame's delta is the jump to where the press began, not a drag.
  if (dragging && !Input::GetMouseButtonDown(0)) ScrollBy(Input::mouseDelta().y / pixelsPerUnit);
  if (float wheel = Input::mouseScrollDelta(); wheel != 0 && !OverUi(*scene(), Input::mousePosition()))
    ScrollBy(wheel * wheelStep);
}

void TowerScroll::ScrollBy(float dy) {
  following = false;  // the player's own scroll wins over the glide
  transform()->localPosition.y += dy;
  Clamp();
}

void TowerScroll::ScrollToRoof() { ScrollBy(highestY() - transform()->localPosition.y); }

void TowerScroll::ScrollToStreet() { ScrollBy(lowestY - transform()->localPosition.y); }

void TowerScroll::Clamp() {
  float& y = transform()->localPosition.y;
  y = std::clamp(y, lowestY, highestY());
}
