#pragma once
// Plays the game's short sound effects by name and owns the two mute switches (music and
// effects), which live in the saved record (SoundSetting, true = muted) and are applied at start
// and at every flip.

#include <string>
#include <vector>

#include "core/Database.h"
#include "platform/Singleton.h"

class AudioPlayer;
class SettingPopup;

class SoundManager : public Singleton<SoundManager> {
 public:
  struct Audio {
    float volume = 1;  // 0 to 1
    std::string clip;  // the effect's name, as callers ask for it
  };

  SoundSetting* soundSetting = nullptr;  // the data manager's record itself, taken on the first frame
  SettingPopup* setting = nullptr;       // the panel to keep in step; found in the scene when unset
  AudioPlayer* musicSource = nullptr;    // the music player (the process's player when unset)
  AudioPlayer* soundSource = nullptr;    // the effects player (the process's player when unset)
  std::string musicClip = "Background";  // played looping from the first frame; empty: none
  bool musicLoop = true;
  std::vector<Audio> soundtrack = DefaultSoundtrack();

  void Start() override;

  // The first entry named audioClip (exact, case-sensitive) plays once at its volume; an unknown
  // name plays nothing.
  void Play(std::string audioClip);
  void MusicChange();
  void SoundChange();

  const Audio* Find(const std::string& audioClip) const;
  // Every effect the game plays, with its loudness.
  static std::vector<Audio> DefaultSoundtrack();
  // "sounds": the effects heard since the last "sounds" command.
  static void AddConsoleCommand();

  template <class B>
  static void Bind(B& b) {
    b.Method("Play", &SoundManager::Play);
    b.Method("MusicChange", &SoundManager::MusicChange);
    b.Method("SoundChange", &SoundManager::SoundChange);
    b.Property("soundSetting", [](const SoundManager& m) { return m.soundSetting ? *m.soundSetting : SoundSetting{}; });
    b.Property("soundtrack", [](const SoundManager& m) {
      std::vector<std::string> names;
      for (const Audio& a : m.soundtrack) names.push_back(a.clip);
      return names;
    });
  }

 private:
  SoundSetting& Switches();
  AudioPlayer& Music();
  AudioPlayer& Effects();
  SettingPopup* Panel();
};
