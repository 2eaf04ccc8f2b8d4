#pragma once
// The settings panel: shows the music and sound switches ("Music: On", "Sound: Off") with their
// icons, button faces and label outlines, and opens and closes itself.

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

  template <class B>
  static void Bind(B& b) {
    b.Method("MusicChange", &SettingPopup::MusicChange);
    b.Method("SoundChange", &SettingPopup::SoundChange);
    b.Method("Show", &SettingPopup::Show);
    b.Field("popup", &SettingPopup::popup);
    b.Field("musicStatusLabel", &SettingPopup::musicStatusLabel);
    b.Field("soundStatusLabel", &SettingPopup::soundStatusLabel);
    b.Field("musicIconImage", &SettingPopup::musicIconImage);
    b.Field("soundIconImage", &SettingPopup::soundIconImage);
    b.Field("musicButtonImage", &SettingPopup::musicButtonImage);
    b.Field("soundButtonImage", &SettingPopup::soundButtonImage);
  }

 private:
  void ShowSwitch(bool muted, const char* label, Text* status, Image* icon, Image* button,
                  const std::string& onSprite, const std::string& offSprite);
};
