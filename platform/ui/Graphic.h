#pragma once
// Something drawn in a canvas. A graphic that is a raycast target takes pointer presses, so a
// modal card's backdrop blocks the buttons behind it.

#include "platform/Color.h"
#include "platform/Component.h"

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // A full-screen dimmer: the window's letterbox bars are painted with it too, so a popup dims
  // the whole window (plain colour only).
  bool coversLetterbox = false;

  UiKind uiKind() const override { return UiKind::OtherGraphic; }
};

template <>
struct UiKindOf<Graphic> {
  static bool Is(Component::UiKind k) {
    return k == Component::UiKind::Image || k == Component::UiKind::Text || k == Component::UiKind::OtherGraphic;
  }
};
