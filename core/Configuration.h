#pragma once
// Every tuning value of the economy, read once from assets/configuration.json and never written.
// The file is one JSON object whose members are these fields, in this order and with these
// names; nested records are objects, enumerations integers, colours [r, g, b, a] and pictures
// asset names ("" for none). Fields marked (%) are percentages: 5 means 5 percent.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Database.h"
#include "platform/Color.h"

struct Configuration {
  // A level that pays diamonds when an upgrade reaches or passes it.
  struct NextBonusLevel {
    int level = 0;
    int superCash = 0;
  };

  struct General {
    std::string dataName;  // preference key of the saved record
    double startCash = 0;
    int startDiamond = 0;
    int idleCashRate = 0;  // (%) share of the production bottleneck paid as idle income
    int minOfflineTime = 0;  // seconds
    int maxOfflineTime = 0;  // seconds
    int baseInstantCoin = 0;  // instant cash when the idle income gives none
    int instantCoinTime = 0;  // seconds of idle income in one instant-cash unit
  };

  struct Boost {
    int boostIncomeDuration = 0;  // seconds added per rewarded video
    int boostIncomeEffective = 0;  // multiplier while the video boost runs
    int boostIncomeMaxDuration = 0;  // seconds
    int onlineBoostEffective = 0;  // permanent multiplier while playing
    int offlineBoostEffective = 0;  // permanent multiplier of offline earnings
  };

  struct Kitchen {
    int maxLevel = 0;
    int maxFloor = 0;
    int barrierStep = 0;  // kitchens between two barriers, > 0
    int baseUnlockPrice = 0;  // cash price of floor 0
    int baseManagerPrice = 0;
    int minSuperCashUnlock = 0;  // diamond price range of a floor
    int maxSuperCashUnlock = 0;
    float baseCookingTime = 0;  // seconds per full load
    float baseWalkingSpeed = 0;  // world units per second
    float hireManagerFactor = 0;  // price ratio per hire (base of a power)
    float unlockPriceFactor = 0;  // price ratio per floor (base of a power)
    float upgradePriceFactor = 0;  // (%)
    float upgradeBonusFactor = 0;  // (%) load growth per level
    float unlockBarrierFactor = 0;  // price ratio per passed barrier; barrier price divisor
    float transporterCapacityFactor = 0;  // scales a load down relative to the floor price
    std::vector<int> bonusTransporterLevel;  // ascending
    std::vector<NextBonusLevel> bonus;  // ascending by level
  };

  struct Elevator {
    int maxLevel = 0;
    int baseManagerPrice = 0;
    int baseUpgradePrice = 0;  // also the base of the load
    float loadFactor = 0;  // (%) extra load over baseUpgradePrice at level 1
    float baseLoadingTime = 0;  // seconds per full load
    float baseMovementSpeed = 0;  // world units per second
    float hireManagerFactor = 0;
    float upgradePriceFactor = 0;  // (%)
    float movementSpeedFactor = 0;  // (%) of baseMovementSpeed added per level
    float upgradeLoadBonusFactor = 0;  // (%)
    std::vector<NextBonusLevel> bonus;
  };

  struct Restaurant {
    int maxLevel = 0;
    int baseManagerPrice = 0;
    int baseUpgradePrice = 0;  // also the base of a waiter's load
    float baseLoadingTime = 0;  // seconds per full load
    float baseWalkingSpeed = 0;  // world units per second
    float loadFactor = 0;  // (%) a waiter's level-1 load as a share of baseUpgradePrice
    float hireManagerFactor = 0;
    float upgradePriceFactor = 0;  // (%)
    float upgradeLoadBonusFactor = 0;  // (%)
    std::vector<int> bonusWaiterLevel;  // ascending
    std::vector<NextBonusLevel> bonus;
  };

  struct FreeCash {
    int diamondBonus = 0;  // per claim and per video
    int watchAdLimited = 0;  // videos before the cooldown
    int cooldownPerAds = 0;  // seconds
  };

  // Entry k stands after (k + 1) * barrierStep kitchens.
  struct Barrier {
    int unlockDuration = 0;  // seconds
    int diamondToUnlock = 0;  // diamonds that end a removal with its whole duration left
    int reduceProcessTime = 0;  // seconds off per rewarded video
  };

  struct SkillRate {
    int rate = 0;  // weight in the hiring roll
    ManagerSkill skill = ManagerSkill::UpgradeCost;
    std::string enableSprite;
    std::string disableSprite;
  };

  // One per grade, Junior first.
  struct ExperienceRate {
    int rate = 0;  // weight in the hiring roll
    std::string avatar;
    Color textColor;
    Color borderColor;
    Experience experience = Experience::Junior;
  };

  struct SkillEffective {
    int effective = 0;  // strength (percent off for UpgradeCost, else a multiplier)
    int cooldown = 0;  // seconds
    int remaining = 0;  // seconds the skill lasts
    ManagerSkill skill = ManagerSkill::UpgradeCost;
    Experience experience = Experience::Junior;
  };

  // How a restaurant looks: the sky behind it, its walls, its shaft and its roof picture.
  struct Look {
    Color sky;
    Color facade;
    Color shaft;
    std::string roof;  // asset name of the roof art
  };

  // One restaurant the player can own, in the order they open; a new game starts in the first.
  struct City {
    std::string name;  // shown on the roof and on the map
    double price = 0;  // cash that opens it once the one before is full (the first's is unused)
    float priceFactor = 1;  // multiplies its floor, upgrade and manager prices
    float incomeFactor = 1;  // multiplies the cash its counter pays, and so idle and offline cash
    Look look;
  };

  General general;
  Boost boost;
  Kitchen kitchen;
  Elevator elevator;
  Restaurant restaurant;
  FreeCash freeCash;
  std::vector<Barrier> barrier;
  std::vector<SkillRate> skillRate;
  std::vector<ExperienceRate> experienceRate;
  std::vector<SkillEffective> skillEffective;
  // May be left out of the file: then there is one restaurant, with factors of 1.
  std::vector<City> cities;

  // The process-wide configuration the game runs with. The app sets it once after
  // LoadConfiguration, before any scene is built; until then it is all zeros.
  static const Configuration& Loaded();
  static void SetLoaded(Configuration configuration);
};

struct ConfigurationLoad {
  std::optional<Configuration> configuration;  // empty when refused
  std::string error;  // the JSON path of the fault and what is wrong with it
  std::vector<std::string> warnings;  // values the game runs with that look like mistakes
};

// Reads and checks a configuration file; every member must be present and no other.
ConfigurationLoad LoadConfiguration(const std::string& path);
ConfigurationLoad ParseConfiguration(std::string_view text);
// The limits the economy needs (no division by zero, no endless roll, no lookup out of range);
// empty when the configuration can run, else the first fault with its JSON path.
std::string ValidateConfiguration(const Configuration& configuration);
// What the game runs with but an author would want to know, each line starting with its JSON
// path: skill and grade pairs the hiring roll can draw that skillEffective lacks (they give 0),
// barrier entries past the last floor.
std::vector<std::string> ConfigurationWarnings(const Configuration& configuration);

void to_json(nlohmann::ordered_json& json, const Configuration& configuration);
