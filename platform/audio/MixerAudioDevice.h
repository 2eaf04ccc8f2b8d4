#pragma once
// The sound card through SDL_mixer. Opening synthesises every effect and the music and loads
// them as chunks; the music loops sample-exactly on a reserved channel of its own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

class MixerAudioDevice : public AudioDevice {
 public:
  // Null with `error` set when the audio system or the card cannot be opened.
  static std::unique_ptr<MixerAudioDevice> Open(std::string& error);
  ~MixerAudioDevice() override;

  void PlayEffect(const std::string& name, float volume) override;
  void PlayMusic(const std::string& name, bool loop) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;

 private:
  MixerAudioDevice() = default;
  static Mix_Chunk* Load(const std::vector<int16_t>& pcm);

  std::map<std::string, Mix_Chunk*, std::less<>> effects_;  // owned; freed on close
  Mix_Chunk* music_ = nullptr;
  int channels_ = 0;
};
