#include "platform/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "platform/audio/MixerLibrary.h"
#include "platform/audio/SoundSynth.h"

namespace {

constexpr int kMusicChannel = 0;
constexpr int kChannels = 24;  // the music channel plus room for overlapping effects

// Every device was opened through the library, so it is there once a device exists.
const MixerLibrary& Mixer() { return *MixerLibrary::Get(); }

int MixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error) {
  const MixerLibrary* mix = MixerLibrary::Get();
  if (!mix) {
    error = MixerLibrary::Problem();
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("the audio system cannot start: ") + SDL_GetError();
    return nullptr;
  }
  if (mix->OpenAudio(SoundSynth::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("the sound card cannot be opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice());
  device->channels_ = Mixer().AllocateChannels(kChannels);
  Mixer().ReserveChannels(1);  // effects never take the music's channel
  for (const std::string& name : SoundSynth::EffectNames())
    if (Mix_Chunk* chunk = Load(SoundSynth::Effect(name))) device->effects_[name] = chunk;
  device->music_ = Load(SoundSynth::Music());
  return device;
}

Mix_Chunk* MixerAudioDevice::Load(const std::vector<int16_t>& pcm) {
  // Through a WAV image, so SDL_mixer converts to whatever format the card opened with.
  std::vector<uint8_t> wav = SoundSynth::ToWav(pcm);
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  return rw ? Mixer().LoadWAV_RW(rw, 1) : nullptr;
}

MixerAudioDevice::~MixerAudioDevice() {
  Mixer().HaltChannel(-1);
  for (auto& [name, chunk] : effects_) Mixer().FreeChunk(chunk);
  if (music_) Mixer().FreeChunk(music_);
  Mixer().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::PlayEffect(const std::string& name, float volume) {
  auto it = effects_.find(name);
  if (it == effects_.end()) return;
  // The volume is set on a free channel before it starts, so no sample plays at a stale volume.
  for (int ch = 1; ch < channels_; ++ch) {
    if (Mixer().Playing(ch)) continue;
    Mixer().Volume(ch, MixerVolume(volume));
    Mixer().PlayChannel(ch, it->second, 0);
    return;
  }
}

void MixerAudioDevice::PlayMusic(const std::string& name, bool loop) {
  if (!music_ || name != SoundSynth::MusicName()) return;
  Mixer().PlayChannel(kMusicChannel, music_, loop ? -1 : 0);
}

void MixerAudioDevice::StopMusic() { Mixer().HaltChannel(kMusicChannel); }

void MixerAudioDevice::SetMusicVolume(float volume) { Mixer().Volume(kMusicChannel, MixerVolume(volume)); }
