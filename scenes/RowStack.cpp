/*
 * Places the shown children that have a RectTransform one below another and fits the content's
 * height to them.
 */
#include "scenes/RowStack.h"

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

void RowStack::Layout() {
  auto* content = GetComponent<RectTransform>();
  if (!content) return;
  float y = padding;
  bool any = false;
  for (size_t i = 0; i < gameObject()->childCount(); ++i) {
    GameObject* row = gameObject()->GetChild(i);
    auto* rect = row->GetComponent<RectTransform>();
    if (!rect || !row->activeSelf()) continue;
    float height = rect->sizeDelta.y;
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0, -(y + height / 2)};
    y += height + spacing;
    any = true;
  }
  // Drops the gap after the last row: heights 40 and 60 with the defaults give 126 - 10 + 6 = 122.
  content->sizeDelta.y = any ? y - spacing + padding : 0;
}
