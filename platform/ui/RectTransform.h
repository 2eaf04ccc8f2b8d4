#pragma once
// Layout of a user-interface element inside its parent's rectangle (or its canvas). Anchors and
// pivot are fractions of the parent's and the element's size; positions are in canvas units,
// y-up.

#include "platform/Component.h"
#include "platform/Math.h"

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // The element's rectangle in its canvas's units (x, y is the bottom-left corner).
  Rect rectInCanvas() const;
  // The rectangle this element takes inside a parent rectangle (canvas units).
  Rect RectIn(const Rect& parentRect) const;
  UiKind uiKind() const override { return UiKind::RectTransform; }
  Vector2 size() const { Rect r = rectInCanvas(); return {r.width, r.height}; }
  // The nearest canvas above (or on) this object.
  Canvas* canvas() const;

  // Convenience for builders: a fixed-size element at a point of the parent.
  void Place(Vector2 anchor, Vector2 position, Vector2 elementSize) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = elementSize;
  }
  // Fill the parent, inset by a margin.
  void Stretch(float margin = 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {-2 * margin, -2 * margin};
  }
};

template <>
struct UiKindOf<RectTransform> {
  static bool Is(Component::UiKind k) { return k == Component::UiKind::RectTransform; }
};
