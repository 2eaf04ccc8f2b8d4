/*
 * Playing a sound only points a channel at a clip; Mix then adds samples from every busy channel
 * into a cleared buffer. The clip pointer doubles as the busy flag, so a one-shot that runs out
 * clears it and PlayEffect can reuse the channel. Music volume stays in channel 0 through stops
 * and new tunes.
 */
#include "platform/audio/SoundMixer.h"

#include <algorithm>

// Adding 0.5 rounds to the nearest step: 0.3 gives 38.4, then 38.9, cut to 38.
int SoundMixer::Steps(float volume) { return static_cast<int>(std::clamp(volume, 0.f, 1.f) * kMaxVolume + 0.5f); }

bool SoundMixer::PlayEffect(const std::vector<int16_t>& clip, float volume) {
  for (size_t ch = 1; ch < channels_.size(); ++ch) {
    if (channels_[ch].clip) continue;
    channels_[ch] = {&clip, 0, Steps(volume), false};
    return true;
  }
  return false;
}

void SoundMixer::PlayMusic(const std::vector<int16_t>& clip, bool loop) {
  Channel& music = channels_[0];
  music.clip = &clip;
  music.at = 0;
  music.loop = loop;
}

void SoundMixer::StopMusic() { channels_[0].clip = nullptr; }

void SoundMixer::SetMusicVolume(float volume) { channels_[0].volume = Steps(volume); }

int SoundMixer::playing() const {
  return static_cast<int>(std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.clip; }));
}

void SoundMixer::Mix(int16_t* out, size_t frames) {
  std::fill_n(out, frames * 2, int16_t{0});
  for (Channel& channel : channels_)
    if (channel.clip) MixChannel(channel, out, frames);
}

void SoundMixer::MixChannel(Channel& channel, int16_t* out, size_t frames) {
  const std::vector<int16_t>& clip = *channel.clip;
  for (size_t frame = 0; frame < frames; ++frame) {
    if (channel.at >= clip.size()) {
      // A looping empty clip would wrap to 0 and read past its end, so it is freed.
      if (!channel.loop || clip.empty()) {
        channel.clip = nullptr;
        return;
      }
      channel.at = 0;
    }
    // Truncated towards zero, as the card's own mixing scales.
    int sample = clip[channel.at++] * channel.volume / kMaxVolume;
    // Clipping per add makes order matter: 30000 + 10000 stops at 32767, then -5000 leaves 27767.
    for (int side = 0; side < 2; ++side) {
      int16_t& o = out[frame * 2 + static_cast<size_t>(side)];
      o = static_cast<int16_t>(std::clamp(o + sample, -32768, 32767));
    }
  }
  // A one-shot that ended exactly at the buffer's end frees its channel now, not a buffer late.
  if (channel.at >= clip.size() && !channel.loop) channel.clip = nullptr;
}
