#include "platform/ui/CanvasBounds.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSpace.h"

namespace {

// The screen is widened by this many logical pixels: mapping the holding rectangle rounds
// differently from mapping each graphic's own.
constexpr float kMargin = 1;
constexpr size_t kAhead = 4;

bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void ReadFields(const RectTransform& rt, Vector2 (&out)[5]) {
  out[0] = rt.anchorMin;
  out[1] = rt.anchorMax;
  out[2] = rt.pivot;
  out[3] = rt.anchoredPosition;
  out[4] = rt.sizeDelta;
}

bool SameFields(const RectTransform& rt, const Vector2 (&was)[5]) {
  Vector2 now[5];
  ReadFields(rt, now);
  for (int i = 0; i < 5; ++i)
    if (now[i].x != was[i].x || now[i].y != was[i].y) return false;
  return true;
}

}  // namespace

CanvasBounds::CanvasBounds() {
  entries_.reserve(kMaxSpareEntries);
  spare_.Reserve(kMaxSpareEntries);
  TopUpSpares();
}

// Spares are made when few are left, which is in a scene's first frame, when its canvases are
// all new: canvases first drawn later (a flying amount) take them.
void CanvasBounds::TopUpSpares() {
  spare_.TopUp(kSpareEntries, [](size_t i) {
    Entry e;
    e.nodes.reserve(kNodeRoom);
    return std::pair(reinterpret_cast<const Canvas*>(i + 1), std::move(e));
  });
}

CanvasBounds::Entry& CanvasBounds::EntryOf(const Canvas* canvas) {
  if (auto it = entries_.find(canvas); it != entries_.end()) return it->second;
  Entries::node_type node = spare_.Take();
  if (node.empty()) return entries_[canvas];
  node.key() = canvas;
  node.mapped().nodes.clear();
  node.mapped().lastAsked = 0;
  return entries_.insert(std::move(node)).position->second;
}

bool CanvasBounds::SurelyOffScreen(const Canvas* canvas, const CanvasMapping& mapping) {
  if (!mapping.KeepsBoxes()) return false;
  Entry& e = EntryOf(canvas);
  e.lastAsked = frame_;
  // The generation of the canvas's live scene is compared first: when it moved, what the entry
  // holds may be gone (or belong to a canvas that had this address) and is not read.
  const Scene* scene = canvas->gameObject()->scene();
  if (e.nodes.empty() || scene != e.scene || scene->generation() != e.generation || !Same(e) ||
      e.nodes.front().object != canvas->gameObject())
    Measure(canvas, e);
  if (!e.any) return true;
  if (e.unbounded) return false;
  Rect r = mapping.ToScreen(e.bounds);
  return r.x > Canvas::kScreenWidth + kMargin || r.x + r.width < -kMargin || r.y > Canvas::kScreenHeight + kMargin ||
         r.y + r.height < -kMargin;
}

void CanvasBounds::EndFrame() {
  if (spare_.size() < kSpareEntries / 2) TopUpSpares();
  // A sweep every 64 frames is enough for a limit of hundreds.
  if (++frame_ % 64 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    if (it->second.lastAsked + kIdleFrames < frame_) {
      spare_.Give(entries_.extract(it));
    }
    it = next;
  }
}

// Parents come before their children in `nodes`, so each object is reached through its live
// parent: an object that was destroyed is never read. While the scene's hierarchy has not moved,
// no object was made, moved or removed: every one is still where it was seen, alive, and only the
// layout is compared.
bool CanvasBounds::Same(Entry& e) {
  if (e.nodes.empty()) return false;
  const GameObject* root = e.nodes.front().object;
  if (root->scene() != e.scene || e.scene->generation() != e.generation) return false;
  const bool placesKept = e.scene->hierarchy() == e.hierarchy;
  for (size_t i = 0; i < e.nodes.size(); ++i) {
    // The objects are cold and all over the heap: the ones some nodes ahead are asked for now,
    // so the waits for them overlap.
    if (i + kAhead < e.nodes.size()) {
      const Node& ahead = e.nodes[i + kAhead];
      if (!placesKept) __builtin_prefetch(ahead.object);
      // The fields, not the objects' starts: they lie a cache line or two in.
      if (ahead.rt) {
        __builtin_prefetch(&ahead.rt->anchorMin);
        __builtin_prefetch(&ahead.rt->sizeDelta);
      }
      if (ahead.own) __builtin_prefetch(&ahead.own->worldSize);
    }
    const Node& n = e.nodes[i];
    if (!placesKept) {
      if (i > 0) {
        const GameObject* parent = e.nodes[n.parentNode].object;
        if (n.childIndex >= parent->childCount() || parent->GetChild(n.childIndex) != n.object) return false;
      }
      if (n.object->childCount() != n.childCount) return false;
    }
    if (n.rt && !SameFields(*n.rt, n.fields)) return false;
    if (n.own && !SameRect(n.own->rect(), n.ownRect)) return false;
  }
  e.hierarchy = e.scene->hierarchy();
  return true;
}

void CanvasBounds::Measure(const Canvas* canvas, Entry& e) {
  const GameObject* root = canvas->gameObject();
  e.scene = root->scene();
  e.generation = e.scene->generation();
  e.hierarchy = e.scene->hierarchy();
  e.nodes.clear();
  e.any = false;
  e.unbounded = false;
  e.bounds = {};
  Measure(root, 0, 0, canvas, nullptr, canvas->rect(), e);
}

// The walk's rectangles (UiWalk), over every object whether shown or not.
void CanvasBounds::Measure(const GameObject* o, size_t parentNode, size_t childIndex, const Canvas* canvas,
                           const Rect* parentRect, Rect canvasRect, Entry& e) {
  const RectTransform* rt = nullptr;
  const Canvas* own = nullptr;
  bool graphics = false;
  for (const auto& c : o->components()) {
    if (c->destroyed()) continue;
    switch (c->uiKind()) {
      case Component::UiKind::RectTransform:
        if (!rt) rt = static_cast<const RectTransform*>(c.get());
        break;
      case Component::UiKind::Canvas:
        if (!own) own = static_cast<const Canvas*>(c.get());
        break;
      case Component::UiKind::Image:
      case Component::UiKind::Text:
      case Component::UiKind::OtherGraphic: graphics = true; break;
      default: break;
    }
  }
  Node& n = e.nodes.emplace_back();
  n = {o, parentNode, childIndex, o->childCount(), rt, {}, own, own ? own->rect() : Rect{}};
  if (rt) ReadFields(*rt, n.fields);
  const size_t self = e.nodes.size() - 1;

  Rect rect{};
  if (rt) {
    rect = o == canvas->gameObject() ? canvas->rect() : rt->RectIn(parentRect ? *parentRect : canvasRect);
    if (graphics) {
      // A rectangle of negative size still maps to a screen rectangle between its corners.
      float x0 = std::min(rect.x, rect.x + rect.width), x1 = std::max(rect.x, rect.x + rect.width);
      float y0 = std::min(rect.y, rect.y + rect.height), y1 = std::max(rect.y, rect.y + rect.height);
      if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) e.unbounded = true;
      if (e.any) {
        x0 = std::min(x0, e.bounds.x);
        y0 = std::min(y0, e.bounds.y);
        x1 = std::max(x1, e.bounds.x + e.bounds.width);
        y1 = std::max(y1, e.bounds.y + e.bounds.height);
      }
      e.bounds = {x0, y0, x1 - x0, y1 - y0};
      e.any = true;
    }
  }
  if (own) canvasRect = own->rect();
  for (size_t i = 0; i < o->childCount(); ++i)
    Measure(o->GetChild(i), self, i, canvas, rt ? &rect : nullptr, canvasRect, e);
}
