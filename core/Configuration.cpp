/*
 * Turns JSON text into a configuration, refuses one whose values would break the game's
 * arithmetic, and keeps the one in use. Loading a file passes its text to ParseConfiguration,
 * which reads it, validates it and then collects warnings; a configuration comes back only when
 * the first two steps report no error. The checks share one way out: a broken rule throws a Fault
 * that names the member's path, and ValidateConfiguration turns it into text, so only the first
 * broken rule is reported. Parsing does not change the configuration in use; that takes a separate
 * call to SetLoaded.
 */
#include "core/Configuration.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/GameProcess.h"
#include "core/JsonReader.h"
#include "core/JsonWriter.h"

// Field lists, in declaration order: the single description of the file's members.

template <class V>
static void Fields(V& v, Configuration::NextBonusLevel& r) {
  // Each call hands the visitor a JSON member name and a reference to the field, so a reading
  // visitor can store through it. The comma operator runs the calls from left to right, which
  // makes the order written here the order of the visit.
  v("level", r.level), v("superCash", r.superCash);
}
template <class V>
static void Fields(V& v, Configuration::General& r) {
  v("dataName", r.dataName), v("startCash", r.startCash), v("startDiamond", r.startDiamond);
  v("idleCashRate", r.idleCashRate), v("minOfflineTime", r.minOfflineTime);
  v("maxOfflineTime", r.maxOfflineTime), v("baseInstantCoin", r.baseInstantCoin);
  v("instantCoinTime", r.instantCoinTime);
}
template <class V>
static void Fields(V& v, Configuration::Boost& r) {
  v("boostIncomeDuration", r.boostIncomeDuration);
  v("boostIncomeEffective", r.boostIncomeEffective);
  v("boostIncomeMaxDuration", r.boostIncomeMaxDuration);
  v("onlineBoostEffective", r.onlineBoostEffective);
  v("offlineBoostEffective", r.offlineBoostEffective);
}
template <class V>
static void Fields(V& v, Configuration::Kitchen& r) {
  v("maxLevel", r.maxLevel), v("maxFloor", r.maxFloor), v("barrierStep", r.barrierStep);
  v("baseUnlockPrice", r.baseUnlockPrice), v("baseManagerPrice", r.baseManagerPrice);
  v("minSuperCashUnlock", r.minSuperCashUnlock), v("maxSuperCashUnlock", r.maxSuperCashUnlock);
  v("baseCookingTime", r.baseCookingTime), v("baseWalkingSpeed", r.baseWalkingSpeed);
  v("hireManagerFactor", r.hireManagerFactor), v("unlockPriceFactor", r.unlockPriceFactor);
  v("upgradePriceFactor", r.upgradePriceFactor), v("upgradeBonusFactor", r.upgradeBonusFactor);
  v("unlockBarrierFactor", r.unlockBarrierFactor);
  v("transporterCapacityFactor", r.transporterCapacityFactor);
  // The bonus table is a list of NextBonusLevel records, whose own members are listed in the first
  // overload.
  v("bonusTransporterLevel", r.bonusTransporterLevel), v("bonus", r.bonus);
}
template <class V>
static void Fields(V& v, Configuration::Elevator& r) {
  v("maxLevel", r.maxLevel), v("baseManagerPrice", r.baseManagerPrice);
  v("baseUpgradePrice", r.baseUpgradePrice), v("loadFactor", r.loadFactor);
  v("baseLoadingTime", r.baseLoadingTime), v("baseMovementSpeed", r.baseMovementSpeed);
  v("hireManagerFactor", r.hireManagerFactor), v("upgradePriceFactor", r.upgradePriceFactor);
  v("movementSpeedFactor", r.movementSpeedFactor);
  v("upgradeLoadBonusFactor", r.upgradeLoadBonusFactor), v("bonus", r.bonus);
}
template <class V>
static void Fields(V& v, Configuration::Restaurant& r) {
  v("maxLevel", r.maxLevel), v("baseManagerPrice", r.baseManagerPrice);
  v("baseUpgradePrice", r.baseUpgradePrice), v("baseLoadingTime", r.baseLoadingTime);
  v("baseWalkingSpeed", r.baseWalkingSpeed), v("loadFactor", r.loadFactor);
  v("hireManagerFactor", r.hireManagerFactor), v("upgradePriceFactor", r.upgradePriceFactor);
  v("upgradeLoadBonusFactor", r.upgradeLoadBonusFactor);
  v("bonusWaiterLevel", r.bonusWaiterLevel), v("bonus", r.bonus);
}
template <class V>
static void Fields(V& v, Configuration::FreeCash& r) {
  v("diamondBonus", r.diamondBonus), v("watchAdLimited", r.watchAdLimited);
  v("cooldownPerAds", r.cooldownPerAds);
}
template <class V>
static void Fields(V& v, Configuration::Barrier& r) {
  v("unlockDuration", r.unlockDuration), v("diamondToUnlock", r.diamondToUnlock);
  v("reduceProcessTime", r.reduceProcessTime);
}
template <class V>
static void Fields(V& v, Configuration::SkillRate& r) {
  v("rate", r.rate), v("skill", r.skill);
  v("enableSprite", r.enableSprite), v("disableSprite", r.disableSprite);
}
template <class V>
static void Fields(V& v, Configuration::ExperienceRate& r) {
  v("rate", r.rate), v("avatar", r.avatar), v("textColor", r.textColor);
  v("borderColor", r.borderColor), v("experience", r.experience);
}
template <class V>
static void Fields(V& v, Configuration::SkillEffective& r) {
  v("effective", r.effective), v("cooldown", r.cooldown), v("remaining", r.remaining);
  v("skill", r.skill), v("experience", r.experience);
}
template <class V>
static void Fields(V& v, Configuration::Look& r) {
  v("sky", r.sky), v("facade", r.facade), v("shaft", r.shaft), v("roof", r.roof);
}
template <class V>
static void Fields(V& v, Configuration::City& r) {
  // The name strings are the file format: renaming one here makes existing files fail, because
  // ParseConfiguration rejects members it does not know.
  v("name", r.name), v("price", r.price), v("priceFactor", r.priceFactor);
  v("incomeFactor", r.incomeFactor), v("look", r.look);
}
template <class V>
static void Fields(V& v, Configuration& r) {
  v("general", r.general), v("boost", r.boost), v("kitchen", r.kitchen);
  v("elevator", r.elevator), v("restaurant", r.restaurant), v("freeCash", r.freeCash);
  v("barrier", r.barrier), v("skillRate", r.skillRate), v("experienceRate", r.experienceRate);
  // Files written before there were more restaurants have no list: they play one restaurant.
  v("skillEffective", r.skillEffective), v("cities", OptionalMember<std::vector<Configuration::City>>{r.cities});
}

// A local static is built on the first call, so it can be used from any initialiser whatever the
// order of the source files. Until SetLoaded runs it holds a default-constructed Configuration
// that no check has seen.
static Configuration& LoadedStorage() {
  static Configuration loaded;
  return loaded;
}

// The reference stays valid across SetLoaded but then shows the new values. Pointers, iterators or
// references into its lists and strings do not survive that call, so don't keep them.
const Configuration& Configuration::Loaded() { return LoadedStorage(); }

// Takes its own copy and moves it into the storage. Nothing is validated or locked here: pass a
// configuration that came out of ParseConfiguration, and don't call this while another thread
// reads Loaded.
void Configuration::SetLoaded(Configuration configuration) {
  LoadedStorage() = std::move(configuration);
}

// Adds only file access to ParseConfiguration. A file that cannot be opened gives an error and no
// configuration, like a file with bad content.
ConfigurationLoad LoadConfiguration(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {std::nullopt, "cannot open the configuration file " + path};
  std::ostringstream text;
  text << file.rdbuf();
  ConfigurationLoad result = ParseConfiguration(text.str());
  // Only a failed parse has an error to extend; on success the error stays empty and the warnings
  // are passed on without the path.
  if (!result.configuration) result.error = path + ": " + result.error;
  return result;
}

// The result holds either a configuration and an empty error, or an error and no configuration.
// Warnings never stop a load, and they are collected only for a configuration that passed
// validation.
ConfigurationLoad ParseConfiguration(std::string_view text) {
  ConfigurationLoad result;
  Configuration configuration;
  JsonReader reader;
  reader.rejectUnknownMembers = true;  // a misspelt member would otherwise read as missing
  if (!reader.Parse(text, configuration, result.error)) return result;
  // The reader settles whether the text has the right shape; this step settles whether the values
  // are usable together.
  result.error = ValidateConfiguration(configuration);
  if (!result.error.empty()) return result;
  result.warnings = ConfigurationWarnings(configuration);
  // The move comes last because the validation and the warnings both read the local configuration.
  result.configuration = std::move(configuration);
  return result;
}

// The signature is the one nlohmann's library looks up by argument type, so a Configuration
// converts to ordered_json directly. That JSON type keeps members in insertion order, where the
// plain one would sort them by name.
void to_json(nlohmann::ordered_json& json, const Configuration& configuration) {
  json = JsonWriter::Write(configuration);
}

// ---- Limits ----

namespace {

using Fault = JsonReader::Fault;

// Uses the reader's own spelling of an element's path, so faults found by the checks point to a
// place in the same way as faults found while reading.
std::string Element(const std::string& path, size_t index) {
  return JsonReader::Element(path, index);
}

// A stream prints a bound in its short form: 0.0 becomes "0", where std::to_string would give
// "0.000000".
template <class T>
std::string Text(T value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The way out for a broken rule: Fail throws, so code after a Require can rely on its condition.
// The path and message are built before the condition is looked at, so their expressions must be
// valid even when the rule is broken or holds.
void Require(bool holds, const std::string& path, const std::string& message) {
  if (!holds) JsonReader::Fail(path, message);
}

// Both arguments must have the same type for T to be deduced, which is why callers write 0.0 for a
// double and 0.0f for a float. The comparison is false for NaN, so NaN is refused too.
template <class T>
void AtLeast(T value, T lowest, const std::string& path) {
  Require(value >= lowest, path, "must be at least " + Text(lowest));
}

// A lower bound given by another field, named in the message.
void NotBelow(int value, int lowest, const char* lowestName, const std::string& path) {
  Require(value >= lowest, path,
          "must be at least " + std::string(lowestName) + " (" + std::to_string(lowest) + ")");
}

template <class T>
void Positive(T value, const std::string& path) {
  Require(value > 0, path, "must be greater than 0");
}

// A percentage ratio (x + 100) / 100 is used as a growth base, so it must stay positive.
void PositiveRatio(float percent, const std::string& path) {
  // At -100 the ratio is 0 and below it negative. A value of -50 passes and gives 0.5, a quantity
  // that shrinks with each step.
  Require(percent > -100, path, "must be greater than -100 (a ratio of 0 or less)");
}

// Upgrade prices divide by the ratio minus 1 and affordability takes a logarithm in its base.
void UpgradeFactor(float percent, const std::string& path) {
  // A factor of 15 gives the ratio 1.15 and a divisor of 0.15; a factor of 0 gives the ratio 1 and
  // a division by 0. Zero is tested first to get its own message, which leaves the negative values
  // to the next line.
  Require(percent != 0, path, "must not be 0 (upgrade prices divide by the growth)");
  Require(percent > 0, path, "must be greater than 0 (prices grow with each level)");
}

// The order is strict, so a repeated level is refused: 10, 20, 20 fails at index 2. An empty list
// or a single level passes.
void Ascending(const std::vector<int>& levels, const std::string& path) {
  for (size_t i = 1; i < levels.size(); ++i)
    Require(levels[i] > levels[i - 1], Element(path, i),
            "must be greater than the level before it (" + std::to_string(levels[i - 1]) + ")");
}

// Stricter than Ascending: the table may not be empty and each level must be at least 1. Ranges
// are checked over the whole table before the order, so a level of 0 is reported as too low and
// not as out of order.
void BonusTable(const std::vector<Configuration::NextBonusLevel>& bonus, const std::string& path) {
  Require(!bonus.empty(), path, "needs at least one entry (the bonus lookups read the ends)");
  std::vector<int> levels;
  for (size_t i = 0; i < bonus.size(); ++i) {
    levels.push_back(bonus[i].level);
    // Levels start at 1, and a last bonus of 0 means "none" to the lookups.
    AtLeast(bonus[i].level, 1, Element(path, i) + ".level");
    // A bonus of 0 is allowed.
    AtLeast(bonus[i].superCash, 0, Element(path, i) + ".superCash");
  }
  for (size_t i = 1; i < levels.size(); ++i)
    Require(levels[i] > levels[i - 1], Element(path, i) + ".level",
            "must be greater than the level before it (" + std::to_string(levels[i - 1]) + ")");
}

void CheckGeneral(const Configuration::General& g) {
  Require(!g.dataName.empty(), "general.dataName", "must not be empty (it is the save key)");
  AtLeast(g.startCash, 0.0, "general.startCash");
  AtLeast(g.startDiamond, 0, "general.startDiamond");
  AtLeast(g.idleCashRate, 0, "general.idleCashRate");
  AtLeast(g.minOfflineTime, 0, "general.minOfflineTime");
  // Equal limits pass; only a maximum under the minimum is refused.
  NotBelow(g.maxOfflineTime, g.minOfflineTime, "minOfflineTime", "general.maxOfflineTime");
  AtLeast(g.baseInstantCoin, 0, "general.baseInstantCoin");
  AtLeast(g.instantCoinTime, 0, "general.instantCoinTime");
}

void CheckBoost(const Configuration::Boost& b) {
  Positive(b.boostIncomeDuration, "boost.boostIncomeDuration");  // a watched video must add time
  AtLeast(b.boostIncomeEffective, 1, "boost.boostIncomeEffective");
  Positive(b.boostIncomeMaxDuration, "boost.boostIncomeMaxDuration");  // fill divisor
  AtLeast(b.onlineBoostEffective, 1, "boost.onlineBoostEffective");
  AtLeast(b.offlineBoostEffective, 1, "boost.offlineBoostEffective");
}

// Must run before CheckBarriers, which computes with maxFloor and barrierStep and relies on the
// limits set here.
void CheckKitchen(const Configuration::Kitchen& k) {
  AtLeast(k.maxLevel, 1, "kitchen.maxLevel");
  // With at least one floor, maxFloor - 1 cannot be negative, so its cast to an unsigned size in
  // BarriersNeeded cannot wrap round to a huge count.
  AtLeast(k.maxFloor, 1, "kitchen.maxFloor");
  // BarriersNeeded divides by this step.
  Positive(k.barrierStep, "kitchen.barrierStep");
  Positive(k.baseUnlockPrice, "kitchen.baseUnlockPrice");
  AtLeast(k.baseManagerPrice, 0, "kitchen.baseManagerPrice");
  AtLeast(k.minSuperCashUnlock, 0, "kitchen.minSuperCashUnlock");
  NotBelow(k.maxSuperCashUnlock, k.minSuperCashUnlock, "minSuperCashUnlock",
           "kitchen.maxSuperCashUnlock");
  Positive(k.baseCookingTime, "kitchen.baseCookingTime");
  Positive(k.baseWalkingSpeed, "kitchen.baseWalkingSpeed");
  Positive(k.hireManagerFactor, "kitchen.hireManagerFactor");
  Positive(k.unlockPriceFactor, "kitchen.unlockPriceFactor");
  UpgradeFactor(k.upgradePriceFactor, "kitchen.upgradePriceFactor");
  // Unlike the price factor above, this growth may be 0 or negative, as long as the ratio stays
  // above 0.
  PositiveRatio(k.upgradeBonusFactor, "kitchen.upgradeBonusFactor");
  Positive(k.unlockBarrierFactor, "kitchen.unlockBarrierFactor");
  Positive(k.transporterCapacityFactor, "kitchen.transporterCapacityFactor");
  Ascending(k.bonusTransporterLevel, "kitchen.bonusTransporterLevel");
  BonusTable(k.bonus, "kitchen.bonus");
}

// loadFactor is held to the rule for percentages here, so 0 or -50 passes, while the restaurant's
// field of the same name must be greater than 0.
void CheckElevator(const Configuration::Elevator& e) {
  AtLeast(e.maxLevel, 1, "elevator.maxLevel");
  AtLeast(e.baseManagerPrice, 0, "elevator.baseManagerPrice");
  Positive(e.baseUpgradePrice, "elevator.baseUpgradePrice");
  PositiveRatio(e.loadFactor, "elevator.loadFactor");
  Positive(e.baseLoadingTime, "elevator.baseLoadingTime");
  Positive(e.baseMovementSpeed, "elevator.baseMovementSpeed");
  Positive(e.hireManagerFactor, "elevator.hireManagerFactor");
  UpgradeFactor(e.upgradePriceFactor, "elevator.upgradePriceFactor");
  // Zero is allowed, unlike for the other factors of the elevator that must be positive.
  AtLeast(e.movementSpeedFactor, 0.0f, "elevator.movementSpeedFactor");
  PositiveRatio(e.upgradeLoadBonusFactor, "elevator.upgradeLoadBonusFactor");
  BonusTable(e.bonus, "elevator.bonus");
}

// Follows the elevator's pattern for prices, growth and the bonus table, and adds the ascending
// list of waiter levels, which may be empty.
void CheckRestaurant(const Configuration::Restaurant& r) {
  AtLeast(r.maxLevel, 1, "restaurant.maxLevel");
  AtLeast(r.baseManagerPrice, 0, "restaurant.baseManagerPrice");
  Positive(r.baseUpgradePrice, "restaurant.baseUpgradePrice");
  Positive(r.baseLoadingTime, "restaurant.baseLoadingTime");
  Positive(r.baseWalkingSpeed, "restaurant.baseWalkingSpeed");
  Positive(r.loadFactor, "restaurant.loadFactor");  // a waiter with no load earns nothing
  Positive(r.hireManagerFactor, "restaurant.hireManagerFactor");
  UpgradeFactor(r.upgradePriceFactor, "restaurant.upgradePriceFactor");
  PositiveRatio(r.upgradeLoadBonusFactor, "restaurant.upgradeLoadBonusFactor");
  Ascending(r.bonusWaiterLevel, "restaurant.bonusWaiterLevel");
  BonusTable(r.bonus, "restaurant.bonus");
}

void CheckFreeCash(const Configuration::FreeCash& f) {
  Positive(f.diamondBonus, "freeCash.diamondBonus");  // a claim or a watched video must pay
  Positive(f.watchAdLimited, "freeCash.watchAdLimited");  // with 0 no video would ever pay
  // A cooldown of 0 is allowed.
  AtLeast(f.cooldownPerAds, 0, "freeCash.cooldownPerAds");
}

// With maxFloor 30 and barrierStep 5 the division 29 / 5 gives 5 entries, for the barriers at 5,
// 10, 15, 20 and 25 kitchens; 30 is the top and needs none. A maxFloor of 31 needs 6. The caller
// must make sure that the step is greater than 0 and maxFloor at least 1.
size_t BarriersNeeded(const Configuration& c) {
  // One entry per barrier below the top floor; the barrier of K kitchens uses entry K / step - 1.
  return static_cast<size_t>((c.kitchen.maxFloor - 1) / c.kitchen.barrierStep);
}

// Too few entries are an error, since a barrier the player can reach would have no data. Too many
// are accepted here and reported by ConfigurationWarnings.
void CheckBarriers(const Configuration& c) {
  size_t needed = BarriersNeeded(c);
  Require(c.barrier.size() >= needed, "barrier",
          "needs " + std::to_string(needed) + " entries for maxFloor " +
              std::to_string(c.kitchen.maxFloor) + " and barrierStep " +
              std::to_string(c.kitchen.barrierStep) + ", found " +
              std::to_string(c.barrier.size()));
  // Goes over the whole list, so a bad value in a surplus entry is refused as well.
  for (size_t i = 0; i < c.barrier.size(); ++i) {
    std::string path = Element("barrier", i);
    Positive(c.barrier[i].unlockDuration, path + ".unlockDuration");  // countdown divisor
    AtLeast(c.barrier[i].diamondToUnlock, 0, path + ".diamondToUnlock");
    Positive(c.barrier[i].reduceProcessTime, path + ".reduceProcessTime");  // a watched video must shorten it
  }
}

// Sum of the weights, refused when it would not fit the int draw.
int RateTotal(const std::vector<int>& rates, size_t start, const std::string& path) {
  // Adding in 64 bits lets the sum pass the int limit without overflowing, so the test below sees
  // the true value: two rates of 2000000000 add up to 4000000000 and are refused. Entries before
  // start are left out, and a start at or past the end gives 0.
  int64_t total = 0;
  for (size_t i = start; i < rates.size(); ++i) total += rates[i];
  Require(total <= std::numeric_limits<int>::max(), path, "the rates add up beyond the int range");
  return static_cast<int>(total);
}

// How many of the draws 0 .. total - 1 the hiring roll maps to each entry: a draw v picks the
// first entry whose running sum reaches v, so the first entry wins one more value and the last
// one fewer than its rate.
std::vector<int> DrawsPerEntry(const std::vector<int>& rates, int total) {
  // Rates 50, 30, 20 with total 100 have the running sums 50, 80 and 100, which cover the draws 0
  // to 50, 51 to 80 and 81 to 99: 51, 30 and 19 draws. At the edges a rate misleads: a first entry
  // with rate 0 still gets the draw 0, and a last entry with rate 1 gets none.
  std::vector<int> draws(rates.size(), 0);
  // The highest draw already given away; -1 means that draw 0 is still free for the first entry.
  int64_t before = -1;
  int64_t sum = 0;
  for (size_t i = 0; i < rates.size(); ++i) {
    sum += rates[i];
    // The last running sum equals the total, one more than the highest draw, so it is capped.
    int64_t last = std::min<int64_t>(sum, total - 1);
    // ConfigurationWarnings can be called on a configuration that was not validated, where a
    // negative rate makes the running sum fall. The clamp to 0 and the maximum below then keep a
    // draw from being counted twice.
    draws[i] = static_cast<int>(std::max<int64_t>(0, last - before));
    before = std::max(before, last);
  }
  return draws;
}

// A positive total is not enough: a manager for each of the three locations must be able to get a
// skill, or the roll for that location could never find a fitting one.
void CheckSkillRates(const std::vector<Configuration::SkillRate>& table) {
  std::vector<int> rates;
  for (size_t i = 0; i < table.size(); ++i) {
    AtLeast(table[i].rate, 0, Element("skillRate", i) + ".rate");
    rates.push_back(table[i].rate);
  }
  int total = RateTotal(rates, 0, "skillRate");
  // An empty table ends here too, because its total is 0.
  Require(total > 0, "skillRate", "needs a positive rate");
  std::vector<int> draws = DrawsPerEntry(rates, total);
  for (Location location : {Location::Kitchen, Location::Elevator, Location::Restaurant}) {
    // Looks at the draws and not at the rates, because the two differ at the ends of the table:
    // with rates 9 and 1 the first entry takes all ten draws and the second is never picked.
    bool reachable = false;
    for (size_t i = 0; i < table.size(); ++i)
      reachable = reachable || (draws[i] > 0 && GameProcess::SkillFits(location, table[i].skill));
    Require(reachable, "skillRate",
            "no skill a " + std::string(EnumName(location)) +
                " manager can have is ever drawn; give one of its skills a positive rate");
  }
}

// Hiring uses the table in two ways, from the first entry and from the second, so both ranges must
// be usable. The emptiness test comes first in the condition to protect the access to table[0].
void CheckExperienceRates(const std::vector<Configuration::ExperienceRate>& table) {
  Require(!table.empty() && table[0].experience == Experience::Junior, "experienceRate",
          "must start with the Junior grade (hiring without juniors skips the first entry)");
  std::vector<int> rates;
  for (size_t i = 0; i < table.size(); ++i) {
    AtLeast(table[i].rate, 0, Element("experienceRate", i) + ".rate");
    rates.push_back(table[i].rate);
  }
  // Called only for its range check; the sum itself is not needed.
  RateTotal(rates, 0, "experienceRate");
  // A table with only the Junior entry sums to 0 from index 1 and is refused. The Junior rate
  // itself may be 0.
  Require(RateTotal(rates, 1, "experienceRate") > 0, "experienceRate",
          "needs a positive rate after the Junior entry (hiring without juniors draws from it)");
}

// Checks the entries one by one. A grade and skill without an entry is no error;
// ConfigurationWarnings lists such pairs.
void CheckSkillEffective(const std::vector<Configuration::SkillEffective>& table) {
  Require(!table.empty(), "skillEffective", "needs at least one entry (every manager skill would do nothing)");
  for (size_t i = 0; i < table.size(); ++i) {
    std::string path = Element("skillEffective", i);
    AtLeast(table[i].effective, 0, path + ".effective");
    AtLeast(table[i].cooldown, 0, path + ".cooldown");
    AtLeast(table[i].remaining, 0, path + ".remaining");
  }
}

// An empty list passes, which is how files without cities stay valid. A price of 0 is allowed, but
// the two factors must be positive.
void CheckCities(const std::vector<Configuration::City>& cities) {
  for (size_t i = 0; i < cities.size(); ++i) {
    std::string path = Element("cities", i);
    Require(!cities[i].name.empty(), path + ".name", "must not be empty (the map and the roof show it)");
    AtLeast(cities[i].price, 0.0, path + ".price");
    Positive(cities[i].priceFactor, path + ".priceFactor");  // prices are multiplied by it
    Positive(cities[i].incomeFactor, path + ".incomeFactor");  // with 0 the counter would pay nothing
    Require(!cities[i].look.roof.empty(), path + ".look.roof", "must name the roof art");
  }
}

}  // namespace

namespace {

// The grades a hire can get: the plain roll over every entry, and the roll without juniors.
std::vector<Experience> DrawnGrades(const std::vector<Configuration::ExperienceRate>& table) {
  // Collects each grade once, in the order in which the two rolls first reach it.
  std::vector<Experience> grades;
  // The second roll can reach a grade that the first cannot. Rates 70, 0, 30 give 71, 0 and 29
  // draws over the whole table; without the first entry, 0 and 30 give 1 and 29, so the middle
  // grade can be hired after all.
  for (size_t start : {size_t{0}, size_t{1}}) {
    // Skips both rolls for an empty table and the second one for a table with a single entry.
    if (start >= table.size()) continue;
    std::vector<int> rates;
    // Copies the tail, so that DrawsPerEntry treats its first entry as the first of the roll.
    // Index i here belongs to table[start + i].
    for (size_t i = start; i < table.size(); ++i) rates.push_back(table[i].rate);
    int total = RateTotal(rates, 0, "experienceRate");
    if (total <= 0) continue;
    std::vector<int> draws = DrawsPerEntry(rates, total);
    for (size_t i = 0; i < rates.size(); ++i)
      if (draws[i] > 0 && std::find(grades.begin(), grades.end(), table[start + i].experience) == grades.end())
        grades.push_back(table[start + i].experience);
  }
  return grades;
}

// The skills a hire can get at some location.
std::vector<ManagerSkill> DrawnSkills(const std::vector<Configuration::SkillRate>& table) {
  // May throw through RateTotal when the rates do not fit an int; ConfigurationWarnings catches
  // that.
  std::vector<int> rates;
  for (const auto& entry : table) rates.push_back(entry.rate);
  std::vector<ManagerSkill> skills;
  int total = RateTotal(rates, 0, "skillRate");
  if (total <= 0) return skills;
  std::vector<int> draws = DrawsPerEntry(rates, total);
  for (size_t i = 0; i < table.size(); ++i) {
    // One location that accepts the skill is enough, since the result covers hires at all three.
    bool fits = false;
    for (Location location : {Location::Kitchen, Location::Elevator, Location::Restaurant})
      fits = fits || GameProcess::SkillFits(location, table[i].skill);
    if (draws[i] > 0 && fits && std::find(skills.begin(), skills.end(), table[i].skill) == skills.end())
      skills.push_back(table[i].skill);
  }
  return skills;
}

// Tries every grade that can be drawn with every skill that can be drawn, and joins the pairs
// without an entry with commas. An empty result means that the table covers them all; pairs that
// can never be hired are not mentioned.
std::string MissingSkillPairs(const Configuration& c) {
  std::string missing;
  for (Experience grade : DrawnGrades(c.experienceRate)) {
    for (ManagerSkill skill : DrawnSkills(c.skillRate)) {
      bool found = std::any_of(c.skillEffective.begin(), c.skillEffective.end(), [&](const auto& entry) {
        return entry.experience == grade && entry.skill == skill;
      });
      if (!found) missing += (missing.empty() ? "" : ", ") + std::string(EnumName(grade)) + " " + std::string(EnumName(skill));
    }
  }
  return missing;
}

}  // namespace

// Reports what is legal but probably not intended. It makes no assumption that the configuration
// was validated, hence the catch and the guard below.
std::vector<std::string> ConfigurationWarnings(const Configuration& c) {
  std::vector<std::string> warnings;
  try {
    if (std::string missing = MissingSkillPairs(c); !missing.empty())
      warnings.push_back("skillEffective: no entry for " + missing +
                         "; managers hired with these get 0 strength, cooldown and duration");
  } catch (const Fault&) {
    // A table the checks refuse is reported by ValidateConfiguration.
  }
  // Repeats two limits of CheckKitchen, because BarriersNeeded would divide by a step of 0. For
  // maxFloor 30 and barrierStep 5, a list of 7 barriers gives a warning about 2 surplus entries.
  if (c.kitchen.barrierStep > 0 && c.kitchen.maxFloor > 0) {
    size_t needed = BarriersNeeded(c);
    if (c.barrier.size() > needed)
      warnings.push_back("barrier: " + std::to_string(c.barrier.size() - needed) + " entries past the last floor (" +
                         std::to_string(needed) + " are used for maxFloor " + std::to_string(c.kitchen.maxFloor) +
                         " and barrierStep " + std::to_string(c.kitchen.barrierStep) + ") are never used");
  }
  return warnings;
}

// Returns an empty string when all the rules hold. The order counts: CheckKitchen has to come
// before CheckBarriers, and of several broken rules the one checked first is reported.
std::string ValidateConfiguration(const Configuration& c) {
  try {
    CheckGeneral(c.general);
    CheckBoost(c.boost);
    CheckKitchen(c.kitchen);
    CheckElevator(c.elevator);
    CheckRestaurant(c.restaurant);
    CheckFreeCash(c.freeCash);
    CheckBarriers(c);
    CheckSkillRates(c.skillRate);
    CheckExperienceRates(c.experienceRate);
    CheckSkillEffective(c.skillEffective);
    CheckCities(c.cities);
  } catch (const Fault& fault) {
    return fault.Text();
  }
  return {};
}
