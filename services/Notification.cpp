#include "services/Notification.h"

#include <utility>

#include "core/DataManager.h"
#include "core/GameUtilities.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "services/SoundManager.h"

void Notification::Awake() {
  if (instance && instance != this) {
    scene()->Destroy(gameObject());
    return;
  }
  instance = this;
  saveProblems_ = DataManager::onSaveProblem.Subscribe([this](const std::string& text) { Warning(text); });
}

void Notification::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Notification::Warning(std::string text) {
  // Hiding first replays the face's appearance even while it is already shown.
  if (warningPopup) warningPopup->SetActive(false);
  if (warning) GameUtilities::String::ToText(warning, text);
  if (warningPopup) warningPopup->SetActive(true);
}

void Notification::Confirm(std::function<void()> action, std::string text) {
  done = std::move(action);
  if (confirm) GameUtilities::String::ToText(confirm, text);
  SoundManager::Instance()->Play("Popup");
  if (confirmPopup) confirmPopup->SetActive(true);
}

void Notification::Apply() {
  // A copy runs, so the action may itself open a new confirmation without freeing what runs.
  std::function<void()> action = done;
  if (action) action();
  Cancel();
}

void Notification::Cancel() {
  done = nullptr;
  if (confirmPopup) confirmPopup->SetActive(false);
}

void Notification::HideWarning() {
  if (warningPopup) warningPopup->SetActive(false);
}
