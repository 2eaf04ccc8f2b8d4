/*
 * Moves the card from drop units below its resting height up to that height each time it is
 * enabled.
 */
#include "services/PopupAppear.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

void PopupAppear::Awake() {
  rect_ = GetComponent<RectTransform>();
  // The rest height is read once, so re-enabling a card in mid-movement cannot shift its final
  // place.
  if (rect_) restY_ = rect_->anchoredPosition.y;
}

void PopupAppear::OnEnable() {
  elapsed_ = 0;
  if (rect_) rect_->anchoredPosition.y = restY_ - drop;
}

void PopupAppear::Update(float dt) {
  if (!rect_ || elapsed_ >= duration) return;
  elapsed_ = std::min(duration, elapsed_ + dt);
  float t = duration > 0 ? elapsed_ / duration : 1;
  // An ease-out with a small overshoot (back easing).
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  float u = t - 1;
  // Runs from 0 at t = 0 to 1 at t = 1 and passes 1 on the way: t = 0.5 gives about 1.088, which
  // with drop 36 puts the card some 3.2 units above its place.
  float eased = 1 + c3 * u * u * u + c1 * u * u;
  rect_->anchoredPosition.y = restY_ - drop * (1 - eased);
}
