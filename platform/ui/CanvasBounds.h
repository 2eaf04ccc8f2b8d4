#pragma once
// Tells, without walking it, that a world canvas draws nothing on the screen: the rectangle that
// holds every graphic's rectangle of the canvas (drawn now or not, in canvas units) maps off the
// screen. Elements may overhang their canvas, so the canvas's own rectangle does not tell.
//
// The rectangle is kept with what it was worked out from (each object's place among its
// parent's children, its child count, layout fields and nested canvas), which is compared each
// frame: much cheaper than the walk, and any change to those makes it work the rectangle out
// again. Graphics are only drawn where
// their rectangle meets the screen, so a canvas whose rectangle misses it draws nothing.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

class Canvas;
class CanvasMapping;
class GameObject;
class RectTransform;
class Scene;

class CanvasBounds {
 public:
  // True when no graphic of this root canvas can land on the screen under `mapping` (the
  // canvas's own, read this frame).
  bool SurelyOffScreen(const Canvas* canvas, const CanvasMapping& mapping);
  // Forgets the canvases that were not asked about since the last call.
  void EndFrame();

 private:
  struct Node {
    const GameObject* object;
    size_t parentNode;  // index of the parent's node (the root's is 0)
    size_t childIndex;  // the object's place among its parent's children
    size_t childCount;
    const RectTransform* rt;  // the object's first, or nullptr
    Vector2 fields[5];        // its anchors, pivot, position and size when worked out
    const Canvas* own;        // the object's first canvas, or nullptr
    Rect ownRect;
  };
  struct Entry {
    const Scene* scene = nullptr;
    uint64_t generation = 0;  // the scene's, when worked out
    std::vector<Node> nodes;  // the subtree, parents first
    bool any = false;         // some graphic is there
    bool unbounded = false;   // some rectangle is not finite
    Rect bounds{};            // canvas units
    bool asked = false;
  };

  static bool Same(const Entry& e);
  void Measure(const Canvas* canvas, Entry& e);
  void Measure(const GameObject* o, size_t parentNode, size_t childIndex, const Canvas* canvas, const Rect* parentRect,
               Rect canvasRect, Entry& e);

  std::unordered_map<const Canvas*, Entry> entries_;
};
