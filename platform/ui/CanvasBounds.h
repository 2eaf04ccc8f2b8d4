#pragma once
// Tells, without walking it, that a world canvas draws nothing on the screen: the rectangle that
// holds every graphic's rectangle of the canvas (drawn now or not, in canvas units) maps off the
// screen. Elements may overhang their canvas, so the canvas's own rectangle does not tell.
//
// The rectangle is kept with what it was worked out from (each object's place among its
// parent's children, its child count, layout fields and nested canvas), which is compared each
// frame: much cheaper than the walk, and any change to those makes it work the rectangle out
// again. The places are only compared after the scene's hierarchy moved. Graphics are only drawn
// where
// their rectangle meets the screen, so a canvas whose rectangle misses it draws nothing.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/SpareNodes.h"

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
  CanvasBounds();
  // Ends a frame; what is known of canvases not asked about for a while is let go, its storage
  // kept for canvases asked about first later on.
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
    uint64_t hierarchy = 0;   // the scene's, when the objects' places were last seen the same
    std::vector<Node> nodes;  // the subtree, parents first
    bool any = false;         // some graphic is there
    bool unbounded = false;   // some rectangle is not finite
    Rect bounds{};            // canvas units
    uint64_t lastAsked = 0;   // frame
  };
  using Entries = std::unordered_map<const Canvas*, Entry>;
  // Entries of canvases not asked about are kept this many frames, so a canvas shown now and
  // then is not worked out from nothing each time.
  static constexpr uint64_t kIdleFrames = 600;
  static constexpr size_t kSpareEntries = 32, kNodeRoom = 8, kMaxSpareEntries = 256;

  Entry& EntryOf(const Canvas* canvas);
  void TopUpSpares();

  static bool Same(Entry& e);
  void Measure(const Canvas* canvas, Entry& e);
  void Measure(const GameObject* o, size_t parentNode, size_t childIndex, const Canvas* canvas, const Rect* parentRect,
               Rect canvasRect, Entry& e);

  Entries entries_;
  SpareNodes<Entries> spare_;
  uint64_t frame_ = 1;
};
