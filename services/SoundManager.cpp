/*
 * Each switch flip runs the same way: change the saved record, mute or unmute the player, then
 * tell the settings panel if there is one. Start pushes the saved state along that path once and
 * then begins the background music. The private accessors resolve the record, the players and the
 * panel on use, so fields assigned beforehand win over the defaults.
 */
#include "services/SoundManager.h"

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "platform/Console.h"
#include "platform/Scene.h"
#include "platform/audio/AudioPlayer.h"
#include "services/SettingPopup.h"

std::vector<SoundManager::Audio> SoundManager::DefaultSoundtrack() {
  return {{0.8f, "Popup"}, {0.9f, "Notification"}, {0.9f, "Upgrade"},  {0.6f, "Cash"},     {0.8f, "Collect"},
          {0.9f, "Boost"}, {0.8f, "Paper"},        {1.0f, "Rewarded"}, {1.0f, "Purchased"}};
}

SoundSetting& SoundManager::Switches() {
  // The address is taken once and kept, so flips write straight into the database; that record has
  // to stay where it is afterwards.
  if (!soundSetting) soundSetting = &DataManager::Instance()->database.soundSetting;
  return *soundSetting;
}

AudioPlayer& SoundManager::Music() { return musicSource ? *musicSource : AudioPlayer::Instance(); }

AudioPlayer& SoundManager::Effects() { return soundSource ? *soundSource : AudioPlayer::Instance(); }

SettingPopup* SoundManager::Panel() {
  // A failed search leaves the field null and is repeated on the next call, so callers must check
  // the result.
  if (!setting && scene()) setting = scene()->FindObjectOfType<SettingPopup>(true);
  return setting;
}

void SoundManager::Start() {
  SoundSetting& s = Switches();
  Music().SetMusicMuted(s.music);
  Effects().SetEffectsMuted(s.sound);
  if (SettingPopup* panel = Panel()) {
    panel->MusicChange(s.music);
    panel->SoundChange(s.sound);
  }
  // Muted music keeps running silently, so unmuting brings it back in time.
  if (!musicClip.empty() && Music().currentMusic() != musicClip) Music().PlayMusic(musicClip, musicLoop);
}

const SoundManager::Audio* SoundManager::Find(const std::string& audioClip) const {
  // The returned pointer leads into soundtrack and dies with a change to that vector.
  for (const Audio& a : soundtrack)
    if (a.clip == audioClip) return &a;
  return nullptr;
}

void SoundManager::Play(std::string audioClip) {
  if (const Audio* a = Find(audioClip)) Effects().PlayEffect(a->clip, a->volume);
}

void SoundManager::MusicChange() {
  SoundSetting& s = Switches();
  s.music = !s.music;
  Music().SetMusicMuted(s.music);
  if (SettingPopup* panel = Panel()) panel->MusicChange(s.music);
}

void SoundManager::SoundChange() {
  SoundSetting& s = Switches();
  s.sound = !s.sound;
  Effects().SetEffectsMuted(s.sound);
  if (SettingPopup* panel = Panel()) panel->SoundChange(s.sound);
}

void SoundManager::AddConsoleCommand() {
  Console::AddCommand("sounds", "sounds", [](const std::vector<std::string>& args, std::string& error) -> Json {
    // Refused before TakePlayed, so a mistyped command does not use up the list.
    if (!args.empty()) {
      error = "usage: sounds";
      return nullptr;
    }
    return Json(AudioPlayer::Instance().TakePlayed());
  });
}
