// One location at a time: what a floor, the elevator and the restaurant show, how they grow
// with their level, how the boosts reach the workers, and the tutorial steps they drive.

#include <array>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>

#include "ProductionWorld.h"
#include "platform/Console.h"
#include "platform/Random.h"
#include "production/RandomChef.h"

namespace production_test {
namespace {

using LocationTest = World;

// The floor counts from 0, while the label on screen counts from 1. The chef is the name of the
// one figure that should be active.
struct ChefCase {
  int floor;
  const char* chef;
};

class ChefTest : public World, public ::testing::WithParamInterface<ChefCase> {};

TEST_P(ChefTest, EachFloorShowsTheChefOfItsRange) {
  // The list holds one stock per floor, so reaching floor 20 takes 21 entries.
  StartWorld([&](Database& record) { AddKitchens(record, std::vector<double>(GetParam().floor + 1, 0)); });
  KitchenController* k = Kitchen(GetParam().floor);
  std::vector<std::string> shown;
  // All four figures are looked at, so a second chef left active fails the comparison just as a
  // missing one does.
  for (GameObject* chef : {k->CocineroBlanco, k->cocineroNegro, k->cocineraBlanco, k->cocineraNegro})
    if (chef->activeSelf()) shown.push_back(chef->name);
  EXPECT_EQ(shown, std::vector<std::string>{GetParam().chef});
  EXPECT_EQ(k->floorText->text, std::to_string(GetParam().floor + 1));
}

// The cases sit on both sides of each change: floors 0 to 3, 4 to 8, 9 to 13, and 14 onwards.
INSTANTIATE_TEST_SUITE_P(Floors, ChefTest,
                         ::testing::Values(ChefCase{0, "CocineroBlanco"}, ChefCase{3, "CocineroBlanco"},
                                           ChefCase{4, "cocineraBlanco"}, ChefCase{8, "cocineraBlanco"},
                                           ChefCase{9, "cocineroNegro"}, ChefCase{13, "cocineroNegro"},
                                           ChefCase{14, "cocineraNegro"}, ChefCase{20, "cocineraNegro"}));

// The flags follow the order of levelUp, so the first one stands for the arrow that needs the
// fewest levels.
struct ArrowCase {
  int levels;  // levels the balance buys
  std::array<bool, 3> shown;
};

class ArrowTest : public World, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, ArrowsTellHowManyLevelsTheBalanceBuys) {
  StartWorld([](Database& record) { AddKitchens(record, {0}); });
  const ArrowCase& c = GetParam();
  auto* process = GameProcess::Instance();
  // The extra half keeps the balance just above the price, so rounding cannot cost a level. The
  // assertion that follows confirms that the balance buys exactly the wanted number before the
  // arrows are judged.
  double cash = c.levels == 0 ? 0 : process->GetUpgradePrice(1, c.levels, 0, Location::Kitchen, 0) + 0.5;
  ASSERT_EQ(process->GetMaxUpgradeLevel(cash, 0, 1, Location::Kitchen, 0), c.levels);
  // SetCash takes a change, not a new balance, so the present cash is subtracted to land on the
  // wanted amount.
  game->SetCash(cash - data->database.cash);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Kitchen(0)->levelUp[i]->activeSelf(), c.shown[i]) << "arrow " << i;
}

// The arrows light at 1, 10 and 50 levels; 9 and 49 check that the next one stays dark just below
// its threshold.
INSTANTIATE_TEST_SUITE_P(Levels, ArrowTest,
                         ::testing::Values(ArrowCase{0, {false, false, false}}, ArrowCase{1, {true, false, false}},
                                           ArrowCase{9, {true, false, false}}, ArrowCase{10, {true, true, false}},
                                           ArrowCase{49, {true, true, false}}, ArrowCase{50, {true, true, true}}));

TEST_F(LocationTest, TheElevatorAndTheRestaurantShowTheirArrowsToo) {
  StartWorld();
  auto* process = GameProcess::Instance();
  game->SetCash(process->GetUpgradePrice(1, 10, 0, Location::Elevator, 0) + 0.5 - data->database.cash);
  EXPECT_TRUE(Elevator()->levelUp[1]->activeSelf());
  EXPECT_FALSE(Elevator()->levelUp[2]->activeSelf());
  game->SetCash(-data->database.cash);
  EXPECT_FALSE(Elevator()->levelUp[0]->activeSelf());
  EXPECT_FALSE(Hall()->levelUp[0]->activeSelf());
  // The balance is 0 here, so this sets it to exactly the price of one level, and an exact match
  // must be enough.
  game->SetCash(process->GetUpgradePrice(1, 1, 0, Location::Restaurant, 0));
  EXPECT_TRUE(Hall()->levelUp[0]->activeSelf());
  EXPECT_FALSE(Hall()->levelUp[1]->activeSelf());
}

TEST_F(LocationTest, CooksAndWaitersLineUpFromTheirSpots) {
  // Each entry adds one worker once its level is reached. Level 1 listed twice gives two extra at
  // the start, three with the first.
  config.kitchen.bonusTransporterLevel = {1, 1};  // three cooks
  config.restaurant.bonusWaiterLevel = {1, 1};  // three waiters
  StartWorld([](Database& record) { AddKitchens(record, {0}); });
  Vector3 deposit = Kitchen(0)->gatheringPoint->position();
  ASSERT_EQ(Kitchen(0)->transporterController.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    Vector3 at = Kitchen(0)->transporterController[i]->transform()->position();
    // Cooks stand to the right of the deposit, 0.2 apart, so the third is at +0.4. Waiters line up
    // the other way, 0.3 apart, which puts the third at -0.6.
    EXPECT_FLOAT_EQ(at.x, deposit.x + 0.2f * i);
    EXPECT_FLOAT_EQ(at.y, deposit.y);
  }
  Vector3 counter = Hall()->gatheringPoint->position();
  ASSERT_EQ(Hall()->waiterController.size(), 3u);
  EXPECT_FLOAT_EQ(Hall()->waiterController[2]->transform()->position().x, counter.x - 0.6f);

  // Asking for fewer changes nothing; nobody is ever removed.
  Kitchen(0)->SetTransporter(2);
  Hall()->SetWaiter(1);
  EXPECT_EQ(Kitchen(0)->transporterController.size(), 3u);
  EXPECT_EQ(Hall()->waiterController.size(), 3u);
}

TEST_F(LocationTest, AnUpgradeAddsAWorkerOnlyAtABonusLevel) {
  config.kitchen.bonusTransporterLevel = {3};
  config.restaurant.bonusWaiterLevel = {2};
  StartWorld([](Database& record) { AddKitchens(record, {0}); });
  AssignManager(Kitchen(0)->managerController, Location::Kitchen);

  // Upgrade does not raise the level itself; it applies the one already in the saved record, so
  // the record has to be changed first. Level 2 is below the bonus level 3 and must add nobody.
  Current().kitchen[0].level = 2;
  Kitchen(0)->Upgrade();
  EXPECT_EQ(Kitchen(0)->transporterController.size(), 1u);
  EXPECT_EQ(Kitchen(0)->levelText->text, "Level \n2");
  Current().kitchen[0].level = 3;
  Kitchen(0)->Upgrade();
  ASSERT_EQ(Kitchen(0)->transporterController.size(), 2u);
  EXPECT_FALSE(Kitchen(0)->transporterController[1]->isIdle);  // the manager sends it out at once

  Current().restaurant.level = 2;
  Hall()->Upgrade();
  ASSERT_EQ(Hall()->waiterController.size(), 2u);
  EXPECT_TRUE(Hall()->waiterController[1]->isIdle);  // no manager at the restaurant
  EXPECT_EQ(Hall()->levelText->text, "Level \n2");

  Current().elevator.level = 5;
  // The load is read before Upgrade, which replaces the properties.
  double load = Elevator()->elevatorProperties.load;
  Elevator()->Upgrade();
  EXPECT_EQ(Elevator()->levelText->text, "Level \n5");
  EXPECT_EQ(Elevator()->elevatorProperties, GameProcess::Instance()->GetElevatorProperties(2, 5));
  EXPECT_GE(Elevator()->elevatorProperties.load, load);
}

TEST_F(LocationTest, TheLoadDepositedIsTheCapacityOnArrival) {
  // The factor is a percentage: 100 at level 1 becomes 200 at level 2.
  config.kitchen.upgradeBonusFactor = 100;  // each level doubles the load
  StartWorld([](Database& record) { AddKitchens(record, {0}); });
  Kitchen(0)->StartWorking();
  // The walk takes 2 s and cooking 4 s, so at 5 s the cook is still at the stove. The upgrade then
  // falls inside the trip, and the deposit must still be 200 although the trip began at level 1.
  Run(5);  // cooking
  Current().kitchen[0].level = 2;
  Kitchen(0)->Upgrade();
  RunUntil([&] { return Current().kitchen[0].cash > 0; });
  EXPECT_EQ(Current().kitchen[0].cash, 200);
}

TEST_F(LocationTest, RepeatedTapsNeverStartASecondTrip) {
  StartWorld([](Database& record) { AddKitchens(record, {0}); });
  Kitchen(0)->StartWorking();
  Run(1);
  Kitchen(0)->StartWorking();
  Elevator()->StartTransport();
  Elevator()->StartTransport();
  RunUntil([&] { return Kitchen(0)->transporterController[0]->isIdle; });
  // A trip takes 8 s, so 20 s would be enough for a wrongly queued second one to deliver its load.
  Run(20);
  // Adding both stocks counts the load whether or not the elevator has moved it; a second load
  // would make 200.
  EXPECT_EQ(Current().kitchen[0].cash + Current().elevator.cash, 100);  // one load in all
}

// Describes one boost and the timing it should give. The clip speed also divides the cooking time,
// so the animation and the wait stay in step.
struct SkillCase {
  ManagerSkill skill;
  float boost;
  double tripSeconds;  // from the tap to the load at the deposit
  float cookingClipSpeed;
};

class SkillTest : public World, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillTest, ABoostChangesTheNextLegOfTheCooks) {
  const SkillCase& c = GetParam();
  StartWorld([](Database& record) { AddKitchens(record, {0}); });
  BoostController* boost = Kitchen(0)->boostController;
  // UpgradeCost matches neither condition, so that case runs without a boost and gives the plain 8
  // s trip for comparison.
  if (c.skill == ManagerSkill::WalkingSpeed) boost->walkingSpeedBoost = c.boost;
  if (c.skill == ManagerSkill::CookingSpeed) boost->cookingSpeedBoost = c.boost;
  TransporterController* cook = Kitchen(0)->transporterController[0];
  Kitchen(0)->StartWorking();
  // Idle_02 is the clip at the stove, so its start marks the end of the walk out, when the cooking
  // time has been set.
  double out = RunUntil([&] { return cook->animator->CurrentAnimation(0) == "Idle_02"; });
  EXPECT_FLOAT_EQ(cook->animator->timeScale, c.cookingClipSpeed);
  EXPECT_FLOAT_EQ(cook->cookingTime, 4 / c.cookingClipSpeed);
  // Clearing the boosts now does not lengthen the cooking already under way, because its time was
  // fixed on arrival.
  boost->Refresh();  // the skill ends while the food cooks
  double back = RunUntil([&] { return Current().kitchen[0].cash > 0; });
  // Walk, cook, walk: 2 + 4 + 2 = 8 without a boost, 1 + 4 + 2 = 7 with faster walking and 2 + 2 +
  // 2 = 6 with faster cooking.
  EXPECT_EQ(out + back, c.tripSeconds);
}

// The walk out is boosted; the boost is cleared during cooking, so the walk back is not.
INSTANTIATE_TEST_SUITE_P(Kitchen, SkillTest,
                         ::testing::Values(SkillCase{ManagerSkill::UpgradeCost, 1, 8, 1},
                                           SkillCase{ManagerSkill::WalkingSpeed, 2, 7, 1},
                                           SkillCase{ManagerSkill::CookingSpeed, 2, 6, 2}));

TEST_F(LocationTest, AManagerAssignedMidTripKeepsTheCookGoingAndAnUnassignedOneStopsIt) {
  StartWorld([](Database& record) { AddKitchens(record, {0}); });
  TransporterController* cook = Kitchen(0)->transporterController[0];
  Kitchen(0)->StartWorking();
  // At 3 s the cook is at the stove, so the manager arrives in the middle of a trip started by a
  // tap.
  Run(3);
  AssignManager(Kitchen(0)->managerController, Location::Kitchen);
  Run(30);
  EXPECT_FALSE(cook->isIdle);
  // One tap alone would bring 100. By now 33 s have passed, room for four trips of 8 s, and asking
  // for three loads leaves some slack.
  EXPECT_GE(Current().kitchen[0].cash, 300);
  Kitchen(0)->managerController->ManagerUnassign();
  EXPECT_FALSE(cook->isIdle);  // the trip under way ends normally
  // What is left of a trip is at most 8 s, so a bound of 10 is enough for the cook to come to
  // rest.
  RunUntil([&] { return cook->isIdle; }, 10);
  EXPECT_TRUE(cook->isIdle);
  EXPECT_EQ(cook->animator->CurrentAnimation(0), "Idle_01");
}

TEST_F(LocationTest, TheCabinBarAndTheLoadingEffect) {
  StartWorld();
  // A full bar is 116 high, so half is 58. Anything above zero shows at least 30: 0.2 would give
  // 23.2 and is raised, while an empty cabin stays at 0.
  struct { float value, height; } bars[] = {{0, 0}, {0.01f, 30}, {0.2f, 30}, {0.5f, 58}, {1, 116}};
  for (auto bar : bars) {
    Elevator()->FillProduct(bar.value);
    EXPECT_FLOAT_EQ(Elevator()->ProductFillHeight(), bar.height) << bar.value;
  }
  // A decrease without a matching increase must not push the counter below zero, or the next
  // worker to start would fail to switch the effect on.
  Elevator()->Process(-1);
  EXPECT_EQ(Elevator()->processCount, 0);
  EXPECT_FALSE(Elevator()->productFX->activeSelf());
  Elevator()->Process(1);
  Elevator()->Process(1);
  Elevator()->Process(-1);
  // Two started and one finished leaves 1, and the effect stays on until the count is back at 0.
  EXPECT_EQ(Elevator()->processCount, 1);
  EXPECT_TRUE(Elevator()->productFX->activeSelf());
}

TEST_F(LocationTest, WithoutAFloorTheElevatorStaysHome) {
  StartWorld();
  Vector3 home = Elevator()->targetCabin->position();
  // With no floor to serve, the call must return without marking the elevator as busy, or later
  // taps would be ignored.
  Elevator()->StartTransport();
  EXPECT_FALSE(Elevator()->transporting);
  Run(2);
  EXPECT_EQ(Elevator()->targetCabin->position(), home);
}

TEST_F(LocationTest, TheTutorialFollowsTheChain) {
  // Only step 1 is done, so the chain begins at step 2. Each TakeEvents call returns what was
  // reported since the previous one, so every check below depends on the checks before it having
  // emptied the list.
  StartWorld([](Database& record) { Complete(record, {1}); });
  EXPECT_FALSE(Elevator()->tutorial_3->activeSelf());
  game->UnlockKitchen();
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Step2 start"});
  EXPECT_TRUE(Kitchen(0)->tutorial_2->activeSelf());

  Kitchen(0)->StartWorking();
  EXPECT_TRUE(GameManager::IsDoneTutorial(2));
  EXPECT_FALSE(Kitchen(0)->tutorial_2->activeSelf());
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Step2 done"});

  RunUntil([&] { return Current().kitchen[0].cash > 0; });
  EXPECT_TRUE(Elevator()->tutorial_3->activeSelf());  // food waits: point at the elevator
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Step3 start"});

  Elevator()->StartTransport();
  EXPECT_TRUE(GameManager::IsDoneTutorial(3));
  EXPECT_FALSE(Elevator()->tutorial_3->activeSelf());
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Step3 done"});

  // The hint for step 4 waits until food has reached the elevator stock, not merely until the
  // elevator has been started.
  RunUntil([&] { return Current().elevator.cash > 0; });
  EXPECT_TRUE(Elevator()->tutorial_4->activeSelf());
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Step4 start"});

  Hall()->StartTransport();
  EXPECT_TRUE(GameManager::IsDoneTutorial(4));
  EXPECT_FALSE(Hall()->tutorial_4->activeSelf());
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Step4 done"});

  RunUntil([&] { return Kitchen(0)->tutorial_5->activeSelf(); });
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Step5 start"});
  Kitchen(0)->ShowManagerProfile();
  EXPECT_TRUE(GameManager::IsDoneTutorial(5));
  EXPECT_FALSE(Kitchen(0)->tutorial_5->activeSelf());
  std::vector<std::string> opened = TakeEvents();  // the roster opens and goes on with step 6
  // This has to stop the test when the list is empty, since front() on an empty vector is
  // undefined.
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.front(), "Step5 done");
  EXPECT_EQ(data->database.tutorialCompleted, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(LocationTest, HintsOfOpenStepsShowAgainAfterARestart) {
  // The floor has no stock and steps 1 to 4 are saved as done, so step 5 is the only one of these
  // hints that may appear.
  StartWorld([](Database& record) {
    AddKitchens(record, {0});
    Complete(record, {1, 2, 3, 4});
  });
  EXPECT_FALSE(Kitchen(0)->tutorial_2->activeSelf());
  EXPECT_TRUE(Kitchen(0)->tutorial_5->activeSelf());
  EXPECT_FALSE(Elevator()->tutorial_3->activeSelf());
  EXPECT_FALSE(Elevator()->tutorial_4->activeSelf());
}

TEST_F(LocationTest, ChefsNeverRepeatAClipAndNeverOpenWithTheFirst) {
  // A fixed seed makes the drawn clips the same on every run.
  Random::Seed(7);
  StartWorld([](Database& record) { AddKitchens(record, {0}); });
  // Every new chef draws its first clip; none may be the first of the four.
  for (int i = 0; i < 30; ++i) {
    GameObject* o = scene->CreateGameObject("Chef");
    auto* figure = o->AddComponent<SkeletonAnimation>();
    // The skeleton is named before RandomChef is added, because the first clip is drawn as soon as
    // that component wakes.
    figure->skeleton = "chef";
    o->AddComponent<RandomChef>();
    EXPECT_NE(figure->CurrentAnimation(0), "Making_01");
    EXPECT_FALSE(figure->CurrentAnimation(0).empty());
  }
  // A chef with a 1 s change, set before it wakes.
  scene->HoldActivation();
  GameObject* o = scene->CreateGameObject("Chef");
  auto* figure = o->AddComponent<SkeletonAnimation>();
  figure->skeleton = "chef";
  auto* chef = o->AddComponent<RandomChef>();
  // Activation is held, so the chef has not started yet and takes this interval from its first
  // change on.
  chef->changeTime = 1;
  scene->ReleaseActivation();
  std::vector<std::string> played;
  Run(0.5);  // sample between two changes
  // Samples fall at 0.5 s, 1.5 s and so on while changes come on the full seconds, so each sample
  // sees a different draw and neighbours can be compared directly.
  for (int i = 0; i < 40; ++i) {
    played.push_back(figure->CurrentAnimation(0));
    Run(1);
  }
  for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
  EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 4u);  // all four come round
  chef->SetSpeed(3);
  EXPECT_EQ(figure->timeScale, 3);
}

TEST_F(LocationTest, TheConsoleReachesTheChainByName) {
  StartWorld([](Database& record) { AddKitchens(record, {40}); });
  Console console;
  // Answers are compared as exact text, so the number type matters: cash is a double and prints as
  // 40.0, while the floor further down is an integer and prints as 0.
  EXPECT_EQ(console.Handle("get KitchenController[0].kitchenData.cash"), R"({"ok":true,"value":40.0})");
  EXPECT_EQ(console.Handle("call KitchenController[0].StartWorking"), R"({"ok":true,"value":null})");
  // The answer to a call without a result is only null, so the effect is checked on the object
  // itself.
  EXPECT_FALSE(Kitchen(0)->transporterController[0]->isIdle);
  EXPECT_EQ(console.Handle("call ElevatorController.StartTransport"), R"({"ok":true,"value":null})");
  EXPECT_TRUE(Elevator()->transporting);
  EXPECT_EQ(console.Handle("get ElevatorController.transporting"), R"({"ok":true,"value":true})");
  // The same floor can also be reached through the list held by the game manager.
  EXPECT_EQ(console.Handle("get GameManager.kitchenController[0].kitchenData.floor"), R"({"ok":true,"value":0})");
}

}  // namespace
}  // namespace production_test
