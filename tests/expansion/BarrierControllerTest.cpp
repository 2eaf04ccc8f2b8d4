/*
 * Checks the panel that sells the next kitchen floor and the barrier that blocks building at
 * floors 5, 10 and so on up to 25. A barrier goes from Locked to Process when cash is paid, to
 * Unlocked when time, a video or diamonds end the removal, and back to Locked when the player
 * clears it. The next barrier floor moves on by five at the end of the removal, not at the
 * clearing. Tests write the saved data first and then call Initialize, which reads them and
 * resumes a countdown, so a loop over cases has to stop the old countdown before the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "../managers/ManagersWorld.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "expansion/BarrierController.h"
#include "managers/BoostController.h"
#include "managers/ManagerController.h"
#include "production/KitchenController.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "production/TransporterController.h"
#include "services/Rating.h"

namespace {

using managers_test::World;

// The two faces of a price button: the first when the cash suffices, the second when it does not.
// Tests compare them with the image's sprite.
constexpr const char* kOn = "ui/button_green";
constexpr const char* kOff = "ui/button_grey";

class BarrierControllerTest : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    // Floor n costs 100 * 1.5^n, rounded: 100, 150, and 338 for floor 3. At a barrier floor the
    // factor 2 comes on top, so floor 5 costs 759.375 * 2, rounded to 1519. The amounts in the
    // tests below follow from these values.
    config.kitchen.baseUnlockPrice = 100;
    config.kitchen.unlockPriceFactor = 1.5f;
    config.kitchen.unlockBarrierFactor = 2;
    config.kitchen.minSuperCashUnlock = 5;
    config.kitchen.maxSuperCashUnlock = 500;
    // Barrier k lasts (k + 1) hours, costs 30 (k + 1) diamonds at most, a video takes 10 (k + 1) minutes.
    for (int k = 0; k < 5; ++k) config.barrier.push_back({3600 * (k + 1), 30 * (k + 1), 600 * (k + 1)});
    StartWorld();
    Build();
  }

  // Builds the panel's object tree by hand and hooks it up to the game. The braces fill the
  // structs by position, so the order of values has to match the order in which the fields are
  // declared.
  void Build() {
    GameObject* root = scene.CreateGameObject("Barrier");
    barrier = root->AddComponent<BarrierController>();
    barrier->general = {Child("Unlock", root), Child("Barrier", root), kOn, kOff};
    GameObject* unlockPanel = barrier->general.barrierEnabled;
    GameObject* barrierPanel = barrier->general.barrierDisable;
    barrier->enable = {ImageIn("CashButton", unlockPanel), TextIn("CashPrice", unlockPanel),
                       TextIn("DiamondPrice", unlockPanel), Child("DiamondButton", unlockPanel)};
    GameObject* lockedContent = Child("Locked", barrierPanel);
    barrier->locked = {TextIn("Duration", lockedContent), TextIn("Price", lockedContent),
                       ImageIn("StartButton", lockedContent), lockedContent};
    GameObject* processContent = Child("Process", barrierPanel);
    barrier->process = {TextIn("Diamonds", processContent), TextIn("Remaining", processContent),
                        TextIn("Reduce", processContent), ImageIn("Fill", processContent), processContent};
    // Locked is the state of a new save, so its content starts visible and the other two start
    // hidden.
    processContent->SetActive(false);
    barrier->unlocked = Child("Unlocked", barrierPanel);
    barrier->unlocked->SetActive(false);
    barrier->tutorial_1 = Child("Tutorial1", root);
    barrier->rating = scene.CreateGameObject("Rating")->AddComponent<Rating>();
    barrier->rating->popup = Child("RatingPopup", barrier->rating->gameObject());
    barrier->rating->popup->SetActive(false);
    game->barrier = barrier;
    // A bare floor with one plain cook: enough for the game manager to add kitchens.
    game->kitchenContent = scene.CreateGameObject("Kitchens")->transform();
    scene.CreateGameObject("Roof", game->kitchenContent->gameObject());
    // Tests that buy a floor really build one. The first function adds the parts of the kitchen,
    // and the template inside it adds the cook; the points for depositing and cooking are children
    // of the floor.
    game->kitchenTemplate = {"Kitchen", [](GameObject& floor) {
                               auto* kitchen = floor.AddComponent<KitchenController>();
                               kitchen->boostController = floor.AddComponent<BoostController>();
                               kitchen->managerController = floor.AddComponent<ManagerController>();
                               kitchen->gatheringPoint = floor.scene()->CreateGameObject("Deposit", &floor)->transform();
                               kitchen->exploitedPoint = floor.scene()->CreateGameObject("Cooking", &floor)->transform();
                               kitchen->kitchenGroup = floor.transform();
                               kitchen->transporterTemplate = {"Cook", [](GameObject& cook) {
                                                                 cook.AddComponent<TransporterController>();
                                                               }};
                             }};
  }

  GameObject* Child(const char* name, GameObject* parent) { return scene.CreateGameObject(name, parent); }
  Text* TextIn(const char* name, GameObject* parent) { return Child(name, parent)->AddComponent<Text>(); }
  Image* ImageIn(const char* name, GameObject* parent) { return Child(name, parent)->AddComponent<Image>(); }

  // The kitchen count is the game manager's floor list; the barrier never looks inside it.
  void SetKitchens(int count) { game->kitchenController.resize(count, nullptr); }
  BarrierData& Saved() { return Current().barrier; }
  // A barrier standing at `kitchens`, its removal running with `remaining` seconds left.
  void Running(int kitchens, int remaining) {
    SetKitchens(kitchens);
    Saved() = {BarrierState::Process, remaining, kitchens};
  }
  double FloorPrice(int floor) { return GameProcess::Instance()->GetFloorPrice(floor); }

  bool Reported(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  void StopCountdown() {
    // A coroutine stopped from outside does not reach its own end, so the flag that marks it as
    // running is cleared here by hand.
    barrier->StopAllCoroutines();
    barrier->processRunning = false;
  }
  // Reads the object's own switch and not its parents'. Content can count as shown inside a hidden
  // panel, so check the panel too.
  bool Shown(GameObject* o) const { return o->activeSelf(); }
  bool UnlockShown() const { return Shown(barrier->general.barrierEnabled); }
  bool BarrierShown() const { return Shown(barrier->general.barrierDisable); }

  BarrierController* barrier = nullptr;
};

TEST_F(BarrierControllerTest, TheStateAndTheKitchenCountChooseThePanel) {
  enum Content { None, LockedContent, ProcessContent, UnlockedElement };
  // Below the next barrier floor the unlock panel shows; at that floor the state picks the
  // content. In the Unlocked row the next floor is already 10 while 5 kitchens stand, so there the
  // state decides and not the count.
  struct Case { BarrierState state; int kitchens, next; bool unlock, panel; Content content; } cases[] = {
      {BarrierState::Locked, 0, 5, true, false, None},  // no barrier stands
      {BarrierState::Locked, 4, 5, true, false, None},
      {BarrierState::Locked, 5, 5, false, true, LockedContent},
      {BarrierState::Process, 5, 5, false, true, ProcessContent},
      {BarrierState::Unlocked, 5, 10, false, true, UnlockedElement},
      {BarrierState::Locked, 30, 30, false, false, None},  // the building is complete
      {BarrierState::Locked, 31, 35, false, false, None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.state)) + " at " + std::to_string(c.kitchens));
    SetKitchens(c.kitchens);
    Saved() = {c.state, 100, c.next};
    barrier->Initialize();
    EXPECT_EQ(UnlockShown(), c.unlock);
    EXPECT_EQ(BarrierShown(), c.panel);
    // Under a hidden panel the content does not matter. Skipping the stop below is harmless too,
    // as the one row that starts a countdown shows its panel.
    if (!c.panel) continue;
    EXPECT_EQ(Shown(barrier->locked.lockedContent), c.content == LockedContent);
    EXPECT_EQ(Shown(barrier->process.processContent), c.content == ProcessContent);
    EXPECT_EQ(Shown(barrier->unlocked), c.content == UnlockedElement);
    StopCountdown();
  }
}

TEST_F(BarrierControllerTest, EachBarrierUsesItsOwnEntryAndItsFloorPrice) {
  for (int k = 0; k < 5; ++k) {
    // Entry k belongs to floor 5 (k + 1): 5 kitchens use entry 0 and show "1h", 25 use entry 4 and
    // show "5h". The price is half that floor's price.
    int kitchens = 5 * (k + 1);
    SCOPED_TRACE(kitchens);
    SetKitchens(kitchens);
    Saved() = {BarrierState::Locked, 0, kitchens};
    barrier->Initialize();
    EXPECT_EQ(barrier->locked.processTimeText->text, std::to_string(k + 1) + "h");
    EXPECT_EQ(barrier->locked.barrierPriceText->text, GameUtilities::Currencies::Convert(FloorPrice(kitchens) / 2));
  }
}

TEST_F(BarrierControllerTest, ButtonFacesFollowTheCash) {
  SetKitchens(3);  // floor 3 costs 338
  barrier->Initialize();
  EXPECT_EQ(barrier->enable.kitchenPriceCashText->text, "338");
  EXPECT_EQ(barrier->enable.unlockCashButton->sprite, kOn);  // 1000 in hand
  // The exact price is enough, one less is not. The event is raised by hand, so the face must
  // follow the amount it carries; the saved cash stays at 1000 throughout.
  struct Case { double cash; const char* face; } unlockCases[] = {{337, kOff}, {338, kOn}, {0, kOff}};
  for (const Case& c : unlockCases) {
    game->onCashChange.Invoke(c.cash);
    EXPECT_EQ(barrier->enable.unlockCashButton->sprite, c.face) << c.cash;
  }
  SetKitchens(5);  // the barrier at 5 costs 1519 / 2 = 759.5
  Saved().nextBarrierFloor = 5;
  barrier->Refresh();
  Case barrierCases[] = {{759, kOff}, {759.5, kOn}};
  for (const Case& c : barrierCases) {
    game->onCashChange.Invoke(c.cash);
    EXPECT_EQ(barrier->locked.unlockButtonImage->sprite, c.face) << c.cash;
  }
}

TEST_F(BarrierControllerTest, TheDiamondOfferNeedsIdleIncome) {
  SetKitchens(3);
  barrier->Initialize();
  // The price in diamonds comes from dividing by the idle income, so without income there is no
  // price to show and the offer stays hidden.
  EXPECT_FALSE(Shown(barrier->enable.unlockButtonDiamond));
  EXPECT_EQ(barrier->enable.kitchenPriceDiamondText->text, "");
  game->onIdleCashChange.Invoke(2);  // 338 / 2 / 60 = 2 minutes, raised to the least price
  EXPECT_TRUE(Shown(barrier->enable.unlockButtonDiamond));
  EXPECT_EQ(barrier->enable.kitchenPriceDiamondText->text, "5");
  // 338 / 0.05 / 60 = 112.7 minutes of income, and the fraction is dropped. This lies between the
  // limits of 5 and 500, so it is shown as it is.
  game->onIdleCashChange.Invoke(0.05);
  EXPECT_EQ(barrier->enable.kitchenPriceDiamondText->text, "112");
}

TEST_F(BarrierControllerTest, ACompleteBuildingIgnoresTheCashEvents) {
  SetKitchens(30);
  Saved().nextBarrierFloor = 30;
  barrier->Initialize();
  // A marker that is neither face: a handler that still ran would overwrite it, whichever face it
  // chose.
  barrier->enable.unlockCashButton->sprite = "untouched";
  barrier->locked.unlockButtonImage->sprite = "untouched";
  barrier->enable.unlockButtonDiamond->SetActive(false);
  game->onCashChange.Invoke(1e9);
  game->onIdleCashChange.Invoke(100);
  EXPECT_EQ(barrier->enable.unlockCashButton->sprite, "untouched");
  EXPECT_EQ(barrier->locked.unlockButtonImage->sprite, "untouched");
  EXPECT_FALSE(Shown(barrier->enable.unlockButtonDiamond));
}

TEST_F(BarrierControllerTest, DiamondsToFinishFollowTheTimeLeft) {
  // The price shrinks with the time left and is rounded up: 1799 * 30 / 3600 = 14.99 gives 15, and
  // the last second still costs 1. With no time left it is 0.
  struct Case { int remaining, diamonds; } cases[] = {{3600, 30}, {1800, 15}, {1799, 15}, {1, 1}, {0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(BarrierController::DiamondsToFinish(c.remaining, 3600, 30), c.diamonds) << c.remaining;
}

TEST_F(BarrierControllerTest, ARemovalIsPaidWithCashAndCountsDownToTheUnlockedBarrier) {
  SetKitchens(5);
  Saved().nextBarrierFloor = 5;
  data->database.cash = 759;
  barrier->Initialize();
  barrier->StartProcess();  // 759.5 asked
  EXPECT_EQ(Saved().state, BarrierState::Locked);
  EXPECT_EQ(data->database.cash, 759);

  // SetCash adds to the balance and does not replace it: 759 + 1000 = 1759, from which the removal
  // takes 759.5.
  game->SetCash(1000);
  barrier->StartProcess();
  EXPECT_EQ(data->database.cash, 1759 - 759.5);
  EXPECT_EQ(Saved().state, BarrierState::Process);
  EXPECT_TRUE(barrier->processRunning);
  // The label is drawn before the first second is taken off, so a fresh removal shows the full
  // hour, the full 30 diamonds and a full bar.
  EXPECT_EQ(barrier->process.remainingText->text, "1h");
  EXPECT_EQ(barrier->process.diamondText->text, "30");
  EXPECT_EQ(barrier->process.reduceTimeText->text, "-10m");
  EXPECT_FLOAT_EQ(barrier->process.processFillBar->fillAmount, 1);
  EXPECT_FALSE(Shown(barrier->locked.lockedContent));

  Run(1800);
  EXPECT_EQ(barrier->process.remainingText->text, "30m");
  EXPECT_EQ(barrier->process.diamondText->text, "15");
  EXPECT_FLOAT_EQ(barrier->process.processFillBar->fillAmount, 0.5f);
  // One second before the end the barrier must still be in Process; the single second after this
  // tips it over and moves the next floor from 5 to 10.
  Run(1799);
  EXPECT_EQ(barrier->process.remainingText->text, "1s");
  EXPECT_EQ(barrier->process.diamondText->text, "1");
  EXPECT_EQ(Saved().state, BarrierState::Process);
  Run(1);
  EXPECT_EQ(Saved().state, BarrierState::Unlocked);
  EXPECT_EQ(Saved().nextBarrierFloor, 10);
  EXPECT_FALSE(barrier->processRunning);
  EXPECT_TRUE(Shown(barrier->unlocked));
  EXPECT_FALSE(Shown(barrier->process.processContent));
}

TEST_F(BarrierControllerTest, AVideoShortensTheRemovalAndMayEndIt) {
  struct Case { int remaining, after; BarrierState state; int next; } cases[] = {
      {1000, 400, BarrierState::Process, 5},
      {600, 0, BarrierState::Unlocked, 10},
      {500, 0, BarrierState::Unlocked, 10},  // more than what is left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining);
    Running(5, c.remaining);
    barrier->Initialize();  // the first countdown step counts one second
    // Putting back the second that Initialize took makes the results round: a video takes off 600,
    // so 1000 leaves 400. When less than 600 is left the result stops at 0.
    Saved().unlockRemaining = c.remaining;
    barrier->ReduceProcess();
    video->Finish();
    EXPECT_EQ(Saved().unlockRemaining, c.after);
    EXPECT_EQ(Saved().state, c.state);
    EXPECT_EQ(Saved().nextBarrierFloor, c.next);
    EXPECT_EQ(barrier->processRunning, c.state == BarrierState::Process);
    EXPECT_TRUE(Reported("ads_impress:reward:ReduceBarrierProcess"));
    Run(2);
    EXPECT_EQ(Saved().nextBarrierFloor, c.next);  // a stopped countdown never completes it again
    StopCountdown();
  }
}

TEST_F(BarrierControllerTest, AVideoNotWatchedToTheEndShortensNothing) {
  for (ShowResult outcome : {ShowResult::Skipped, ShowResult::Failed}) {
    SCOPED_TRACE(std::string(EnumName(outcome)));
    Running(5, 1000);
    barrier->Initialize();
    Saved().unlockRemaining = 1000;
    barrier->ReduceProcess();
    video->Finish(outcome);
    EXPECT_EQ(Saved().unlockRemaining, 1000);
    EXPECT_EQ(Saved().state, BarrierState::Process);
    EXPECT_FALSE(Reported("ads_impress:reward:ReduceBarrierProcess"));
    StopCountdown();
  }
}

TEST_F(BarrierControllerTest, AVideoThatEndsAfterTheCountdownDoesNotCompleteItTwice) {
  Running(5, 3);
  barrier->Initialize();
  barrier->ReduceProcess();
  // The removal runs out while the video is still open. Its reward then comes too late, and a
  // second completion would show as 15 in place of 10.
  Run(3);
  ASSERT_EQ(Saved().state, BarrierState::Unlocked);
  video->Finish();
  EXPECT_EQ(Saved().nextBarrierFloor, 10);
}

TEST_F(BarrierControllerTest, WithoutAVideoTheRemovalOnlyWarns) {
  Running(5, 1000);
  barrier->Initialize();
  video->ready = false;
  // Empties the record of sounds, so that the check below sees just what ReduceProcess played.
  TakeSounds();
  barrier->ReduceProcess();
  EXPECT_EQ(notification->warning->text, "No available video at the moment.");
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Notification"});
  // The one second missing is the countdown's first step; the 600 of a video were not taken off.
  EXPECT_EQ(Saved().unlockRemaining, 999);
}

TEST_F(BarrierControllerTest, DiamondsFinishARemovalAfterConfirmation) {
  // One more than half an hour, because Initialize takes off a second. The price is then 1800 * 30
  // / 3600 = 15, and the 14 diamonds below are one short.
  Running(5, 1801);
  barrier->Initialize();  // shows 1801, then 1800 are left
  data->database.diamond = 14;
  TakeSounds();
  barrier->UnlockBarrierWithDiamond();
  EXPECT_EQ(notification->warning->text, "Not Enough Diamond");
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Notification"});
  EXPECT_FALSE(notification->done);

  data->database.diamond = 20;
  barrier->UnlockBarrierWithDiamond();
  EXPECT_EQ(notification->confirm->text, "Do you want to remove barrier for <color=#00B5FFFF>15</color> diamond?");
  notification->Cancel();
  EXPECT_EQ(Saved().state, BarrierState::Process);
  EXPECT_EQ(data->database.diamond, 20);

  barrier->UnlockBarrierWithDiamond();
  notification->Apply();
  EXPECT_EQ(data->database.diamond, 5);
  EXPECT_EQ(Saved().state, BarrierState::Unlocked);
  EXPECT_EQ(Saved().nextBarrierFloor, 10);
  // Paying ends the removal through its state and leaves the time as it was. The countdown must
  // have stopped as well, or the two seconds below could complete the barrier again.
  EXPECT_EQ(Saved().unlockRemaining, 1800);
  Run(2);
  EXPECT_EQ(Saved().nextBarrierFloor, 10);
}

TEST_F(BarrierControllerTest, AConfirmationAnsweredAfterTheCountdownEndedChargesNothing) {
  Running(5, 2);
  barrier->Initialize();
  // The question is opened with time still left and answered after the barrier has fallen. The
  // answer has to look at the state again: the 50 diamonds stay, and the next floor does not move
  // twice.
  barrier->UnlockBarrierWithDiamond();
  Run(2);
  ASSERT_EQ(Saved().state, BarrierState::Unlocked);
  notification->Apply();
  EXPECT_EQ(data->database.diamond, 50);
  EXPECT_EQ(Saved().nextBarrierFloor, 10);
}

TEST_F(BarrierControllerTest, TimeAwayIsSubtractedFromARunningRemoval) {
  // 1000 s show as 16m40s, and 400 s away leave 600, or 10m. When nothing is left, Initialize
  // itself completes the removal, without a further Run.
  struct Case { int away; BarrierState state; const char* shown; } cases[] = {
      {0, BarrierState::Process, "16m40s"},
      {400, BarrierState::Process, "10m"},
      {1000, BarrierState::Unlocked, ""},  // ended while away: done on the first step
      {5000, BarrierState::Unlocked, ""},
      {-300, BarrierState::Process, "16m40s"},  // a clock set back adds nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    StopCountdown();
    Running(5, 1000);
    // The saved time marks the moment of leaving, so it has to be stamped before the clock is
    // moved.
    Current().dateTime = GameUtilities::DateTime::Now();
    Clock::Advance(c.away);
    barrier->Initialize();
    EXPECT_EQ(Saved().state, c.state);
    if (c.state == BarrierState::Process) {
      EXPECT_EQ(barrier->process.remainingText->text, c.shown);
    } else {
      EXPECT_EQ(Saved().nextBarrierFloor, 10);
    }
  }
}

TEST_F(BarrierControllerTest, APauseIsSubtractedWhenTheGameResumes) {
  Running(5, 1000);
  barrier->Initialize();
  // Initialize leaves 999, and the pause of 100 s brings that to 899. The half seconds before and
  // after the pause add up to one step, which shows 899 as 14m59s.
  Run(0.5);
  Application::SetPaused(true);  // the save stamps the moment of leaving
  Clock::Advance(100);
  Application::SetPaused(false);
  EXPECT_EQ(Saved().unlockRemaining, 899);
  Run(0.5);
  EXPECT_EQ(barrier->process.remainingText->text, "14m59s");
}

TEST_F(BarrierControllerTest, ClearingTheFirstBarrierAsksForARating) {
  struct Case { int kitchens; bool rating; } cases[] = {{5, true}, {10, false}, {25, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kitchens);
    barrier->rating->popup->SetActive(false);
    // With one second left, Initialize shows it and takes it off, and the one second run below
    // completes the removal.
    Running(c.kitchens, 1);
    barrier->Initialize();
    Run(1);
    ASSERT_EQ(Saved().state, BarrierState::Unlocked);
    EXPECT_FALSE(UnlockShown());
    // Clearing returns the state to Locked, yet the unlock panel comes up, because the next
    // barrier floor is already five above the kitchens built.
    barrier->UnlockBarrierFinal();
    EXPECT_EQ(Saved().state, BarrierState::Locked);
    EXPECT_FALSE(Shown(barrier->unlocked));
    EXPECT_TRUE(UnlockShown());
    EXPECT_FALSE(BarrierShown());
    EXPECT_EQ(Shown(barrier->rating->popup), c.rating);
  }
}

TEST_F(BarrierControllerTest, OperationsOfAHiddenPanelDoNothing) {
  SetKitchens(3);
  barrier->Initialize();
  // With 3 kitchens the barrier's three operations must leave save and cash alone. Further down,
  // with 5 kitchens, it is the turn of the two kitchen purchases. `done` still being empty shows
  // that no confirmation was opened.
  barrier->StartProcess();  // no barrier stands
  barrier->UnlockBarrierFinal();
  barrier->UnlockBarrierWithDiamond();
  EXPECT_EQ(Saved(), (BarrierData{BarrierState::Locked, 0, 5}));
  EXPECT_EQ(data->database.cash, 1000);
  SetKitchens(5);
  barrier->Refresh();
  barrier->UnlockKitchenWithCoin();  // the barrier blocks the next floor
  barrier->UnlockKitchenWithDiamond();
  EXPECT_EQ(game->kitchenController.size(), 5u);
  EXPECT_EQ(data->database.cash, 1000);
  EXPECT_FALSE(notification->done);
}

TEST_F(BarrierControllerTest, TheFirstStepPointsAtTheCashButtonUntilItIsDone) {
  barrier->Initialize();
  EXPECT_TRUE(Shown(barrier->tutorial_1));
  EXPECT_EQ(events, std::vector<std::string>{"tutorial:Step1"});
  events.clear();
  // Once the step is recorded as done, a new Initialize must neither show the pointer nor report
  // the step again.
  GameManager::TutorialDone(1);
  barrier->Initialize();
  EXPECT_FALSE(Shown(barrier->tutorial_1));
  EXPECT_TRUE(events.empty());
}

TEST_F(BarrierControllerTest, TheKitchenDiamondPriceIsConfirmedFirst) {
  SetKitchens(3);
  Current().idleCash = 0.05;  // 112 diamonds
  data->database.diamond = 111;
  barrier->Initialize();
  EXPECT_EQ(barrier->enable.kitchenPriceDiamondText->text, "112");
  barrier->UnlockKitchenWithDiamond();
  EXPECT_EQ(notification->warning->text, "Not Enough Diamond");
  data->database.diamond = 112;
  barrier->UnlockKitchenWithDiamond();
  EXPECT_EQ(notification->confirm->text, "Do you want to unlock kitchen for <color=#00B5FFFF>112</color> diamond?");
}

TEST_F(BarrierControllerTest, CashBuysTheNextKitchenAndCompletesTheFirstStep) {
  barrier->Initialize();
  // The first floor costs 100, so 99 is one short and nothing may be built.
  data->database.cash = 99;
  barrier->UnlockKitchenWithCoin();
  EXPECT_EQ(game->kitchenController.size(), 0u);

  data->database.cash = 1000;
  events.clear();
  barrier->UnlockKitchenWithCoin();
  ASSERT_EQ(game->kitchenController.size(), 1u);
  EXPECT_EQ(data->database.cash, 900);
  EXPECT_TRUE(GameManager::IsDoneTutorial(1));
  EXPECT_FALSE(Shown(barrier->tutorial_1));
  EXPECT_TRUE(Reported("tutorial:Step1:completed"));
  EXPECT_EQ(barrier->enable.kitchenPriceCashText->text, "150");  // the next floor's price

  // The second purchase costs 150 and leaves 750. It must not report the step or add it to the
  // saved list again.
  events.clear();
  barrier->UnlockKitchenWithCoin();
  EXPECT_EQ(data->database.cash, 750);
  EXPECT_FALSE(Reported("tutorial:Step1:completed"));
  EXPECT_EQ(data->database.tutorialCompleted, std::vector<int>{1});
}

TEST_F(BarrierControllerTest, TheKitchenThatReachesABarrierBringsUpTheBarrierPanel) {
  // The purchase brings the count from 4 to the barrier's floor, 5, so the panels must swap
  // without a call to Refresh from the test. The large sum keeps the price out of the question.
  SetKitchens(4);
  data->database.cash = 1e6;
  barrier->Initialize();
  barrier->UnlockKitchenWithCoin();
  EXPECT_EQ(game->kitchenController.size(), 5u);
  EXPECT_FALSE(UnlockShown());
  EXPECT_TRUE(BarrierShown());
  EXPECT_TRUE(Shown(barrier->locked.lockedContent));
  EXPECT_EQ(barrier->locked.processTimeText->text, "1h");
}

TEST_F(BarrierControllerTest, ConfirmedDiamondsBuyTheNextKitchen) {
  SetKitchens(3);
  Current().idleCash = 0.05;  // 112 diamonds
  data->database.diamond = 150;
  barrier->Initialize();
  barrier->UnlockKitchenWithDiamond();
  // Applying takes the 112 from the diamonds, 150 - 112 = 38, and leaves the cash as it was.
  notification->Apply();
  EXPECT_EQ(game->kitchenController.size(), 4u);
  EXPECT_EQ(data->database.diamond, 38);
  EXPECT_EQ(data->database.cash, 1000);
  EXPECT_FALSE(GameManager::IsDoneTutorial(1));  // only the cash purchase teaches step 1
}

}  // namespace
