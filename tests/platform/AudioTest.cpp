#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/audio/SoundMixer.h"
#include "platform/audio/SoundSynth.h"

namespace {

class AudioTest : public ::testing::Test {
 protected:
  // The player outlives each test, so mutes, music and the play record left by an earlier test are
  // cleared here. TakePlayed is called only for its side effect of emptying the record.
  void SetUp() override {
    player.UseSilentDevice();
    player.SetEffectsMuted(false);
    player.SetMusicMuted(false);
    player.StopMusic();
    player.TakePlayed();
    Log::SetQuiet(true);
    Log::SetSink([this](LogLevel level, const std::string& text) {
      if (level == LogLevel::Warning) warnings.push_back(text);
    });
  }
  // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
  void TearDown() override {
    Log::SetSink({});
    Log::SetQuiet(false);
    player.UseSilentDevice();
  }

  AudioPlayer& player = AudioPlayer::Instance();
  std::vector<std::string> warnings;
};

TEST_F(AudioTest, RecordsEffectsPlayedSinceTheLastRead) {
  player.PlayEffect("Popup", 1);
  player.PlayEffect("Cash", 0.5f);
  player.PlayEffect("Popup", 0.2f);
  EXPECT_EQ(player.TakePlayed(), (std::vector<std::string>{"Popup", "Cash", "Popup"}));
  EXPECT_TRUE(player.TakePlayed().empty());
}

TEST_F(AudioTest, MutedEffectsAreNeitherPlayedNorRecorded) {
  player.SetEffectsMuted(true);
  EXPECT_TRUE(player.effectsMuted());
  player.PlayEffect("Upgrade", 1);
  EXPECT_TRUE(player.TakePlayed().empty());
  player.SetEffectsMuted(false);
  player.PlayEffect("Upgrade", 1);
  EXPECT_EQ(player.TakePlayed(), std::vector<std::string>{"Upgrade"});
}

TEST_F(AudioTest, MutedMusicKeepsRunning) {
  player.PlayMusic(SoundSynth::MusicName(), true);
  player.SetMusicMuted(true);
  EXPECT_TRUE(player.musicMuted());
  EXPECT_FALSE(player.effectsMuted());
  EXPECT_EQ(player.currentMusic(), SoundSynth::MusicName());
  player.StopMusic();
  EXPECT_EQ(player.currentMusic(), "");
}

TEST_F(AudioTest, UnknownNamesWarnOnceAndPlayNothing) {
  EXPECT_FALSE(player.HasEffect("popup"));  // names are case-sensitive
  player.PlayEffect("popup", 1);
  player.PlayEffect("popup", 1);
  player.PlayMusic("No Such Tune", true);
  EXPECT_TRUE(player.TakePlayed().empty());
  EXPECT_EQ(player.currentMusic(), "");
  // Three refused calls give two warnings, because the second "popup" is not reported again.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("popup"), std::string::npos);
  EXPECT_NE(warnings[1].find("No Such Tune"), std::string::npos);
}

TEST_F(AudioTest, EveryGameEffectIsAShortDistinctSound) {
  const std::vector<std::string> game = {"Popup", "Notification", "Upgrade",  "Cash",     "Collect",
                                         "Boost", "Paper",        "Rewarded", "Purchased"};
  std::set<std::vector<int16_t>> distinct;
  for (const std::string& name : game) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(player.HasEffect(name));
    std::vector<int16_t> pcm = SoundSynth::Effect(name);
    ASSERT_FALSE(pcm.empty());
    EXPECT_LT(pcm.size(), static_cast<size_t>(1.5 * SoundSynth::kSampleRate));
    int peak = 0;
    // Widening to int first keeps the absolute value of -32768 representable.
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000);    // clearly audible
    EXPECT_LT(peak, 30000);   // never clipped
    EXPECT_LT(std::abs(pcm.back()), 200);  // faded out, no click at the end
    // The set compares whole sample lists, so two names sharing one sound would leave it smaller
    // than the list of names.
    distinct.insert(pcm);
  }
  EXPECT_EQ(distinct.size(), game.size());
  EXPECT_TRUE(SoundSynth::Effect("Nope").empty());
}

TEST_F(AudioTest, MusicLoopsWithoutASeam) {
  std::vector<int16_t> music = SoundSynth::Music();
  double seconds = static_cast<double>(music.size()) / SoundSynth::kSampleRate;
  EXPECT_GT(seconds, 4);
  EXPECT_LT(seconds, 20);
  // The jump from the last sample back to the first is no larger than the steps inside the tune.
  int largestStep = 0;
  for (size_t i = 1; i < music.size(); ++i) largestStep = std::max(largestStep, std::abs(music[i] - music[i - 1]));
  EXPECT_LE(std::abs(music.front() - music.back()), largestStep);
}

TEST_F(AudioTest, WavImageHasAPlainPcmHeader) {
  std::vector<int16_t> pcm = {0, 1000, -1000, 32767};
  std::vector<uint8_t> wav = SoundSynth::ToWav(pcm, 22050);
  // A 44-byte header plus four samples of two bytes each makes 52 bytes.
  ASSERT_EQ(wav.size(), 44u + 8u);
  // Reads a little-endian number byte by byte. The top byte is widened to unsigned first, since
  // shifting it by 24 as a signed int could reach the sign bit.
  auto u32 = [&](size_t at) {
    return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | static_cast<uint32_t>(wav[at + 3]) << 24;
  };
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(u32(4), wav.size() - 8);
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(40), 8u);
  int16_t last;
  // The fourth sample starts at 44 + 3 * 2 = 50.
  std::memcpy(&last, &wav[50], 2);
  EXPECT_EQ(last, 32767);
}

TEST_F(AudioTest, UnopenableSoundCardFallsBackToSilenceAndSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(player.UseMixerDevice());
  EXPECT_FALSE(player.UseMixerDevice());
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(player.usingMixer());
  EXPECT_EQ(warnings.size(), 1u);
  // The failed opening must leave a player that still accepts and records effects.
  player.PlayEffect("Boost", 1);
  EXPECT_EQ(player.TakePlayed(), std::vector<std::string>{"Boost"});
}

TEST_F(AudioTest, MixerDevicePlaysOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  bool opened = player.UseMixerDevice();
  // Cleared before the possible skip, so the driver choice cannot leak into later tests.
  unsetenv("SDL_AUDIODRIVER");
  if (!opened) GTEST_SKIP() << "SDL has no dummy audio driver here";
  EXPECT_TRUE(player.usingMixer());
  player.PlayMusic(SoundSynth::MusicName(), true);
  for (const std::string& name : player.EffectNames()) player.PlayEffect(name, 0.5f);
  player.SetMusicMuted(true);
  // Muting the music must not touch the record of effects, so one entry per effect name is
  // expected.
  EXPECT_EQ(player.TakePlayed().size(), player.EffectNames().size());
  player.UseSilentDevice();
  EXPECT_FALSE(player.usingMixer());
  EXPECT_EQ(player.currentMusic(), SoundSynth::MusicName());  // carried over to the new device
}

// What the card hears: each channel scaled by its volume steps (truncated), the same on both

// The card gets the music as it was synthesised, on both sides, scaled by the music's volume:
// SDL's disk driver writes what the card would play to a file.
TEST_F(AudioTest, TheCardPlaysTheMusicAsSynthesised) {
  namespace fs = std::filesystem;
  fs::path file = fs::path(::testing::TempDir()) / ("idle-audio-" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);  // milliseconds between buffers, so the test does not wait in real time
  std::string error;
  std::unique_ptr<MixerAudioDevice> card = MixerAudioDevice::Open(error);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  if (!card) GTEST_SKIP() << "SDL has no disk audio driver here: " << error;
  card->SetMusicVolume(0.5f);
  card->PlayMusic(SoundSynth::MusicName(), true);
  constexpr size_t kBuffer = 1024, kFrames = 4 * kBuffer;  // stereo frames the card asks for at a time
  std::vector<int16_t> heard;
  size_t start = 0;  // buffers of silence went out before the music started, at a buffer's start
  auto listen = [&] {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    heard.assign(bytes.size() / 2, 0);
    std::memcpy(heard.data(), bytes.data(), heard.size() * 2);
    start = 0;
    while (start + 2 * kBuffer <= heard.size() &&
           std::all_of(heard.begin() + static_cast<ptrdiff_t>(start),
                       heard.begin() + static_cast<ptrdiff_t>(start + 2 * kBuffer), [](int16_t v) { return v == 0; }))
      start += 2 * kBuffer;
    return heard.size() >= start + 2 * kFrames;
  };
  for (int i = 0; i < 2000 && !listen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  card.reset();
  std::error_code ec;
  fs::remove(file, ec);
  ASSERT_GE(heard.size(), start + 2 * kFrames) << "the card played " << heard.size() / 2 << " frames";
  const std::vector<int16_t> music = SoundSynth::Music();
  for (size_t i = 0; i < kFrames; ++i) {
    int16_t expected = static_cast<int16_t>(music[i] * 64 / 128);
    ASSERT_EQ(heard[start + 2 * i], expected) << "frame " << i;
    ASSERT_EQ(heard[start + 2 * i + 1], expected) << "frame " << i;
  }
}

// sides, added in channel order and clipped, so loud effects together saturate instead of wrapping.
TEST(SoundMixerTest, ScalesAddsAndClipsEachChannel) {
  struct Case {
    const char* what;
    std::vector<std::vector<int16_t>> effects;
    float volume;
    std::vector<int16_t> heard;  // one side
  };
  const std::vector<Case> cases = {
      {"full volume plays the clip", {{1000, -1000, 32767}}, 1.f, {1000, -1000, 32767, 0}},
      {"half volume truncates towards zero", {{1001, -1001, 32767}}, 0.5f, {500, -500, 16383, 0}},
      {"silence is zero", {{1000, 1000}}, 0.f, {0, 0, 0, 0}},
      {"overlapping effects add", {{1000, 2000}, {-300, 300, 5}}, 1.f, {700, 2300, 5, 0}},
      {"loud ones clip high", {{30000, 30000}, {30000}}, 1.f, {32767, 30000, 0, 0}},
      {"and low", {{-30000}, {-30000}}, 1.f, {-32768, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundMixer mixer;
    for (const auto& clip : c.effects) ASSERT_TRUE(mixer.PlayEffect(clip, c.volume));
    std::vector<int16_t> out(c.heard.size() * 2, 1234);
    mixer.Mix(out.data(), c.heard.size());
    for (size_t i = 0; i < c.heard.size(); ++i) {
      EXPECT_EQ(out[2 * i], c.heard[i]) << "frame " << i;
      EXPECT_EQ(out[2 * i + 1], c.heard[i]) << "frame " << i;
    }
  }
}

// Effects play once and give their channel back; when every effect channel is busy a new one is
// dropped, and the music keeps its own channel all the while.
TEST(SoundMixerTest, EffectsPlayOnceOnTheChannelsLeftBesideTheMusic) {
  const std::vector<int16_t> music(100, 10), blip = {1, 2, 3};
  SoundMixer mixer;
  mixer.PlayMusic(music, true);
  for (int i = 1; i < SoundMixer::kChannels; ++i) EXPECT_TRUE(mixer.PlayEffect(blip, 1));
  EXPECT_FALSE(mixer.PlayEffect(blip, 1));
  EXPECT_EQ(mixer.playing(), SoundMixer::kChannels);
  std::vector<int16_t> out(2 * 4);
  mixer.Mix(out.data(), 4);
  EXPECT_EQ(out[0], 10 + 23 * 1);
  EXPECT_EQ(out[4], 10 + 23 * 3);
  EXPECT_EQ(out[6], 10) << "the effects ended; the music goes on";
  EXPECT_EQ(mixer.playing(), 1);
  EXPECT_TRUE(mixer.PlayEffect(blip, 1));
}

// The music wraps inside a buffer and across buffers without a gap; muted it keeps its place, and
// a tune that does not loop ends and frees its channel.
TEST(SoundMixerTest, MusicLoopsAcrossBuffersAndKeepsItsPlaceWhenMuted) {
  const std::vector<int16_t> tune = {1, 2, 3};
  SoundMixer mixer;
  mixer.PlayMusic(tune, true);
  std::vector<int16_t> out(2 * 4);
  std::vector<int16_t> heard;
  for (float volume : {1.f, 0.f, 1.f}) {
    mixer.SetMusicVolume(volume);
    mixer.Mix(out.data(), 4);
    for (size_t i = 0; i < 4; ++i) heard.push_back(out[2 * i]);
  }
  EXPECT_EQ(heard, (std::vector<int16_t>{1, 2, 3, 1, 0, 0, 0, 0, 3, 1, 2, 3}));
  mixer.PlayMusic(tune, false);
  mixer.Mix(out.data(), 4);
  EXPECT_EQ(out[4], 3);
  EXPECT_EQ(out[6], 0);
  EXPECT_EQ(mixer.playing(), 0);
}

}  // namespace
