#pragma once
// The saved game: one Database record with its nested records, all plain public fields saved in
// declaration order. The records are grouped here because they are data only; DataManager owns
// the live record and every other class works on it in place. Lists of records are RecordLists,
// so a pointer to a kitchen's or a manager's record stays valid while floors and hires are added.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/RecordList.h"
#include "platform/EnumNames.h"

struct Configuration;

enum class Location { Kitchen = 0, Elevator = 1, Restaurant = 2 };
IDLE_ENUM_NAMES(Location, "Kitchen", "Elevator", "Restaurant")

enum class ManagerSkill {
  UpgradeCost = 0,
  WalkingSpeed = 1,
  CookingSpeed = 2,
  LoadingSpeed = 3,
  MovementSpeed = 4,
  LoadExpansion = 5
};
IDLE_ENUM_NAMES(ManagerSkill, "UpgradeCost", "WalkingSpeed", "CookingSpeed", "LoadingSpeed",
                "MovementSpeed", "LoadExpansion")

enum class ManagerState { Ready = 0, Boosting = 1, Cooldown = 2 };
IDLE_ENUM_NAMES(ManagerState, "Ready", "Boosting", "Cooldown")

enum class Experience { Junior = 0, Senior = 1, Expert = 2, Master = 3 };
IDLE_ENUM_NAMES(Experience, "Junior", "Senior", "Expert", "Master")

enum class BarrierState { Locked = 0, Process = 1, Unlocked = 2 };
IDLE_ENUM_NAMES(BarrierState, "Locked", "Process", "Unlocked")

struct KitchenData {
  int level = 1;
  int floor = 0;  // 0-based, equal to the record's position in Restaurant::kitchen
  double cash = 0;  // food waiting on the floor
  bool operator==(const KitchenData&) const = default;
};

struct ElevatorData {
  int level = 1;
  double cash = 0;  // food waiting at the restaurant level
  bool operator==(const ElevatorData&) const = default;
};

struct RestaurantData {
  int level = 1;
  bool operator==(const RestaurantData&) const = default;
};

struct BarrierData {
  BarrierState state = BarrierState::Locked;
  int unlockRemaining = 0;  // seconds left of a running removal
  int nextBarrierFloor = 0;  // kitchen count at which the next barrier stands
  bool operator==(const BarrierData&) const = default;
};

// One running income boost.
struct Boost {
  int duration = 0;  // seconds
  int effective = 0;  // multiplier
  int remaining = 0;  // seconds
  bool operator==(const Boost&) const = default;
};

struct BoostData {
  int boostRemaining = 0;  // seconds of video boost left
  RecordList<Boost> boosts;
  bool operator==(const BoostData&) const = default;
};

// One stack of boost items in the inventory.
struct Item {
  int duration = 0;  // seconds
  int effective = 0;  // multiplier
  int itemCount = 0;
  bool operator==(const Item&) const = default;
};

struct FreeCoinData {
  bool free = true;
  int watchAds = 0;
  std::string lastTimeWatchAd;  // local date-time text of the current culture
  std::string lastTimeGetFree;
  bool operator==(const FreeCoinData&) const = default;
};

// True means muted.
struct SoundSetting {
  bool sound = false;
  bool music = false;
  bool operator==(const SoundSetting&) const = default;
};

struct ManagerProfile {
  bool assign = false;
  double price = 0;  // what was paid; selling refunds from it
  int kitchenFloor = 0;  // index into the kitchen list when location is Kitchen
  int remainingTime = 0;  // seconds left of the Boosting or Cooldown phase
  std::string lastActive;  // local date-time text; empty when the skill was never used
  Location location = Location::Kitchen;
  ManagerSkill skill = ManagerSkill::UpgradeCost;
  ManagerState state = ManagerState::Ready;
  Experience experience = Experience::Junior;
  bool operator==(const ManagerProfile&) const = default;
};

struct Restaurant {
  double idleCash = 0;  // idle income per second
  std::string dateTime;  // local date-time text of the last save
  BoostData boost;
  BarrierData barrier;
  ElevatorData elevator;
  RestaurantData restaurant;
  RecordList<KitchenData> kitchen;  // records keep their address when the list grows
  RecordList<ManagerProfile> profile;
  int kitchenRecruitment = 0;
  int elevatorRecruitment = 0;
  int restaurantRecruitment = 0;

  Restaurant() = default;
  // A new building: stamped now, no kitchen, the first barrier after barrierStep kitchens.
  explicit Restaurant(const Configuration& configuration);
  bool operator==(const Restaurant&) const = default;
};

struct Database {
  double cash = 0;
  int diamond = 0;
  int targetRestaurant = 0;  // index of the restaurant being played; the others wait, stamped
  RecordList<Item> item;
  FreeCoinData freeCashData;
  SoundSetting soundSetting;
  std::vector<Restaurant> restaurant;
  std::vector<int> tutorialCompleted;

  Database() = default;
  // The first-run record: start balances and one new restaurant.
  explicit Database(const Configuration& configuration);
  bool operator==(const Database&) const = default;
};

// The stored text: one JSON object, members in declaration order, enumerations as integers.
std::string ToJsonText(const Database& database);

struct DatabaseParse {
  std::optional<Database> database;  // empty when the text was refused
  std::string error;  // the JSON path of the fault and what is wrong with it
};

// Reads a stored text. Refuses text that is not JSON, has a member missing or of the wrong type,
// an unknown enumeration value, or values the game cannot run with (no restaurant, a level
// below 1, a kitchen floor that is not its position, a kitchen manager's floor outside the list).
DatabaseParse ParseDatabase(std::string_view text);

// Records as JSON objects named by field, for the console.
void to_json(nlohmann::ordered_json& json, const KitchenData& record);
void to_json(nlohmann::ordered_json& json, const ElevatorData& record);
void to_json(nlohmann::ordered_json& json, const RestaurantData& record);
void to_json(nlohmann::ordered_json& json, const BarrierData& record);
void to_json(nlohmann::ordered_json& json, const Boost& record);
void to_json(nlohmann::ordered_json& json, const BoostData& record);
void to_json(nlohmann::ordered_json& json, const Item& record);
void to_json(nlohmann::ordered_json& json, const FreeCoinData& record);
void to_json(nlohmann::ordered_json& json, const SoundSetting& record);
void to_json(nlohmann::ordered_json& json, const ManagerProfile& record);
void to_json(nlohmann::ordered_json& json, const Restaurant& record);
void to_json(nlohmann::ordered_json& json, const Database& record);
