/*
 * Paints the settings panel from the values it is given; it does not mute anything itself.
 * MusicChange and SoundChange share one painter, and the full-screen label is read again from
 * Application on opening and after each toggle.
 */
#include "services/SettingPopup.h"

#include "core/GameUtilities.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/Notification.h"
#include "services/SoundManager.h"

// Each widget is optional and is skipped when null. With muted true and the label "Music: ", the
// status reads "Music: Off" in the disabled outline, and both images take their off sprites.
void SettingPopup::ShowSwitch(bool muted, const char* label, Text* status, Image* icon, Image* button,
                              const std::string& onSprite, const std::string& offSprite) {
  if (icon) icon->sprite = muted ? offSprite : onSprite;
  if (button) button->sprite = muted ? buttonDisableSprite : buttonEnableSprite;
  if (status) {
    status->outlineColor = muted ? disableOutlinecolor : enableOutlineColor;
    GameUtilities::String::ToText(status, std::string(label) + (muted ? "Off" : "On"));
  }
}

void SettingPopup::MusicChange(bool value) {
  ShowSwitch(value, "Music: ", musicStatusLabel, musicIconImage, musicButtonImage, musicEnableSprite,
             musicDisableSprite);
}

void SettingPopup::SoundChange(bool value) {
  ShowSwitch(value, "Sound: ", soundStatusLabel, soundIconImage, soundButtonImage, soundEnableSprite,
             soundDisableSprite);
}

void SettingPopup::Show(bool value) {
  if (value) SoundManager::Instance()->Play("Popup");
  // The label is refreshed on every call, so a window mode changed elsewhere is shown correctly
  // when the panel opens.
  ShowFullscreen();
  if (popup) popup->SetActive(value);
}

void SettingPopup::ShowFullscreen() {
  if (fullscreenLabel) GameUtilities::String::ToText(fullscreenLabel, Application::fullscreen ? "Window" : "Full screen");
}

void SettingPopup::ToggleFullscreen() {
  Application::ToggleFullscreen();
  // This must follow the toggle, because the label is worked out from the new mode.
  ShowFullscreen();
}

void SettingPopup::AskQuit() {
  // The action captures nothing, so it stays valid even if the panel is gone when the player
  // accepts.
  if (Notification* n = Notification::instance)
    n->Confirm([] { Application::Quit(); }, kQuitQuestion);
  else
    Application::Quit();
}
