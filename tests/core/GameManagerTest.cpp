/*
 * Drives a GameManager inside a small scene and checks that balances, on-screen texts and change
 * events stay in step with the saved record. The fixture loads a configuration, fetches the record
 * from DataManager, wires texts and event listeners to the manager, and then runs one frame,
 * during which the manager takes hold of the record. Tests call the manager and read the result
 * from the record, the texts and the collected events. Configuration and current scene are shared
 * by the whole process, so they are put back after each test.
 */
#include <gtest/gtest.h>

#include <limits>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/Culture.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/TestPreferences.h"

namespace {

// Tests begin after the first frame, with 1500 cash, 20 diamonds and one cash event already
// recorded.
class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = test_support::OpenTestPreferences("gamemanager", path);
    ASSERT_TRUE(store);
    Culture::SetCurrent("en-US");
    Configuration configuration;
    configuration.general.dataName = "TestSave";
    configuration.general.startCash = 1500;
    configuration.general.startDiamond = 20;
    configuration.general.idleCashRate = 50;
    // Set before the DataManager is fetched, because the new record takes its starting balances
    // from the loaded configuration.
    Configuration::SetLoaded(configuration);
    Scene::SetCurrent(&scene);

    data = DataManager::Instance();
    // Written before the first frame so that the saved value is what the manager finds and
    // displays.
    data->database.restaurant[0].idleCash = 2500;
    manager = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
    // The loop runs over the addresses of the manager's text pointers and fills each one before
    // the first frame writes to it.
    for (Text** text : {&manager->idleCashText, &manager->mainScreenCash, &manager->shopScreenCash,
                        &manager->mainScreenDiamond, &manager->shopScreenDiamond})
      *text = scene.CreateGameObject("text")->AddComponent<Text>();
    // Subscribing before the step is what lets the listeners catch the event of the first frame.
    subscriptions.push_back(manager->onCashChange.Subscribe([this](double cash) { cashEvents.push_back(cash); }));
    subscriptions.push_back(manager->onIdleCashChange.Subscribe([this](double idle) { idleEvents.push_back(idle); }));
    scene.Step(1.0 / 60);
  }
  void TearDown() override {
    // The scene is a member of the fixture and dies with it, so the global pointer to it is
    // cleared first.
    Scene::SetCurrent(nullptr);
    test_support::CloseTestPreferences(store, path);
    Configuration::SetLoaded(Configuration{});
  }

  std::filesystem::path path;
  std::unique_ptr<PreferenceStore> store;
  Scene scene{"Game"};
  DataManager* data = nullptr;
  GameManager* manager = nullptr;
  std::vector<double> cashEvents, idleEvents;
  // Declared last and therefore destroyed first: the listeners write into the vectors above and
  // belong to a manager created in the scene.
  std::vector<Subscription> subscriptions;
};

TEST_F(GameManagerTest, FirstFrameTakesTheRecordAndShowsTheBalances) {
  // Compares addresses: the manager works on the DataManager's record itself, so its changes need
  // no copying back.
  EXPECT_EQ(manager->database, &data->database);
  EXPECT_EQ(manager->mainScreenCash->text, "1.5K");
  EXPECT_EQ(manager->shopScreenCash->text, "1.5K");
  EXPECT_EQ(manager->mainScreenDiamond->text, "20");
  EXPECT_EQ(manager->shopScreenDiamond->text, "20");
  EXPECT_EQ(manager->idleCashText->text, "2.5K/s");  // the saved value, not recomputed
  EXPECT_EQ(cashEvents, std::vector<double>{1500});
}

// The argument is a change, not a new balance: 1500 - 500 = 1000, then 1000 - 4000 = -3000. The
// event carries the resulting balance. Negative amounts are shown in full, while 1000 is shortened
// to 1K.
TEST_F(GameManagerTest, SetCashChangesTheBalanceTextsAndRaisesTheEvent) {
  manager->SetCash(-500);
  EXPECT_EQ(data->database.cash, 1000);
  EXPECT_EQ(manager->mainScreenCash->text, "1K");
  manager->SetCash(-4000);  // no lower bound
  EXPECT_EQ(data->database.cash, -3000);
  EXPECT_EQ(manager->shopScreenCash->text, "-3000");
  EXPECT_EQ(cashEvents, (std::vector<double>{1500, 1000, -3000}));
}

TEST_F(GameManagerTest, SetDiamondChangesTheTextsWithoutAnEvent) {
  manager->SetDiamond(-25);
  EXPECT_EQ(data->database.diamond, -5);
  EXPECT_EQ(manager->mainScreenDiamond->text, "-5");
  EXPECT_EQ(manager->shopScreenDiamond->text, "-5");
  // The single event is the one from the first frame.
  EXPECT_EQ(cashEvents.size(), 1u);
}

TEST_F(GameManagerTest, BalancesStopAtTheirLargestValueInsteadOfWrapping) {
  constexpr int most = std::numeric_limits<int>::max();
  constexpr double largest = std::numeric_limits<double>::max();
  struct Case { int diamondBefore, change, diamondAfter; } diamonds[] = {
      {most - 5, 5, most}, {most - 5, 6, most}, {most, most, most}, {most, -1, most - 1},
      {std::numeric_limits<int>::min() + 1, -3, std::numeric_limits<int>::min()}};
  for (auto c : diamonds) {
    // Writes the record directly to place the balance near a limit, so that just the following
    // SetDiamond is under test. For example, most - 5 plus 6 would pass the int range by one and
    // stops at most.
    data->database.diamond = c.diamondBefore;
    manager->SetDiamond(c.change);
    EXPECT_EQ(data->database.diamond, c.diamondAfter) << c.diamondBefore << " + " << c.change;
  }
  EXPECT_EQ(manager->mainScreenDiamond->text, std::to_string(std::numeric_limits<int>::min()));
  // Doubling the largest double would give infinity, so the balance stays where it is. A NaN
  // change leaves it untouched, since one NaN would spoil all later sums.
  data->database.cash = largest;
  manager->SetCash(largest);
  EXPECT_EQ(data->database.cash, largest);
  manager->SetCash(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(data->database.cash, largest);
}

TEST_F(GameManagerTest, IdleCashIsAShareOfTheBottleneck) {
  // The smallest of the three rates is taken at the configured 50 percent: min(500, 300, 400) =
  // 300 gives 150. Either flag being false gives 0, whatever the rates.
  struct Case { bool elevator, restaurant; double kitchens, elevatorRate, restaurantRate, idle; } cases[] = {
      {true, true, 500, 300, 400, 150}, {true, true, 0, 300, 400, 0}, {false, true, 500, 300, 400, 0},
      {true, false, 500, 300, 400, 0}, {true, true, 5, 300, 400, 2}};  // 2.5 ties to even
  for (auto c : cases)
    EXPECT_EQ(manager->ComputeIdleCash(c.elevator, c.restaurant, c.kitchens, c.elevatorRate, c.restaurantRate), c.idle);
}

TEST_F(GameManagerTest, StoredIdleCashIsSavedRaisedAndShown) {
  manager->StoreIdleCash(150);
  EXPECT_EQ(data->database.restaurant[0].idleCash, 150);
  // One event in total: showing the saved 2500 on the first frame raised none.
  EXPECT_EQ(idleEvents, std::vector<double>{150});
  EXPECT_EQ(manager->idleCashText->text, "150/s");
}

// Both functions are called on the class and still reach the current record, so no manager pointer
// is needed.
TEST_F(GameManagerTest, TutorialStepsAreAppendedWithoutADuplicateCheck) {
  EXPECT_FALSE(GameManager::IsDoneTutorial(3));
  GameManager::TutorialDone(3);
  GameManager::TutorialDone(3);
  EXPECT_TRUE(GameManager::IsDoneTutorial(3));
  EXPECT_FALSE(GameManager::IsDoneTutorial(4));
  EXPECT_EQ(data->database.tutorialCompleted, (std::vector<int>{3, 3}));
}

// The locations are built by a RestaurantBuilder beside GameManager; a manager of the balances
// alone (the fixture's) needs none, but one with floors to build and no builder is a wiring fault.
TEST_F(GameManagerTest, FloorsToBuildWithoutABuilderAreAWiringFault) {
  data->database.restaurant[0].kitchen.push_back({1, 0, 0});
  // The fixture's manager had its first frame while the record held no floor, so this second one
  // is the first to find a floor to build.
  auto* bare = scene.CreateGameObject("Bare")->AddComponent<GameManager>();
  ExpectLoggedError("no RestaurantBuilder");
  scene.Step(1.0 / 60);
  // Stated again because the unlock below logs the fault a second time, after the one from the
  // frame.
  ExpectLoggedError("no RestaurantBuilder");
  bare->UnlockKitchen();
  // A failed unlock must leave the record alone, or the save would list a floor that was never
  // built.
  EXPECT_EQ(data->database.restaurant[0].kitchen.size(), 1u);
  EXPECT_TRUE(bare->kitchenController.empty());
}

}  // namespace
