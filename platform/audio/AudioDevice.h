#pragma once
// Where the audio player's sounds go: the sound card (MixerAudioDevice) or nowhere
// (SilentAudioDevice, headless runs and machines without sound). Volumes are 0 to 1.

#include <string>

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // One-shot, overlapping whatever still plays.
  virtual void PlayEffect(const std::string& name, float volume) = 0;
  virtual void PlayMusic(const std::string& name, bool loop) = 0;
  virtual void StopMusic() = 0;
  // Muted music keeps running at volume 0, so unmuting resumes it in time.
  virtual void SetMusicVolume(float volume) = 0;
};
