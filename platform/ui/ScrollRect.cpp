/*
 * Shifts a list's content on the enabled axes, then clamps it so that neither end is pulled inside
 * the viewport.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

// Zero when the content fits, which pins it at 0 and keeps the clamp bounds in order.
static float Overflow(const RectTransform* content, const RectTransform* viewport, bool vertical) {
  Vector2 c = content->size(), v = viewport->size();
  return std::max(0.f, vertical ? c.y - v.y : c.x - v.x);
}

void ScrollRect::Scroll(Vector2 delta) {
  if (!content) return;
  if (vertical) content->anchoredPosition.y += delta.y;
  if (horizontal) content->anchoredPosition.x += delta.x;
  Clamp();
}

void ScrollRect::Clamp() {
  RectTransform* view = viewport ? viewport : GetComponent<RectTransform>();
  if (!content || !view) return;
  // Content is anchored at the top of the viewport: y runs from 0 (top) to the overflow.
  if (vertical) content->anchoredPosition.y = std::clamp(content->anchoredPosition.y, 0.f, Overflow(content, view, true));
  // x runs the other way: an overflow of 360 allows -360 to 0.
  if (horizontal) content->anchoredPosition.x = std::clamp(content->anchoredPosition.x, -Overflow(content, view, false), 0.f);
}

