#pragma once
// The keys a desktop player expects: Esc closes the topmost popup (its close, cancel, OK or skip
// control, or a tap on its backdrop) and, with none open, asks whether to quit; F11 and
// Alt+Enter switch full screen. A popup is anything under a letterbox-covering backdrop.

#include "platform/Component.h"

class Button;

class DesktopKeys : public Component {
 public:
  bool escapeAsksToQuit = true;  // with no popup open

  void Update(float dt) override;
  // What Esc does.
  void Back();

  template <class B>
  static void Bind(B& b) {
    b.Method("Back", &DesktopKeys::Back);
    b.Field("escapeAsksToQuit", &DesktopKeys::escapeAsksToQuit);
  }
};
