#include "scenes/DesktopKeys.h"

#include <array>
#include <string_view>
#include <vector>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiWalk.h"
#include "services/SettingPopup.h"

namespace {

// The controls that dismiss a card, as the scene names them, most cautious first.
constexpr std::array<std::string_view, 4> kDismissNames{"CancelButton", "CloseButton", "OkButton", "SkipButton"};

Button* FindDismiss(GameObject* o) {
  for (size_t i = 0; i < o->childCount(); ++i) {
    GameObject* child = o->GetChild(i);
    if (!child->activeInHierarchy()) continue;
    if (auto* b = child->GetComponent<Button>(); b && b->interactable)
      for (std::string_view name : kDismissNames)
        if (child->name == name) return b;
    if (Button* b = FindDismiss(child)) return b;
  }
  return nullptr;
}

// The last drawn backdrop is the topmost popup's.
Graphic* TopmostBackdrop(const Scene& scene) {
  std::vector<Canvas*> canvases;
  CollectCanvases(scene, canvases);
  Graphic* top = nullptr;
  for (Canvas* canvas : canvases)
    if (canvas->renderMode == RenderMode::ScreenSpace)
      WalkCanvas(canvas, [&](Graphic* g, const Rect&, const Rect&) {
        if (g->coversLetterbox) top = g;
      });
  return top;
}

}  // namespace

void DesktopKeys::Update(float) {
  bool alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
  if (Input::GetKeyDown(KeyCode::F11) || (alt && Input::GetKeyDown(KeyCode::Return))) Application::ToggleFullscreen();
  if (Input::GetKeyDown(KeyCode::Escape)) Back();
}

void DesktopKeys::Back() {
  if (Graphic* backdrop = TopmostBackdrop(*scene())) {
    GameObject* popup = backdrop->gameObject()->parent();
    Button* dismiss = backdrop->GetComponent<Button>();
    if (!dismiss && popup) dismiss = FindDismiss(popup);
    // A card with no way out but its own choices (nothing to dismiss) keeps Esc from reaching
    // what is behind it.
    if (dismiss) dismiss->Click();
    return;
  }
  if (escapeAsksToQuit) SettingPopup::AskQuit();
}
