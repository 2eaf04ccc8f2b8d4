#pragma once
// Clips the drawing and the pointer hits of its object's descendants to its own rectangle (the
// viewport of a scrolling list).

#include "platform/Component.h"

class RectMask : public Component {
 public:
  UiKind uiKind() const override { return UiKind::RectMask; }
};

template <>
struct UiKindOf<RectMask> {
  static bool Is(Component::UiKind k) { return k == Component::UiKind::RectMask; }
};
