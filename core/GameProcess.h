#pragma once
// Every economy formula: prices, capacities, speeds, bonuses and the manager rolls, computed from
// the tuning configuration alone. A scene's single instance (GameProcess::Instance()), but the
// formulas use nothing of the scene, so a GameProcess made on its own computes the same numbers.
// The location's BoostController values come in as arguments: `reduce` is its
// upgradeCostReduced (percent off) and `multiplier` a kitchen load factor (1 when neutral).

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/Configuration.h"
#include "core/Database.h"
#include "platform/Color.h"
#include "platform/Singleton.h"

struct KitchenProperties {
  int transporter = 0;  // transporters on the floor
  float walkingSpeed = 0;  // world units per second
  double workingSpeed = 0;  // food per second while cooking
  double totalExtraction = 0;  // food per second of one transporter's full cycle
  double transporterCapacity = 0;  // food per trip
  bool operator==(const KitchenProperties&) const = default;
};

struct ElevatorProperties {
  double load = 0;  // food per trip
  double loadingSpeed = 0;  // food per second while loading
  double transportation = 0;  // food per second of a full cycle
  float movementSpeed = 0;  // world units per second
  bool operator==(const ElevatorProperties&) const = default;
};

struct RestaurantProperties {
  int waiter = 0;
  double loadingSpeed = 0;  // food per second while loading
  double loadPerWaiter = 0;  // food per trip of one waiter
  double transportation = 0;  // food per second of one waiter's full cycle
  float walkingSpeed = 0;  // world units per second
  bool operator==(const RestaurantProperties&) const = default;
};

// The slowest of the chain's three stages by output per second, with the figures the overview
// shows: every kitchen floor's totalExtraction added up, the elevator's transportation and the
// restaurant's transportation. Buying capacity anywhere else does not raise income.
struct Bottleneck {
  Location stage = Location::Kitchen;  // on a tie, the stage earlier in the chain
  double kitchenExtraction = 0;  // food per second, all floors together
  double elevatorTransportation = 0;  // food per second
  double restaurantTransportation = 0;  // food per second
  double Throughput() const;  // food per second of `stage`
  bool operator==(const Bottleneck&) const = default;
};

class GameProcess : public Singleton<GameProcess> {
 public:
  // Borrowed; the process-wide configuration unless the scene sets another.
  const Configuration* configuration = &Configuration::Loaded();
  // The restaurant being played (its entry in configuration->cities): its priceFactor multiplies
  // floor, upgrade and manager prices, its incomeFactor what its counter pays.
  int restaurantIndex = 0;

  // The configured entry of restaurantIndex (the last one past the list); null without a list.
  const Configuration::City* City() const;
  double PriceFactor() const;  // 1 without a list
  double IncomeFactor() const;  // 1 without a list

  // Cash price of kitchen floor `floor` (0-based).
  double GetFloorPrice(int floor) const;
  // Diamond price of the same floor: its cash price in minutes of idle income, clamped to the
  // configured range (the largest when there is no idle income).
  int GetFloorPrice(int floor, double idleCash) const;
  // Price of raising a location from `level` by `step` levels, `reduce` percent off.
  double GetUpgradePrice(int level, int step, int reduce, Location location, int floor) const;
  // How many levels `cash` buys at once, never past the location's maximum; 0 when none.
  int GetMaxUpgradeLevel(double cash, int reduce, int level, Location location, int floor) const;
  int GetMaxLevel(Location location) const;

  // 2147483647 when no bonus level lies above `level`.
  int GetNextBonusAtLevel(int level, Location location) const;
  int GetLastBonusAtLevel(int level, Location location) const;
  // Diamonds paid for upgrading from currentLevel to nextLevel.
  int GetDiamondBonus(int nextLevel, int currentLevel, Location location) const;

  // Food per second of one full cycle: `loop` loading phases of capacity / workingSpeed seconds
  // plus the walk there and back. 0 when a speed or the capacity is not positive.
  double GetTotalPerformance(int loop, float distance, float movementSpeed, double workingSpeed,
                             double capacity) const;
  KitchenProperties GetKitchenProperties(float distance, int floor, int level,
                                         float multiplier) const;
  ElevatorProperties GetElevatorProperties(float distance, int level) const;
  RestaurantProperties GetRestaurantProperties(float distance, int level) const;
  // The stage that limits income, from the three figures above (kitchenExtraction already
  // summed over the floors). A stage with no output, such as no kitchen yet, is the bottleneck.
  static Bottleneck GetBottleneck(double kitchenExtraction, double elevatorTransportation,
                                  double restaurantTransportation);

  // Price of the next manager of a location after `count` hires.
  double GetManagerPrice(int count, Location position) const;
  // A new manager with a rolled grade and a rolled skill that fits the location.
  ManagerProfile GetManagerProfile(Location location, double price, bool noJunior) const;
  // Whether a manager of the location can carry the skill.
  static bool SkillFits(Location location, ManagerSkill skill);

  int GetManagerSkillDuration(Experience experience, ManagerSkill skill) const;  // seconds
  int GetManagerSkillCooldown(Experience experience, ManagerSkill skill) const;  // seconds
  int GetManagerSkillEffective(Experience experience, ManagerSkill skill) const;
  std::string GetManagerAvatarSprite(Experience experience) const;  // "" for none
  Color GetManagerTextColor(Experience experience) const;  // all 0 when the grade is missing
  Color GetManagerBorderColor(Experience experience) const;
  std::string GetManagerSkillSprite(ManagerSkill skill, bool value) const;  // "" for none

  // Cash of one instant-cash purchase: instantCoinTime seconds of idle income, or
  // baseInstantCoin when that gives nothing.
  double GetInstantCash(double idleCash) const;

  template <class B>
  static void Bind(B& b) {
    using P = GameProcess;
    // By the number of arguments: the floor's cash price, or with the idle income its diamond price.
    b.Method("GetFloorPrice", static_cast<double (P::*)(int) const>(&P::GetFloorPrice));
    b.Method("GetFloorPrice", static_cast<int (P::*)(int, double) const>(&P::GetFloorPrice));
    b.Method("GetUpgradePrice", &P::GetUpgradePrice);
    b.Method("GetMaxUpgradeLevel", &P::GetMaxUpgradeLevel);
    b.Method("GetMaxLevel", &P::GetMaxLevel);
    b.Method("GetNextBonusAtLevel", &P::GetNextBonusAtLevel);
    b.Method("GetLastBonusAtLevel", &P::GetLastBonusAtLevel);
    b.Method("GetDiamondBonus", &P::GetDiamondBonus);
    b.Method("GetTotalPerformance", &P::GetTotalPerformance);
    b.Method("GetKitchenProperties", &P::GetKitchenProperties);
    b.Method("GetElevatorProperties", &P::GetElevatorProperties);
    b.Method("GetRestaurantProperties", &P::GetRestaurantProperties);
    b.Static("GetBottleneck", &P::GetBottleneck);
    b.Method("GetManagerPrice", &P::GetManagerPrice);
    b.Method("GetManagerProfile", &P::GetManagerProfile);
    b.Method("GetManagerSkillDuration", &P::GetManagerSkillDuration);
    b.Method("GetManagerSkillCooldown", &P::GetManagerSkillCooldown);
    b.Method("GetManagerSkillEffective", &P::GetManagerSkillEffective);
    b.Method("GetManagerAvatarSprite", &P::GetManagerAvatarSprite);
    b.Method("GetManagerTextColor", &P::GetManagerTextColor);
    b.Method("GetManagerBorderColor", &P::GetManagerBorderColor);
    b.Method("GetManagerSkillSprite", &P::GetManagerSkillSprite);
    b.Method("GetInstantCash", &P::GetInstantCash);
    b.Field("restaurantIndex", &P::restaurantIndex);
    b.Method("PriceFactor", &P::PriceFactor);
    b.Method("IncomeFactor", &P::IncomeFactor);
  }

 private:
  const Configuration& Config() const;
  // A price of the first restaurant turned into this one's, rounded ties to even.
  double Priced(double price) const;
  // Floor prices of the first restaurant: kitchen loads grow from them in every restaurant.
  double FloorBasePrice(int floor) const;
  const std::vector<Configuration::NextBonusLevel>* BonusTable(Location location) const;
  const Configuration::SkillEffective* FindSkillEffective(Experience experience,
                                                          ManagerSkill skill) const;
  const Configuration::ExperienceRate* FindExperienceRate(Experience experience) const;
  Experience RollExperience(bool noJunior) const;
  ManagerSkill RollSkill() const;
};

void to_json(nlohmann::ordered_json& json, const KitchenProperties& record);
void to_json(nlohmann::ordered_json& json, const ElevatorProperties& record);
void to_json(nlohmann::ordered_json& json, const RestaurantProperties& record);
void to_json(nlohmann::ordered_json& json, const Bottleneck& record);
