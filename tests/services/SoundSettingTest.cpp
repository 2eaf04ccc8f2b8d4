/*
 * Checks that the saved sound switches, the audio player and the settings panel stay in step. A
 * flip goes through SoundManager, which changes the record held by DataManager, mutes or unmutes
 * the player and redraws the panel. The saved flags are inverted: true means switched off, so a
 * new record with both false has everything on. Each test calls Build itself, because some must
 * prepare the stored record first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "platform/Console.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/CartoonUi.h"
#include "services/SettingPopup.h"
#include "services/SoundManager.h"
#include "ServicesTestSupport.h"

namespace services_test {
namespace {

class SoundSettingTest : public ServicesTest {
 protected:
  // Builds the game's sound objects and settings panel as a scene builder would, then runs the
  // first frame.
  void Build() {
    // The scene must be current before anything is built, and the data, sound and panel objects
    // are all in place before activation is released.
    Scene::SetCurrent(&scene);
    scene.HoldActivation();
    scene.CreateGameObject("DataManager")->AddComponent<DataManager>();
    sound = scene.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
    panel = BuildSettingPopup(scene, CartoonUi::ScreenCanvas(scene, "Canvas", 100));
    scene.ReleaseActivation();
    scene.Step(1.0 / 60);
    // Forgets sounds from building and the first frame, so later checks hear only what the test
    // plays.
    AudioPlayer::Instance().TakePlayed();
  }
  // Returns a reference into the live database, so every call sees the latest flip. A caller that
  // needs the earlier state must copy it.
  SoundSetting& Saved() { return DataManager::Instance()->database.soundSetting; }

  Scene scene{"sound"};
  SoundManager* sound = nullptr;
  SettingPopup* panel = nullptr;
};

TEST_F(SoundSettingTest, ANewRecordStartsWithEverythingOn) {
  Build();
  EXPECT_EQ(sound->soundSetting, &Saved()) << "the record itself, not a copy";
  EXPECT_EQ(panel->musicStatusLabel->text, "Music: On");
  EXPECT_EQ(panel->soundStatusLabel->text, "Sound: On");
  EXPECT_EQ(panel->musicIconImage->sprite, panel->musicEnableSprite);
  EXPECT_EQ(panel->soundIconImage->sprite, panel->soundEnableSprite);
  EXPECT_EQ(panel->musicButtonImage->sprite, panel->buttonEnableSprite);
  EXPECT_EQ(panel->musicStatusLabel->outlineColor, panel->enableOutlineColor);
  EXPECT_FALSE(AudioPlayer::Instance().musicMuted());
  EXPECT_FALSE(AudioPlayer::Instance().effectsMuted());
  EXPECT_EQ(AudioPlayer::Instance().currentMusic(), "Background");
}

// One switch of the panel: how to flip it and where its state shows.
struct SwitchCase {
  const char* prefix;
  std::function<void()> flip;
  std::function<bool()> saved;
  std::function<bool()> muted;
  Text* status;
  Image* icon;
  std::string offSprite;
};

TEST_F(SoundSettingTest, FlippingTwiceReturnsToTheStart) {
  Build();
  AudioPlayer& audio = AudioPlayer::Instance();
  // The table copies label, image and sprite values out of the panel, so it can be filled only
  // after Build has set the panel pointer.
  const SwitchCase cases[] = {
      {"Music: ", [&] { sound->MusicChange(); }, [&] { return Saved().music; }, [&] { return audio.musicMuted(); },
       panel->musicStatusLabel, panel->musicIconImage, panel->musicDisableSprite},
      {"Sound: ", [&] { sound->SoundChange(); }, [&] { return Saved().sound; }, [&] { return audio.effectsMuted(); },
       panel->soundStatusLabel, panel->soundIconImage, panel->soundDisableSprite},
  };
  for (const SwitchCase& c : cases) {
    // This is a copy on purpose: a reference to the live record would make the comparison after
    // the second flip trivially true.
    SoundSetting start = Saved();
    c.flip();
    // True after one flip means off, which is why it goes with the label Off and a muted player.
    EXPECT_TRUE(c.saved()) << c.prefix;
    EXPECT_EQ(c.status->text, std::string(c.prefix) + "Off");
    EXPECT_EQ(c.status->outlineColor, panel->disableOutlinecolor) << c.prefix;
    EXPECT_EQ(c.icon->sprite, c.offSprite) << c.prefix;
    EXPECT_TRUE(c.muted()) << c.prefix;
    c.flip();
    EXPECT_EQ(Saved(), start) << c.prefix;
    EXPECT_EQ(c.status->text, std::string(c.prefix) + "On");
    EXPECT_FALSE(c.muted()) << c.prefix;
  }
}

TEST_F(SoundSettingTest, SavedSwitchesAreAppliedOnTheFirstFrame) {
  Database saved(Configuration::Loaded());
  // Both switches are stored as off.
  saved.soundSetting = {true, true};
  // The record has to be stored before Build, since it is during Build that DataManager picks it
  // up. The rest of it comes from the loaded configuration, so it is a complete database and not
  // just two flags.
  prefs->SetString(Configuration::Loaded().general.dataName, ToJsonText(saved));
  Build();
  EXPECT_TRUE(AudioPlayer::Instance().musicMuted());
  EXPECT_TRUE(AudioPlayer::Instance().effectsMuted());
  EXPECT_EQ(panel->musicStatusLabel->text, "Music: Off");
  EXPECT_EQ(panel->soundStatusLabel->text, "Sound: Off");
  EXPECT_EQ(panel->soundButtonImage->sprite, panel->buttonDisableSprite);
}

TEST_F(SoundSettingTest, TheSwitchButtonsFlipThroughTheirBindings) {
  Build();
  // The button sits on the same object as its background image, so the image leads to it. Clicking
  // it tests the binding made by the panel builder, which calling MusicChange directly would skip.
  auto* musicSwitch = panel->musicButtonImage->gameObject()->GetComponent<Button>();
  auto* soundSwitch = panel->soundButtonImage->gameObject()->GetComponent<Button>();
  panel->Show(true);
  EXPECT_TRUE(musicSwitch->Click());
  EXPECT_TRUE(Saved().music);
  EXPECT_TRUE(soundSwitch->Click());
  EXPECT_TRUE(Saved().sound);
}

TEST_F(SoundSettingTest, PlayFindsTheFirstEntryByItsExactName) {
  Build();
  // Cash is listed twice with different volumes, so the 0.2 found below proves that the first
  // entry wins.
  sound->soundtrack = {{0.2f, "Cash"}, {0.9f, "Cash"}, {0.5f, "Boost"}};
  ASSERT_NE(sound->Find("Cash"), nullptr);
  EXPECT_FLOAT_EQ(sound->Find("Cash")->volume, 0.2f);
  EXPECT_EQ(sound->Find("cash"), nullptr);
  // Neither a name in the wrong case nor one absent from the list is an error: Play does nothing.
  sound->Play("cash");
  sound->Play("Popup");  // not in this soundtrack
  EXPECT_TRUE(AudioPlayer::Instance().TakePlayed().empty());
  sound->Play("Cash");
  EXPECT_EQ(AudioPlayer::Instance().TakePlayed(), std::vector<std::string>{"Cash"});
}

TEST_F(SoundSettingTest, MutedEffectsAreNotHeard) {
  Build();
  sound->SoundChange();
  // Upgrade is a known effect, as the test below confirms, so the silence comes from the mute and
  // not from a failed lookup.
  sound->Play("Upgrade");
  EXPECT_TRUE(AudioPlayer::Instance().TakePlayed().empty());
}

// Each name must exist both as an effect in the player and as an entry in the default list. Build
// is not needed, because that list comes from a static function.
TEST_F(SoundSettingTest, EveryEffectOfTheGameIsASound) {
  for (const char* name : {"Popup", "Notification", "Upgrade", "Cash", "Collect", "Boost", "Paper", "Rewarded",
                           "Purchased"}) {
    EXPECT_TRUE(AudioPlayer::Instance().HasEffect(name)) << name;
    SoundManager::Audio entry;
    // Kept apart from the volume checks so that a missing name is reported as missing, not just as
    // an odd volume. The loop stops at the first match, the same entry Find would return.
    bool found = false;
    for (const auto& a : SoundManager::DefaultSoundtrack())
      if (a.clip == name) {
        entry = a;
        found = true;
        break;
      }
    EXPECT_TRUE(found) << name;
    EXPECT_GT(entry.volume, 0.f) << name;
    EXPECT_LE(entry.volume, 1.f) << name;
  }
}

TEST_F(SoundSettingTest, ShowOpensWithThePopupSoundAndClosesQuietly) {
  Build();
  EXPECT_FALSE(panel->popup->activeSelf());
  panel->Show(true);
  EXPECT_TRUE(panel->popup->activeSelf());
  EXPECT_EQ(AudioPlayer::Instance().TakePlayed(), std::vector<std::string>{"Popup"});
  Button* close = FindButton(panel->popup, "Card/CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->Click());
  EXPECT_FALSE(panel->popup->activeSelf());
  // The earlier TakePlayed already removed the opening sound, so anything found here would come
  // from closing.
  EXPECT_TRUE(AudioPlayer::Instance().TakePlayed().empty());
}

TEST_F(SoundSettingTest, TheConsoleListsTheEffectsHeard) {
  Build();
  Console console;
  console.Handle("call SoundManager.Play Upgrade");
  console.Handle("call SoundManager.Play Cash");
  EXPECT_EQ(Json::parse(console.Handle("sounds"))["value"].dump(), R"(["Upgrade","Cash"])");
  // Asking for the sounds also empties the list, so the second request returns nothing.
  EXPECT_EQ(Json::parse(console.Handle("sounds"))["value"].dump(), "[]");
  console.Handle("call SoundManager.MusicChange");
  // Only the music flag has changed, and true again means off.
  EXPECT_EQ(Json::parse(console.Handle("get SoundManager.soundSetting"))["value"].dump(),
            R"({"sound":false,"music":true})");
}

}  // namespace
}  // namespace services_test
