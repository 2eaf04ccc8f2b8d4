#pragma once
// A device that plays nothing; the audio player still records what was asked for.

#include "platform/audio/AudioDevice.h"

class SilentAudioDevice : public AudioDevice {
 public:
  void PlayEffect(const std::string&, float) override {}
  void PlayMusic(const std::string&, bool) override {}
  void StopMusic() override {}
  void SetMusicVolume(float) override {}
};
