/*
 * Works out an element's rectangle by recursing up through its parents' rectangles, with nothing
 * cached, so each call reflects the current layout fields.
 */
#include "platform/ui/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Rect RectTransform::rectInCanvas() const {
  Rect parentRect{0, 0, Canvas::kScreenWidth, Canvas::kScreenHeight};
  if (Canvas* own = gameObject()->GetComponent<Canvas>()) {
    parentRect = own->rect();
    // A nested canvas goes on and is laid out inside its parent like any other element.
    if (!gameObject()->parent() || !gameObject()->parent()->GetComponentInParent<Canvas>())
      return parentRect;  // a root canvas is its own rectangle
  }
  if (GameObject* p = gameObject()->parent()) {
    if (auto* pr = p->GetComponent<RectTransform>())
      parentRect = pr->rectInCanvas();
    else if (auto* pc = p->GetComponentInParent<Canvas>())
      parentRect = pc->rect();
  }
  return RectIn(parentRect);
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
  Vector2 pmin{parentRect.x, parentRect.y}, psize{parentRect.width, parentRect.height};
  Vector2 amin{pmin.x + psize.x * anchorMin.x, pmin.y + psize.y * anchorMin.y};
  Vector2 amax{pmin.x + psize.x * anchorMax.x, pmin.y + psize.y * anchorMax.y};
  // With anchors 0 and 1 across a 540-wide parent, sizeDelta.x -20 gives 520, and a centred pivot
  // puts x at 270 - 260 = 10. Equal anchors leave sizeDelta as the size.
  Vector2 sz = (amax - amin) + sizeDelta;
  Vector2 pivotPos{amin.x + (amax.x - amin.x) * pivot.x + anchoredPosition.x,
                   amin.y + (amax.y - amin.y) * pivot.y + anchoredPosition.y};
  return {pivotPos.x - sz.x * pivot.x, pivotPos.y - sz.y * pivot.y, sz.x, sz.y};
}
