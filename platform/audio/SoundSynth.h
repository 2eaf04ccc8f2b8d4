#pragma once
// The game's own sounds, made at start-up instead of shipped as files: every effect is a few
// sine, triangle or noise voices under short envelopes, and the background music is a four-bar
// tune (lead, soft bass, off-beat chords) whose ringing tail is folded back onto its start, so
// the loop has no seam. Output is mono 16-bit PCM at `kSampleRate`.

#include <cstdint>
#include <string>
#include <vector>

class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  // The effects the game plays by name ("Popup", "Notification", …).
  static const std::vector<std::string>& EffectNames();
  // The looping background music.
  static const std::string& MusicName();

  // Empty for a name that is not an effect.
  static std::vector<int16_t> Effect(const std::string& name);
  static std::vector<int16_t> Music();

  // A RIFF/WAVE file image of the samples, for loaders that read files.
  static std::vector<uint8_t> ToWav(const std::vector<int16_t>& pcm, int sampleRate = kSampleRate);
};
