/*
 * Recomputes the row from its present width and active children on each call and keeps nothing
 * between calls.
 */
#include "scenes/SlotRow.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

void SlotRow::Layout() {
  auto* row = GetComponent<RectTransform>();
  if (!row) return;
  std::vector<RectTransform*> shown;
  for (size_t i = 0; i < gameObject()->childCount(); ++i) {
    GameObject* child = gameObject()->GetChild(i);
    if (auto* rect = child->GetComponent<RectTransform>(); rect && child->activeSelf()) shown.push_back(rect);
  }
  if (shown.empty()) return;
  float count = static_cast<float>(shown.size());
  // Gaps come off first: five slots in a width of 400 give (400 - 48) / 5 = 70.4, below the
  // default 76. The lower limit of 1 keeps sides positive.
  float fit = (row->sizeDelta.x - spacing * (count - 1)) / count;
  float side = std::max(1.f, std::min(slotSize, fit));
  float x = -(side * count + spacing * (count - 1)) / 2 + side / 2;
  for (RectTransform* rect : shown) {
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {side, side};
    rect->anchoredPosition = {x, 0};
    x += side + spacing;
  }
}
