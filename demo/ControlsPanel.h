#pragma once
// The demo's key guide: a short panel over the level listing the controls. H hides it and
// shows it again, so a player who knows the keys can have the whole view.

#include "platform/Component.h"
#include "platform/Input.h"

class GameObject;

class ControlsPanel : public Component {
 public:
  GameObject* panel = nullptr;  // borrowed: the card with the list
  KeyCode toggleKey = KeyCode::H;

  void Update(float dt) override;
  void Toggle();

  template <class B>
  static void Bind(B& b) {
    b.Method("Toggle", &ControlsPanel::Toggle);
    b.Field("panel", &ControlsPanel::panel);
  }
};
