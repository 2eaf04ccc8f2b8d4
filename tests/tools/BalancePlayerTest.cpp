#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Configuration.h"
#include "tools/balance/BalancePlan.h"
#include "tools/balance/BalancePlayer.h"

namespace {

// The first hour of play of the shipped tuning with a 15-minute break after 20 minutes. One
// scenario, because one hour of frames is the costly part (minutes under the sanitizers).
TEST(FirstHourTest, TheShippedTuningKeepsTheFirstHourWithinItsBounds) {
  std::string error;
  ASSERT_TRUE(BalanceGame::RegisterOnce(IDLE_ASSETS_DIR, IDLE_ASSETS_DIR "/configuration.json", error)) << error;
  BalanceOptions options;
  options.liveFloors = Configuration::Loaded().kitchen.maxFloor;
  options.livePlayedLimit = 3600;
  options.breaks = {{20 * 60.0, 15 * 60.0}};
  BalanceRun run;
  {
    std::unique_ptr<BalanceGame> game = BalanceGame::Start(7, error);
    ASSERT_TRUE(game) << error;
    BalancePlayer player(Configuration::Loaded(), options);
    ASSERT_TRUE(player.Play(run, error)) << error;
  }

  // The first manager is hired between one and three minutes in.
  EXPECT_GE(run.firstManager, 60);
  EXPECT_LE(run.firstManager, 180);

  // Never more than five minutes with nothing to buy.
  EXPECT_LE(run.LongestWaitWithin(3600), 300);
  for (const BalanceWait& w : run.waits) EXPECT_GT(w.length, 0) << "at " << w.fromPlayed;

  // Floors come one by one, past the first barrier.
  ASSERT_GT(static_cast<int>(run.floors.size()), Configuration::Loaded().kitchen.barrierStep);
  for (size_t i = 0; i < run.floors.size(); ++i) {
    EXPECT_EQ(run.floors[i].floor, static_cast<int>(i) + 1);
    if (i > 0) EXPECT_GT(run.floors[i].played, run.floors[i - 1].played);
    EXPECT_FALSE(run.floors[i].extrapolated);
  }

  // The break pays offline income, which is collected but not counted as income.
  bool collected = false;
  for (const BalanceEvent& e : run.events) collected = collected || e.what.rfind("offline income", 0) == 0;
  EXPECT_TRUE(collected);
  ASSERT_FALSE(run.samples.empty());
  const BalanceSample& last = run.samples.back();
  EXPECT_NEAR(last.time - last.played, 15 * 60.0, 1e-6);  // time away is not time played
  // The minute after coming back earns at about the rate of the minute before leaving; the lump
  // of 15 minutes of idle income would read as several times that.
  double before = 0, after = 0;
  for (const BalanceSample& s : run.samples) {
    if (s.played <= 20 * 60.0) before = s.income;
    if (after == 0 && s.played >= 21 * 60.0 + 10) after = s.income;
  }
  EXPECT_LT(after, 5 * before + 1);
}

// A chain whose three stages are far apart, to see what the player values.
Configuration ThreeStages() {
  Configuration c;
  c.general.idleCashRate = 50;
  auto& k = c.kitchen;
  k.maxLevel = 100, k.maxFloor = 10, k.barrierStep = 2, k.baseUnlockPrice = 100, k.baseCookingTime = 2;
  k.baseWalkingSpeed = 2, k.unlockPriceFactor = 2, k.upgradePriceFactor = 10, k.upgradeBonusFactor = 20;
  k.unlockBarrierFactor = 2, k.transporterCapacityFactor = 1, k.baseManagerPrice = 500, k.hireManagerFactor = 2;
  k.bonus = {{10, 1}};
  auto& e = c.elevator;
  e.maxLevel = 100, e.baseUpgradePrice = 100, e.loadFactor = 0, e.baseLoadingTime = 4, e.baseMovementSpeed = 2;
  e.upgradePriceFactor = 10, e.movementSpeedFactor = 0, e.upgradeLoadBonusFactor = 20, e.baseManagerPrice = 800;
  e.hireManagerFactor = 2, e.bonus = {{10, 1}};
  auto& r = c.restaurant;
  r.maxLevel = 100, r.baseUpgradePrice = 100, r.baseLoadingTime = 1, r.baseWalkingSpeed = 2, r.loadFactor = 400;
  r.upgradePriceFactor = 10, r.upgradeLoadBonusFactor = 20, r.baseManagerPrice = 900, r.hireManagerFactor = 2;
  r.bonus = {{10, 1}};
  c.barrier = {{300, 10, 60}, {900, 20, 60}};
  return c;
}

TEST(BalancePlanTest, OnlyPurchasesOfTheSlowestStageOrAHireLiftTheBottleneck) {
  Configuration c = ThreeStages();
  BalancePlan plan(c, {2, 2}, 0.5);
  Restaurant restaurant;
  restaurant.kitchen.push_back(KitchenData{1, 0, 0});
  restaurant.barrier.nextBarrierFloor = 2;
  Bottleneck b = BalancePlan::Figures(plan.View(restaurant));
  ASSERT_EQ(b.stage, Location::Elevator) << b.kitchenExtraction << " " << b.elevatorTransportation << " "
                                         << b.restaurantTransportation;
  struct Case { PurchaseKind kind; Location location; bool lifts; } cases[] = {
      {PurchaseKind::Floor, Location::Kitchen, false},
      {PurchaseKind::KitchenLevel, Location::Kitchen, false},
      {PurchaseKind::ElevatorLevel, Location::Elevator, true},
      {PurchaseKind::RestaurantLevel, Location::Restaurant, false},
      {PurchaseKind::Hire, Location::Kitchen, true},
      {PurchaseKind::Hire, Location::Elevator, true},
      {PurchaseKind::Hire, Location::Restaurant, true},
  };
  std::vector<Candidate> candidates = plan.Candidates(restaurant);
  EXPECT_EQ(candidates.size(), std::size(cases));
  for (const Case& want : cases) {
    bool found = false;
    for (const Candidate& got : candidates) {
      if (got.kind != want.kind || got.location != want.location) continue;
      found = true;
      EXPECT_EQ(got.liftsBottleneck, want.lifts) << static_cast<int>(want.kind) << " " << static_cast<int>(want.location);
      EXPECT_GT(got.price, 0);
    }
    EXPECT_TRUE(found) << static_cast<int>(want.kind) << " " << static_cast<int>(want.location);
  }
  // The cheapest lift is the elevator's next level, the smallest price that lifts.
  EXPECT_EQ(BalancePlan::CheapestLift(candidates), 110);
}

TEST(BalancePlanTest, AStandingBarrierIsStartedOnceAffordableAndNeverCountsAsALift) {
  Configuration c = ThreeStages();
  BalancePlan plan(c, {2, 2}, 0.5);
  Restaurant restaurant;
  restaurant.kitchen.push_back(KitchenData{1, 0, 0});
  restaurant.kitchen.push_back(KitchenData{1, 1, 0});
  restaurant.barrier.nextBarrierFloor = 2;
  std::vector<Candidate> candidates = plan.Candidates(restaurant);
  const Candidate* barrier = nullptr;
  for (const Candidate& got : candidates) {
    EXPECT_NE(got.kind, PurchaseKind::Floor);  // the barrier stands in the way
    if (got.kind == PurchaseKind::Barrier) barrier = &got;
  }
  ASSERT_NE(barrier, nullptr);
  EXPECT_FALSE(barrier->liftsBottleneck);
  EXPECT_EQ(barrier->delay, 300);
  // Floor 2 (0-based) costs 100 * 2^2 * 2^(2 / 2) = 800; the barrier a factor 2 less.
  EXPECT_EQ(barrier->price, 400);
  std::optional<Candidate> pick = BalancePlan::Choose(candidates, barrier->price, 1);
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->kind, PurchaseKind::Barrier);
  pick = BalancePlan::Choose(candidates, barrier->price - 1, 1);
  ASSERT_TRUE(pick);
  EXPECT_NE(pick->kind, PurchaseKind::Barrier);
}

TEST(BalancePlanTest, ThePlayerSavesForWhatPaysForItselfSoonest) {
  auto candidate = [](double price, double gain) {
    Candidate c;
    c.kind = PurchaseKind::KitchenLevel;
    c.price = price;
    c.gain = gain;
    return c;
  };
  // Cheap but poor, dear but rich, and one worth nothing.
  std::vector<Candidate> candidates = {candidate(10, 0.1), candidate(100, 10), candidate(5, 0)};
  struct Case { double cash, income, price; } cases[] = {
      {10, 2, 100},    // 45 s of saving + 10 s of payback beats 100 s of payback
      {10, 0.1, 10},   // saving 900 s is too long
      {100, 0, 100},   // affordable now
      {10, 0, 10},     // no income: only what can be paid
  };
  for (const Case& c : cases) {
    std::optional<Candidate> pick = BalancePlan::Choose(candidates, c.cash, c.income);
    ASSERT_TRUE(pick) << c.cash << " " << c.income;
    EXPECT_EQ(pick->price, c.price) << c.cash << " " << c.income;
  }
  EXPECT_FALSE(BalancePlan::Choose({candidate(5, 0)}, 100, 1));
}

}  // namespace
