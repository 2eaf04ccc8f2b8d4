#pragma once
// The biggest tower a player can reach: every floor at a high level, a manager at every post
// with a spread of skills and grades, a running boost and a large balance. Shared by the
// benchmarks that measure the whole game and by the test that keeps its saved record.

#include "core/Configuration.h"
#include "core/Database.h"

namespace test_support {

// `floors` below the maximum gives the same tower cut lower (the cost per floor).
inline Database MaximalRecord(const Configuration& config, int floors = -1) {
  if (floors < 0 || floors > config.kitchen.maxFloor) floors = config.kitchen.maxFloor;
  Database record(config);
  Restaurant& current = record.restaurant[0];
  auto manager = [](Location location, int floor) {
    ManagerProfile profile;
    profile.assign = true;
    profile.kitchenFloor = floor;
    profile.location = location;
    profile.skill = static_cast<ManagerSkill>(floor % 6);
    profile.experience = static_cast<Experience>(floor % 4);
    return profile;
  };
  for (int floor = 0; floor < floors; ++floor) {
    current.kitchen.push_back({250, floor, 0});
    current.profile.push_back(manager(Location::Kitchen, floor));
  }
  current.elevator.level = 400;
  current.restaurant.level = 250;
  current.profile.push_back(manager(Location::Elevator, 1));
  current.profile.push_back(manager(Location::Restaurant, 2));
  current.barrier.state = BarrierState::Unlocked;
  current.barrier.nextBarrierFloor = floors;
  current.boost.boosts.push_back({3600, 2, 3000});
  record.cash = 1e15;
  record.tutorialCompleted.clear();
  for (int step = 1; step <= 6; ++step) record.tutorialCompleted.push_back(step);
  return record;
}

}  // namespace test_support
