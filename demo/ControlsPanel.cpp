/*
 * Flips the panel's own active flag when the toggle key goes down.
 */
#include "demo/ControlsPanel.h"

#include "platform/GameObject.h"

void ControlsPanel::Update(float) {
  if (Input::GetKeyDown(toggleKey)) Toggle();
}

void ControlsPanel::Toggle() {
  if (panel) panel->SetActive(!panel->activeSelf());
}
