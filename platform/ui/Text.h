#pragma once
// A text element. Its content may carry rich-text colour tags: <color=#RRGGBBAA>…</color>.

#include <string>

#include "platform/Color.h"
#include "platform/ui/Graphic.h"

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 24;  // canvas units
  TextAlign alignment = TextAlign::Center;
  bool bold = true;
  bool outline = false;
  Color outlineColor = Color::Black();

  // A text shrinks to fit its box, but not below this (canvas units: pixels at 540 × 960), the
  // smallest that still reads on a phone held at arm's length, about 60 % of a 24 body.
  static constexpr float kMinReadableSize = 14;

  UiKind uiKind() const override { return UiKind::Text; }
};

template <>
struct UiKindOf<Text> {
  static bool Is(Component::UiKind k) { return k == Component::UiKind::Text; }
};
