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
};
