/*
 * Keeps a list of click bindings and runs them in list order, each by operation name through the
 * Registry. BindClick appends, so binding twice runs both. Click treats a binding as failed when
 * Invoke leaves error text.
 */
#include "platform/ui/Button.h"

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"

Button::Binding::Binding(ComponentRef<Component> target, std::string operation, std::vector<Json> args)
    : target(std::move(target)), operation(std::move(operation)), args(std::move(args)) {}
Button::Binding::Binding(const Binding&) = default;
Button::Binding::Binding(Binding&&) noexcept = default;
Button::Binding& Button::Binding::operator=(const Binding&) = default;
Button::Binding& Button::Binding::operator=(Binding&&) noexcept = default;
Button::Binding::~Binding() = default;

Button::Button() = default;
Button::~Button() = default;

void Button::BindClick(Component* target, std::string operation) {
  BindClick(target, std::move(operation), {});
}

void Button::BindClick(Component* target, std::string operation, std::vector<Json> args) {
  onClick.emplace_back(ComponentRef<Component>(target), std::move(operation), std::move(args));
}

bool Button::Click() {
  // A refused click also returns false, but logs nothing.
  if (!interactable || !isActiveAndEnabled()) return false;
  // A binding may rebind or destroy this button; walk a copy.
  std::vector<Binding> bindings = onClick;
  // One failure does not stop the rest: if the second of three bindings fails, the third still
  // runs and the result is false.
  bool ok = true;
  for (const Binding& b : bindings) {
    Component* target = b.target.get();
    if (!target) continue;  // its object was destroyed
    // Fresh for each binding, so an earlier error is not counted against a later one.
    std::string error;
    Registry::Instance().Invoke(Registry::Instance().TargetOf(target), b.operation, b.args, error);
    if (!error.empty()) {
      Log::Error("button \"" + gameObject()->name + "\": " + error);
      ok = false;
    }
  }
  return ok;
}
