#include "platform/ui/UiSpace.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

Rect CanvasRectToScreen(const Canvas* canvas, Rect r) {
  if (!canvas || canvas->renderMode == RenderMode::ScreenSpace)
    return {r.x, Canvas::kScreenHeight - (r.y + r.height), r.width, r.height};
  const Camera* cam = Camera::main();
  if (!cam) return {};
  const Transform* t = canvas->transform();
  float s = canvas->worldScale;
  Vector2 a = cam->WorldToScreen(t->TransformPoint({r.x * s, r.y * s, 0}));
  Vector2 b = cam->WorldToScreen(t->TransformPoint({(r.x + r.width) * s, (r.y + r.height) * s, 0}));
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

CanvasMapping::CanvasMapping(const Canvas* canvas) {
  if (!canvas || canvas->renderMode == RenderMode::ScreenSpace) return;
  world_ = true;
  const Camera* cam = Camera::main();
  if (!cam) {
    shown_ = false;
    return;
  }
  const Transform* t = canvas->transform();
  float s = canvas->worldScale;
  origin_ = cam->WorldToScreen(t->TransformPoint({0, 0, 0}));
  perX_ = cam->WorldToScreen(t->TransformPoint({s, 0, 0})) - origin_;
  perY_ = cam->WorldToScreen(t->TransformPoint({0, s, 0})) - origin_;
}

Rect CanvasMapping::ToScreen(const Rect& r) const {
  if (!world_) return {r.x, Canvas::kScreenHeight - (r.y + r.height), r.width, r.height};
  if (!shown_) return {};
  Vector2 a = origin_ + perX_ * r.x + perY_ * r.y;
  Vector2 b = origin_ + perX_ * (r.x + r.width) + perY_ * (r.y + r.height);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

float CanvasScreenScale(const Canvas* canvas) {
  if (!canvas || canvas->renderMode == RenderMode::ScreenSpace) return 1;
  const Camera* cam = Camera::main();
  return cam ? canvas->worldScale * cam->pixelsPerUnit() * canvas->transform()->lossyScale().x : 0;
}
