#include "scenes/TowerScroll.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiWalk.h"
#include "scenes/TowerLayout.h"

void TowerScroll::Start() {
  camera_ = GetComponent<Camera>();
  Clamp();
}

float TowerScroll::highestY() const {
  if (!tower || !camera_) return lowestY;
  return std::max(lowestY, tower->roofTopWorldY() + roofMargin - camera_->orthographicSize);
}

bool TowerScroll::InView(float bottomY, float topY) const {
  float half = camera_ ? camera_->orthographicSize : 0;
  float y = transform()->localPosition.y;
  return bottomY >= y - half + bottomBarUnits && topY <= y + half - topBarUnits;
}

void TowerScroll::Update(float dt) {
  HandlePointer();
  Move(dt);
  Clamp();
  if (hallButton) {
    bool away = transform()->localPosition.y > lowestY + hallButtonHeight && glide_ != Glide::Street;
    if (hallButton->activeSelf() != away) hallButton->SetActive(away);
  }
}

// Popups and their backdrops (screen canvases over the main screen) and scrolling lists keep
// the pointer; the bars of the main screen, the floors' buttons and figures do not.
bool TowerScroll::BlocksTower(Vector2 screenPoint) const {
  Graphic* hit = HitTest(*scene(), screenPoint);
  if (!hit) return false;
  GameObject* o = hit->gameObject();
  if (o->GetComponentInParent<ScrollRect>()) return true;
  Canvas* canvas = o->GetComponentInParent<Canvas>();
  return canvas && canvas->renderMode == RenderMode::ScreenSpace && canvas->sortingOrder > uiSortingLimit;
}

void TowerScroll::HandlePointer() {
  Vector2 at = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    pressOnTower_ = !BlocksTower(at);
    pressAt_ = at;
    dragging = false;
  }
  if (!Input::GetMouseButton(0)) {
    pressOnTower_ = false;
    dragging = false;
  }
  float pixelsPerUnit = camera_ ? camera_->pixelsPerUnit() : 1;
  // The world follows the finger: dragging down (screen y grows) shows higher floors. The drag
  // starts with the whole travel since the press, so nothing of it is lost to the slop.
  if (pressOnTower_ && !dragging && PointerRouter::IsDrag(pressAt_, at)) {
    dragging = true;
    ScrollBy((at.y - pressAt_.y) / pixelsPerUnit);
  } else if (dragging) {
    ScrollBy(Input::mouseDelta().y / pixelsPerUnit);
  }
  if (float wheel = Input::mouseScrollDelta(); wheel != 0 && !BlocksTower(at)) ScrollBy(wheel * wheelStep);
}

void TowerScroll::FollowRoof() {
  if (!tower) return;
  // The new floor is the top one; its slot spans one floor distance around its origin.
  float base = tower->transform()->position().y;
  float middle = base + tower->roofY() - tower->floorDistance;
  float half = tower->floorDistance / 2;
  if (InView(middle - half, middle + half)) return;
  glide_ = Glide::Roof;
  following = true;
}

void TowerScroll::ScrollToHall() {
  glide_ = Glide::Street;
  following = true;
}

// Glides ease in on their target but never crawl: at least followSpeed, and fast enough to
// cover a tall tower in about a second.
void TowerScroll::Move(float dt) {
  if (glide_ == Glide::None || dragging) return;
  float target = glide_ == Glide::Roof ? highestY() : lowestY;
  float& y = transform()->localPosition.y;
  float gap = target - y;
  float step = std::max(followSpeed, std::abs(gap) * 4) * dt;
  if (std::abs(gap) <= step) {
    y = target;
    glide_ = Glide::None;
    following = false;
  } else {
    y += gap > 0 ? step : -step;
  }
}

void TowerScroll::ScrollBy(float dy) {
  glide_ = Glide::None;  // the player's own scroll wins over a glide
  following = false;
  transform()->localPosition.y += dy;
  Clamp();
}

void TowerScroll::ScrollToRoof() { ScrollBy(highestY() - transform()->localPosition.y); }

void TowerScroll::ScrollToStreet() { ScrollBy(lowestY - transform()->localPosition.y); }

void TowerScroll::Clamp() {
  float& y = transform()->localPosition.y;
  y = std::clamp(y, lowestY, highestY());
}
