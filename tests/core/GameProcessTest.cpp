/*
 * Checks the arithmetic of the game's economy with one small configuration whose results can be
 * worked out by hand. GameProcess reads prices, levels, bonuses and worker speeds from the
 * configuration it points to, so tests change that configuration or the restaurant index and call
 * again. Several tests check functions against each other, such as the number of affordable levels
 * against the price of those levels. Hiring draws random numbers and is tested with a fixed seed
 * over many rolls. Odd input such as NaN, negative counts or unknown locations must give a defined
 * answer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "core/GameProcess.h"
#include "core/Rounding.h"
#include "platform/Random.h"

namespace {

// The tuning of the worked examples: floor prices 100 * 1.5^f * 2^(f / 5), upgrades +10 %.
Configuration ExampleConfiguration() {
  Configuration c;
  c.general.baseInstantCoin = 500;
  c.general.instantCoinTime = 60;
  auto& k = c.kitchen;
  k.maxLevel = 50, k.maxFloor = 30, k.barrierStep = 5, k.baseUnlockPrice = 100;
  k.baseManagerPrice = 1000, k.minSuperCashUnlock = 5, k.maxSuperCashUnlock = 200;
  k.baseCookingTime = 4, k.baseWalkingSpeed = 1.5f, k.hireManagerFactor = 2;
  // Two kinds of factor meet here: the unlock factor multiplies the price once per floor, while
  // the upgrade factors are percentages, so 10 means 1.1 times per level.
  k.unlockPriceFactor = 1.5f, k.upgradePriceFactor = 10, k.upgradeBonusFactor = 10;
  k.unlockBarrierFactor = 2, k.transporterCapacityFactor = 1.2f;
  // Pairs of level and diamonds: reaching level 10, 20 or 30 pays 1, 2 or 4.
  k.bonus = {{10, 1}, {20, 2}, {30, 4}};
  auto& e = c.elevator;
  e.maxLevel = 50, e.baseManagerPrice = 2000, e.baseUpgradePrice = 100, e.loadFactor = 50;
  e.baseLoadingTime = 3, e.baseMovementSpeed = 2, e.hireManagerFactor = 3;
  e.upgradePriceFactor = 10, e.movementSpeedFactor = 10, e.upgradeLoadBonusFactor = 10;
  e.bonus = {{10, 1}, {20, 2}, {30, 4}};
  auto& r = c.restaurant;
  r.maxLevel = 40, r.baseManagerPrice = 3000, r.baseUpgradePrice = 100, r.baseLoadingTime = 2;
  r.baseWalkingSpeed = 1.5f, r.loadFactor = 50, r.hireManagerFactor = 1.5f;
  r.upgradePriceFactor = 10, r.upgradeLoadBonusFactor = 10;
  r.bonus = {{10, 1}, {20, 2}, {30, 4}};
  return c;
}

class GameProcessTest : public ::testing::Test {
 protected:
  // The process keeps a pointer to the fixture's own configuration, so a test can edit a value
  // after SetUp and the next call sees it.
  void SetUp() override { process.configuration = &configuration; }
  Configuration configuration = ExampleConfiguration();
  GameProcess process;
};

TEST(RoundingTest, TiesGoToTheEvenNeighbour) {
  struct Case { double in; double out; } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-3.5, -4}};
  for (auto c : cases) EXPECT_EQ(RoundToEven(c.in), c.out) << c.in;
  // 2.125 and 2.375 are exact in binary and so are true ties: 212.5 goes to 212 and 237.5 to 238.
  // A value such as 2.675 is already off the tie when stored and would prove nothing.
  EXPECT_DOUBLE_EQ(RoundToEven(2.125, 2), 2.12);
  EXPECT_DOUBLE_EQ(RoundToEven(2.375, 2), 2.38);
}

TEST_F(GameProcessTest, FloorPriceJumpsAtEveryBarrier) {
  // Floor 3 is 100 * 1.5^3 = 337.5, a tie that goes to the even 338. Floor 5 is 759.375 doubled by
  // the first barrier, 1518.75, hence 1519. A negative floor is priced like floor 0.
  struct Case { int floor; double price; } cases[] = {
      {0, 100}, {1, 150}, {3, 338}, {4, 506}, {5, 1519}, {-1, 100}};
  for (auto c : cases) EXPECT_EQ(process.GetFloorPrice(c.floor), c.price) << c.floor;
}

TEST_F(GameProcessTest, DiamondFloorPriceIsMinutesOfIdleIncomeClamped) {
  // The second argument selects the price in diamonds, limited to the configured 5 to 200. The
  // limit has to act before the conversion to int, because converting a double outside the int
  // range is undefined. NaN counts like no income and gives the largest price.
  struct Case { int floor; double idleCash; int diamonds; } cases[] = {
      {5, 1, 25},  // 1519 / 1 / 60 = 25.3, truncated
      {5, 0, 200},  // no idle income: the largest price
      {0, 1000, 5},  // worth less than a minute: the smallest price
      {0, -3, 5},
      {0, std::nan(""), 200},
      {30, 1e-300, 200},  // quotient beyond the int range
  };
  for (auto c : cases)
    EXPECT_EQ(process.GetFloorPrice(c.floor, c.idleCash), c.diamonds) << c.floor << " " << c.idleCash;
}

TEST_F(GameProcessTest, UpgradePriceIsTheGeometricSumLessTheReduction) {
  // The step from level L costs base * 1.1^L, so level 1 starts at 110 and level 2 at 121. Ten
  // levels from 1 add up to 100 * (1.1 + ... + 1.1^10) = 1753.1, rounded to 1753. The reduction is
  // a percentage taken off afterwards: 110 less 20 percent is 88. An unknown location costs 0.
  struct Case { int level, step, reduce; Location location; int floor; double price; } cases[] = {
      {1, 1, 0, Location::Elevator, 0, 110},
      {1, 1, 20, Location::Elevator, 0, 88},
      {1, 10, 0, Location::Elevator, 0, 1753},
      {1, 1, 0, Location::Restaurant, 0, 110},
      {1, 1, 0, Location::Kitchen, 0, 110},  // floor 0 costs 100, like the elevator's base
      {1, 1, 0, Location::Kitchen, 5, 1671},  // Round(1519 * 1.1)
      {2, 1, 0, Location::Elevator, 0, 121},
      {1, 0, 0, Location::Elevator, 0, 0},
      {1, 1, 150, Location::Elevator, 0, 0},  // never more than everything off
      {1, 1, -50, Location::Elevator, 0, 110},  // never a surcharge
      {1, 1, 0, static_cast<Location>(7), 0, 0},
  };
  for (auto c : cases)
    EXPECT_DOUBLE_EQ(process.GetUpgradePrice(c.level, c.step, c.reduce, c.location, c.floor), c.price)
        << c.level << "+" << c.step << " reduce " << c.reduce;
}

TEST_F(GameProcessTest, MaxUpgradeLevelCountsAffordableLevels) {
  const double inf = std::numeric_limits<double>::infinity();
  // With 1000 in cash from level 1, six levels cost about 849 and seven about 1044, so the answer
  // is 6. A balance equal to the price is enough, as 110 shows. Unlimited cash stops at the top
  // level: 50 - 1 = 49. NaN and negative balances buy nothing.
  struct Case { double cash; int reduce; int level; int levels; } cases[] = {
      {1000, 0, 1, 6}, {109, 0, 1, 0}, {110, 0, 1, 1}, {88, 20, 1, 1},
      {inf, 0, 1, 49}, {std::numeric_limits<double>::max(), 0, 1, 49}, {1e9, 0, 45, 5},
      {-500, 0, 1, 0}, {0, 0, 1, 0}, {std::nan(""), 0, 1, 0},
      {inf, 0, 50, 0}, {inf, 0, 60, 0},  // at and beyond the top level
      // The formula from the rounded first price says 5 and 9; 5 levels cost 813, 10 cost 1753.
      {812, 0, 3, 4}, {813, 0, 3, 5}, {1752, 0, 1, 9}, {1753, 0, 1, 10},
  };
  for (auto c : cases)
    EXPECT_EQ(process.GetMaxUpgradeLevel(c.cash, c.reduce, c.level, Location::Elevator, 0), c.levels)
        << c.cash << " at level " << c.level;
}

// States the rule instead of single results: the returned count is affordable and one more level
// is not. It covers all three locations from low, middle and higher levels.
TEST_F(GameProcessTest, MaxUpgradeLevelAgreesWithTheUpgradePrice) {
  for (Location location : {Location::Kitchen, Location::Elevator, Location::Restaurant}) {
    for (int level : {1, 7, 23}) {
      std::vector<double> balances;
      // Growing by a factor of 1.37 spreads the balances evenly over the sizes from 50 to five
      // million without a long list.
      for (double cash = 50; cash < 5e6; cash *= 1.37) balances.push_back(cash);
      // Every price of k levels and one coin short of it: where the count changes.
      for (int k = 1; level + k <= process.GetMaxLevel(location); ++k) {
        double exact = process.GetUpgradePrice(level, k, 0, location, 3);
        balances.insert(balances.end(), {exact - 1, exact});
      }
      for (double cash : balances) {
        int n = process.GetMaxUpgradeLevel(cash, 0, level, location, 3);
        if (n > 0) EXPECT_LE(process.GetUpgradePrice(level, n, 0, location, 3), cash) << level << " " << cash;
        // At the top level there is no further level to be too expensive, so the second half of
        // the rule is skipped.
        if (n + level < process.GetMaxLevel(location))
          EXPECT_GT(process.GetUpgradePrice(level, n + 1, 0, location, 3), cash) << level << " " << cash;
      }
    }
  }
}

TEST_F(GameProcessTest, MaxLevelByLocation) {
  EXPECT_EQ(process.GetMaxLevel(Location::Kitchen), 50);
  EXPECT_EQ(process.GetMaxLevel(Location::Elevator), 50);
  EXPECT_EQ(process.GetMaxLevel(Location::Restaurant), 40);
  // An unknown location gets 50, the limit of kitchen and elevator here, not the restaurant's 40.
  EXPECT_EQ(process.GetMaxLevel(static_cast<Location>(9)), 50);
}

TEST_F(GameProcessTest, BonusLookupsOverLevelsTenTwentyThirty) {
  // The next bonus lies strictly above the level, so level 10 looks on to 20, while the last one
  // may equal the level. Once no further bonus exists, from level 30 on, the pair is INT_MAX and
  // 0, so the last bonus reads 0 there and not 30.
  struct Case { int level, next, last; } cases[] = {
      {5, 10, 0}, {10, 20, 10}, {25, 30, 20}, {29, 30, 20}, {30, INT_MAX, 0}, {99, INT_MAX, 0}};
  for (auto c : cases) {
    EXPECT_EQ(process.GetNextBonusAtLevel(c.level, Location::Restaurant), c.next) << c.level;
    EXPECT_EQ(process.GetLastBonusAtLevel(c.level, Location::Restaurant), c.last) << c.level;
  }
  // Bonuses count when their level is above the start and at or below the end: 9 to 20 passes 10
  // and 20 and pays 1 + 2 = 3, while 10 to 11 pays nothing because 10 was reached before. This
  // prevents paying the same level twice.
  struct Diamonds { int from, to, diamonds; } bonuses[] = {
      {9, 20, 3}, {1, 9, 0}, {10, 11, 0}, {1, 100, 7}, {29, 30, 4}, {30, 31, 0}, {31, 40, 0}};
  // The target level is passed first and the starting level second, the reverse of the table's
  // columns.
  for (auto b : bonuses)
    EXPECT_EQ(process.GetDiamondBonus(b.to, b.from, Location::Kitchen), b.diamonds) << b.from << "->" << b.to;
}

// An empty table gives the same pair as a level past the last entry, so callers need no separate
// case.
TEST_F(GameProcessTest, BonusLookupsWithoutATableGiveNoBonus) {
  configuration.elevator.bonus.clear();
  EXPECT_EQ(process.GetNextBonusAtLevel(3, Location::Elevator), INT_MAX);
  EXPECT_EQ(process.GetLastBonusAtLevel(3, Location::Elevator), 0);
  EXPECT_EQ(process.GetDiamondBonus(50, 1, Location::Elevator), 0);
}

TEST_F(GameProcessTest, TotalPerformanceOfOneCycle) {
  // The cycle takes 40 / 10 = 4 for loading and 2 * 3 / 1.5 = 4 for the way there and back, so 40
  // / 8 = 5. A first argument of 2 doubles the way: 40 / 12 = 3.33, rounded to 3. With no
  // distance, loading alone remains and the result is 10.
  EXPECT_EQ(process.GetTotalPerformance(1, 3.0f, 1.5f, 10.0, 40.0), 5);
  EXPECT_EQ(process.GetTotalPerformance(2, 3.0f, 1.5f, 10.0, 40.0), 3);
  EXPECT_EQ(process.GetTotalPerformance(1, 0.0f, 1.5f, 10.0, 40.0), 10);
  // Stalled or empty workers produce nothing rather than infinities.
  EXPECT_EQ(process.GetTotalPerformance(1, 3.0f, 0.0f, 10.0, 40.0), 0);
  // A loading rate of 0 would make the cycle endless, and the line below, with no load and no
  // distance, would divide zero by zero.
  EXPECT_EQ(process.GetTotalPerformance(1, 3.0f, 1.5f, 0.0, 40.0), 0);
  EXPECT_EQ(process.GetTotalPerformance(1, 0.0f, 1.5f, 10.0, 0.0), 0);
}

TEST_F(GameProcessTest, KitchenPropertiesOfTheFirstFloor) {
  KitchenProperties p = process.GetKitchenProperties(3, 0, 1, 1);
  // The numbers hang together: 120 carried, cooked in 4 seconds, is 30 per second; the walk of 2 *
  // 3 / 1.5 adds 4 seconds, and 120 / 8 = 15.
  EXPECT_EQ(p, (KitchenProperties{1, 1.5f, 30, 15, 120}));

  // Each listed level that has been reached adds one transporter to the first one. Level 1 reaches
  // one entry and gives 2, level 9 still gives 2, and level 10 gives 3.
  configuration.kitchen.bonusTransporterLevel = {1, 10, 25};
  EXPECT_EQ(process.GetKitchenProperties(3, 0, 1, 1).transporter, 2);
  EXPECT_EQ(process.GetKitchenProperties(3, 0, 10, 1).transporter, 3);
  EXPECT_EQ(process.GetKitchenProperties(3, 0, 9, 1).transporter, 2);
  // The last argument multiplies the capacity: 120 * 2 = 240.
  EXPECT_EQ(process.GetKitchenProperties(3, 0, 1, 2).transporterCapacity, 240);
  // Level 2 loads 10 % more: Round(120 * 1.1) = 132.
  EXPECT_EQ(process.GetKitchenProperties(3, 0, 2, 1).transporterCapacity, 132);
  // Floor 1: 150 * 1.2 / 1.2 = 150.
  EXPECT_EQ(process.GetKitchenProperties(3, 1, 1, 1).transporterCapacity, 150);
}

TEST_F(GameProcessTest, ElevatorAndRestaurantPropertiesAtLevelOne) {
  ElevatorProperties e = process.GetElevatorProperties(4, 1);
  // The load of 150 at 50 per second takes 3 seconds. The ride is 2 * 4 / 2.2 = 3.64 seconds, so
  // 150 / 6.64 = 22.6, rounded to 23.
  EXPECT_EQ(e, (ElevatorProperties{150, 50, 23, 2.2f}));
  // 2 + 2 * 0.1 * 7 = 3.4 after rounding to two decimals.
  EXPECT_EQ(process.GetElevatorProperties(4, 7).movementSpeed, 3.4f);

  RestaurantProperties r = process.GetRestaurantProperties(3, 1);
  EXPECT_EQ(r, (RestaurantProperties{1, 25, 50, 6, 1.5f}));
  configuration.restaurant.bonusWaiterLevel = {5, 15};
  // Waiters follow the same rule as transporters: level 15 has reached both entries, which makes 1
  // + 2.
  EXPECT_EQ(process.GetRestaurantProperties(3, 15).waiter, 3);
}

TEST(BottleneckTest, TheSlowestStageLimitsAndATieKeepsTheEarlierStage) {
  // Ties matter because the stage is reported as well as the amount: with 12 everywhere the
  // kitchens are named. A stage at 0 is still the slowest and gives a throughput of 0, not a
  // special answer.
  struct Case { double kitchens, elevator, restaurant; Location stage; double throughput; } cases[] = {
      {10, 20, 30, Location::Kitchen, 10},
      {30, 5, 40, Location::Elevator, 5},
      {30, 40, 7, Location::Restaurant, 7},
      {10, 10, 20, Location::Kitchen, 10},
      {20, 10, 10, Location::Elevator, 10},
      {12, 12, 12, Location::Kitchen, 12},
      {25, 26, 24.5, Location::Restaurant, 24.5},
      {0, 20, 30, Location::Kitchen, 0},  // no floor bought yet
      {15, 0, 0, Location::Elevator, 0},
  };
  for (const Case& c : cases) {
    Bottleneck b = GameProcess::GetBottleneck(c.kitchens, c.elevator, c.restaurant);
    // Names the inputs in the output if any of the checks below fails, since they all share one
    // loop.
    SCOPED_TRACE(testing::Message() << c.kitchens << " " << c.elevator << " " << c.restaurant);
    EXPECT_EQ(b.stage, c.stage);
    EXPECT_EQ(b.Throughput(), c.throughput);
    // The three rates come back unchanged, so a caller can show all stages and not just the
    // limiting one.
    EXPECT_EQ(b.kitchenExtraction, c.kitchens);
    EXPECT_EQ(b.elevatorTransportation, c.elevator);
    EXPECT_EQ(b.restaurantTransportation, c.restaurant);
  }
}

TEST_F(GameProcessTest, ManagerPriceGrowsPerHire) {
  // The base price is multiplied by the location's factor once per manager already hired: 1000 *
  // 2^3 = 8000, 2000 * 3^2 = 18000 and 3000 * 1.5^2 = 6750. A negative count is treated as 0, and
  // an unknown location costs 0.
  struct Case { int count; Location location; double price; } cases[] = {
      {0, Location::Kitchen, 1000}, {3, Location::Kitchen, 8000}, {2, Location::Elevator, 18000},
      {2, Location::Restaurant, 6750}, {-1, Location::Kitchen, 1000},
      {0, static_cast<Location>(5), 0}};
  for (auto c : cases) EXPECT_EQ(process.GetManagerPrice(c.count, c.location), c.price) << c.count;
}

// Adds the roll tables that hiring needs. Experience rates are 50, 30, 15 and 5, and the six
// skills are equally weighted, so each outcome is common enough to turn up in a few hundred rolls.
class HiringTest : public GameProcessTest {
 protected:
  void SetUp() override {
    GameProcessTest::SetUp();
    // A fixed seed makes the rolls repeat from run to run, so a failure can be reproduced.
    Random::Seed(12345);
    configuration.experienceRate = {{50, "", {}, {}, Experience::Junior},
                                    {30, "", {}, {}, Experience::Senior},
                                    {15, "", {}, {}, Experience::Expert},
                                    {5, "", {}, {}, Experience::Master}};
    for (int s = 0; s < 6; ++s)
      configuration.skillRate.push_back({10, static_cast<ManagerSkill>(s), "", ""});
  }
};

// Skill and experience are left unchecked because they are rolled; the other members must hold the
// given price and location or their starting values.
TEST_F(HiringTest, ProfileCarriesPriceAndLocationAndFreshState) {
  ManagerProfile profile = process.GetManagerProfile(Location::Elevator, 2500, false);
  EXPECT_EQ(profile.price, 2500);
  EXPECT_EQ(profile.location, Location::Elevator);
  EXPECT_FALSE(profile.assign);
  EXPECT_EQ(profile.kitchenFloor, 0);
  EXPECT_EQ(profile.remainingTime, 0);
  EXPECT_EQ(profile.lastActive, "");
  EXPECT_EQ(profile.state, ManagerState::Ready);
}

TEST_F(HiringTest, RolledSkillsAlwaysFitTheLocationAndNoJuniorIsHonoured) {
  for (Location location : {Location::Kitchen, Location::Elevator, Location::Restaurant}) {
    // Counts rolls by the numeric value of the experience, which runs from 0 to 3.
    int grades[4] = {};
    for (int i = 0; i < 400; ++i) {
      // Even rolls ask for no juniors and odd ones allow them, so both modes run on the same
      // tables and the lowest grade can still appear.
      ManagerProfile profile = process.GetManagerProfile(location, 1, i % 2 == 0);
      EXPECT_TRUE(GameProcess::SkillFits(location, profile.skill));
      if (i % 2 == 0) {
        EXPECT_NE(profile.experience, Experience::Junior);
      }
      grades[static_cast<int>(profile.experience)]++;
    }
    // Without these counts the loop would also pass if the roll always gave the same grade.
    EXPECT_GT(grades[0], 0);
    EXPECT_GT(grades[3], 0);
  }
}

TEST_F(HiringTest, TheLastEntryOfARollLosesOneValue) {
  // Draws 0 and 1 both land on the first entry, so a last entry of rate 1 is never drawn.
  configuration.skillRate = {{1, ManagerSkill::UpgradeCost, "", ""},
                             {1, ManagerSkill::WalkingSpeed, "", ""}};
  // Three entries of rate 1 allow the draws 0, 1 and 2. The first two give Junior and 2 gives
  // Senior, so Expert is out of reach. Leaving juniors out shortens the range to 0 and 1, and both
  // give Senior.
  configuration.experienceRate = {{1, "", {}, {}, Experience::Junior},
                                  {1, "", {}, {}, Experience::Senior},
                                  {1, "", {}, {}, Experience::Expert}};
  // Senior takes one draw in three here, so a hundred rolls should show it at least once. It
  // proves that the middle entry is reachable while the last is not.
  bool seniorSeen = false;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(process.GetManagerProfile(Location::Kitchen, 1, false).skill, ManagerSkill::UpgradeCost);
    Experience any = process.GetManagerProfile(Location::Kitchen, 1, false).experience;
    EXPECT_NE(any, Experience::Expert);
    seniorSeen = seniorSeen || any == Experience::Senior;
    // Without juniors the roll starts at Senior, which now takes both draws.
    EXPECT_EQ(process.GetManagerProfile(Location::Kitchen, 1, true).experience, Experience::Senior);
  }
  EXPECT_TRUE(seniorSeen);
}

// Loading speed does not fit a kitchen although half the draws land on it. Such a roll is repeated
// rather than returned, so all 50 hires have the fitting skill.
TEST_F(HiringTest, SkillsThatDoNotFitAreRolledAgain) {
  configuration.skillRate = {{10, ManagerSkill::LoadingSpeed, "", ""},
                             {10, ManagerSkill::CookingSpeed, "", ""}};
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(process.GetManagerProfile(Location::Kitchen, 1, false).skill, ManagerSkill::CookingSpeed);
}

TEST_F(GameProcessTest, ManagerLookUpsTakeTheFirstMatchOrNothing) {
  // Two rows share the same skill and experience. The results below come from the first one, 20,
  // 300 and 60, so the order of the table decides between duplicates.
  configuration.skillEffective = {{20, 300, 60, ManagerSkill::UpgradeCost, Experience::Senior},
                                  {99, 9, 9, ManagerSkill::UpgradeCost, Experience::Senior}};
  configuration.experienceRate = {{1, "avatar_senior", {1, 0, 0, 1}, {0, 1, 0, 1}, Experience::Senior}};
  configuration.skillRate = {{1, ManagerSkill::CookingSpeed, "cook_on", "cook_off"}};

  EXPECT_EQ(process.GetManagerSkillEffective(Experience::Senior, ManagerSkill::UpgradeCost), 20);
  EXPECT_EQ(process.GetManagerSkillCooldown(Experience::Senior, ManagerSkill::UpgradeCost), 300);
  EXPECT_EQ(process.GetManagerSkillDuration(Experience::Senior, ManagerSkill::UpgradeCost), 60);
  // A pair that is not in the table gives 0 instead of failing; sprites fall back to an empty name
  // and colours to all zeros, which is fully transparent.
  EXPECT_EQ(process.GetManagerSkillEffective(Experience::Master, ManagerSkill::UpgradeCost), 0);
  EXPECT_EQ(process.GetManagerSkillDuration(Experience::Senior, ManagerSkill::LoadExpansion), 0);

  EXPECT_EQ(process.GetManagerAvatarSprite(Experience::Senior), "avatar_senior");
  EXPECT_EQ(process.GetManagerTextColor(Experience::Senior), (Color{1, 0, 0, 1}));
  EXPECT_EQ(process.GetManagerBorderColor(Experience::Senior), (Color{0, 1, 0, 1}));
  EXPECT_EQ(process.GetManagerAvatarSprite(Experience::Junior), "");
  EXPECT_EQ(process.GetManagerTextColor(Experience::Junior), (Color{0, 0, 0, 0}));

  EXPECT_EQ(process.GetManagerSkillSprite(ManagerSkill::CookingSpeed, true), "cook_on");
  EXPECT_EQ(process.GetManagerSkillSprite(ManagerSkill::CookingSpeed, false), "cook_off");
  EXPECT_EQ(process.GetManagerSkillSprite(ManagerSkill::WalkingSpeed, true), "");
}

TEST_F(GameProcessTest, InstantCashIsIdleIncomeOrTheBaseAmount) {
  // One minute of income: 10 * 60 = 600, and 0.025 * 60 = 1.5 rounds to 2. The base amount of 500
  // steps in when the rounded result is not positive: 0.004 * 60 = 0.24 rounds to 0. NaN gets the
  // base amount too.
  struct Case { double idleCash, cash; } cases[] = {
      {10, 600}, {0, 500}, {0.004, 500}, {-10, 500}, {std::nan(""), 500}, {0.025, 2}};
  for (auto c : cases) EXPECT_EQ(process.GetInstantCash(c.idleCash), c.cash) << c.idleCash;
}

TEST_F(GameProcessTest, ALaterRestaurantMultipliesItsPricesButNotWhatItsKitchensCook) {
  Configuration::City first{"First", 0, 1, 1, {}};
  Configuration::City second{"Second", 1e6, 12, 8, {}};
  configuration.cities = {first, second};
  // A second process on the same configuration, left at its default restaurant, supplies the
  // unmultiplied values to compare with.
  GameProcess plain;
  plain.configuration = &configuration;
  struct Case {
    int restaurantIndex;
    double factor;  // on prices
    double income;
  };
  // Past the list a restaurant is priced like the last one configured.
  for (Case c : {Case{0, 1, 1}, Case{1, 12, 8}, Case{5, 12, 8}}) {
    SCOPED_TRACE(c.restaurantIndex);
    process.restaurantIndex = c.restaurantIndex;
    EXPECT_EQ(process.PriceFactor(), c.factor);
    EXPECT_EQ(process.IncomeFactor(), c.income);
    // Floors 4 and 5 lie on either side of the first barrier and 13 lies beyond the second, so the
    // factor is checked together with the jumps in price.
    for (int floor : {0, 4, 5, 13}) {
      // The factor is applied to the already rounded price and the product is rounded again. Floor
      // 5 in the second restaurant therefore costs 1519 * 12 = 18228, not the rounded 1518.75 * 12
      // = 18225.
      EXPECT_EQ(process.GetFloorPrice(floor), RoundToEven(plain.GetFloorPrice(floor) * c.factor)) << floor;
      EXPECT_EQ(process.GetKitchenProperties(2, floor, 7, 1), plain.GetKitchenProperties(2, floor, 7, 1)) << floor;
    }
    for (Location at : {Location::Kitchen, Location::Elevator, Location::Restaurant}) {
      // The reduction comes last: the undiscounted price is multiplied and rounded, and only then
      // are the 20 percent taken off. Discounting first could round to a different amount.
      EXPECT_DOUBLE_EQ(process.GetUpgradePrice(3, 5, 20, at, 2), RoundToEven(plain.GetUpgradePrice(3, 5, 0, at, 2) * c.factor) * 0.8)
          << EnumName(at);
      EXPECT_EQ(process.GetManagerPrice(2, at), RoundToEven(plain.GetManagerPrice(2, at) * c.factor)) << EnumName(at);
      // What the balance buys is judged by the same prices.
      double cash = process.GetUpgradePrice(3, 9, 0, at, 2);
      // The balance is exactly the price of nine levels, so a count based on unmultiplied prices
      // would come out higher in the second restaurant.
      EXPECT_EQ(process.GetMaxUpgradeLevel(cash, 0, 3, at, 2), 9) << EnumName(at);
    }
  }
}

// An empty list must not be indexed: City gives null, and both factors fall back to 1 even though
// the index is 2.
TEST_F(GameProcessTest, WithoutAListOfRestaurantsEveryFactorIsOne) {
  configuration.cities.clear();
  process.restaurantIndex = 2;
  EXPECT_EQ(process.City(), nullptr);
  EXPECT_EQ(process.PriceFactor(), 1);
  EXPECT_EQ(process.IncomeFactor(), 1);
}

// Null is set explicitly, so the result does not depend on what a new process points to. Numbers
// come back as 0, the property structures have zero output, and hiring returns a profile without
// any table to roll on.
TEST(GameProcessWithoutConfiguration, AnswersZeroInsteadOfFailing) {
  GameProcess process;
  process.configuration = nullptr;
  EXPECT_EQ(process.GetFloorPrice(3), 0);
  EXPECT_EQ(process.GetUpgradePrice(1, 1, 0, Location::Kitchen, 0), 0);
  EXPECT_EQ(process.GetMaxUpgradeLevel(1e9, 0, 1, Location::Kitchen, 0), 0);
  EXPECT_EQ(process.GetKitchenProperties(3, 0, 1, 1).totalExtraction, 0);
  EXPECT_EQ(process.GetElevatorProperties(3, 1).transportation, 0);
  EXPECT_EQ(process.GetManagerProfile(Location::Restaurant, 1, true).skill, ManagerSkill::UpgradeCost);
}

}  // namespace
