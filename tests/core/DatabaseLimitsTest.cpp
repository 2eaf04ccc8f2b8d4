/*
 * Checks BringIntoRange, which corrects a record in place against a configuration's limits and
 * returns one text for each change, starting with the path of the field. The tests begin with the
 * same reachable record, push values out of range or leave them alone, and then look at both the
 * record and the returned texts. Together they show that valid values stay untouched, that a value
 * out of range moves to the nearest sensible one, and that a missing limit is not enforced.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Configuration.h"
#include "core/Database.h"
#include "core/DatabaseLimits.h"

namespace {

Configuration Limits() {
  Configuration c;
  c.kitchen.maxFloor = 10;
  // The three maximum levels differ (50, 30 and 40), so a level checked against the wrong
  // building's limit would show up.
  c.kitchen.maxLevel = 50;
  c.kitchen.barrierStep = 5;
  c.elevator.maxLevel = 30;
  c.restaurant.maxLevel = 40;
  c.boost.boostIncomeMaxDuration = 14400;
  c.freeCash.watchAdLimited = 5;
  return c;
}

// Three kitchens before the barrier at five, a kitchen manager on floor 2, all within the limits.
Database Reachable() {
  Database d;
  Restaurant r;
  // Level 50 here, the elevator's 30, the restaurant's 40, the boost of 14400 and the 5 videos sit
  // exactly on their maximums, which makes the limits inclusive.
  r.kitchen = {{50, 0, 1.5}, {12, 1, 0}, {1, 2, 0}};
  r.elevator = {30, 0};
  r.restaurant = {40};
  r.barrier = {BarrierState::Locked, 0, 5};
  r.boost = {14400, {{600, 2, 30}}};
  r.profile = {{true, 600, 2, 10, "", Location::Kitchen, ManagerSkill::CookingSpeed, ManagerState::Boosting,
                Experience::Senior}};
  d.restaurant = {r};
  d.freeCashData.watchAds = 5;
  return d;
}

TEST(DatabaseLimitsTest, AReachableRecordIsLeftAsItIs) {
  Database record = Reachable();
  // The list and the record are checked separately, so neither a needless warning nor a silent
  // change passes.
  EXPECT_TRUE(BringIntoRange(record, Limits()).empty());
  EXPECT_EQ(record, Reachable());
}

TEST(DatabaseLimitsTest, EachUnreachableValueIsBroughtIntoRangeNamingTheField) {
  // The functions damage and expect each work on a fresh Reachable(), and the whole records are
  // compared, so a repair that also touches another field fails the case.
  struct Case {
    const char* name;
    std::function<void(Database&)> damage;
    std::function<void(Database&)> expect;  // what Reachable() becomes after the repair
    const char* path;                        // the one warning starts with "path: "
  };
  // Values past a maximum drop to it and negative times or counts become 0. The barrier is worked
  // out instead: with three kitchens and a step of 5, the next one is at 5, whether -5 or 2 was
  // stored.
  const Case cases[] = {
      {"kitchen level past the maximum", [](Database& d) { d.restaurant[0].kitchen[1].level = 51; },
       [](Database& d) { d.restaurant[0].kitchen[1].level = 50; }, "restaurant[0].kitchen[1].level"},
      {"elevator level past the maximum", [](Database& d) { d.restaurant[0].elevator.level = 2'000'000'000; },
       [](Database& d) { d.restaurant[0].elevator.level = 30; }, "restaurant[0].elevator.level"},
      {"restaurant level past the maximum", [](Database& d) { d.restaurant[0].restaurant.level = 41; },
       [](Database& d) { d.restaurant[0].restaurant.level = 40; }, "restaurant[0].restaurant.level"},
      {"negative next barrier", [](Database& d) { d.restaurant[0].barrier.nextBarrierFloor = -5; },
       [](Database& d) { d.restaurant[0].barrier.nextBarrierFloor = 5; }, "restaurant[0].barrier.nextBarrierFloor"},
      {"next barrier below the kitchens built", [](Database& d) { d.restaurant[0].barrier.nextBarrierFloor = 2; },
       [](Database& d) { d.restaurant[0].barrier.nextBarrierFloor = 5; }, "restaurant[0].barrier.nextBarrierFloor"},
      {"negative removal time", [](Database& d) { d.restaurant[0].barrier.unlockRemaining = -1; },
       [](Database& d) { d.restaurant[0].barrier.unlockRemaining = 0; }, "restaurant[0].barrier.unlockRemaining"},
      {"video boost stored past its cap", [](Database& d) { d.restaurant[0].boost.boostRemaining = 2'147'483'647; },
       [](Database& d) { d.restaurant[0].boost.boostRemaining = 14400; }, "restaurant[0].boost.boostRemaining"},
      {"negative video boost", [](Database& d) { d.restaurant[0].boost.boostRemaining = -60; },
       [](Database& d) { d.restaurant[0].boost.boostRemaining = 0; }, "restaurant[0].boost.boostRemaining"},
      {"negative item boost", [](Database& d) { d.restaurant[0].boost.boosts[0].remaining = -3; },
       [](Database& d) { d.restaurant[0].boost.boosts[0].remaining = 0; }, "restaurant[0].boost.boosts[0].remaining"},
      {"negative skill phase", [](Database& d) { d.restaurant[0].profile[0].remainingTime = -7; },
       [](Database& d) { d.restaurant[0].profile[0].remainingTime = 0; }, "restaurant[0].profile[0].remainingTime"},
      {"negative hire count", [](Database& d) { d.restaurant[0].elevatorRecruitment = -2; },
       [](Database& d) { d.restaurant[0].elevatorRecruitment = 0; }, "restaurant[0].elevatorRecruitment"},
      {"videos counted past the limit", [](Database& d) { d.freeCashData.watchAds = 9; },
       [](Database& d) { d.freeCashData.watchAds = 5; }, "freeCashData.watchAds"},
      {"negative item count", [](Database& d) { d.item = {{60, 2, -1}}; }, [](Database& d) { d.item = {{60, 2, 0}}; },
       "item[0].itemCount"},
  };
  for (const Case& c : cases) {
    Database record = Reachable();
    c.damage(record);
    std::vector<std::string> changes = BringIntoRange(record, Limits());
    Database expected = Reachable();
    c.expect(expected);
    EXPECT_EQ(record, expected) << c.name;
    ASSERT_EQ(changes.size(), 1u) << c.name;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the path and its colon.
    EXPECT_EQ(changes[0].rfind(std::string(c.path) + ": ", 0), 0u) << c.name << " gave: " << changes[0];
  }
}

TEST(DatabaseLimitsTest, ACurrentRestaurantPastTheListIsTheNearestOneWithAWarning) {
  struct Case {
    int target;
    int readAs;
  };
  // With two restaurants the valid indexes are 0 and 1, so 2 and 7 are read as 1, and -1 as 0.
  for (Case c : {Case{2, 1}, Case{7, 1}, Case{-1, 0}}) {
    SCOPED_TRACE(c.target);
    Database record = Reachable();
    // The added restaurant is a copy of one within the limits, so the index is the only thing left
    // to warn about.
    record.restaurant.push_back(record.restaurant[0]);
    record.targetRestaurant = c.target;
    std::vector<std::string> changes = BringIntoRange(record, Limits());
    EXPECT_EQ(record.targetRestaurant, c.readAs);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].rfind("targetRestaurant: ", 0), 0u) << changes[0];
  }
}

TEST(DatabaseLimitsTest, FloorsAboveTheLastAreLeftOutAndTheirManagersKeptUnassigned) {
  Database record = Reachable();
  Restaurant& r = record.restaurant[0];
  // Adds floors 3 to 11 to the three already there, making twelve kitchens against a maximum of
  // ten; floors 10 and 11 are the ones to go.
  for (int floor = 3; floor < 12; ++floor) r.kitchen.push_back({1, floor, 0});
  // Lies above all twelve kitchens, so the barrier needs no repair and adds no warning to the two
  // expected.
  r.barrier.nextBarrierFloor = 15;
  r.profile.push_back({true, 900, 11, 0, "", Location::Kitchen, ManagerSkill::UpgradeCost, ManagerState::Ready,
                       Experience::Junior});
  r.profile.push_back({false, 50, 0, 0, "", Location::Elevator, ManagerSkill::LoadingSpeed, ManagerState::Ready,
                       Experience::Junior});

  std::vector<std::string> changes = BringIntoRange(record, Limits());

  ASSERT_EQ(r.kitchen.size(), 10u);
  EXPECT_EQ(r.kitchen[9].floor, 9);
  EXPECT_TRUE(r.profile[0].assign);  // floor 2 is still there
  EXPECT_EQ(r.profile[0].kitchenFloor, 2);
  EXPECT_FALSE(r.profile[1].assign);  // hired, paid for and kept, but its floor is gone
  // Floor 11 is gone, so the manager's floor becomes 9, the highest one left.
  EXPECT_EQ(r.profile[1].kitchenFloor, 9);
  EXPECT_EQ(r.profile[1].price, 900);
  EXPECT_EQ(r.profile[2].kitchenFloor, 0);  // an elevator manager has no floor to lose
  // Two floors were removed, but the kitchen list is reported once; the other text is for the
  // manager who lost floor 11.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].rfind("restaurant[0].kitchen: ", 0), 0u) << changes[0];
  EXPECT_EQ(changes[1].rfind("restaurant[0].profile[1].kitchenFloor: ", 0), 0u) << changes[1];
  // The repaired record is one the reader accepts.
  EXPECT_TRUE(ParseDatabase(ToJsonText(record)).database);
}

TEST(DatabaseLimitsTest, AnUncheckedConfigurationWithoutLimitsChangesNothing) {
  Database record = Reachable();
  // Level 400 would be cut to 50 under Limits(). A default configuration names no maximum, and
  // that must not be taken as a limit to pull the level down to.
  record.restaurant[0].kitchen[0].level = 400;
  Database before = record;
  EXPECT_TRUE(BringIntoRange(record, Configuration{}).empty());
  EXPECT_EQ(record, before);
}

}  // namespace
