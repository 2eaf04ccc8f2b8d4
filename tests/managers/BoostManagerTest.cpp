/*
 * Checks how timed and permanent income multipliers combine, count down, survive time away and
 * appear on screen. The fixture builds the manager with its widgets, and tests write the saved
 * boost record, call Initialize and then drive the manager with items, scripted videos and
 * simulated time. Saved items add up, and their sum is multiplied by the permanent factor and by
 * the video factor. A countdown takes its first second as soon as it starts, so many expected
 * values are one lower than the amount granted. Tests that loop over cases on one manager must
 * reset what the previous case left.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "ManagersWorld.h"
#include "core/GameUtilities.h"
#include "managers/BoostManager.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"

namespace {

using managers_test::World;

// Start adds the manager but neither calls Initialize nor runs a frame afterwards, so a test can
// fill the saved record first and choose when the manager reads it.
class BoostManagerTest : public World {
 protected:
  // Video: +600 s a video of a x2 boost, up to 1800 s stored.
  void Start(int online = 1) {
    // Must be set before StartWorld. The permanent factor comes from the parameter, and 1 means no
    // permanent boost.
    config.boost = {600, 2, 1800, online, 2};
    StartWorld();
    GameObject* root = scene.CreateGameObject("BoostManager");
    boosts = root->AddComponent<BoostManager>();
    boosts->boostBorder = UiImage("Border");
    boosts->nextBoostFill = UiImage("NextFill");
    boosts->currentBoostFill = UiImage("CurrentFill");
    for (int i = 0; i < 3; ++i) {
      Image* slot = UiImage("Slot");
      // The order of the children matters: Icon() below takes child 1, so the frame has to be
      // created before the icon.
      UiImage("Frame", slot->gameObject());
      UiImage("Icon", slot->gameObject());
      boosts->boostItem.push_back(slot);
    }
    // Only the factors 2, 3 and 5 have a picture; others have to be shown by name.
    boosts->spriteBoost = {{"game/boost_x2", 2}, {"game/boost_x3", 3}, {"game/boost_x5", 5}};
    boosts->boostDescription = UiText("Description");
    boosts->inventoryEffective = UiText("InventoryEffective");
    boosts->inventoryRemaining = UiText("InventoryRemaining");
    badge = scene.CreateGameObject("Badge");
    // A child of the badge, so hiding the badge hides this text with it.
    boosts->mainScreenEffective = UiText("MainEffective", badge);
    boosts->mainScreenRemaining = UiText("MainRemaining");
    boosts->boostVFX = scene.CreateGameObject("VFX");
    boosts->targetPopup = scene.CreateGameObject("Popup");
    boosts->targetPopup->SetActive(false);
    boosts->enablePanel = scene.CreateGameObject("Enable");
    boosts->disablePanel = scene.CreateGameObject("Disable");
  }

  Image* UiImage(const char* name, GameObject* parent = nullptr) {
    return scene.CreateGameObject(name, parent)->AddComponent<Image>();
  }
  Text* UiText(const char* name, GameObject* parent = nullptr) {
    return scene.CreateGameObject(name, parent)->AddComponent<Text>();
  }
  // The live record and not a copy: tests write the stored seconds and items here and read the
  // manager's changes back. The video's seconds are in boostRemaining, the items in boosts.
  BoostData& Saved() { return Current().boost; }
  Image* Icon(int slot) { return boosts->boostItem[slot]->gameObject()->GetChild(1)->GetComponent<Image>(); }
  bool SlotShown(int slot) { return boosts->boostItem[slot]->gameObject()->activeSelf(); }

  BoostManager* boosts = nullptr;
  GameObject* badge = nullptr;
};

TEST_F(BoostManagerTest, NothingTimedLeavesThePermanentFactor) {
  Start();
  for (int online : {1, 3}) {
    SCOPED_TRACE(online);
    // Start has already loaded a configuration with factor 1, so the changed one must be loaded
    // again and the manager initialized anew.
    config.boost.onlineBoostEffective = online;
    Configuration::SetLoaded(config);
    boosts->Initialize();
    EXPECT_EQ(boosts->totalEffective, online);
    EXPECT_EQ(boosts->mainScreenRemaining->text, "BOOST");
    EXPECT_EQ(boosts->inventoryRemaining->text, "Unlimited");
    EXPECT_EQ(boosts->mainScreenEffective->text, "x" + std::to_string(online));
    EXPECT_EQ(boosts->inventoryEffective->text, "x" + std::to_string(online));
    // A factor of x1 is no boost, so the badge shows only above 1.
    EXPECT_EQ(badge->activeSelf(), online > 1);
    EXPECT_FALSE(boosts->boosting);
    EXPECT_FALSE(boosts->boostBorder->enabled());
    EXPECT_FALSE(boosts->boostVFX->activeSelf());
    EXPECT_TRUE(boosts->enablePanel->activeSelf());
    EXPECT_FALSE(boosts->disablePanel->activeSelf());
  }
}

TEST_F(BoostManagerTest, ItemsAddUpAndTheSourcesMultiply) {
  Start(3);
  Saved().boostRemaining = 100;
  boosts->Initialize();
  // The fields are duration, factor and remaining seconds.
  boosts->AddBoostItem({300, 2, 300});
  boosts->AddBoostItem({600, 3, 600});
  // The two items give 2 + 3 = 5, the permanent boost triples that to 15 and the stored video time
  // doubles it to 30.
  EXPECT_EQ(boosts->totalEffective, (2 + 3) * 3 * 2);
  EXPECT_EQ(boosts->mainScreenEffective->text, "x30");
  EXPECT_TRUE(SlotShown(0));
  EXPECT_TRUE(SlotShown(1));
  EXPECT_FALSE(SlotShown(2));
  EXPECT_EQ(Icon(0)->sprite, "game/boost_x2");
  EXPECT_EQ(Icon(1)->sprite, "game/boost_x3");
  EXPECT_TRUE(boosts->boostBorder->enabled());
  EXPECT_TRUE(boosts->boostVFX->activeSelf());
}

// Three slots are built with the popup; more multipliers at once add slots from the template.
TEST_F(BoostManagerTest, EveryRunningMultiplierHasASlotWithItsIconOrItsName) {
  Start();
  GameObject* content = scene.CreateGameObject("Slots");
  boosts->boostItemContent = content;
  // The template keeps the order of the built slots, with the icon as child 1, and adds a name
  // text that those do not have.
  boosts->boostItemSlot = Prefab{"Slot", [](GameObject& root) {
                                   root.AddComponent<Image>();
                                   root.scene()->CreateGameObject("Frame", &root)->AddComponent<Image>();
                                   root.scene()->CreateGameObject("Icon", &root)->AddComponent<Image>();
                                   root.scene()->CreateGameObject("Name", &root)->AddComponent<Text>();
                                 }};
  boosts->Initialize();
  // The cases share one manager, so the slots grow and are reused. Five factors need two slots
  // beyond the built three, two factors leave the extra ones hidden, and six need one more.
  struct Case { std::vector<int> running; std::vector<std::string> icons; } cases[] = {
      {{2, 3, 5, 7, 9}, {"game/boost_x2", "game/boost_x3", "game/boost_x5", "", ""}},
      {{7, 2}, {"", "game/boost_x2"}},  // a reused slot drops the icon it showed before
      {{3, 5, 2, 9, 7, 4}, {"game/boost_x3", "game/boost_x5", "game/boost_x2", "", "", ""}},
  };
  for (const Case& c : cases) {
    Saved().boosts.clear();
    for (int effective : c.running) Saved().boosts.push_back({600, effective, 600});
    // The list was replaced directly in the record, so the slots change only when the total is
    // computed again.
    boosts->TotalEffectiveCompute();
    ASSERT_GE(boosts->boostItem.size(), c.running.size());
    for (size_t i = 0; i < boosts->boostItem.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(SlotShown(static_cast<int>(i)), i < c.running.size());
      if (i >= c.running.size()) continue;
      EXPECT_EQ(Icon(static_cast<int>(i))->sprite, c.icons[i]);
      // The built slots have no text and skip this check. The argument includes inactive objects,
      // since the name is hidden whenever the slot has an icon.
      if (Text* name = boosts->boostItem[i]->gameObject()->GetComponentInChildren<Text>(true)) {
        EXPECT_EQ(name->gameObject()->activeSelf(), c.icons[i].empty());
        EXPECT_EQ(name->text, "x" + std::to_string(c.running[i]));
      }
    }
  }
  // Slots are kept for reuse, so the count is that of the largest case.
  EXPECT_EQ(boosts->boostItem.size(), 6u);
  EXPECT_EQ(content->childCount(), 3u) << "slots beyond the built three are made from the template";
}

TEST_F(BoostManagerTest, AnItemOfARunningMultiplierLengthensIt) {
  Start();
  boosts->Initialize();
  boosts->AddBoostItem({60, 2, 60});
  boosts->AddBoostItem({90, 2, 90});
  ASSERT_EQ(Saved().boosts.size(), 1u);
  // The item's 60 seconds became 59 at once, and the second item adds 90, which gives 149. The
  // duration below stays that of the first item.
  EXPECT_EQ(Saved().boosts[0].remaining, 60 - 1 + 90);  // the countdown took its first second
  EXPECT_EQ(Saved().boosts[0].duration, 60);
  EXPECT_EQ(boosts->totalEffective, 2);
  EXPECT_FALSE(SlotShown(1));
}

TEST_F(BoostManagerTest, AVideoAddsItsSecondsUpToTheCap) {
  // 700 + 600 = 1300 fits under the cap, while 1500 + 600 = 2100 is cut to 1800.
  struct Case { int stored, after; } cases[] = {{0, 600}, {700, 1300}, {1500, 1800}, {1800, 1800}};
  Start();
  boosts->Initialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Saved().boostRemaining = c.stored;
    boosts->WatchAdBoost();
    video->Finish();
    // No frames run between the cases, so the countdown started by the first one is still active
    // in the later ones and takes nothing more from them.
    EXPECT_EQ(Saved().boostRemaining, c.after - (c.stored == 0 ? 1 : 0));  // a new countdown counts at once
  }
}

TEST_F(BoostManagerTest, AnItemCountsDownOnceASecondAndEndsAfterItsDuration) {
  Start();
  boosts->Initialize();
  boosts->AddBoostItem({3, 5, 3});
  EXPECT_TRUE(boosts->boosting);
  // Three seconds show as 2 right away, because the first second is taken when the countdown
  // starts.
  EXPECT_EQ(boosts->mainScreenRemaining->text, "2s");
  EXPECT_EQ(boosts->inventoryRemaining->text, "2s");
  Run(1);
  EXPECT_EQ(boosts->mainScreenRemaining->text, "1s");
  Run(1);
  EXPECT_EQ(boosts->mainScreenRemaining->text, "0s");
  // Brings the time to 2.75 seconds. The display has read 0s since the second second, but the
  // factor must hold until the third is complete.
  Run(0.75);
  EXPECT_EQ(boosts->totalEffective, 5);  // still in force until 3 s have passed
  Run(0.25);
  EXPECT_EQ(boosts->totalEffective, 1);
  EXPECT_TRUE(Saved().boosts.empty());
  EXPECT_EQ(boosts->mainScreenRemaining->text, "BOOST");
  EXPECT_FALSE(SlotShown(0));
  EXPECT_FALSE(boosts->boosting);
}

TEST_F(BoostManagerTest, AnotherVideoDuringAVideoBoostShowsOnlyWhenTheRunningCountEnds) {
  Start();
  boosts->Initialize();
  boosts->WatchAdBoost();
  video->Finish();
  Run(10);
  // 600 less the first second at the start and ten more while running.
  EXPECT_EQ(boosts->totalRemaining, 589);
  boosts->WatchAdBoost();
  video->Finish();
  EXPECT_EQ(Saved().boostRemaining, 589 + 600);
  // The store holds 1189 seconds, but the running count keeps its own total and does not take in
  // the new video.
  EXPECT_EQ(boosts->totalRemaining, 589);
  Run(589);
  EXPECT_EQ(boosts->mainScreenRemaining->text, "0s");
  Run(1);  // 600 s after the first video its count ends and the rest of the store shows
  EXPECT_EQ(boosts->totalEffective, 2);
  // The store is down to 1189 - 589 = 600 when the first count ends, and the new count takes its
  // first second at once.
  EXPECT_EQ(boosts->totalRemaining, 599);
  EXPECT_EQ(Saved().boostRemaining, 599);
  EXPECT_EQ(boosts->mainScreenRemaining->text, "9m59s");
  Run(600);
  EXPECT_EQ(boosts->totalEffective, 1);
  EXPECT_EQ(Saved().boostRemaining, 0);
  EXPECT_EQ(boosts->mainScreenRemaining->text, "BOOST");
}

TEST_F(BoostManagerTest, StartUpSubtractsTheTimeSinceTheLastSave) {
  struct Case { int away; int video; size_t items; int total; } cases[] = {
      {0, 100, 2, 2 * 5},
      {60, 40, 1, 2 * 3},    // the 50 s item ran out while away
      {1000, 0, 0, 1},       // everything ran out
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    // The same manager serves all cases. A countdown left running, or its flag and total, would
    // carry over and spoil the next start.
    boosts->StopAllCoroutines();
    boosts->boosting = false;
    boosts->totalRemaining = 0;  // as at a fresh start
    Saved().boostRemaining = 100;
    Saved().boosts = {{50, 2, 50}, {500, 3, 500}};
    // Stamps the last save before the clock moves on. Initialize subtracts the difference between
    // this moment and the new now.
    Current().dateTime = GameUtilities::DateTime::Now();
    Clock::Advance(c.away);
    boosts->Initialize();
    EXPECT_EQ(Saved().boosts.size(), c.items);
    EXPECT_EQ(boosts->totalEffective, c.total);
    EXPECT_EQ(Saved().boostRemaining, c.video > 0 ? c.video - 1 : 0);  // less the first counted second
  }
}

TEST_F(BoostManagerTest, APauseIsSubtractedWhenTheGameResumes) {
  Start();
  Saved().boostRemaining = 300;
  Saved().boosts = {{500, 3, 500}};
  boosts->Initialize();
  // Shorter than a second, so only the first counted second is gone: 299 and 499 remain before the
  // pause.
  Run(0.5);
  Application::SetPaused(true);  // the record is saved, stamping the moment of leaving
  Clock::Advance(60);
  Application::SetPaused(false);
  EXPECT_EQ(Saved().boostRemaining, 299 - 60);
  EXPECT_EQ(Saved().boosts[0].remaining, 499 - 60);
  EXPECT_EQ(boosts->totalRemaining, 299 - 60);
  Run(1);
  // One more second after the 60 spent away: 300 - 1 - 60 - 1 = 238.
  EXPECT_EQ(Saved().boostRemaining, 299 - 61);
}

TEST_F(BoostManagerTest, NoVideoGivesAWarningAndChangesNothing) {
  Start();
  boosts->Initialize();
  video->ready = false;
  TakeSounds();
  boosts->WatchAdBoost();
  EXPECT_EQ(notification->warning->text, "No available video at the moment.");
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Notification"});
  // No video was asked for, and the empty event list below shows that not even the press is
  // reported when none is ready.
  EXPECT_TRUE(video->pending.empty());
  EXPECT_EQ(Saved().boostRemaining, 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(BoostManagerTest, OnlyAVideoWatchedToTheEndGrantsTheBoost) {
  struct Case { ShowResult outcome; int stored, factor; bool reported; } cases[] = {
      {ShowResult::Finished, 599, 2, true},  // the countdown counts its first second at once
      {ShowResult::Skipped, 0, 1, false},
      {ShowResult::Failed, 0, 1, false},
  };
  Start();
  boosts->Initialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.outcome)));
    // Clears the seconds granted by an earlier case; the recomputing that follows drops the factor
    // they gave.
    Saved().boostRemaining = 0;
    boosts->TotalEffectiveCompute();
    events.clear();
    boosts->WatchAdBoost();
    // The press is reported before the outcome is known, so this event comes for skipped and
    // failed videos too.
    EXPECT_EQ(events, std::vector<std::string>{"ui_interaction:BoostPopup:WatchAdsBoost"});
    video->Finish(c.outcome);
    EXPECT_EQ(Saved().boostRemaining, c.stored);
    EXPECT_EQ(boosts->totalEffective, c.factor);
    // Searches the whole list, since the press event is in it as well.
    bool reported = std::find(events.begin(), events.end(), "ads_impress:reward:BoostIncome") != events.end();
    EXPECT_EQ(reported, c.reported);
  }
}

TEST_F(BoostManagerTest, PopupOffersWhatOneMoreVideoWouldAdd) {
  // The next fill is the store after one more video, the current fill the store now, both as a
  // share of 1800. From 1500 only 300 seconds fit, so the text offers 5m and not 10m.
  struct Case { int stored; const char* text; float next, current; } cases[] = {
      {0, "<color=#009FD6FF>x2 income</color> for additional 10m", 600 / 1800.f, 0},
      {1500, "<color=#009FD6FF>x2 income</color> for additional 5m", 1, 1500 / 1800.f},
      {1800, "<color=#009FD6FF>x2 income</color> for additional 0s", 1, 1},
  };
  Start();
  boosts->Initialize();
  for (const Case& c : cases) {
    Saved().boostRemaining = c.stored;
    boosts->AdBoostPopupDisplay();
    EXPECT_EQ(boosts->boostDescription->text, c.text);
    EXPECT_FLOAT_EQ(boosts->nextBoostFill->fillAmount, c.next);
    EXPECT_FLOAT_EQ(boosts->currentBoostFill->fillAmount, c.current);
  }
}

TEST_F(BoostManagerTest, ThePopupOpensWithASoundAndReportsItsClosing) {
  Start();
  TakeSounds();
  boosts->ShowPopup(true);
  EXPECT_TRUE(boosts->targetPopup->activeSelf());
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Popup"});
  boosts->ShowPopup(false);
  EXPECT_FALSE(boosts->targetPopup->activeSelf());
  // The whole list is compared, so opening the popup must not have reported anything.
  EXPECT_EQ(events, std::vector<std::string>{"ui_interaction:BoostPopup:ClosePopup"});
}

TEST_F(BoostManagerTest, ASecondBoostManagerRemovesItself) {
  Start();
  GameObject* other = scene.CreateGameObject("Other");
  other->AddComponent<BoostManager>();
  // The newcomer's removal is checked only after a frame has run. Its whole object goes, while the
  // first manager stays the shared instance.
  scene.Step(kDt);
  EXPECT_EQ(BoostManager::instance, boosts);
  EXPECT_EQ(scene.Find("Other"), nullptr);
}

}  // namespace
