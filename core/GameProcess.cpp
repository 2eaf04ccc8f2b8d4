/*
 * Derives prices, working figures and newly rolled managers from the configuration and the
 * arguments of each call. The shared state is the configuration pointer and restaurantIndex, which
 * selects the city whose factors apply, so the index must be set before prices are asked for.
 * Prices are first rounded without the city's factor and then pass through Priced. Kitchen loads
 * start from the same unfactored floor price, so a dearer city does not raise them. The property
 * functions feed their rounded speeds and loads into GetTotalPerformance, and GetBottleneck
 * compares such throughputs.
 */
#include "core/GameProcess.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/JsonWriter.h"
#include "core/Rounding.h"
#include "platform/Random.h"

namespace {

// The percentage ratio (x + 100) / 100, in single precision as the rules require.
float Ratio(float percent) { return (percent + 100.0f) / 100.0f; }

// Products such as 0 times infinity give NaN, which would spread through each later sum and fail
// each comparison. Infinity itself passes through unchanged.
double NanToZero(double value) { return std::isnan(value) ? 0.0 : value; }

// Truncation toward zero that saturates instead of overflowing (NaN counts as the top).
int SaturatingInt(double value) {
  // The range has to be tested before the cast, because converting a double outside the int range
  // is undefined. 2.9 becomes 2, -2.9 becomes -2 and 1e12 becomes INT_MAX.
  if (std::isnan(value) || value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// A hiring roll that never fits is impossible with a checked configuration; this bounds the
// loop for one built by hand.
constexpr int maxSkillRolls = 10000;

}  // namespace

// Without a configuration the callers work on one shared default object. Being static, it outlives
// the call, so references into it stay valid.
const Configuration& GameProcess::Config() const {
  static const Configuration empty;
  return configuration ? *configuration : empty;
}

const Configuration::City* GameProcess::City() const {
  const std::vector<Configuration::City>& cities = Config().cities;
  // Must come before the clamp, whose upper bound would be -1 for an empty list. Null makes both
  // factors 1. With three cities, index 5 gives the last and index -1 the first.
  if (cities.empty()) return nullptr;
  // A restaurant past the list is priced and paid like the last one configured.
  return &cities[static_cast<size_t>(std::clamp(restaurantIndex, 0, static_cast<int>(cities.size()) - 1))];
}

double GameProcess::PriceFactor() const {
  const Configuration::City* city = City();
  return city ? city->priceFactor : 1.0;
}

double GameProcess::IncomeFactor() const {
  const Configuration::City* city = City();
  return city ? city->incomeFactor : 1.0;
}

double GameProcess::Priced(double price) const {
  double factor = PriceFactor();
  // A factor of exactly 1 returns the price as it came, without rounding it again. Otherwise the
  // product is rounded with ties to even: 15 * 1.5 = 22.5 becomes 22, and 25 * 1.5 = 37.5 becomes
  // 38.
  return factor == 1.0 ? price : NanToZero(RoundToEven(price * factor));
}

double GameProcess::GetFloorPrice(int floor) const { return Priced(FloorBasePrice(floor)); }

// The floor's price before the city's factor. Upgrade prices and kitchen loads build on this one;
// using GetFloorPrice there would bring the factor in too early.
double GameProcess::FloorBasePrice(int floor) const {
  const Configuration::Kitchen& k = Config().kitchen;
  floor = std::max(floor, 0);
  // Whole division counts the barriers up to this floor: with step 5, floors 0 to 4 have passed
  // none and floors 5 to 9 one. A step of 0 means no barriers and must not reach the division.
  int barriersPassed = k.barrierStep > 0 ? floor / k.barrierStep : 0;
  // With floor factor 2, base 10, barrier factor 3 and step 5, floor 5 costs 32 * 10 * 3 = 960.
  // Floor 0 costs exactly the base.
  return NanToZero(RoundToEven(std::pow(static_cast<double>(k.unlockPriceFactor), floor) *
                               k.baseUnlockPrice *
                               std::pow(static_cast<double>(k.unlockBarrierFactor), barriersPassed)));
}

int GameProcess::GetFloorPrice(int floor, double idleCash) const {
  const Configuration::Kitchen& k = Config().kitchen;
  // Minutes of idle income the cash price is worth; no income saturates to the top price.
  int minutes = SaturatingInt(GetFloorPrice(floor) / idleCash / 60.0);
  // A cash price of 36000 at 10 per second is 3600 seconds, so the result is 60 unless a bound
  // cuts it. The minimum is applied last and wins if the two bounds cross.
  return std::max(k.minSuperCashUnlock, std::min(minutes, k.maxSuperCashUnlock));
}

// Price of step levels bought at once, starting from level. A location that is none of the three
// costs 0.
double GameProcess::GetUpgradePrice(int level, int step, int reduce, Location location,
                                    int floor) const {
  const Configuration& c = Config();
  double base = 0;
  float ratio = 1;
  switch (location) {
    case Location::Kitchen:
      // Takes the floor price without the city's factor, because Priced below applies the factor
      // to the whole sum; with GetFloorPrice it would count twice.
      base = FloorBasePrice(floor), ratio = Ratio(c.kitchen.upgradePriceFactor);
      break;
    case Location::Elevator:
      base = c.elevator.baseUpgradePrice, ratio = Ratio(c.elevator.upgradePriceFactor);
      break;
    case Location::Restaurant:
      base = c.restaurant.baseUpgradePrice, ratio = Ratio(c.restaurant.upgradePriceFactor);
      break;
    default:
      return 0;
  }
  float growth = ratio - 1.0f;
  // A ratio of exactly 1 would make the closed formula divide by zero, so it is answered with 0,
  // as is a step below 1.
  if (growth == 0 || step <= 0) return 0;
  // Sum of base * r^k for k = level .. level + step - 1.
  double r = ratio;
  // Base 100, ratio 2, level 1 and step 2 give 100 * (8 - 2) / 1 = 600, which is 200 + 400. Level
  // and step are added as doubles so that large values cannot overflow an int.
  double price = Priced(NanToZero(RoundToEven(
      base * (std::pow(r, static_cast<double>(level) + step) - std::pow(r, level)) / growth)));
  // Leaves before the reduction, where infinity minus infinity, or infinity times 0, would turn
  // the price into NaN.
  if (!std::isfinite(price)) return price;
  reduce = std::clamp(reduce, 0, 100);  // a reduction is a percentage off, never a surcharge
  // A price of 600 with 25 % off is 600 - 6 * 25 = 450.
  return std::max(0.0, price + (price / -100.0) * reduce);  // 100 % off leaves -1e-14
}

// Returns how many levels the cash buys, not the level reached. The count can be passed to
// GetUpgradePrice as step with the same other arguments.
int GameProcess::GetMaxUpgradeLevel(double cash, int reduce, int level, Location location,
                                    int floor) const {
  const Configuration& c = Config();
  float ratio = 1;
  switch (location) {
    case Location::Kitchen: ratio = Ratio(c.kitchen.upgradePriceFactor); break;
    case Location::Elevator: ratio = Ratio(c.elevator.upgradePriceFactor); break;
    case Location::Restaurant: ratio = Ratio(c.restaurant.upgradePriceFactor); break;
    default: return 0;
  }
  int maxLevel = GetMaxLevel(location);
  // Already contains the reduction and the city's factor, so the estimate below needs neither.
  double firstPrice = GetUpgradePrice(level, 1, reduce, location, floor);
  // Largest n whose geometric sum firstPrice * (r^n - 1) / (r - 1) fits in cash.
  double n = std::log(cash / firstPrice * static_cast<double>(ratio - 1.0f) + 1.0) /
             std::log(static_cast<double>(ratio));
  // With a first price of 200, ratio 2 and cash 700, n is log2(700 / 200 + 1), about 2.17, so the
  // count is 2: 200 + 400 fits and another 800 does not. NaN, as from 0 / 0, counts as no level.
  int count = std::isnan(n) || n <= 0 ? 0 : SaturatingInt(n);
  int64_t left = static_cast<int64_t>(maxLevel) - level;
  // The sum is taken in 64 bits because count may be INT_MAX here. A level already past the
  // maximum makes left negative, and the count becomes 0.
  if (static_cast<int64_t>(count) + level > maxLevel) count = static_cast<int>(std::max<int64_t>(left, 0));
  // The formula starts from a rounded first price, so it can be a level off either way; the
  // price of the levels themselves decides. A couple of steps always suffice.
  for (int i = 0; i < 3 && count > 0 && GetUpgradePrice(level, count, reduce, location, floor) > cash; ++i) --count;
  // The test against left keeps the count within the maximum level. If the loop above found a
  // cheaper count that fits, this one stops at once, since the next count was just found too dear.
  for (int i = 0; i < 3 && count < left && GetUpgradePrice(level, count + 1, reduce, location, floor) <= cash; ++i)
    ++count;
  return count;
}

// Locations other than the elevator and the restaurant fall back to the kitchen's maximum;
// GetMaxUpgradeLevel has turned such locations away before it asks.
int GameProcess::GetMaxLevel(Location location) const {
  const Configuration& c = Config();
  switch (location) {
    case Location::Elevator: return c.elevator.maxLevel;
    case Location::Restaurant: return c.restaurant.maxLevel;
    default: return c.kitchen.maxLevel;
  }
}

// Gives null for a location without bonuses, so each lookup tests for that as well as for an empty
// table. The lookups compare with the first and last entries and stop at the first higher level,
// so the entries must be sorted by rising level.
const std::vector<Configuration::NextBonusLevel>* GameProcess::BonusTable(Location location) const {
  const Configuration& c = Config();
  switch (location) {
    case Location::Kitchen: return &c.kitchen.bonus;
    case Location::Elevator: return &c.elevator.bonus;
    case Location::Restaurant: return &c.restaurant.bonus;
    default: return nullptr;
  }
}

int GameProcess::GetNextBonusAtLevel(int level, Location location) const {
  const auto* table = BonusTable(location);
  // INT_MAX stands for no further bonus. With bonus levels 10, 25 and 50, level 10 gives 25, and
  // level 50 gives INT_MAX.
  if (!table || table->empty() || table->back().level <= level) return INT_MAX;
  for (const auto& entry : *table)
    if (entry.level > level) return entry.level;
  return INT_MAX;
}

int GameProcess::GetLastBonusAtLevel(int level, Location location) const {
  const auto* table = BonusTable(location);
  if (!table || table->empty() || table->front().level > level) return 0;
  // Finds the first entry above the level and returns the one before it, hence the start at 1.
  // With levels 10, 25 and 50, level 30 gives 25, while level 5 has already returned 0.
  for (size_t i = 1; i < table->size(); ++i)
    if ((*table)[i].level > level) return (*table)[i - 1].level;
  return 0;  // at or past the last bonus level
}

int GameProcess::GetDiamondBonus(int nextLevel, int currentLevel, Location location) const {
  const auto* table = BonusTable(location);
  if (!table || table->empty() || table->back().level < currentLevel) return 0;
  // Sums the bonuses above currentLevel up to and including nextLevel. With bonuses at 10 and 25,
  // going from 9 to 25 pays both and from 10 to 25 only the second, so consecutive upgrades never
  // pay one twice. The 64-bit sum is clamped only at the end.
  int64_t sum = 0;
  for (const auto& entry : *table)
    if (entry.level > currentLevel && entry.level <= nextLevel) sum += entry.superCash;
  return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

double GameProcess::GetTotalPerformance(int loop, float distance, float movementSpeed,
                                        double workingSpeed, double capacity) const {
  // The comparisons are written as negations so that NaN is refused as well as zero and negative
  // values; each of these would spoil the divisions below.
  if (!(capacity > 0) || !(workingSpeed > 0) || !(movementSpeed > 0)) return 0;
  float walk = 2.0f * distance / movementSpeed;  // there and back, in single precision
  // One cycle is the handling time, repeated loop times, plus the walk. Capacity 120, working
  // speed 60, distance 4 and movement speed 2 give 2 + 4 = 6 seconds and 20 per second; with loop
  // 2 the cycle is 8 seconds and the result 15.
  double cycle = capacity / workingSpeed * loop + static_cast<double>(walk);
  if (!(cycle > 0)) return 0;
  return NanToZero(RoundToEven(capacity / cycle));
}

KitchenProperties GameProcess::GetKitchenProperties(float distance, int floor, int level,
                                                    float multiplier) const {
  const Configuration::Kitchen& k = Config().kitchen;
  KitchenProperties p;
  // One transporter to start with and one more for each bonus level reached. With bonuses at 10
  // and 50, level 10 has two and level 60 three. Counting matches makes the order of the list
  // irrelevant.
  p.transporter = 1 + static_cast<int>(std::count_if(k.bonusTransporterLevel.begin(),
                                                     k.bonusTransporterLevel.end(),
                                                     [level](int at) { return at <= level; }));
  p.walkingSpeed = k.baseWalkingSpeed;
  // Dividing the factor by its own power makes floor 1 the neutral floor: with factor 2 the share
  // is 2 on floor 0, 1 on floor 1 and 0.25 on floor 3.
  double factor = k.transporterCapacityFactor;
  // Loads grow slower than floor prices: the factor's power of the floor scales them down.
  double capacityShare = factor / std::pow(factor, std::max(floor, 0));
  // The exponent is level - 1, so level 1 has the unraised load.
  p.transporterCapacity = NanToZero(RoundToEven(
      FloorBasePrice(floor) * capacityShare *
      std::pow(static_cast<double>(Ratio(k.upgradeBonusFactor)), level - 1.0) * multiplier));
  // The load divided by the cooking time, so one load takes about that time to cook. Without a
  // cooking time the speed is 0, which makes totalExtraction 0 too.
  p.workingSpeed =
      k.baseCookingTime > 0 ? NanToZero(RoundToEven(p.transporterCapacity / k.baseCookingTime)) : 0;
  // Describes a single transporter; the number of transporters does not enter the figure.
  p.totalExtraction =
      GetTotalPerformance(1, distance, p.walkingSpeed, p.workingSpeed, p.transporterCapacity);
  return p;
}

ElevatorProperties GameProcess::GetElevatorProperties(float distance, int level) const {
  const Configuration::Elevator& e = Config().elevator;
  ElevatorProperties p;
  // Ratio adds the base to the share: a loadFactor of 50 makes the first load 1.5 times the base
  // upgrade price.
  float firstLoad = Ratio(e.loadFactor) * static_cast<float>(e.baseUpgradePrice);
  p.load = NanToZero(RoundToEven(
      std::pow(static_cast<double>(Ratio(e.upgradeLoadBonusFactor)), level - 1.0) * firstLoad));
  p.loadingSpeed = e.baseLoadingTime > 0 ? NanToZero(RoundToEven(p.load / e.baseLoadingTime)) : 0;
  // Speed grows in a straight line, not by powers as the load does. Base 2 with factor 5 gives 2 +
  // 2 * 0.05 * 10 = 3 at level 10, and level 1 already includes one increment.
  float speed = e.baseMovementSpeed +
                e.baseMovementSpeed * (e.movementSpeedFactor / 100.0f) * static_cast<float>(level);
  p.movementSpeed = static_cast<float>(NanToZero(RoundToEven(speed, 2)));
  // Uses the rounded values stored in p, so the result agrees with the speed and load handed out
  // beside it.
  p.transportation = GetTotalPerformance(1, distance, p.movementSpeed, p.loadingSpeed, p.load);
  return p;
}

RestaurantProperties GameProcess::GetRestaurantProperties(float distance, int level) const {
  const Configuration::Restaurant& r = Config().restaurant;
  RestaurantProperties p;
  // Counted like the kitchen's transporters: one waiter, plus one for each bonus level at or below
  // the current level.
  p.waiter = 1 + static_cast<int>(std::count_if(r.bonusWaiterLevel.begin(),
                                                r.bonusWaiterLevel.end(),
                                                [level](int at) { return at <= level; }));
  // Unlike the elevator's, the waiter's load factor is a plain share: loadFactor / 100.
  float firstLoad = (r.loadFactor / 100.0f) * static_cast<float>(r.baseUpgradePrice);
  // Level 1 carries firstLoad itself, since its exponent is 0. With loadFactor 50 and base 200
  // that is 100, where the elevator's formula would give 300.
  p.loadPerWaiter = NanToZero(RoundToEven(
      std::pow(static_cast<double>(Ratio(r.upgradeLoadBonusFactor)), level - 1.0) * firstLoad));
  p.loadingSpeed =
      r.baseLoadingTime > 0 ? NanToZero(RoundToEven(p.loadPerWaiter / r.baseLoadingTime)) : 0;
  p.walkingSpeed = r.baseWalkingSpeed;
  // A waiter spends the loading time twice per cycle: loading and serving.
  p.transportation =
      GetTotalPerformance(2, distance, p.walkingSpeed, p.loadingSpeed, p.loadPerWaiter);
  return p;
}

double GameProcess::GetManagerPrice(int count, Location position) const {
  const Configuration& c = Config();
  float factor = 0;
  int base = 0;
  switch (position) {
    case Location::Kitchen:
      factor = c.kitchen.hireManagerFactor, base = c.kitchen.baseManagerPrice;
      break;
    case Location::Elevator:
      factor = c.elevator.hireManagerFactor, base = c.elevator.baseManagerPrice;
      break;
    case Location::Restaurant:
      factor = c.restaurant.hireManagerFactor, base = c.restaurant.baseManagerPrice;
      break;
    default:
      return 0;
  }
  // The first manager costs the base price and each further one multiplies it: base 100 and factor
  // 3 give 100, 300 and 900 for counts 0, 1 and 2. A negative count is priced as 0.
  return Priced(NanToZero(RoundToEven(std::pow(static_cast<double>(factor), std::max(count, 0)) * base)));
}

// UpgradeCost fits all three locations, and GetManagerProfile relies on this for its fallback.
// Removing it from one of them would let that fallback produce a skill that doesn't fit.
bool GameProcess::SkillFits(Location location, ManagerSkill skill) {
  switch (location) {
    case Location::Kitchen:
      return skill == ManagerSkill::UpgradeCost || skill == ManagerSkill::WalkingSpeed ||
             skill == ManagerSkill::CookingSpeed;
    case Location::Elevator:
      return skill == ManagerSkill::UpgradeCost || skill == ManagerSkill::LoadingSpeed ||
             skill == ManagerSkill::MovementSpeed || skill == ManagerSkill::LoadExpansion;
    case Location::Restaurant:
      return skill == ManagerSkill::UpgradeCost || skill == ManagerSkill::WalkingSpeed ||
             skill == ManagerSkill::LoadingSpeed || skill == ManagerSkill::LoadExpansion;
    default:
      return false;
  }
}

// A draw v in 0 .. total - 1 picks the first entry at which v minus the running sum is <= 0.
Experience GameProcess::RollExperience(bool noJunior) const {
  const auto& table = Config().experienceRate;
  // Leaving out juniors means skipping the first entry, so the table must list Junior first.
  size_t start = noJunior ? 1 : 0;
  if (table.size() <= start) return noJunior ? Experience::Senior : Experience::Junior;
  int64_t total = 0;
  for (size_t i = start; i < table.size(); ++i) total += table[i].rate;
  // The total covers only the entries in play, so skipping the first leaves the others their
  // weights. With rates 70, 25 and 5, draws 0 to 70 pick the first entry, 71 to 95 the second and
  // 96 to 99 the third.
  int v = Random::Range(0, static_cast<int>(std::clamp<int64_t>(total, 0, INT_MAX)));
  for (size_t i = start; i < table.size(); ++i) {
    v -= table[i].rate;
    if (v <= 0) return table[i].experience;
  }
  return table.back().experience;
}

// Draws from the whole skill table without regard to location, by the same subtraction as
// RollExperience; GetManagerProfile discards what doesn't fit.
ManagerSkill GameProcess::RollSkill() const {
  const auto& table = Config().skillRate;
  if (table.empty()) return ManagerSkill::UpgradeCost;
  int64_t total = 0;
  for (const auto& entry : table) total += entry.rate;
  int v = Random::Range(0, static_cast<int>(std::clamp<int64_t>(total, 0, INT_MAX)));
  for (const auto& entry : table) {
    v -= entry.rate;
    if (v <= 0) return entry.skill;
  }
  return table.back().skill;
}

// Stores the price as given, without computing or charging it. Fields not set here keep the
// defaults of ManagerProfile.
ManagerProfile GameProcess::GetManagerProfile(Location location, double price,
                                              bool noJunior) const {
  ManagerProfile profile;
  profile.price = price;
  profile.location = location;
  profile.experience = RollExperience(noJunior);
  profile.skill = ManagerSkill::UpgradeCost;  // allowed everywhere: the bound's fallback
  // Drawing again after a misfit leaves the fitting skills their chances relative to each other,
  // so the table needs no separate weights for each location.
  for (int roll = 0; roll < maxSkillRolls; ++roll) {
    ManagerSkill skill = RollSkill();
    if (SkillFits(location, skill)) {
      profile.skill = skill;
      break;
    }
  }
  return profile;
}

// The first matching entry wins if a pair is listed twice. The pointer leads into the
// configuration and must not outlive it.
const Configuration::SkillEffective* GameProcess::FindSkillEffective(Experience experience,
                                                                     ManagerSkill skill) const {
  for (const auto& entry : Config().skillEffective)
    if (entry.experience == experience && entry.skill == skill) return &entry;
  return nullptr;
}

const Configuration::ExperienceRate* GameProcess::FindExperienceRate(Experience experience) const {
  for (const auto& entry : Config().experienceRate)
    if (entry.experience == experience) return &entry;
  return nullptr;
}

// A pair missing from the configuration has duration 0; the cooldown and effect lookups below
// answer 0 in the same way.
int GameProcess::GetManagerSkillDuration(Experience experience, ManagerSkill skill) const {
  const auto* entry = FindSkillEffective(experience, skill);
  return entry ? entry->remaining : 0;
}

int GameProcess::GetManagerSkillCooldown(Experience experience, ManagerSkill skill) const {
  const auto* entry = FindSkillEffective(experience, skill);
  return entry ? entry->cooldown : 0;
}

int GameProcess::GetManagerSkillEffective(Experience experience, ManagerSkill skill) const {
  const auto* entry = FindSkillEffective(experience, skill);
  return entry ? entry->effective : 0;
}

std::string GameProcess::GetManagerAvatarSprite(Experience experience) const {
  const auto* entry = FindExperienceRate(experience);
  return entry ? entry->avatar : std::string();
}

// An experience missing from the table gives the clear colour, so text drawn with it doesn't show.
Color GameProcess::GetManagerTextColor(Experience experience) const {
  const auto* entry = FindExperienceRate(experience);
  return entry ? entry->textColor : Color::Clear();
}

Color GameProcess::GetManagerBorderColor(Experience experience) const {
  const auto* entry = FindExperienceRate(experience);
  return entry ? entry->borderColor : Color::Clear();
}

// The sprites come from the table that also holds the skill rates, so a skill not listed there
// yields an empty name.
std::string GameProcess::GetManagerSkillSprite(ManagerSkill skill, bool value) const {
  for (const auto& entry : Config().skillRate)
    if (entry.skill == skill) return value ? entry.enableSprite : entry.disableSprite;
  return {};
}

double GameProcess::GetInstantCash(double idleCash) const {
  const Configuration::General& g = Config().general;
  double cash = RoundToEven(g.instantCoinTime * idleCash);
  // The base amount replaces a result of zero or less and is no minimum: time 600 with idle income
  // 5 pays 3000, no income pays the base, and a small positive result is paid as it is.
  return cash > 0 ? cash : g.baseInstantCoin;
}

// Reads the figure that stage points to, so assigning a new stage changes the answer.
// GetBottleneck uses this to keep its running minimum.
double Bottleneck::Throughput() const {
  switch (stage) {
    case Location::Kitchen: return kitchenExtraction;
    case Location::Elevator: return elevatorTransportation;
    case Location::Restaurant: return restaurantTransportation;
  }
  return 0;
}

Bottleneck GameProcess::GetBottleneck(double kitchenExtraction, double elevatorTransportation,
                                      double restaurantTransportation) {
  Bottleneck b{Location::Kitchen, kitchenExtraction, elevatorTransportation, restaurantTransportation};
  // Strictly smaller only, so a tie keeps the earlier stage: upstream food is needed first.
  if (elevatorTransportation < b.Throughput()) b.stage = Location::Elevator;
  // Compares with the smaller of the first two, since the line above may have moved the stage. For
  // 50, 30 and 30 the elevator takes over from the kitchen and the restaurant, being equal, does
  // not.
  if (restaurantTransportation < b.Throughput()) b.stage = Location::Restaurant;
  return b;
}

// Each Fields overload passes its record's fields by name to the visitor v, which decides what to
// do with them. A field added to the struct stays unknown to the visitor until it is named here
// too.
template <class V>
static void Fields(V& v, KitchenProperties& r) {
  v("transporter", r.transporter), v("walkingSpeed", r.walkingSpeed);
  v("workingSpeed", r.workingSpeed), v("totalExtraction", r.totalExtraction);
  v("transporterCapacity", r.transporterCapacity);
}
template <class V>
static void Fields(V& v, ElevatorProperties& r) {
  v("load", r.load), v("loadingSpeed", r.loadingSpeed), v("transportation", r.transportation);
  v("movementSpeed", r.movementSpeed);
}
template <class V>
static void Fields(V& v, RestaurantProperties& r) {
  v("waiter", r.waiter), v("loadingSpeed", r.loadingSpeed), v("loadPerWaiter", r.loadPerWaiter);
  v("transportation", r.transportation), v("walkingSpeed", r.walkingSpeed);
}

template <class V>
static void Fields(V& v, Bottleneck& r) {
  v("stage", r.stage), v("kitchenExtraction", r.kitchenExtraction);
  v("elevatorTransportation", r.elevatorTransportation);
  v("restaurantTransportation", r.restaurantTransportation);
}

// The JSON library finds these overloads by argument type, which lets a record be assigned
// straight to an ordered_json value. They must stay in the namespace of the record types for that.
void to_json(nlohmann::ordered_json& json, const Bottleneck& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const KitchenProperties& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const ElevatorProperties& record) {
  json = JsonWriter::Write(record);
}
void to_json(nlohmann::ordered_json& json, const RestaurantProperties& record) {
  json = JsonWriter::Write(record);
}
