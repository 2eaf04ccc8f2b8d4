#include "platform/audio/MixerAudioDevice.h"

#include <SDL.h>

#include "platform/audio/SoundSynth.h"

namespace {

// Holds the card's audio lock while the mixer is changed, so no buffer is mixed half way.
class CardLock {
 public:
  explicit CardLock(SDL_AudioDeviceID card) : card_(card) { SDL_LockAudioDevice(card_); }
  ~CardLock() { SDL_UnlockAudioDevice(card_); }
  CardLock(const CardLock&) = delete;
  CardLock& operator=(const CardLock&) = delete;

 private:
  SDL_AudioDeviceID card_;
};

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("the audio system cannot start: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice());
  SDL_AudioSpec want{};
  want.freq = SoundSynth::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Fill;
  want.userdata = device.get();
  // No changes allowed: SDL converts the mix to the card's own format and rate.
  device->card_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device->card_ == 0) {
    error = std::string("the sound card cannot be opened: ") + SDL_GetError();
    return nullptr;  // the device stops the audio system it started
  }
  // The card opens paused, and is probed before the sounds are made: a machine without one
  // never synthesises them.
  for (const std::string& name : SoundSynth::EffectNames()) device->effects_[name] = SoundSynth::Effect(name);
  device->music_ = SoundSynth::Music();
  SDL_PauseAudioDevice(device->card_, 0);
  return device;
}

MixerAudioDevice::~MixerAudioDevice() {
  if (card_ != 0) SDL_CloseAudioDevice(card_);  // waits for the callback, which reads the clips
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::Fill(void* device, uint8_t* stream, int bytes) {
  auto* self = static_cast<MixerAudioDevice*>(device);
  self->mixer_.Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
}

void MixerAudioDevice::PlayEffect(const std::string& name, float volume) {
  auto it = effects_.find(name);
  if (it == effects_.end()) return;
  CardLock lock(card_);
  mixer_.PlayEffect(it->second, volume);
}

void MixerAudioDevice::PlayMusic(const std::string& name, bool loop) {
  if (name != SoundSynth::MusicName()) return;
  CardLock lock(card_);
  mixer_.PlayMusic(music_, loop);
}

void MixerAudioDevice::StopMusic() {
  CardLock lock(card_);
  mixer_.StopMusic();
}

void MixerAudioDevice::SetMusicVolume(float volume) {
  CardLock lock(card_);
  mixer_.SetMusicVolume(volume);
}
