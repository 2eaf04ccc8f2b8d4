#pragma once
// Hides its object a while after it was shown (a warning that closes by itself); showing the
// object again starts the wait over.

#include "platform/Component.h"

class AutoHide : public Component {
 public:
  float seconds = 3;  // game time the object stays shown

  void OnEnable() override;
  void Hide();

  template <class B>
  static void Bind(B& b) {
    b.Method("Hide", &AutoHide::Hide);
    b.Field("seconds", &AutoHide::seconds);
  }

 private:
  Routine HideLater(float wait);
};
