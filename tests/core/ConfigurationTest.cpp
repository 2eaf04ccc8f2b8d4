/*
 * Checks how a configuration text is accepted, refused or accepted with warnings, using the
 * shipped configuration as the known good starting point. Most tests copy that JSON, change one
 * thing, write it back to text and pass it to ParseConfiguration, so the same path from text to
 * result is exercised as for a real file. The result carries a configuration on success, an error
 * that begins with the field's path on refusal, and warnings beside a usable configuration. The
 * cases lean on the contents and entry order of the shipped file, so editing that file can require
 * edits here. The last test instead covers the process-wide loaded configuration.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Configuration.h"

namespace {

using Json = nlohmann::ordered_json;

// Reads and parses the shipped file on the first call and hands out the same object afterwards.
// Callers get a const reference and must copy it before changing anything, otherwise one case
// would leak into the next.
const Json& ShippedJson() {
  static const Json shipped = [] {
    // The path is joined from two adjacent literals, so IDLE_ASSETS_DIR has to be defined by the
    // build as a string literal.
    std::ifstream file(IDLE_ASSETS_DIR "/configuration.json");
    std::stringstream text;
    text << file.rdbuf();
    // If the file could not be opened, the text is empty and parse throws, so the calling test
    // fails here instead of going on with an empty configuration.
    return Json::parse(text.str());
  }();
  return shipped;
}

// One way to break a valid configuration, together with the field the refusal must name. A new
// limit in the parser is covered by adding a row to the table below.
struct Fault {
  const char* name;
  // Gets its own mutable copy. Indexing an object with an unknown key adds that member, which is
  // how the misspelt case works, but also means a typo in a row tests something other than
  // intended.
  std::function<void(Json&)> damage;
  const char* path;  // the message must start with "path: "
};

// Each limit broken once, on an otherwise valid configuration.
const Fault faults[] = {
    {"zero kitchen price growth", [](Json& j) { j["kitchen"]["upgradePriceFactor"] = 0; }, "kitchen.upgradePriceFactor"},
    {"zero elevator price growth", [](Json& j) { j["elevator"]["upgradePriceFactor"] = 0; }, "elevator.upgradePriceFactor"},
    {"falling restaurant prices", [](Json& j) { j["restaurant"]["upgradePriceFactor"] = -5; }, "restaurant.upgradePriceFactor"},
    {"no barrier step", [](Json& j) { j["kitchen"]["barrierStep"] = 0; }, "kitchen.barrierStep"},
    {"no kitchen bonus", [](Json& j) { j["kitchen"]["bonus"] = Json::array(); }, "kitchen.bonus"},
    {"no elevator bonus", [](Json& j) { j["elevator"]["bonus"] = Json::array(); }, "elevator.bonus"},
    {"no restaurant bonus", [](Json& j) { j["restaurant"]["bonus"] = Json::array(); }, "restaurant.bonus"},
    {"bonus levels not ascending",
     [](Json& j) { j["kitchen"]["bonus"][1]["level"] = j["kitchen"]["bonus"][0]["level"]; }, "kitchen.bonus[1].level"},
    {"transporter levels not ascending",
     [](Json& j) { j["kitchen"]["bonusTransporterLevel"] = {5, 3}; }, "kitchen.bonusTransporterLevel[1]"},
    {"waiter levels repeated", [](Json& j) { j["restaurant"]["bonusWaiterLevel"] = {5, 5}; }, "restaurant.bonusWaiterLevel[1]"},
    {"a barrier entry short", [](Json& j) { j["barrier"].erase(j["barrier"].size() - 1); }, "barrier"},
    {"a barrier without duration", [](Json& j) { j["barrier"][3]["unlockDuration"] = 0; }, "barrier[3].unlockDuration"},
    {"no kitchen skill can be drawn",
     [](Json& j) {
       // This row depends on the shipped order: the table needs at least six entries, and the one
       // at index 5 must have a skill above 2, or the swap would put a kitchen skill first.
       for (auto& entry : j["skillRate"])
         if (entry["skill"] <= 2) entry["rate"] = 0;
       // The first entry still wins the draw 0, so it must not be a kitchen skill.
       std::swap(j["skillRate"][0], j["skillRate"][5]);
     },
     "skillRate"},
    {"the only fitting skill is last with rate 1",
     [](Json& j) {
       // Taken by value because the next line replaces the whole table it comes from.
       Json last = j["skillRate"][0];  // UpgradeCost, the one skill a kitchen manager may have
       j["skillRate"] = {j["skillRate"][3], j["skillRate"][4], last};
       // The rates add up to 7 with the fitting skill's 1 at the very end. The expected refusal
       // means that a positive rate alone is not enough: a last entry with rate 1 counts as never
       // drawn.
       j["skillRate"][0]["rate"] = 3, j["skillRate"][1]["rate"] = 3, j["skillRate"][2]["rate"] = 1;
     },
     "skillRate"},
    {"negative skill rate", [](Json& j) { j["skillRate"][2]["rate"] = -1; }, "skillRate[2].rate"},
    {"grades not starting with Junior", [](Json& j) { j["experienceRate"][0]["experience"] = 1; }, "experienceRate"},
    {"only juniors can be drawn",
     [](Json& j) { for (size_t i = 1; i < j["experienceRate"].size(); ++i) j["experienceRate"][i]["rate"] = 0; },
     "experienceRate"},
    {"diamond price range reversed", [](Json& j) { j["kitchen"]["maxSuperCashUnlock"] = j["kitchen"]["minSuperCashUnlock"].get<int>() - 1; }, "kitchen.maxSuperCashUnlock"},
    {"instant cooking", [](Json& j) { j["kitchen"]["baseCookingTime"] = 0; }, "kitchen.baseCookingTime"},
    {"instant elevator loading", [](Json& j) { j["elevator"]["baseLoadingTime"] = 0; }, "elevator.baseLoadingTime"},
    {"waiters standing still", [](Json& j) { j["restaurant"]["baseWalkingSpeed"] = 0; }, "restaurant.baseWalkingSpeed"},
    {"cabin standing still", [](Json& j) { j["elevator"]["baseMovementSpeed"] = 0; }, "elevator.baseMovementSpeed"},
    {"zero capacity factor", [](Json& j) { j["kitchen"]["transporterCapacityFactor"] = 0; }, "kitchen.transporterCapacityFactor"},
    {"zero barrier divisor", [](Json& j) { j["kitchen"]["unlockBarrierFactor"] = 0; }, "kitchen.unlockBarrierFactor"},
    {"free first floor", [](Json& j) { j["kitchen"]["baseUnlockPrice"] = 0; }, "kitchen.baseUnlockPrice"},
    {"waiters carry nothing", [](Json& j) { j["restaurant"]["loadFactor"] = 0; }, "restaurant.loadFactor"},
    {"no levels", [](Json& j) { j["kitchen"]["maxLevel"] = 0; }, "kitchen.maxLevel"},
    {"no floors", [](Json& j) { j["kitchen"]["maxFloor"] = 0; }, "kitchen.maxFloor"},
    {"empty boost store", [](Json& j) { j["boost"]["boostIncomeMaxDuration"] = 0; }, "boost.boostIncomeMaxDuration"},
    {"no save key", [](Json& j) { j["general"]["dataName"] = ""; }, "general.dataName"},
    {"offline window reversed", [](Json& j) { j["general"]["maxOfflineTime"] = -1; }, "general.maxOfflineTime"},
    {"negative cooldown", [](Json& j) { j["skillEffective"][0]["cooldown"] = -1; }, "skillEffective[0].cooldown"},
    {"text instead of a number", [](Json& j) { j["kitchen"]["maxLevel"] = "50"; }, "kitchen.maxLevel"},
    {"text instead of a float", [](Json& j) { j["kitchen"]["baseCookingTime"] = "4"; }, "kitchen.baseCookingTime"},
    {"float beyond single precision", [](Json& j) { j["elevator"]["loadFactor"] = 1e300; }, "elevator.loadFactor"},
    {"unknown skill", [](Json& j) { j["skillRate"][0]["skill"] = 9; }, "skillRate[0].skill"},
    {"colour of three parts", [](Json& j) { j["experienceRate"][0]["textColor"] = {1, 1, 1}; }, "experienceRate[0].textColor"},
    {"colour channel above 1", [](Json& j) { j["experienceRate"][0]["textColor"][1] = 2; }, "experienceRate[0].textColor[1]"},
    {"picture that is not a name", [](Json& j) { j["experienceRate"][0]["avatar"] = 3; }, "experienceRate[0].avatar"},
    {"no skill strengths", [](Json& j) { j["skillEffective"] = Json::array(); }, "skillEffective"},
    {"a bonus at level 0", [](Json& j) { j["elevator"]["bonus"][0]["level"] = 0; }, "elevator.bonus[0].level"},
    {"a video boost that adds nothing", [](Json& j) { j["boost"]["boostIncomeDuration"] = 0; }, "boost.boostIncomeDuration"},
    {"no video ever pays diamonds", [](Json& j) { j["freeCash"]["watchAdLimited"] = 0; }, "freeCash.watchAdLimited"},
    {"free diamonds of nothing", [](Json& j) { j["freeCash"]["diamondBonus"] = 0; }, "freeCash.diamondBonus"},
    {"a barrier video that takes nothing off", [](Json& j) { j["barrier"][1]["reduceProcessTime"] = 0; },
     "barrier[1].reduceProcessTime"},
    {"member missing", [](Json& j) { j["freeCash"].erase("cooldownPerAds"); }, "freeCash.cooldownPerAds"},
    {"member misspelt", [](Json& j) { j["kitchen"]["maxLevle"] = 5; }, "kitchen.maxLevle"},
    {"block missing", [](Json& j) { j.erase("boost"); }, "boost"},
    {"a restaurant without a name", [](Json& j) { j["cities"][1]["name"] = ""; }, "cities[1].name"},
    {"a restaurant at a negative price", [](Json& j) { j["cities"][2]["price"] = -1; }, "cities[2].price"},
    {"a restaurant whose prices are free", [](Json& j) { j["cities"][1]["priceFactor"] = 0; }, "cities[1].priceFactor"},
    {"a restaurant that pays nothing", [](Json& j) { j["cities"][2]["incomeFactor"] = -2; }, "cities[2].incomeFactor"},
    {"a restaurant without a roof", [](Json& j) { j["cities"][1]["look"]["roof"] = ""; }, "cities[1].look.roof"},
    {"a sky of three parts", [](Json& j) { j["cities"][0]["look"]["sky"] = {1, 1, 1}; }, "cities[0].look.sky"},
    {"a restaurant without a look", [](Json& j) { j["cities"][1].erase("look"); }, "cities[1].look"},
};

TEST(ConfigurationTest, EachBrokenLimitIsRefusedNamingTheField) {
  for (const Fault& fault : faults) {
    // A fresh copy for each row, so the damage of earlier rows does not pile up and hide which
    // limit was refused.
    Json json = ShippedJson();
    fault.damage(json);
    ConfigurationLoad load = ParseConfiguration(json.dump());
    EXPECT_FALSE(load.configuration) << fault.name;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The added colon makes the path exact: "barrier: " does not match an error that starts with
    // "barrier[3].unlockDuration: ".
    EXPECT_EQ(load.error.rfind(std::string(fault.path) + ": ", 0), 0u)
        << fault.name << " gave: " << load.error;
  }
}

TEST(ConfigurationTest, WhatRunsButLooksMistakenIsAcceptedWithAWarningNamingIt) {
  auto drop = [](Json& j, int experience, int skill) {
    Json& table = j["skillEffective"];
    // Erasing moves the next entry into slot i, so i steps back before the loop advances. At i = 0
    // the unsigned value wraps around and the increment brings it back to 0.
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i]["experience"] == experience && table[i]["skill"] == skill) table.erase(i--);
  };
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    // An empty list demands that there are no warnings at all.
    std::vector<std::string> warnings;  // each must appear, in order, naming its path
  };
  const Case cases[] = {
      {"the shipped file", [](Json&) {}, {}},
      {"a barrier entry past the last floor", [](Json& j) { j["barrier"].push_back(j["barrier"][0]); },
       {"barrier: 1 entries past the last floor"}},
      {"pairs the roll can draw are missing",
       [&](Json& j) {
         // The two pairs differ in both grade and skill, and the expected text puts them in a
         // single warning. The closing semicolon in that text proves that no third pair is listed.
         drop(j, 1, 5);  // Senior LoadExpansion
         drop(j, 3, 1);  // Master WalkingSpeed
       },
       {"skillEffective: no entry for Senior LoadExpansion, Master WalkingSpeed;"}},
      {"a missing pair of a grade that is never drawn",
       [&](Json& j) {
         // The last grade gets one draw fewer than its rate, so a rate of 1 is never drawn.
         for (auto& grade : j["experienceRate"])
           if (grade["experience"] == 3) grade["rate"] = 1;
         drop(j, 3, 0);
       },
       {}},
  };
  for (const Case& c : cases) {
    Json json = ShippedJson();
    c.change(json);
    ConfigurationLoad load = ParseConfiguration(json.dump());
    ASSERT_TRUE(load.configuration) << c.name << ": " << load.error;
    // The counts must agree before the loop below indexes both lists, and this also catches a
    // warning nobody expected.
    ASSERT_EQ(load.warnings.size(), c.warnings.size()) << c.name;
    for (size_t i = 0; i < c.warnings.size(); ++i)
      EXPECT_EQ(load.warnings[i].rfind(c.warnings[i], 0), 0u) << c.name << " gave: " << load.warnings[i];
  }
}

// Two gaps within one grade must both be reported in one warning, skill 0 before skill 5, so the
// search does not stop at the first gap.
TEST(ConfigurationTest, EveryMissingPairIsNamed) {
  Json json = ShippedJson();
  Json& table = json["skillEffective"];
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i]["experience"] == 1 && (table[i]["skill"] == 5 || table[i]["skill"] == 0)) table.erase(i--);
  ConfigurationLoad load = ParseConfiguration(json.dump());
  ASSERT_TRUE(load.configuration) << load.error;
  ASSERT_EQ(load.warnings.size(), 1u);
  EXPECT_NE(load.warnings[0].find("Senior UpgradeCost, Senior LoadExpansion"), std::string::npos) << load.warnings[0];
}

// Such a number cannot be held in a Json value, so it is spliced into the text after dumping. The
// parser must still name the field, although the number itself cannot be stored.
TEST(ConfigurationTest, NumbersTooLargeForADoubleAreRefusedNamingTheField) {
  struct Overflow {
    const char* pointer;
    // Kept as text because the error must repeat it exactly as written, including the sign and the
    // capital E.
    const char* number;
    const char* path;
  };
  const Overflow overflows[] = {
      {"/general/startCash", "1e999", "general.startCash"},
      {"/kitchen/baseCookingTime", "-1e400", "kitchen.baseCookingTime"},
      {"/kitchen/bonus/1/superCash", "2E+999", "kitchen.bonus[1].superCash"},
  };
  for (const Overflow& overflow : overflows) {
    Json json = ShippedJson();
    // Using at with a pointer throws when the field does not exist, where plain indexing could
    // quietly create it.
    json.at(Json::json_pointer(overflow.pointer)) = "placeholder";
    std::string text = json.dump();
    // 13 is the length of the marker word, 11 letters, plus its two quotes. Removing the quotes
    // too leaves a bare number in the JSON.
    text.replace(text.find("\"placeholder\""), 13, overflow.number);
    ConfigurationLoad load = ParseConfiguration(text);
    EXPECT_FALSE(load.configuration) << overflow.path;
    // The whole message is compared here. A pointer such as /kitchen/bonus/1/superCash has to come
    // out as kitchen.bonus[1].superCash.
    EXPECT_EQ(load.error, std::string(overflow.path) + ": number " + overflow.number + " is out of range");
  }
}

TEST(ConfigurationTest, WrittenConfigurationReadsBackTheSame) {
  ConfigurationLoad load = ParseConfiguration(ShippedJson().dump());
  ASSERT_TRUE(load.configuration) << load.error;
  Json written = *load.configuration;
  ConfigurationLoad again = ParseConfiguration(written.dump());
  ASSERT_TRUE(again.configuration) << again.error;
  EXPECT_EQ(Json(*again.configuration), written);
  // Floats are written as the decimals they were read from.
  EXPECT_EQ(written["kitchen"]["transporterCapacityFactor"].dump(),
            ShippedJson()["kitchen"]["transporterCapacityFactor"].dump());
}

// Unlike the other blocks, of which a missing "boost" is refused above, "cities" may be left out
// and then yields an empty list.
TEST(ConfigurationTest, AFileWithoutRestaurantsPlaysOneAsBefore) {
  Json older = ShippedJson();
  older.erase("cities");
  ConfigurationLoad load = ParseConfiguration(older.dump());
  ASSERT_TRUE(load.configuration) << load.error;
  EXPECT_TRUE(load.configuration->cities.empty());
  // Every other value reads as in the shipped file.
  ConfigurationLoad shipped = ParseConfiguration(ShippedJson().dump());
  ASSERT_TRUE(shipped.configuration) << shipped.error;
  // Emptying the list on this side leaves the remaining values as the only possible difference.
  shipped.configuration->cities.clear();
  EXPECT_EQ(Json(*load.configuration), Json(*shipped.configuration));
}

// Neither failure belongs to a field, so the tests look for the file path or the reason anywhere
// in the message. Both must come back as an error in the result, not as an exception.
TEST(ConfigurationTest, MissingFileAndBrokenTextAreReported) {
  ConfigurationLoad missing = LoadConfiguration("/nonexistent/configuration.json");
  EXPECT_FALSE(missing.configuration);
  EXPECT_NE(missing.error.find("/nonexistent/configuration.json"), std::string::npos);
  EXPECT_NE(ParseConfiguration("{\"general\":").error.find("not valid JSON"), std::string::npos);
}

// SetLoaded changes state shared by the whole process, so the test puts a default configuration
// back at the end.
TEST(ConfigurationTest, LoadedIsWhatTheAppSet) {
  Configuration configuration;
  configuration.general.dataName = "LoadedTest";
  Configuration::SetLoaded(configuration);
  // EXPECT lets the test continue after a mismatch, so the reset below still runs. An ASSERT would
  // return early and leave "LoadedTest" in place for later tests.
  EXPECT_EQ(Configuration::Loaded().general.dataName, "LoadedTest");
  Configuration::SetLoaded(Configuration{});
}

}  // namespace
