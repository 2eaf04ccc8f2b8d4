#include "platform/ui/UiWalk.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSpace.h"

namespace {

// GetComponentInParent<Canvas>() != nullptr, told by the components' kinds.
bool HasCanvasAbove(const GameObject* o) {
  for (; o; o = o->parent())
    for (const auto& c : o->components())
      if (c->uiKind() == Component::UiKind::Canvas && !c->destroyed()) return true;
  return false;
}

}  // namespace

void CollectCanvases(const Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  scene.ForEachShownOfType<Canvas>([&](Canvas* canvas) {
    // Nested canvases draw as part of their root canvas.
    GameObject* p = canvas->gameObject()->parent();
    if (HasCanvasAbove(p)) return;
    out.push_back(canvas);
  });
  // Insertion sort: stable, and unlike std::stable_sort it needs no buffer, so an idle frame
  // allocates nothing. There are only a handful of canvases.
  auto before = [](const Canvas* a, const Canvas* b) {
    bool aw = a->renderMode == RenderMode::WorldSpace, bw = b->renderMode == RenderMode::WorldSpace;
    if (aw != bw) return aw;
    return a->sortingOrder < b->sortingOrder;
  };
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

static Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

namespace {

using Visit = std::function<void(Graphic*, const Rect&, const Rect&)>;

bool IsGraphic(Component::UiKind kind) {
  return kind == Component::UiKind::Image || kind == Component::UiKind::Text || kind == Component::UiKind::OtherGraphic;
}

// Rectangles are worked out from the top down, each from its parent's, as rectInCanvas would
// find them going up: parentRect is the parent's rectangle (nullptr when the parent has none)
// and canvasRect that of the nearest canvas above.
void Walk(GameObject* o, Canvas* canvas, const CanvasMapping& mapping, const Rect* parentRect, Rect canvasRect, Rect clip,
          const Visit& visit) {
  if (!o->activeInHierarchy()) return;
  RectTransform* rt = nullptr;
  Canvas* own = nullptr;
  bool mask = false, graphics = false;
  for (const auto& c : o->components()) {
    if (c->destroyed()) continue;
    switch (c->uiKind()) {
      case Component::UiKind::RectTransform:
        if (!rt) rt = static_cast<RectTransform*>(c.get());
        break;
      case Component::UiKind::Canvas:
        if (!own) own = static_cast<Canvas*>(c.get());
        break;
      case Component::UiKind::RectMask: mask = true; break;
      case Component::UiKind::None: break;
      default: graphics = true; break;
    }
  }
  Rect rect{};
  if (rt) {
    if (o == canvas->gameObject())
      rect = canvas->rect();  // a root canvas is its own rectangle
    else
      rect = rt->RectIn(parentRect ? *parentRect : canvasRect);
  }
  // Only what is drawn or clips needs its place on the screen; most objects only hold others.
  Rect screen = rt && (graphics || mask) ? mapping.ToScreen(rect) : Rect{};
  if (graphics && rt) {
    for (const auto& c : o->components()) {
      if (!IsGraphic(c->uiKind())) continue;
      auto* g = static_cast<Graphic*>(c.get());
      if (g->isActiveAndEnabled()) visit(g, screen, clip);
    }
  }
  if (rt && mask) clip = Intersect(clip, screen);
  if (own) canvasRect = own->rect();
  // The children are cold and all over the heap: all are asked for before the first is walked.
  for (const auto& child : o->children()) __builtin_prefetch(child.get());
  for (size_t i = 0; i < o->childCount(); ++i) Walk(o->GetChild(i), canvas, mapping, rt ? &rect : nullptr, canvasRect, clip, visit);
}

}  // namespace

void WalkCanvas(Canvas* canvas, const std::function<void(Graphic*, const Rect&, const Rect&)>& visit) {
  WalkCanvas(canvas, CanvasMapping(canvas), visit);
}

void WalkCanvas(Canvas* canvas, const CanvasMapping& mapping,
                const std::function<void(Graphic*, const Rect&, const Rect&)>& visit) {
  Walk(canvas->gameObject(), canvas, mapping, nullptr, canvas->rect(), Rect{0, 0, Canvas::kScreenWidth, Canvas::kScreenHeight},
       visit);
}

Graphic* HitTest(const Scene& scene, Vector2 p) {
  std::vector<Canvas*> canvases;
  CollectCanvases(scene, canvases);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Graphic* top = nullptr;
    WalkCanvas(*it, [&](Graphic* g, const Rect& r, const Rect& clip) {
      if (g->raycastTarget && r.Contains(p) && clip.Contains(p)) top = g;
    });
    if (top) return top;
  }
  return nullptr;
}
