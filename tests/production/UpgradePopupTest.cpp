/*
 * Checks the numbers, button states, purchases and reported events of the kitchen, elevator and
 * restaurant upgrade popups. Each test adjusts `config` if needed, starts a world with a chosen
 * level and cash, opens a popup from its location and then compares texts and fills with
 * hand-computed values. Purchases are followed through to the level, the cash or diamond balance
 * and the idle income. The recorders for sounds and events are emptied by reading, so the order of
 * the Take calls decides what a later check sees.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameProcess.h"
#include "managers/ManagerController.h"
#include "platform/Culture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "production/UpgradePanel.h"
#include "tests/production/PopupWorld.h"

namespace {

using popup_test::PopupWorld;

class UpgradePopupTest : public PopupWorld {
 protected:
  void SetUp() override {
    PopupWorld::SetUp();
    // Every level doubles loads, so each gain row shows something.
    config.kitchen.upgradeBonusFactor = 100;
    config.elevator.upgradeLoadBonusFactor = 100;
    // Adds 10 % of the base speed of 2 per level: 2.2 at level 1 and 2.4 at level 2.
    config.elevator.movementSpeedFactor = 10;
    config.restaurant.upgradeLoadBonusFactor = 100;
    // Reaching level 2 brings one more waiter, so the very first upgrade changes the staff.
    config.restaurant.bonusWaiterLevel = {2};
  }

  // One kitchen at `level`, the cash set, the popups built.
  void Start(int level = 1, double cash = 1000) {
    StartPopups([level, cash](Database& record) {
      record.cash = cash;
      record.restaurant[0].kitchen.push_back(KitchenData{level, 0, 0});
    });
  }

  KitchenPopup& K() { return *kitchenPopup; }
  int KitchenLevel() { return Kitchen(0)->kitchenData->level; }
  // The sprite is the only sign the tests read: green means the step can be bought, grey that it
  // cannot.
  bool Enabled(const Image* button) { return button->sprite == "ui/button_green"; }
};

TEST_F(UpgradePopupTest, AKitchenShowsItsNumbersNowAndTheGainOfOneLevel) {
  Start();
  Kitchen(0)->ShowKitchenProperties();
  EXPECT_TRUE(Shown(K().popup));
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Popup"});
  EXPECT_EQ(TextOf(K().title), "Kitchen Lv.1");
  EXPECT_EQ(TextOf(K().currentLevel), "Level 1");
  EXPECT_EQ(TextOf(K().nextLevel), "Next boost at level 10");
  // Level 1 carries 100 a trip, cooks 25/s and makes 100 per 8 s cycle: 12.5, even 12.
  EXPECT_EQ(TextOf(K().currentTransporter), "1");
  EXPECT_EQ(TextOf(K().currentCapacity), "100");
  EXPECT_EQ(TextOf(K().currentWorking), "25/s");
  EXPECT_EQ(TextOf(K().currentSpeed), "1.5");
  EXPECT_EQ(TextOf(K().currentTotal), "12/s");
  EXPECT_EQ(TextOf(K().nextTransporter), "+0");
  EXPECT_EQ(TextOf(K().nextCapacity), "+100");
  EXPECT_EQ(TextOf(K().nextWorking), "+25/s");
  EXPECT_EQ(TextOf(K().nextSpeed), "+0");
  // Level 2 carries 200 and cooks 50/s, so its cycle is still 8 s and it makes 25/s; against the
  // 12 shown now that is 13 more.
  EXPECT_EQ(TextOf(K().nextTotal), "+13/s");
  EXPECT_EQ(TextOf(K().levelNumber), "Level Up x1");
  // The base price of 100 plus 10 % for the first level.
  EXPECT_EQ(TextOf(K().upgradePrice), "110");
  EXPECT_TRUE(Enabled(K().upgradeButton));
  // Progress toward the bonus at level 10: 1 of 10 levels now, 2 of 10 after the upgrade.
  EXPECT_FLOAT_EQ(K().currentLevelFill->fillAmount, 0.1f);
  EXPECT_FLOAT_EQ(K().nextLevelFill->fillAmount, 0.2f);
  EXPECT_FALSE(Shown(K().bonusDiamond->gameObject()));
}

TEST_F(UpgradePopupTest, EachPopupShowsItsTitleAndReportsItsOwnScreen) {
  Start();
  struct Case {
    std::function<void()> open;
    std::function<void()> close;
    // The text object, not its content, because the popup writes the title only when `open` runs.
    const Text* title;
    std::string text;
    std::string closed;
  };
  std::vector<Case> cases = {
      {[&] { Kitchen(0)->ShowKitchenProperties(); }, [&] { kitchenPopup->Close(); }, kitchenPopup->title,
       "Kitchen Lv.1", "UI KitchenPopup ClosePopup"},
      {[&] { Elevator()->ShowElevatorProperties(); }, [&] { elevatorPopup->Close(); }, elevatorPopup->title,
       "Elevator Lv.1", "UI ElevatorPopup ClosePopup"},
      {[&] { Hall()->ShowRestaurantProperties(); }, [&] { restaurantPopup->Close(); }, restaurantPopup->title,
       "Restaurant Lv.1", "UI RestaurantPopup ClosePopup"},
  };
  for (const Case& c : cases) {
    c.open();
    EXPECT_EQ(TextOf(c.title), c.text);
    c.close();
    // Exactly one entry, so opening reports no event of its own; reading also empties the list for
    // the next popup.
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{c.closed});
  }
  EXPECT_FALSE(Shown(kitchenPopup->popup) || Shown(elevatorPopup->popup) || Shown(restaurantPopup->popup));
}

TEST_F(UpgradePopupTest, TheElevatorWritesSpeedsToTwoDecimalsAfterTheSubtraction) {
  Start();
  Elevator()->ShowElevatorProperties();
  ElevatorPopup& e = *elevatorPopup;
  EXPECT_EQ(TextOf(e.currentLoad), "200");
  EXPECT_EQ(TextOf(e.currentLoading), "100/s");
  EXPECT_EQ(TextOf(e.currentSpeed), "2.2");
  // One kitchen makes a shaft of 2 units. Loading 200 takes 2 s and the ride there and back 4 /
  // 2.2, about 1.82 s, so 200 in 3.82 s is about 52.4/s.
  EXPECT_EQ(TextOf(e.currentTotal), "52/s");
  EXPECT_EQ(TextOf(e.nextLoad), "+200");
  EXPECT_EQ(TextOf(e.nextLoading), "+100/s");
  // 2.4f − 2.2f is 0.2000000477 in single precision; the row shows 0.2.
  EXPECT_EQ(TextOf(e.nextSpeed), "+0.2");
  // Level 2 loads 400, again in 2 s, and rides 4 / 2.4, about 1.67 s: about 109.1/s, which is 56.7
  // more than now.
  EXPECT_EQ(TextOf(e.nextTotal), "+57/s");
}

// The shaft is one floor spacing a kitchen; a bought floor makes it longer.
TEST_F(UpgradePopupTest, ABoughtFloorRemeasuresTheElevatorAndItsPopupComparesLikeWithLike) {
  // A kitchen and a restaurant far ahead, so the elevator is the bottleneck of the idle income.
  StartPopups([](Database& record) {
    record.cash = 5000;
    record.restaurant[0].kitchen.push_back(KitchenData{40, 0, 0});
    record.restaurant[0].restaurant.level = 40;
  });
  for (ManagerController* post : {Kitchen(0)->managerController, Elevator()->managerController,
                                  game->restaurant->managerController})
    post->hasManager = true;
  int idleChanges = 0;
  Subscription counted = game->onIdleCashChange.Subscribe([&idleChanges](double) { ++idleChanges; });
  const GameProcess& process = *GameProcess::Instance();
  // No income is negative, so the first comparison with the previous value passes.
  double lastIdle = -1;
  for (int kitchens : {2, 3, 6}) {
    SCOPED_TRACE(kitchens);
    while (static_cast<int>(game->kitchenController.size()) < kitchens) game->UnlockKitchen();
    float shaft = 2.0f * static_cast<float>(kitchens);
    // The elevator stays at level 1 throughout, so levels 1 and 2 are the present and the next
    // one. Both are measured with the same new shaft, 4, 6 and then 12 units.
    ElevatorProperties now = process.GetElevatorProperties(shaft, 1);
    ElevatorProperties next = process.GetElevatorProperties(shaft, 2);
    EXPECT_EQ(Elevator()->elevatorProperties.transportation, now.transportation);
    double idle = data->database.restaurant[0].idleCash;
    // Only the first kitchen's extraction goes into the expected value: the bought floors have no
    // manager set and add nothing to the idle income.
    EXPECT_EQ(idle, game->ComputeIdleCash(true, true, Kitchen(0)->kitchenProperties.totalExtraction, now.transportation,
                                          game->restaurant->restaurantProperties.transportation));
    // The income has to move with each longer shaft. If another post were the bottleneck it would
    // stay the same, and a stale elevator value would go unnoticed.
    EXPECT_NE(idle, lastIdle);
    lastIdle = idle;
    Elevator()->ShowElevatorProperties();
    EXPECT_EQ(TextOf(elevatorPopup->currentTotal), UpgradePanel::Money(now.transportation) + "/s");
    EXPECT_EQ(TextOf(elevatorPopup->nextTotal),
              "+" + UpgradePanel::Money(next.transportation - now.transportation) + "/s");
    // Searching from position 0 looks only at the start of the text. A next level measured with a
    // longer shaft than the current one could give a negative gain, shown as "+-".
    EXPECT_EQ(TextOf(elevatorPopup->nextTotal).rfind("+-", 0), std::string::npos);
  }
  // Going to 2, 3 and 6 kitchens buys 1, 1 and 3 floors, five in all.
  EXPECT_EQ(idleChanges, 5) << "one recompute per bought floor";
}

TEST_F(UpgradePopupTest, TheRestaurantMeasuresItsWalkAndCountsNewWaiters) {
  Start();
  Hall()->ShowRestaurantProperties();
  RestaurantPopup& r = *restaurantPopup;
  EXPECT_EQ(TextOf(r.currentWaiter), "1");
  EXPECT_EQ(TextOf(r.currentLoadPerWaiter), "50");
  EXPECT_EQ(TextOf(r.currentLoading), "50/s");
  EXPECT_EQ(TextOf(r.currentSpeed), "2");
  // A waiter loads 50 in 1 s, walks 4 units in 2 s each way and serves for 1 s: 50 in 6 s is about
  // 8.3/s.
  EXPECT_EQ(TextOf(r.currentTotal), "8/s");
  EXPECT_EQ(TextOf(r.nextWaiter), "+1");
  EXPECT_EQ(TextOf(r.nextLoadPerWaiter), "+50");
  EXPECT_EQ(TextOf(r.nextTotal), "+9/s");
  r.Upgrade();
  EXPECT_EQ(Hall()->restaurantData->level, 2);
  // The second waiter is there as soon as the purchase returns, without a frame being run.
  EXPECT_EQ(Hall()->waiterController.size(), 2u);
  EXPECT_EQ(TextOf(r.title), "Restaurant Lv.2");
  EXPECT_EQ(TextOf(r.currentWaiter), "2");
}

TEST_F(UpgradePopupTest, SpeedsAreRoundedToTwoDecimalsWithTiesToEven) {
  struct Case {
    double speed;
    const char* culture;
    std::string text;
  };
  // 1.125 and 1.375 are exact in binary and so are real ties: the first goes down to the even 2,
  // the second up to the even 8. Trailing zeros are dropped, and the German culture writes a
  // comma.
  for (const Case& c : std::vector<Case>{{1.125, "en-US", "1.12"},
                                         {1.375, "en-US", "1.38"},
                                         {1.5, "en-US", "1.5"},
                                         {2.0, "en-US", "2"},
                                         {1.3333, "en-US", "1.33"},
                                         {2.25, "de-DE", "2,25"}}) {
    Culture::SetCurrent(c.culture);
    EXPECT_EQ(UpgradePanel::Speed(c.speed), c.text) << c.speed << " " << c.culture;
  }
  // The culture is shared by the whole process, so it is put back before the test ends.
  Culture::SetCurrent("en-US");
}

TEST_F(UpgradePopupTest, AtTheMaximumLevelEveryNextTextSaysMaxAndThePressChangesNothing) {
  config.kitchen.maxLevel = 5;
  Start(5, 1e9);
  Kitchen(0)->ShowKitchenProperties();
  for (const Text* t : {K().nextTransporter, K().nextCapacity, K().nextWorking, K().nextSpeed, K().nextTotal,
                        K().levelNumber})
    EXPECT_EQ(TextOf(t), "Max");
  EXPECT_EQ(TextOf(K().upgradePrice), "0");
  EXPECT_EQ(K().upgradeButton->sprite, "ui/button_grey");
  EXPECT_FLOAT_EQ(K().nextLevelFill->fillAmount, 0.f);  // left as it was
  EXPECT_TRUE(K().IsMaxLevel());
  // Opening the popup made a sound; emptying both lists makes the later checks cover the refused
  // press alone.
  TakeSounds();
  TakeEvents();
  K().Upgrade();
  EXPECT_EQ(KitchenLevel(), 5);
  // The cash would pay for any level here, so only the level limit can have stopped the purchase.
  EXPECT_EQ(data->database.cash, 1e9);
  EXPECT_TRUE(TakeSounds().empty());
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(UpgradePopupTest, TheAffordableMaximumWithTooLittleCashIsOneLevelThatCannotBeBought) {
  Start(1, 50);
  Kitchen(0)->ShowKitchenProperties();
  K().SelectUpgradeStep(0);
  EXPECT_EQ(TextOf(K().levelNumber), "Level Up x1");
  EXPECT_EQ(TextOf(K().upgradePrice), "110");
  EXPECT_EQ(K().upgradeButton->sprite, "ui/button_grey");
  // The last option, index 3, belongs to step 0. The handle stays there although the text falls
  // back to one level.
  EXPECT_EQ(K().handle->anchoredPosition, K().selection[3]->anchoredPosition);
  K().Upgrade();
  EXPECT_EQ(KitchenLevel(), 1);
  EXPECT_EQ(data->database.cash, 50);
}

TEST_F(UpgradePopupTest, TheAffordableMaximumBuysAsManyLevelsAsTheBalanceAllows) {
  Start(1, 1000);
  Kitchen(0)->ShowKitchenProperties();
  K().SelectUpgradeStep(0);
  // Six levels cost about 849, seven about 1044.
  EXPECT_EQ(TextOf(K().levelNumber), "Level Up x6");
  // Asked for before the purchase with the starting level 1, as the price depends on the level the
  // step begins at.
  double price = GameProcess::Instance()->GetUpgradePrice(1, 6, 0, Location::Kitchen, 0);
  K().Upgrade();
  EXPECT_EQ(KitchenLevel(), 7);
  EXPECT_DOUBLE_EQ(data->database.cash, 1000 - price);
  // What is left buys no level; the step stays "as many as affordable" and shows one level.
  EXPECT_EQ(TextOf(K().levelNumber), "Level Up x1");
  // About 151 is left, while going from level 7 to 8 costs about 195.
  EXPECT_EQ(K().upgradeButton->sprite, "ui/button_grey");
}

TEST_F(UpgradePopupTest, StepFiftyTwentyLevelsBelowTheMaximumCannotBeBoughtWithAnyCash) {
  Start(80, 1e15);
  Kitchen(0)->ShowKitchenProperties();
  // 80 + 50 is 130, past the limit of 100. The step is refused as a whole instead of being cut to
  // the 20 levels that remain, and the text still shows the chosen step.
  K().SelectUpgradeStep(50);
  EXPECT_EQ(TextOf(K().levelNumber), "Level Up x50");
  EXPECT_EQ(K().upgradeButton->sprite, "ui/button_grey");
  K().Upgrade();
  EXPECT_EQ(KitchenLevel(), 80);
  EXPECT_EQ(data->database.cash, 1e15);
}

TEST_F(UpgradePopupTest, BonusBarsFillTowardTheNextBonusAndTheStepPaysItsDiamonds) {
  config.kitchen.bonus = {{10, 3}, {25, 7}};
  Start(16, 1e6);
  Kitchen(0)->ShowKitchenProperties();
  EXPECT_EQ(TextOf(K().nextLevel), "Next boost at level 25");
  // The bar spans the stretch between two bonuses, 10 to 25: level 16 is 6 of 15 levels in.
  EXPECT_FLOAT_EQ(K().currentLevelFill->fillAmount, 0.4f);
  K().SelectUpgradeStep(10);
  EXPECT_NEAR(K().nextLevelFill->fillAmount, 16.f / 15.f, 1e-6);  // drawn full
  EXPECT_TRUE(Shown(K().bonusDiamond->gameObject()));
  // Going from 16 to 26 crosses level 25 only. The 3 diamonds of level 10 lie behind the starting
  // level and are not paid again.
  EXPECT_EQ(TextOf(K().bonusDiamond), "+7");
  K().Upgrade();
  EXPECT_EQ(KitchenLevel(), 26);
  EXPECT_EQ(data->database.diamond, config.general.startDiamond + 7);
  EXPECT_EQ(TextOf(K().nextLevel), "Boost maximum.");
  // No bonus lies above level 26, so the bar is simply full.
  EXPECT_FLOAT_EQ(K().currentLevelFill->fillAmount, 1.f);
}

TEST_F(UpgradePopupTest, AStepThatCrossesNoBonusHidesTheDiamondsButStillPaysThem) {
  Start(1, 1000);
  game->mainScreenDiamond = scene->CreateGameObject("Diamonds")->AddComponent<Text>();
  // A marker that survives unless the balance is written again. Its replacement shows that a
  // payment of zero diamonds still refreshes the screen.
  game->mainScreenDiamond->text = "stale";
  Kitchen(0)->ShowKitchenProperties();
  EXPECT_FALSE(Shown(K().bonusDiamond->gameObject()));
  K().Upgrade();
  EXPECT_EQ(data->database.diamond, config.general.startDiamond);
  EXPECT_EQ(TextOf(game->mainScreenDiamond), std::to_string(config.general.startDiamond));
}

TEST_F(UpgradePopupTest, BuyingTenElevatorLevelsPaysThePriceAndRecomputesTheIdleIncome) {
  Start(1, 5000);
  int idleChanges = 0;
  // Held in a named variable so that the subscription lasts to the end of the test.
  Subscription counted = game->onIdleCashChange.Subscribe([&idleChanges](double) { ++idleChanges; });
  Elevator()->ShowElevatorProperties();
  elevatorPopup->SelectUpgradeStep(10);
  // Choosing a step reports an event and opening plays a sound, so both lists are emptied right
  // before the purchase.
  TakeEvents();
  TakeSounds();
  elevatorPopup->Upgrade();
  // Ten levels from level 1 cost 1753 with a base of 100 and 10 % a level.
  EXPECT_EQ(data->database.cash, 5000 - 1753);
  EXPECT_EQ(Elevator()->elevatorData->level, 11);
  EXPECT_EQ(TextOf(elevatorPopup->title), "Elevator Lv.11");
  // Ten levels bought in one step recompute the idle income once, not once per level.
  EXPECT_EQ(idleChanges, 1);
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Upgrade"});
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI ElevatorPopup Upgrade"});
}

TEST_F(UpgradePopupTest, ARunningUpgradeCostSkillLowersThePriceShown) {
  Start();
  Elevator()->boostController->upgradeCostReduced = 20;
  Elevator()->ShowElevatorProperties();
  // 20 % off the normal 110.
  EXPECT_EQ(TextOf(elevatorPopup->upgradePrice), "88");
}

TEST_F(UpgradePopupTest, AnOpenPopupFollowsTheBalanceAndAClosedOneDoesNot) {
  Start(1, 100);
  Kitchen(0)->ShowKitchenProperties();
  EXPECT_EQ(K().upgradeButton->sprite, "ui/button_grey");
  TakeSounds();
  game->SetCash(1000);
  EXPECT_EQ(K().upgradeButton->sprite, "ui/button_green");
  EXPECT_TRUE(TakeSounds().empty());  // refreshed, not reopened
  K().Close();
  // The level can no longer be afforded, so a popup that still followed the balance would turn
  // grey. The green sprite is the one it had when it closed.
  game->SetCash(-1000);
  EXPECT_EQ(K().upgradeButton->sprite, "ui/button_green");
}

TEST_F(UpgradePopupTest, TheKitchenPopupKeepsItsStepForAnotherFloorAndBuysForThatFloor) {
  StartPopups([](Database& record) {
    record.cash = 1e6;
    record.restaurant[0].kitchen.push_back(KitchenData{1, 0, 0});
    record.restaurant[0].kitchen.push_back(KitchenData{4, 1, 0});
  });
  Kitchen(0)->ShowKitchenProperties();
  K().SelectUpgradeStep(10);
  K().Close();
  Kitchen(1)->ShowKitchenProperties();
  EXPECT_EQ(TextOf(K().title), "Kitchen Lv.4");
  EXPECT_EQ(TextOf(K().levelNumber), "Level Up x10");
  // Level 4, ten levels, floor 1: the price has to be that of the second kitchen, not of the one
  // the popup showed before.
  double price = GameProcess::Instance()->GetUpgradePrice(4, 10, 0, Location::Kitchen, 1);
  K().Upgrade();
  // The untouched first kitchen shows that reopening moved the popup to the new floor, although
  // the chosen step was kept.
  EXPECT_EQ(Kitchen(0)->kitchenData->level, 1);
  EXPECT_EQ(Kitchen(1)->kitchenData->level, 14);
  EXPECT_DOUBLE_EQ(data->database.cash, 1e6 - price);
}

TEST_F(UpgradePopupTest, TheCardsButtonsReachThePopupsOperations) {
  Start(1, 1e6);
  Kitchen(0)->ShowKitchenProperties();
  GameObject* card = K().popup->Find("Card");
  // x1 comes last because a popup starts on it: this way each tap has to move the handle. It also
  // leaves one level as the step for the purchase below.
  const std::vector<std::pair<const char*, int>> steps = {{"Steps/Stepx10", 10}, {"Steps/Stepx50", 50},
                                                          {"Steps/StepMAX", 0}, {"Steps/Stepx1", 1}};
  for (size_t i = 0; i < steps.size(); ++i) {
    Tap(card, steps[i].first);
    EXPECT_EQ(K().upgradeStep, steps[i].second);
    // The options are stored as x1, x10, x50, MAX, while the taps begin at x10: taps 0, 1 and 2
    // match options 1, 2 and 3, and the last tap matches option 0.
    size_t option = i == 3 ? 0 : i + 1;
    EXPECT_EQ(K().handle->anchoredPosition, K().selection[option]->anchoredPosition);
  }
  // One event per tap, which shows that each button calls its operation once.
  EXPECT_EQ(TakeEvents(), std::vector<std::string>(4, "UI KitchenPopup SelectUpgradeStep"));
  Tap(card, "UpgradeButton");
  EXPECT_EQ(KitchenLevel(), 2);
  Tap(card, "CloseButton");
  EXPECT_FALSE(Shown(K().popup));
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UI KitchenPopup Upgrade", "UI KitchenPopup ClosePopup"}));
}

}  // namespace
