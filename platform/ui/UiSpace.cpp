/*
 * Maps rectangles from canvas units to y-down screen pixels, either one at a time or through a
 * CanvasMapping built once for many. A screen canvas needs only a vertical flip; a world canvas
 * goes through its transform chain and then the main camera. CanvasMapping is a snapshot, so it
 * has to be built again once the camera or a transform in the chain has moved.
 */
#include "platform/ui/UiSpace.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

Rect CanvasRectToScreen(const Canvas* canvas, Rect r) {
  // A null canvas counts as a screen canvas. The flip turns a bottom edge into a top edge: on a
  // 960-high screen, y 100 with height 50 becomes 810.
  if (!canvas || canvas->renderMode == RenderMode::ScreenSpace)
    return {r.x, Canvas::kScreenHeight - (r.y + r.height), r.width, r.height};
  const Camera* cam = Camera::main();
  if (!cam) return {};
  const Transform* t = canvas->transform();
  float s = canvas->worldScale;
  Vector2 a = cam->WorldToScreen(t->TransformPoint({r.x * s, r.y * s, 0}));
  Vector2 b = cam->WorldToScreen(t->TransformPoint({(r.x + r.width) * s, (r.y + r.height) * s, 0}));
  // The flip swaps which corner is upper, so min and abs restore a top-left origin and a positive
  // size.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

CanvasMapping::CanvasMapping(const Canvas* canvas) : canvas_(canvas) {
  if (!canvas || canvas->renderMode == RenderMode::ScreenSpace) return;
  world_ = true;
  const Camera* cam = Camera::main();
  if (!cam) {
    shown_ = false;
    return;
  }
  worldScale_ = canvas->worldScale;
  ppu_ = cam->pixelsPerUnit();
  camera_ = cam->transform()->position();
  for (const Transform* t = canvas->transform(); t; t = t->parent()) {
    // A chain longer than kMaxLevels cannot be kept whole, so ToScreen then hands each rectangle
    // to CanvasRectToScreen.
    if (levelCount_ == kMaxLevels) {
      deep_ = true;
      return;
    }
    Level& level = levels_[levelCount_++];
    level.scale = t->localScale;
    level.position = t->localPosition;
    if (t->localRotation != 0) {
      float r = t->localRotation * Mathf::Deg2Rad;
      level = {t->localScale, t->localPosition, std::cos(r), std::sin(r), true};
      turned_ = true;
    }
  }
}

// Transform::TransformPoint's steps, level by level.
Vector3 CanvasMapping::ToWorld(Vector3 v) const {
  for (int i = 0; i < levelCount_; ++i) {
    const Level& l = levels_[i];
    v = {v.x * l.scale.x, v.y * l.scale.y, v.z * l.scale.z};
    // Both components are computed from the old v before it is assigned, so y uses the unrotated
    // x.
    if (l.turned) v = {v.x * l.cos - v.y * l.sin, v.x * l.sin + v.y * l.cos, v.z};
    v = v + l.position;
  }
  return v;
}

bool CanvasMapping::KeepsBoxes() const { return world_ && shown_ && !deep_ && !turned_; }

Rect CanvasMapping::ToScreen(const Rect& r) const {
  if (!world_) return {r.x, Canvas::kScreenHeight - (r.y + r.height), r.width, r.height};
  if (!shown_) return {};
  if (deep_) return CanvasRectToScreen(canvas_, r);
  float s = worldScale_;
  auto screen = [this](Vector3 w) {
    return Vector2{Canvas::kScreenWidth / 2 + (w.x - camera_.x) * ppu_, Canvas::kScreenHeight / 2 - (w.y - camera_.y) * ppu_};
  };
  Vector2 a = screen(ToWorld({r.x * s, r.y * s, 0}));
  Vector2 b = screen(ToWorld({(r.x + r.width) * s, (r.y + r.height) * s, 0}));
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

float CanvasScreenScale(const Canvas* canvas) {
  if (!canvas || canvas->renderMode == RenderMode::ScreenSpace) return 1;
  const Camera* cam = Camera::main();
  // Without a camera the scale is 0, in step with the empty rectangles returned above.
  return cam ? canvas->worldScale * cam->pixelsPerUnit() * canvas->transform()->lossyScale().x : 0;
}
