#pragma once
// A button runs its click bindings when pressed and released over it while interactable. Every
// binding names a bound operation of a component (see Registry), so the console can do whatever
// a tap does.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Json.h"

class Graphic;

class Button : public Component {
 public:
  struct Binding {
    ComponentRef<Component> target;
    std::string operation;
    std::vector<Json> args;
    // Out of line, so that the button's header needs only the JSON forward declaration.
    Binding(ComponentRef<Component> target, std::string operation, std::vector<Json> args);
    Binding(const Binding&);
    Binding(Binding&&) noexcept;
    Binding& operator=(const Binding&);
    Binding& operator=(Binding&&) noexcept;
    ~Binding();
  };

  Button();
  ~Button() override;

  bool interactable = true;
  Graphic* targetGraphic = nullptr;  // drawn dimmed when not interactable
  std::vector<Binding> onClick;

  void BindClick(Component* target, std::string operation);
  void BindClick(Component* target, std::string operation, std::vector<Json> args);
  // What a completed tap does. Returns false (and logs why) when a binding failed.
  bool Click();
  // Pointer state, written by the pointer router and read by drawing.
  bool pressed = false;
  bool hovered = false;

  template <class B>
  static void Bind(B& b) {
    b.Method("Click", &Button::Click);
    b.Field("interactable", &Button::interactable);
  }
};
