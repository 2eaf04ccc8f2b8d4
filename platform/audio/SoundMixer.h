#pragma once
// Mixes the game's sounds for the sound card, a buffer at a time: channel 0 is the music's, which
// loops without a seam; the others take effects, each played once over whatever still sounds.
// Clips are mono 16-bit PCM; the output is interleaved stereo at the clips' rate, each channel's
// samples scaled by its volume (of kMaxVolume) and added in channel order, clipped at every add.
// Clips are borrowed and must outlive their playing. Not locked: the card's device holds the
// audio lock around every call.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class SoundMixer {
 public:
  static constexpr int kMaxVolume = 128;
  static constexpr int kChannels = 24;  // the music's plus room for overlapping effects

  // Volume 0 to 1, as the steps the mix scales by.
  static int Steps(float volume);

  // On the first free effect channel; false, and nothing plays, when every one is busy.
  bool PlayEffect(const std::vector<int16_t>& clip, float volume);
  // Starts the clip from its beginning on the music's channel, at the music's volume.
  void PlayMusic(const std::vector<int16_t>& clip, bool loop);
  void StopMusic();
  // Music at volume 0 keeps its place, so it comes back in time.
  void SetMusicVolume(float volume);
  int playing() const;

  // Fills `frames` stereo frames (twice as many samples) and moves every channel on.
  void Mix(int16_t* out, size_t frames);

 private:
  struct Channel {
    const std::vector<int16_t>* clip = nullptr;  // null: free
    size_t at = 0;
    int volume = kMaxVolume;
    bool loop = false;
  };
  static void MixChannel(Channel& channel, int16_t* out, size_t frames);

  std::array<Channel, kChannels> channels_{};
};
