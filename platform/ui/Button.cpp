#include "platform/ui/Button.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // A binding may rebind or destroy this button; walk a copy.
  std::vector<Binding> bindings = onClick;
  bool ok = true;
  for (const Binding& b : bindings) {
    Component* target = b.target.get();
    if (!target) continue;  // its object was destroyed
    std::string error;
    Registry::Instance().Invoke(Registry::Instance().TargetOf(target), b.operation, b.args, error);
    if (!error.empty()) {
      Log::Error("button \"" + gameObject()->name + "\": " + error);
      ok = false;
    }
  }
  return ok;
}
