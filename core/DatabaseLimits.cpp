/*
 * Clamps the values of a loaded record in place and returns one text line for each change.
 * BringIntoRange hands a single Fixer by reference through the helpers, so the lines come out in
 * the order the changes were made. Within a restaurant the kitchens are cut first, because the
 * barrier check that follows compares against the number of kitchens left. Level and duration
 * limits come from the configuration, while negative timers and counts are raised to 0 without
 * consulting it.
 */
#include "core/DatabaseLimits.h"

#include <algorithm>

#include "core/Configuration.h"
#include "core/Database.h"
#include "core/JsonReader.h"

namespace {

// Both clamps write their note before they assign, so the line still quotes the old value. A value
// already in range adds nothing, which makes an empty list mean that the record was left as it
// was.
class Fixer {
 public:
  std::vector<std::string> changes;

  // value above limit (a positive limit) is lowered to it.
  void AtMost(int& value, int limit, const std::string& path, const char* limitName) {
    // A limit below 1 switches the check off: 120 against limit 100 becomes 100, but 120 against
    // limit 0 stays 120. There is no lower bound here; NotNegative covers that side.
    if (limit < 1 || value <= limit) return;
    Note(path, std::to_string(value) + " is past " + limitName + " " + std::to_string(limit) + "; read as " +
                   std::to_string(limit));
    value = limit;
  }
  void NotNegative(int& value, const std::string& path) {
    if (value >= 0) return;
    Note(path, std::to_string(value) + " is negative; read as 0");
    value = 0;
  }
  void Note(const std::string& path, const std::string& what) { changes.push_back(path + ": " + what); }
};

// The smallest multiple of step that is at least count (and at least one step).
int BarrierAtOrAbove(int count, int step) {
  // Counting zero as one makes the result at least one full step. With step 5, count 0 gives 5,
  // count 7 gives (7 + 4) / 5 * 5 = 10, and count 10 stays 10. The step must be positive because
  // it divides; FixBarrier returns before the call otherwise.
  int m = std::max(count, 1);
  return (m + step - 1) / step * step;
}

void FixKitchens(Restaurant& restaurant, const Configuration& c, const std::string& path, Fixer& fix) {
  int maxFloor = c.kitchen.maxFloor;
  int kitchens = static_cast<int>(restaurant.kitchen.size());
  // Without the first test a maxFloor of 0 would empty the whole list.
  if (maxFloor >= 1 && kitchens > maxFloor) {
    fix.Note(path + ".kitchen", std::to_string(kitchens) + " kitchens are more than kitchen.maxFloor " +
                                    std::to_string(maxFloor) + "; the floors above it are left out");
    // Shrinking drops elements from the end, so the remaining floors keep their indices and the
    // floor numbers stored in manager profiles still match.
    restaurant.kitchen.resize(static_cast<size_t>(maxFloor));
    // The count has to follow the resize: the level loop below indexes the list with it and would
    // otherwise run past the end.
    kitchens = maxFloor;
    // A manager of a floor that is gone stays hired, unassigned, at the top floor.
    for (size_t p = 0; p < restaurant.profile.size(); ++p) {
      ManagerProfile& profile = restaurant.profile[p];
      // Floors count from 0. With 30 kitchens left, floors 0 to 29 remain, so a kitchen manager at
      // floor 30 or above is moved to 29 and one at 29 is untouched.
      if (profile.location != Location::Kitchen || profile.kitchenFloor < kitchens) continue;
      fix.Note(JsonReader::Element(path + ".profile", p) + ".kitchenFloor",
               std::to_string(profile.kitchenFloor) + " is a floor left out; the manager is unassigned at floor " +
                   std::to_string(kitchens - 1));
      profile.kitchenFloor = kitchens - 1;
      profile.assign = false;
    }
  }
  // Runs after the cut, so a floor that was dropped produces no line about its level.
  for (int k = 0; k < kitchens; ++k)
    fix.AtMost(restaurant.kitchen[k].level, c.kitchen.maxLevel, JsonReader::Element(path + ".kitchen", k) + ".level",
               "kitchen.maxLevel");
}

void FixBarrier(Restaurant& restaurant, const Configuration& c, const std::string& path, Fixer& fix) {
  BarrierData& barrier = restaurant.barrier;
  fix.NotNegative(barrier.unlockRemaining, path + ".barrier.unlockRemaining");
  int step = c.kitchen.barrierStep;
  int kitchens = static_cast<int>(restaurant.kitchen.size());
  // The barrier stands when the kitchen count reaches nextBarrierFloor; one below the count
  // would never stand again and every later floor would be open.
  if (step < 1 || (barrier.nextBarrierFloor >= 1 && barrier.nextBarrierFloor >= kitchens)) return;
  // With 12 kitchens and step 5, a stored 10 becomes 15. A stored 12 never gets here, since a
  // barrier equal to the count can still be reached, even though 12 is no multiple of 5. With no
  // kitchens a stored 0 becomes 5.
  int next = BarrierAtOrAbove(kitchens, step);
  fix.Note(path + ".barrier.nextBarrierFloor", std::to_string(barrier.nextBarrierFloor) + " is below " +
                                                  (kitchens > 0 ? "the " + std::to_string(kitchens) + " kitchens"
                                                                : std::string("the first floor")) +
                                                  "; read as " + std::to_string(next));
  barrier.nextBarrierFloor = next;
}

void FixBoosts(Restaurant& restaurant, const Configuration& c, const std::string& path, Fixer& fix) {
  BoostData& boost = restaurant.boost;
  fix.NotNegative(boost.boostRemaining, path + ".boost.boostRemaining");
  fix.AtMost(boost.boostRemaining, c.boost.boostIncomeMaxDuration, path + ".boost.boostRemaining",
             "boost.boostIncomeMaxDuration");
  // The individual boosts are only kept from going below zero; the maximum duration applies to
  // boostRemaining alone.
  for (size_t i = 0; i < boost.boosts.size(); ++i)
    fix.NotNegative(boost.boosts[i].remaining, JsonReader::Element(path + ".boost.boosts", i) + ".remaining");
}

void FixRestaurant(Restaurant& restaurant, const Configuration& c, const std::string& path, Fixer& fix) {
  // Has to precede FixBarrier. With 40 saved kitchens and a maxFloor of 30, the barrier is then
  // judged against 30 and not 40.
  FixKitchens(restaurant, c, path, fix);
  FixBarrier(restaurant, c, path, fix);
  FixBoosts(restaurant, c, path, fix);
  fix.AtMost(restaurant.elevator.level, c.elevator.maxLevel, path + ".elevator.level", "elevator.maxLevel");
  fix.AtMost(restaurant.restaurant.level, c.restaurant.maxLevel, path + ".restaurant.level", "restaurant.maxLevel");
  for (size_t p = 0; p < restaurant.profile.size(); ++p)
    fix.NotNegative(restaurant.profile[p].remainingTime, JsonReader::Element(path + ".profile", p) + ".remainingTime");
  // A negative hire count would make the next manager cheaper than the first.
  fix.NotNegative(restaurant.kitchenRecruitment, path + ".kitchenRecruitment");
  fix.NotNegative(restaurant.elevatorRecruitment, path + ".elevatorRecruitment");
  fix.NotNegative(restaurant.restaurantRecruitment, path + ".restaurantRecruitment");
}

}  // namespace

std::vector<std::string> BringIntoRange(Database& database, const Configuration& configuration) {
  Fixer fix;
  // An index past the list plays the nearest restaurant rather than losing the game.
  int last = static_cast<int>(database.restaurant.size()) - 1;
  // An empty list gives last = -1 and skips this block, as std::clamp needs a lower bound no
  // greater than the upper one. With 3 restaurants, index 7 becomes 2 and index -1 becomes 0.
  if (last >= 0 && (database.targetRestaurant < 0 || database.targetRestaurant > last)) {
    int target = std::clamp(database.targetRestaurant, 0, last);
    fix.Note("targetRestaurant", std::to_string(database.targetRestaurant) + " is not an index of the " +
                                     std::to_string(last + 1) + " restaurants; read as " + std::to_string(target));
    database.targetRestaurant = target;
  }
  for (size_t i = 0; i < database.restaurant.size(); ++i)
    FixRestaurant(database.restaurant[i], configuration, JsonReader::Element("restaurant", i), fix);
  // The video handler pays while the count differs from the limit, so a count past it would pay forever.
  FreeCoinData& free = database.freeCashData;
  fix.NotNegative(free.watchAds, "freeCashData.watchAds");
  if (configuration.freeCash.watchAdLimited >= 1)
    fix.AtMost(free.watchAds, configuration.freeCash.watchAdLimited, "freeCashData.watchAds", "freeCash.watchAdLimited");
  for (size_t i = 0; i < database.item.size(); ++i)
    fix.NotNegative(database.item[i].itemCount, JsonReader::Element("item", i) + ".itemCount");
  return fix.changes;
}
