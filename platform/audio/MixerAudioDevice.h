#pragma once
// The sound card, fed by the game's own mixer (SoundMixer) from SDL's audio callback. Opening
// synthesises every effect and the music; SDL converts the mix to whatever the card plays.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundMixer.h"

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
  static void Fill(void* device, uint8_t* stream, int bytes);

  uint32_t card_ = 0;  // SDL's device id; 0 until opened
  std::map<std::string, std::vector<int16_t>, std::less<>> effects_;
  std::vector<int16_t> music_;
  SoundMixer mixer_;  // under the card's audio lock
};
