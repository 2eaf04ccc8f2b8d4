#pragma once
// The game's one message dialog with two faces: a warning that only shows a text, and a
// confirmation that shows a text and runs one pending action when the player accepts. A new
// confirmation replaces the pending action; cancelling never runs it.

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"

class GameObject;
class Text;

class Notification : public Component {
 public:
  // The single dialog; nullptr when the scene has none.
  static inline Notification* instance = nullptr;

  Text* confirm = nullptr;  // message of the confirmation face
  Text* warning = nullptr;  // message of the warning face
  GameObject* warningPopup = nullptr;
  GameObject* confirmPopup = nullptr;
  std::function<void()> done;  // what accepting runs; empty when nothing is pending

  void Awake() override;
  void OnDestroy() override;

  void Warning(std::string text);
  void Confirm(std::function<void()> action, std::string text);
  void Apply();
  void Cancel();
  // The warning face's own close control.
  void HideWarning();

  template <class B>
  static void Bind(B& b) {
    b.Method("Warning", &Notification::Warning);
    b.Method("Apply", &Notification::Apply);
    b.Method("Cancel", &Notification::Cancel);
    b.Method("HideWarning", &Notification::HideWarning);
    b.Field("confirm", &Notification::confirm);
    b.Field("warning", &Notification::warning);
    b.Field("warningPopup", &Notification::warningPopup);
    b.Field("confirmPopup", &Notification::confirmPopup);
    b.Property("pending", [](const Notification& n) { return static_cast<bool>(n.done); });
  }
 private:
  Subscription saveProblems_;  // the data manager's news of a save that failed
};
