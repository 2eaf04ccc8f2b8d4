/*
 * Tests the process-wide audio player together with the samples and WAV bytes that SoundSynth
 * returns. The fixture puts the shared player into a known state on the silent device and collects
 * warnings through a log sink. Tests then drive the player and read back what it recorded with
 * TakePlayed, which empties the record as it reads. The synth tests look at raw 16-bit samples and
 * need no sound card.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/AudioPlayer.h"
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

}  // namespace
