#pragma once
// The settings panel: shows the music and sound switches ("Music: On", "Sound: Off") with their
// icons, button faces and label outlines, switches the window to and from full screen, offers
// to quit, and opens and closes itself.

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

class GameObject;
class Image;
class Text;

class SettingPopup : public Component {
 public:
  GameObject* popup = nullptr;
  Text* musicStatusLabel = nullptr;
  Text* soundStatusLabel = nullptr;
  Image* musicIconImage = nullptr;
  Image* soundIconImage = nullptr;
  Image* musicButtonImage = nullptr;
  Image* soundButtonImage = nullptr;
  Text* fullscreenLabel = nullptr;  // names what the full-screen button switches to
  std::string musicEnableSprite = "ui/icon_music";
  std::string musicDisableSprite = "ui/icon_music_off";
  std::string soundEnableSprite = "ui/icon_sound";
  std::string soundDisableSprite = "ui/icon_sound_off";
  std::string buttonEnableSprite = "ui/settings_switch_on";
  std::string buttonDisableSprite = "ui/settings_switch_off";
  Color enableOutlineColor = Color::FromHex(0x2F7A34FF);
  Color disableOutlinecolor = Color::FromHex(0x8C2F2AFF);

  // value true: muted.
  void MusicChange(bool value);
  void SoundChange(bool value);
  // true plays "Popup" and opens the panel; false closes it.
  void Show(bool value);
  void ToggleFullscreen();
  // Asks through the confirmation dialog, then quits (saving); quits at once without a dialog.
  static void AskQuit();
  void Quit() { AskQuit(); }
  static constexpr const char* kQuitQuestion = "Quit the game? Your restaurant is saved.";

  template <class B>
  static void Bind(B& b) {
    b.Method("MusicChange", &SettingPopup::MusicChange);
    b.Method("SoundChange", &SettingPopup::SoundChange);
    b.Method("Show", &SettingPopup::Show);
    b.Method("ToggleFullscreen", &SettingPopup::ToggleFullscreen);
    b.Method("Quit", &SettingPopup::Quit);
    b.Field("fullscreenLabel", &SettingPopup::fullscreenLabel);
    b.Field("popup", &SettingPopup::popup);
    b.Field("musicStatusLabel", &SettingPopup::musicStatusLabel);
    b.Field("soundStatusLabel", &SettingPopup::soundStatusLabel);
    b.Field("musicIconImage", &SettingPopup::musicIconImage);
    b.Field("soundIconImage", &SettingPopup::soundIconImage);
    b.Field("musicButtonImage", &SettingPopup::musicButtonImage);
    b.Field("soundButtonImage", &SettingPopup::soundButtonImage);
  }

 private:
  void ShowFullscreen();
  void ShowSwitch(bool muted, const char* label, Text* status, Image* icon, Image* button,
                  const std::string& onSprite, const std::string& offSprite);
};
