#include "platform/ui/UiWalk.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSpace.h"

void CollectCanvases(const Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  scene.ForEachOfType<Canvas>([&](Canvas* canvas) {
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    // Nested canvases draw as part of their root canvas.
    GameObject* p = canvas->gameObject()->parent();
    if (p && p->GetComponentInParent<Canvas>()) return;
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

static void Walk(GameObject* o, Canvas* canvas, Rect clip,
                 const std::function<void(Graphic*, const Rect&, const Rect&)>& visit) {
  if (!o->activeInHierarchy()) return;
  auto* rt = o->GetComponent<RectTransform>();
  Rect screen = rt ? CanvasRectToScreen(canvas, rt->rectInCanvas()) : Rect{};
  for (const auto& c : o->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && rt) visit(g, screen, clip);
  if (rt && o->GetComponent<RectMask>()) clip = Intersect(clip, screen);
  for (size_t i = 0; i < o->childCount(); ++i) Walk(o->GetChild(i), canvas, clip, visit);
}

void WalkCanvas(Canvas* canvas, const std::function<void(Graphic*, const Rect&, const Rect&)>& visit) {
  Walk(canvas->gameObject(), canvas, Rect{0, 0, Canvas::kScreenWidth, Canvas::kScreenHeight}, visit);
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
