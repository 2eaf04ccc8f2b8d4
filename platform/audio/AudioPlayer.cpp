/*
 * Keeps the wanted music, the mute flags and the effect record apart from the device that makes
 * the sound, so a device can be swapped while the game runs. Every device after the constructor's
 * silent one comes in through SetDevice, which puts the kept music state onto it. A background
 * opening hands its result over only through the future, and the device is installed by whichever
 * later call takes that result.
 */
#include "platform/audio/AudioPlayer.h"

#include <algorithm>
#include <set>

#include "platform/Log.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/SoundSynth.h"

namespace {

// Nobody reads the record in a window run; the oldest names go first past this.
constexpr size_t kMaxRecorded = 512;
constexpr float kMusicVolume = 0.6f;

}  // namespace

AudioPlayer& AudioPlayer::Instance() {
  static AudioPlayer player;
  return player;
}

AudioPlayer::AudioPlayer() : device_(std::make_unique<SilentAudioDevice>()) {}

void AudioPlayer::SetDevice(std::unique_ptr<AudioDevice> device, bool mixer) {
  device_.reset();  // the old device closes before the new one takes the card
  device_ = std::move(device);
  usingMixer_ = mixer;
  // The volume goes first, so muted music starts at 0. No position is kept, so the tune begins
  // again from its start.
  device_->SetMusicVolume(musicMuted_ ? 0.f : kMusicVolume);
  if (!music_.empty()) device_->PlayMusic(music_, musicLoop_);
}

void AudioPlayer::UseSilentDevice() { SetDevice(std::make_unique<SilentAudioDevice>(), false); }

bool AudioPlayer::UseMixerDevice() {
  // Waits for a background opening under way, so two openings never run side by side; if that one
  // failed, a fresh attempt follows.
  if (opening_.valid()) TakeOpened(opening_.get());
  if (usingMixer_) return true;
  Opened opened;
  opened.device = MixerAudioDevice::Open(opened.error);
  TakeOpened(std::move(opened));
  return usingMixer_;
}

void AudioPlayer::OpenMixerDeviceInBackground() {
  // The future stays valid until its result is taken, so repeated calls start one worker.
  if (usingMixer_ || opening_.valid()) return;
  opening_ = std::async(std::launch::async, [] {
    Opened opened;
    opened.device = MixerAudioDevice::Open(opened.error);
    return opened;
  });
}

void AudioPlayer::AdoptOpenedDevice() {
  // A wait of zero only polls, so a frame never blocks on the worker.
  if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  TakeOpened(opening_.get());
}

void AudioPlayer::TakeOpened(Opened opened) {
  if (!opened.device) {
    if (!mixerFailureLogged_) Log::Warning("audio: ", opened.error, "; the game plays without sound");
    mixerFailureLogged_ = true;
    return;
  }
  SetDevice(std::move(opened.device), true);
}

void AudioPlayer::Shutdown() {
  if (opening_.valid()) opening_.get();  // its device closes here, before SDL stops
  UseSilentDevice();
}

void AudioPlayer::SetMusicMuted(bool muted) {
  musicMuted_ = muted;
  device_->SetMusicVolume(muted ? 0.f : kMusicVolume);
}

void AudioPlayer::SetEffectsMuted(bool muted) { effectsMuted_ = muted; }

bool AudioPlayer::HasMusic(const std::string& name) const { return name == SoundSynth::MusicName(); }

void AudioPlayer::PlayMusic(const std::string& name, bool loop) {
  if (!HasMusic(name)) {
    WarnOnce("music:" + name, "audio: no music \"" + name + "\"; nothing plays");
    return;
  }
  // Remembered even on the silent device, so that SetDevice can start it on the next one.
  music_ = name;
  musicLoop_ = loop;
  device_->PlayMusic(name, loop);
}

void AudioPlayer::StopMusic() {
  music_.clear();
  device_->StopMusic();
}

bool AudioPlayer::HasEffect(const std::string& name) const {
  const auto& names = SoundSynth::EffectNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

const std::vector<std::string>& AudioPlayer::EffectNames() const { return SoundSynth::EffectNames(); }

void AudioPlayer::PlayEffect(const std::string& name, float volume) {
  if (!HasEffect(name)) {
    WarnOnce("effect:" + name, "audio: no effect \"" + name + "\"; nothing plays");
    return;
  }
  // Checked after the name, so an unknown effect warns even while muted.
  if (effectsMuted_) return;
  device_->PlayEffect(name, std::clamp(volume, 0.f, 1.f));
  if (played_.size() >= kMaxRecorded) played_.erase(played_.begin());
  played_.push_back(name);
}

std::vector<std::string> AudioPlayer::TakePlayed() {
  std::vector<std::string> out;
  out.swap(played_);
  return out;
}

void AudioPlayer::WarnOnce(const std::string& key, const std::string& message) {
  static std::set<std::string, std::less<>> seen;
  // The key's prefix lets the same unknown name warn once as music and once as an effect.
  if (seen.insert(key).second) Log::Warning(message);
}
