#pragma once
// The game's music player and effects player, each with a mute flag. Effects are named clips
// played once at a volume, overlapping; the names are the game's own synthesised effects
// (SoundSynth). Starts on the silent device; the window runner opens the sound card with
// UseMixerDevice. Main thread only.
//
// Muted effects are not played and not recorded. Muted music keeps running silently, so
// unmuting brings it back in time. TakePlayed returns the effects played since the last call,
// for the headless console.

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

class AudioPlayer {
 public:
  static AudioPlayer& Instance();

  void UseSilentDevice();
  // The sound card; when it cannot be opened the player stays silent and says why, once.
  bool UseMixerDevice();
  // The same on a worker thread: probing the card and synthesising the sounds take a few hundred
  // milliseconds that the first frame must not wait for. The player stays silent (and records
  // what is played) until AdoptOpenedDevice, called between frames, takes the device up.
  void OpenMixerDeviceInBackground();
  void AdoptOpenedDevice();
  bool usingMixer() const { return usingMixer_; }

  bool musicMuted() const { return musicMuted_; }
  void SetMusicMuted(bool muted);
  bool effectsMuted() const { return effectsMuted_; }
  void SetEffectsMuted(bool muted);

  // An unknown name logs a warning once and plays nothing.
  void PlayMusic(const std::string& name, bool loop);
  void StopMusic();
  // Empty while no music plays.
  const std::string& currentMusic() const { return music_; }
  bool HasMusic(const std::string& name) const;

  // Volume 0 to 1. An unknown name logs a warning once and plays nothing.
  void PlayEffect(const std::string& name, float volume = 1);
  bool HasEffect(const std::string& name) const;
  const std::vector<std::string>& EffectNames() const;
  std::vector<std::string> TakePlayed();

  // Closes the sound card (before SDL shuts down), after waiting for an opening under way.
  void Shutdown();

 private:
  AudioPlayer();
  void SetDevice(std::unique_ptr<AudioDevice> device, bool mixer);
  static void WarnOnce(const std::string& key, const std::string& message);

  struct Opened {
    std::unique_ptr<AudioDevice> device;  // null: error says why
    std::string error;
  };
  void TakeOpened(Opened opened);

  std::unique_ptr<AudioDevice> device_;
  std::future<Opened> opening_;
  bool usingMixer_ = false;
  bool musicMuted_ = false;
  bool effectsMuted_ = false;
  bool mixerFailureLogged_ = false;
  std::string music_;
  bool musicLoop_ = false;
  std::vector<std::string> played_;
};
