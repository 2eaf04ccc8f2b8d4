// The production chain end to end: buying the first floor, one tapped delivery from the stove
// to the balance, the cabin's capacity across floors, waiters sharing a small stock, and
// managers keeping everybody busy.

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/Rounding.h"

#include "ProductionWorld.h"

namespace production_test {
namespace {

using ChainTest = World;

TEST_F(ChainTest, ANewGameBuysFloorZeroAndTheNextOneAboveIt) {
  StartWorld();
  ASSERT_TRUE(game->kitchenController.empty());
  EXPECT_FALSE(game->elevator->transporting);

  game->UnlockKitchen();
  ASSERT_EQ(game->kitchenController.size(), 1u);
  ASSERT_EQ(Current().kitchen.size(), 1u);
  EXPECT_EQ(Current().kitchen[0], (KitchenData{1, 0, 0}));
  // The floor works on the saved record itself.
  EXPECT_EQ(Kitchen(0)->kitchenData, &Current().kitchen[0]);
  EXPECT_EQ(Kitchen(0)->floorText->text, "1");
  EXPECT_EQ(Kitchen(0)->levelText->text, "Level \n1");
  EXPECT_EQ(Kitchen(0)->cashText->text, "0");
  EXPECT_EQ(Kitchen(0)->transporterController.size(), 1u);
  EXPECT_EQ(Kitchen(0)->gameObject()->GetSiblingIndex(), 1);
  EXPECT_EQ(Kitchen(0)->transform()->position().y, 0);
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Step2 start"});

  game->UnlockKitchen();
  ASSERT_EQ(game->kitchenController.size(), 2u);
  EXPECT_EQ(Current().kitchen[1], (KitchenData{1, 1, 0}));
  EXPECT_EQ(Kitchen(1)->kitchenData, &Current().kitchen[1]);
  EXPECT_EQ(Kitchen(0)->kitchenData, &Current().kitchen[0]);  // still valid after the list grew
  EXPECT_EQ(Kitchen(1)->floorText->text, "2");
  EXPECT_EQ(Kitchen(1)->transform()->position().y, GameManager::floorDistance);
  // The newest floor sits directly after the container's first child.
  EXPECT_EQ(Kitchen(1)->gameObject()->GetSiblingIndex(), 1);
  EXPECT_EQ(Kitchen(0)->gameObject()->GetSiblingIndex(), 2);
  // The elevator sees the new floors through the shared list.
  EXPECT_EQ(Elevator()->KitchenCount(), 2);
}

TEST_F(ChainTest, AManagedElevatorStartsWithTheFirstFloor) {
  StartWorld();
  AssignManager(Elevator()->managerController, Location::Elevator);
  EXPECT_FALSE(Elevator()->transporting);  // nothing to serve yet

  game->UnlockKitchen();
  EXPECT_TRUE(Elevator()->transporting);
  game->UnlockKitchen();
  EXPECT_TRUE(Elevator()->transporting);
}

TEST_F(ChainTest, OneTapCarriesFoodFromTheStoveToTheBalance) {
  StartWorld([](Database& record) { AddKitchens(record, {0}); });
  ASSERT_EQ(Kitchen(0)->kitchenProperties.transporterCapacity, 100);
  ASSERT_EQ(boosts->totalEffective, 2);

  // Walk 2 s to the stove, cook 4 s, carry 2 s to the deposit.
  Kitchen(0)->StartWorking();
  EXPECT_EQ(RunUntil([&] { return Current().kitchen[0].cash > 0; }), 8.0);
  EXPECT_EQ(Current().kitchen[0].cash, 100);
  EXPECT_EQ(Kitchen(0)->cashText->text, "100");
  Run(1);
  EXPECT_TRUE(Kitchen(0)->transporterController[0]->isIdle);  // no manager: one trip

  // Ride up 1 s, load 100 at 100/s, ride down 1 s, unload 1 s.
  Elevator()->StartTransport();
  EXPECT_EQ(RunUntil([&] { return Current().elevator.cash > 0; }), 4.0);
  EXPECT_EQ(Current().elevator.cash, 100);
  EXPECT_EQ(Current().kitchen[0].cash, 0);
  EXPECT_EQ(Elevator()->cashText->text, "100");
  EXPECT_EQ(Elevator()->cabinText->text, "0");
  EXPECT_FALSE(Elevator()->transporting);

  // Walk 2 s, load 50 at 50/s, walk back 2 s, serve 1 s: the balance takes 2 × 50.
  double before = data->database.cash;
  Hall()->StartTransport();
  EXPECT_EQ(RunUntil([&] { return data->database.cash != before; }), 6.0);
  EXPECT_EQ(data->database.cash, before + 2 * 50);
  EXPECT_EQ(Current().elevator.cash, 50);

  // The flying amount shows what was credited, under its anchor.
  GameObject* flying = Hall()->jumpCashPosition->gameObject()->Find("TestJumpCash");
  ASSERT_NE(flying, nullptr);
  EXPECT_TRUE(flying->activeSelf());
  EXPECT_EQ(flying->GetComponent<JumpCash>()->cashText->text, "100");
}

struct CabinCase {
  std::vector<double> stocks;
  std::vector<double> left;  // stocks after one trip
  double delivered;  // into the elevator stock
  std::vector<float> transfers;  // loading times per stop, then the unloading time
  int highestFloor;  // the last floor the cabin stopped at
};

class CabinTest : public World, public ::testing::WithParamInterface<CabinCase> {};

TEST_P(CabinTest, TheCabinFillsUpFloorByFloor) {
  const CabinCase& c = GetParam();
  config.elevator.baseUpgradePrice = 50;  // cabin of 100, loading 50 per second
  StartWorld([&](Database& record) { AddKitchens(record, c.stocks); });
  ASSERT_EQ(Elevator()->Capacity(), 100);

  std::vector<float> transfers;
  float highest = -100;
  bool wasLoading = false;
  Elevator()->StartTransport();
  double took = RunUntil([&] {
    bool loading = Elevator()->progress->activeSelf();
    if (loading && !wasLoading) transfers.push_back(Elevator()->transferDuration);
    wasLoading = loading;
    highest = std::max(highest, Elevator()->targetCabin->position().y);
    return !Elevator()->transporting;
  });
  ASSERT_GT(took, 0);
  for (size_t i = 0; i < c.stocks.size(); ++i) EXPECT_EQ(Current().kitchen[i].cash, c.left[i]) << "floor " << i;
  EXPECT_EQ(Current().elevator.cash, c.delivered);
  EXPECT_EQ(transfers, c.transfers);
  EXPECT_EQ(highest, GameManager::floorDistance * c.highestFloor);
  EXPECT_EQ(Elevator()->totalCashTransport, 0);
  EXPECT_EQ(Elevator()->ProductFillHeight(), 0);
}

INSTANTIATE_TEST_SUITE_P(Capacity100, CabinTest,
                         ::testing::Values(CabinCase{{60, 70, 50}, {0, 30, 50}, 100, {1.2f, 0.8f, 2.0f}, 1},
                                           CabinCase{{0, 0, 40}, {0, 0, 0}, 40, {0.8f, 0.8f}, 2},
                                           CabinCase{{100, 20}, {0, 20}, 100, {2.0f, 2.0f}, 0},
                                           CabinCase{{0, 0}, {0, 0}, 0, {}, 1}));

TEST_F(ChainTest, FoodAddedDuringLoadingComesAlongWithoutExtraTime) {
  StartWorld([](Database& record) { AddKitchens(record, {60}); });
  Elevator()->StartTransport();
  RunUntil([&] { return Elevator()->progress->activeSelf(); });
  EXPECT_FLOAT_EQ(Elevator()->transferDuration, 0.6f);
  Kitchen(0)->SetCash(30);  // a cook arrives meanwhile
  double loading = RunUntil([&] { return !Elevator()->progress->activeSelf(); });
  EXPECT_EQ(loading, 0.625);  // the 0.6 s planned, ended on the first frame past it
  EXPECT_EQ(Elevator()->totalCashTransport, 90);
  EXPECT_EQ(Elevator()->cabinText->text, "90");
  EXPECT_EQ(Elevator()->ProductFillHeight(), 90.0f / 200 * ElevatorController::kFullBarHeight);
  EXPECT_EQ(Current().kitchen[0].cash, 0);
}

TEST_F(ChainTest, TwoWaitersShareASmallStockAndTheLateOneServesNothing) {
  config.restaurant.bonusWaiterLevel = {1};  // two waiters at level 1
  StartWorld([](Database& record) {
    AddKitchens(record, {0});
    record.restaurant[0].elevator.cash = 30;
  });
  ASSERT_EQ(Hall()->waiterController.size(), 2u);
  WaiterController* far = Hall()->waiterController[0];  // rests at the counter
  WaiterController* near = Hall()->waiterController[1];  // 0.3 left of it, so it arrives first
  EXPECT_FLOAT_EQ(near->restingPosition.x, far->restingPosition.x - 0.3f);

  double before = data->database.cash;
  int deliveries = 0;
  Subscription counted = game->onCashChange.Subscribe([&](double) { ++deliveries; });
  Hall()->StartTransport();
  RunUntil([&] { return Elevator()->processCount == 2; });
  EXPECT_TRUE(Elevator()->productFX->activeSelf());
  // Both planned from the 30 they found.
  EXPECT_FLOAT_EQ(near->loadingTime, 30.0f / 50);
  EXPECT_FLOAT_EQ(far->loadingTime, 30.0f / 50);

  RunUntil([&] { return Elevator()->processCount == 0; });
  EXPECT_FALSE(Elevator()->productFX->activeSelf());
  EXPECT_EQ(near->totalCashTransfer, 30);
  EXPECT_EQ(far->totalCashTransfer, 0);
  EXPECT_EQ(far->animator->CurrentAnimation(0), "Run_01");  // walks back empty-handed
  EXPECT_EQ(near->animator->CurrentAnimation(0), "Run_02");
  EXPECT_TRUE(near->cashText->gameObject()->activeSelf());
  EXPECT_FALSE(far->cashText->gameObject()->activeSelf());

  RunUntil([&] { return far->isIdle && near->isIdle; });
  EXPECT_EQ(deliveries, 1);
  EXPECT_EQ(data->database.cash, before + 2 * 30);
  EXPECT_EQ(Current().elevator.cash, 0);
  EXPECT_FALSE(near->cashText->gameObject()->activeSelf());
  EXPECT_EQ(near->animator->CurrentAnimation(0), "Idle_01");
}

TEST_F(ChainTest, AWaiterFindingNoFoodNeverCallsTheRestaurant) {
  StartWorld([](Database& record) { AddKitchens(record, {0}); });
  double before = data->database.cash;
  Hall()->StartTransport();
  TakeEvents();
  RunUntil([&] { return Hall()->waiterController[0]->isIdle; });
  EXPECT_EQ(data->database.cash, before);
  // No amount flew: the copies waiting under the spot were never handed out.
  GameObject* spot = Hall()->jumpCashPosition->gameObject();
  for (size_t i = 0; i < spot->childCount(); ++i)
    EXPECT_EQ(spot->GetChild(i)->GetComponent<JumpCash>()->cashText->text, "");
  EXPECT_EQ(ObjectPool::Available("TestJumpCash"), ObjectPool::Created("TestJumpCash"));
  EXPECT_FALSE(Kitchen(0)->tutorial_5->activeSelf());
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ChainTest, ManagersKeepEveryWorkerCycling) {
  config.kitchen.bonusTransporterLevel = {1};  // two cooks a floor
  config.restaurant.bonusWaiterLevel = {1};  // two waiters
  StartWorld([](Database& record) { AddKitchens(record, {0, 0}); });
  for (int floor = 0; floor < 2; ++floor) AssignManager(Kitchen(floor)->managerController, Location::Kitchen, floor);
  AssignManager(Elevator()->managerController, Location::Elevator);
  AssignManager(Hall()->managerController, Location::Restaurant);
  double before = data->database.cash;
  std::vector<double> credits;
  Subscription kept = game->onCashChange.Subscribe([&](double cash) { credits.push_back(cash); });

  int idleSightings = 0;
  int elevatorTrips = 0;
  bool unloading = false;
  for (int frame = 0; frame < 240 * 8; ++frame) {
    scene->Step(kDt);
    for (KitchenController* kitchen : game->kitchenController)
      for (TransporterController* cook : kitchen->transporterController) idleSightings += cook->isIdle;
    for (WaiterController* waiter : Hall()->waiterController) idleSightings += waiter->isIdle;
    idleSightings += !Elevator()->transporting;
    bool nowUnloading = Elevator()->progress->activeSelf() && Elevator()->targetCabin->position().y < -1;
    elevatorTrips += nowUnloading && !unloading;
    unloading = nowUnloading;
  }
  EXPECT_EQ(idleSightings, 0);
  EXPECT_GT(elevatorTrips, 10);
  // Each credit is a waiter's load, at most 50, doubled by the income boost.
  ASSERT_GT(credits.size(), 20u);
  double previous = before;
  for (double cash : credits) {
    EXPECT_GT(cash - previous, 0);
    EXPECT_LE(cash - previous, 2 * 50);
    previous = cash;
  }
}

TEST_F(ChainTest, IdleIncomeIsTheBottleneckOfTheManagedStages) {
  StartWorld([](Database& record) { AddKitchens(record, {0, 0}); });
  std::vector<double> idle;
  Subscription kept = game->onIdleCashChange.Subscribe([&](double value) { idle.push_back(value); });
  AssignManager(Elevator()->managerController, Location::Elevator);
  AssignManager(Hall()->managerController, Location::Restaurant);
  game->IdleCashCompute();  // no kitchen has a manager
  AssignManager(Kitchen(1)->managerController, Location::Kitchen, 1);
  game->IdleCashCompute();

  double flow = std::min({Kitchen(1)->kitchenProperties.totalExtraction, Elevator()->elevatorProperties.transportation,
                          Hall()->restaurantProperties.transportation});
  ASSERT_GT(flow, 0);
  EXPECT_EQ(idle, (std::vector<double>{0, RoundToEven(flow / 100.0 * 50)}));
  EXPECT_EQ(Current().idleCash, idle.back());
}

TEST_F(ChainTest, StartUpReattachesSavedManagersWhichStartTheirPosts) {
  StartWorld([](Database& record) {
    AddKitchens(record, {0, 0});
    using Post = std::pair<Location, int>;
    for (auto [location, floor] : {Post{Location::Kitchen, 1}, Post{Location::Elevator, 0}, Post{Location::Restaurant, 0}}) {
      ManagerProfile profile;
      profile.assign = true;
      profile.location = location;
      profile.kitchenFloor = floor;
      record.restaurant[0].profile.push_back(profile);
    }
    ManagerProfile waiting;  // hired but not assigned
    waiting.location = Location::Kitchen;
    record.restaurant[0].profile.push_back(waiting);
  });
  EXPECT_FALSE(Kitchen(0)->managerController->hasManager);
  EXPECT_TRUE(Kitchen(1)->managerController->hasManager);
  EXPECT_EQ(Kitchen(1)->managerController->managerProfile, &Current().profile[0]);
  EXPECT_TRUE(Elevator()->managerController->hasManager);
  EXPECT_TRUE(Hall()->managerController->hasManager);
  EXPECT_TRUE(Elevator()->transporting);
  EXPECT_FALSE(Kitchen(1)->transporterController[0]->isIdle);
  EXPECT_TRUE(Kitchen(0)->transporterController[0]->isIdle);
  EXPECT_FALSE(Hall()->waiterController[0]->isIdle);
}

}  // namespace
}  // namespace production_test
