#pragma once
// A picture (an SVG asset by name, "" for a plain colour) with a fill fraction for bars.

#include <string>

#include "platform/ui/Graphic.h"

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Graphic {
 public:
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;    // 0..1 of the picture shown, from the left or bottom
  float cornerRadius = 0;  // canvas units, for plain-colour panels

  UiKind uiKind() const override { return UiKind::Image; }
};

template <>
struct UiKindOf<Image> {
  static bool Is(Component::UiKind k) { return k == Component::UiKind::Image; }
};
