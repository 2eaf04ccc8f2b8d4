/*
 * Converts the saved game between its records and JSON text, and refuses records the game cannot
 * run with. The Fields overloads describe the members of each record for both directions.
 * ToJsonText writes a whole Database, while ParseDatabase reads one into a local record, passes it
 * through CheckPlayable and hands it out only when both steps succeed. The constructors taking a
 * Configuration build the first-run state.
 */
#include "core/Database.h"

#include <nlohmann/json.hpp>

#include "core/Configuration.h"
#include "core/GameUtilities.h"
#include "core/JsonReader.h"
#include "core/JsonWriter.h"

// Field lists, in declaration order: the single description of the stored form.

template <class V>
static void Fields(V& v, KitchenData& r) {
  // The comma operator runs the calls from left to right, which fixes the member order. Since the
  // reader refuses text with a missing member, adding or renaming a field in any of these lists
  // makes existing saves unreadable, and DataManager then backs them up and starts a new game.
  v("level", r.level), v("floor", r.floor), v("cash", r.cash);
}
template <class V>
static void Fields(V& v, ElevatorData& r) {
  v("level", r.level), v("cash", r.cash);
}
template <class V>
static void Fields(V& v, RestaurantData& r) {
  v("level", r.level);
}
template <class V>
static void Fields(V& v, BarrierData& r) {
  v("state", r.state), v("unlockRemaining", r.unlockRemaining);
  v("nextBarrierFloor", r.nextBarrierFloor);
}
template <class V>
static void Fields(V& v, Boost& r) {
  v("duration", r.duration), v("effective", r.effective), v("remaining", r.remaining);
}
template <class V>
static void Fields(V& v, BoostData& r) {
  v("boostRemaining", r.boostRemaining), v("boosts", r.boosts);
}
template <class V>
static void Fields(V& v, Item& r) {
  v("duration", r.duration), v("effective", r.effective), v("itemCount", r.itemCount);
}
template <class V>
static void Fields(V& v, FreeCoinData& r) {
  v("free", r.free), v("watchAds", r.watchAds);
  v("lastTimeWatchAd", r.lastTimeWatchAd), v("lastTimeGetFree", r.lastTimeGetFree);
}
template <class V>
static void Fields(V& v, SoundSetting& r) {
  v("sound", r.sound), v("music", r.music);
}
template <class V>
static void Fields(V& v, ManagerProfile& r) {
  v("assign", r.assign), v("price", r.price), v("kitchenFloor", r.kitchenFloor);
  v("remainingTime", r.remainingTime), v("lastActive", r.lastActive);
  v("location", r.location), v("skill", r.skill), v("state", r.state);
  v("experience", r.experience);
}
template <class V>
static void Fields(V& v, Restaurant& r) {
  v("idleCash", r.idleCash), v("dateTime", r.dateTime), v("boost", r.boost);
  // The name "restaurant" occurs at two depths: here it holds one building's level record, while
  // in Database it is the list of buildings.
  v("barrier", r.barrier), v("elevator", r.elevator), v("restaurant", r.restaurant);
  v("kitchen", r.kitchen), v("profile", r.profile);
  v("kitchenRecruitment", r.kitchenRecruitment), v("elevatorRecruitment", r.elevatorRecruitment);
  v("restaurantRecruitment", r.restaurantRecruitment);
}
template <class V>
static void Fields(V& v, Database& r) {
  v("cash", r.cash), v("diamond", r.diamond), v("targetRestaurant", r.targetRestaurant);
  v("item", r.item), v("freeCashData", r.freeCashData), v("soundSetting", r.soundSetting);
  v("restaurant", r.restaurant), v("tutorialCompleted", r.tutorialCompleted);
}

Restaurant::Restaurant(const Configuration& configuration)
    : dateTime(GameUtilities::DateTime::Now()) {
  // With a barrierStep of 5, the first barrier stands at a count of 5 kitchens. The other members
  // keep their defaults, so levels start at 1 and pass CheckPlayable.
  barrier.nextBarrierFloor = configuration.kitchen.barrierStep;
}

Database::Database(const Configuration& configuration)
    : cash(configuration.general.startCash), diamond(configuration.general.startDiamond) {
  // One reading of the clock serves both free-cash times, so they start equal; the new restaurant
  // stamps itself separately.
  std::string now = GameUtilities::DateTime::Now();
  freeCashData.lastTimeWatchAd = now;
  freeCashData.lastTimeGetFree = now;
  restaurant.emplace_back(configuration);
}

std::string ToJsonText(const Database& database) {
  // The autosave runs this on the writer's thread over a snapshot, so it must depend on nothing
  // but its argument.
  return JsonWriter::Write(database).dump();
}

// The values the game indexes or divides by; the reader has already checked types.
static void CheckPlayable(const Database& database) {
  using R = JsonReader;
  // Fail throws, so the first fault found ends the check and becomes the error text.
  if (database.restaurant.empty()) R::Fail("restaurant", "needs at least one restaurant");
  for (size_t i = 0; i < database.restaurant.size(); ++i) {
    const Restaurant& restaurant = database.restaurant[i];
    std::string path = R::Element("restaurant", i);
    if (restaurant.elevator.level < 1) R::Fail(path + ".elevator.level", "must be at least 1");
    if (restaurant.restaurant.level < 1) R::Fail(path + ".restaurant.level", "must be at least 1");
    int kitchens = static_cast<int>(restaurant.kitchen.size());
    for (int k = 0; k < kitchens; ++k) {
      std::string kitchenPath = R::Element(path + ".kitchen", k);
      if (restaurant.kitchen[k].level < 1) R::Fail(kitchenPath + ".level", "must be at least 1");
      // Floors 0, 2 are refused at k = 1, because 2 is not position 1. This also rules out
      // duplicates and gaps.
      if (restaurant.kitchen[k].floor != k)
        R::Fail(kitchenPath + ".floor", std::to_string(restaurant.kitchen[k].floor) +
                                            " is not the floor's position " + std::to_string(k));
    }
    for (size_t p = 0; p < restaurant.profile.size(); ++p) {
      const ManagerProfile& profile = restaurant.profile[p];
      // The floor is an index only for kitchen managers, so others may hold any value. With 3
      // kitchens, 0 to 2 pass and 3 fails; with none, every kitchen manager is refused, assigned
      // or not.
      if (profile.location == Location::Kitchen &&
          (profile.kitchenFloor < 0 || profile.kitchenFloor >= kitchens))
        R::Fail(R::Element(path + ".profile", p) + ".kitchenFloor",
                std::to_string(profile.kitchenFloor) + " is outside the " +
                    std::to_string(kitchens) + " kitchens");
    }
  }
}

DatabaseParse ParseDatabase(std::string_view text) {
  DatabaseParse result;
  Database database;
  JsonReader reader;
  if (!reader.Parse(text, database, result.error)) return result;
  try {
    // Parse reports failure by its return value but CheckPlayable by throwing; the catch turns
    // both into the same result, an error text and no database.
    CheckPlayable(database);
  } catch (const JsonReader::Fault& fault) {
    result.error = fault.Text();
    return result;
  }
  // Filled in last, so a caller that finds a database here knows it passed both checks.
  result.database = std::move(database);
  return result;
}

// These overloads are found by nlohmann through the record's type, and share JsonWriter with
// ToJsonText, so the console shows the stored form.
void to_json(nlohmann::ordered_json& json, const KitchenData& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const ElevatorData& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const RestaurantData& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const BarrierData& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const Boost& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const BoostData& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const Item& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const FreeCoinData& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const SoundSetting& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const ManagerProfile& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const Restaurant& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const Database& record) {
  json = JsonWriter::Write(record);
}
