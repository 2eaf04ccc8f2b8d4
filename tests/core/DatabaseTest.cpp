/*
 * Checks that a game record survives being written as JSON text and read back, and that damaged
 * text is refused with a message saying where the damage lies. Most tests start from FullRecord,
 * pass it through ToJsonText, sometimes alter the text or a parsed copy of it, and hand the result
 * to ParseDatabase. That call yields either a database or an error, so the tests look at the
 * database before they dereference it. The current culture and the fixed clock matter just to the
 * test of the configured constructor, which compares formatted times.
 */
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "core/Configuration.h"
#include "core/Database.h"
#include "platform/Clock.h"
#include "platform/Culture.h"

namespace {

using Json = nlohmann::ordered_json;

// A record with every field away from its new value, two kitchens and a kitchen manager.
Database FullRecord() {
  Database d;
  d.cash = 1234567.891011;
  d.diamond = 42;
  // Lists hold two unequal entries, so a reader that swaps, drops or repeats elements changes the
  // record and fails the equality checks.
  d.item = {{3600, 2, 3}, {1800, 5, 1}};
  d.freeCashData = {false, 3, "12/18/2026 9:10:15 AM", "12/17/2026 11:59:59 PM"};
  d.soundSetting = {true, false};
  Restaurant r;
  r.idleCash = 0.1;
  r.dateTime = "12/18/2026 9:10:15 AM";
  r.boost = {120, {{3600, 2, 100}, {600, 3, 7}}};
  r.barrier = {BarrierState::Process, 250, 10};
  // 5e-324 is the smallest positive double. A writer with too few digits, or a reader that flushes
  // tiny values to zero, would lose it.
  r.elevator = {17, 5e-324};
  r.restaurant = {23};
  // Floors run 0, 1 in list order because the reader refuses a kitchen whose floor differs from
  // its index. The damage cases below rely on this.
  r.kitchen = {{40, 0, 1e300}, {3, 1, 2.5}};
  // The kitchen manager names floor 1, the last of the two kitchens, so it sits right at the edge
  // of the accepted range. The elevator manager has an empty lastActive, which must stay legal.
  r.profile = {{true, 600, 1, 45, "12/18/2026 9:00:00 AM", Location::Kitchen,
                ManagerSkill::CookingSpeed, ManagerState::Boosting, Experience::Master},
               {false, 800, 0, 0, "", Location::Elevator, ManagerSkill::LoadExpansion,
                ManagerState::Ready, Experience::Junior}};
  r.kitchenRecruitment = 2;
  r.elevatorRecruitment = 1;
  r.restaurantRecruitment = 0;
  d.restaurant = {r};
  // The repeated 3 is deliberate test data: completed steps form a plain list, and loading must
  // not remove duplicates.
  d.tutorialCompleted = {1, 2, 3, 3};
  return d;
}

TEST(DatabaseTest, NewRecordStartsWithConfiguredBalancesAndNoKitchen) {
  Culture::SetCurrent("en-US");
  // The clock stands still so that the constructor and the expected text below are made from the
  // same instant. With a running clock the two could fall in different seconds.
  Clock::SetFixed(Clock::TimePoint(std::chrono::seconds(1'800'000'000)));
  Configuration configuration;
  configuration.general.startCash = 100;
  configuration.general.startDiamond = 20;
  configuration.kitchen.barrierStep = 5;

  Database d(configuration);
  // Must be read before Clock::Reset, while the fixed time still applies.
  std::string now = Culture::Current().FormatDateTime(Clock::LocalNow());
  Clock::Reset();

  EXPECT_EQ(d.cash, 100);
  EXPECT_EQ(d.diamond, 20);
  EXPECT_EQ(d.targetRestaurant, 0);
  EXPECT_TRUE(d.item.empty() && d.tutorialCompleted.empty());
  EXPECT_TRUE(d.freeCashData.free);
  EXPECT_EQ(d.freeCashData.lastTimeWatchAd, now);
  EXPECT_EQ(d.freeCashData.lastTimeGetFree, now);
  EXPECT_FALSE(d.soundSetting.sound || d.soundSetting.music);
  ASSERT_EQ(d.restaurant.size(), 1u);
  const Restaurant& r = d.restaurant[0];
  EXPECT_EQ(r.dateTime, now);
  EXPECT_TRUE(r.kitchen.empty() && r.profile.empty());
  EXPECT_EQ(r.elevator.level, 1);
  EXPECT_EQ(r.restaurant.level, 1);
  // The third value, the next barrier floor, comes from the configured barrierStep of 5; the
  // barrier starts locked with no time remaining.
  EXPECT_EQ(r.barrier, (BarrierData{BarrierState::Locked, 0, 5}));
  EXPECT_EQ(r.boost, BoostData{});
}

// Pins the exact text, so renaming, reordering or adding a member fails here even when reading and
// writing still agree with each other. Doubles keep a decimal point (100.0) while integers have
// none (0), and enumerations are stored as numbers. Each list gets one element because an empty
// one would not show the layout of its entries.
TEST(DatabaseTest, StoredFormHasEveryMemberInDeclarationOrder) {
  Database d;
  d.cash = 100;
  d.item = {{1, 2, 3}};
  Restaurant r;
  r.kitchen = {{1, 0, 0}};
  r.profile = {ManagerProfile{}};
  r.boost.boosts = {{4, 5, 6}};
  d.restaurant = {r};
  d.tutorialCompleted = {1};
  EXPECT_EQ(ToJsonText(d),
            R"({"cash":100.0,"diamond":0,"targetRestaurant":0,)"
            R"("item":[{"duration":1,"effective":2,"itemCount":3}],)"
            R"("freeCashData":{"free":true,"watchAds":0,"lastTimeWatchAd":"","lastTimeGetFree":""},)"
            R"("soundSetting":{"sound":false,"music":false},)"
            R"("restaurant":[{"idleCash":0.0,"dateTime":"",)"
            R"("boost":{"boostRemaining":0,"boosts":[{"duration":4,"effective":5,"remaining":6}]},)"
            R"("barrier":{"state":0,"unlockRemaining":0,"nextBarrierFloor":0},)"
            R"("elevator":{"level":1,"cash":0.0},"restaurant":{"level":1},)"
            R"("kitchen":[{"level":1,"floor":0,"cash":0.0}],)"
            R"("profile":[{"assign":false,"price":0.0,"kitchenFloor":0,"remainingTime":0,)"
            R"("lastActive":"","location":0,"skill":0,"state":0,"experience":0}],)"
            R"("kitchenRecruitment":0,"elevatorRecruitment":0,"restaurantRecruitment":0}],)"
            R"("tutorialCompleted":[1]})");
}

TEST(DatabaseTest, RecordReadsBackEqualInEveryField) {
  Database original = FullRecord();
  std::string text = ToJsonText(original);
  DatabaseParse parsed = ParseDatabase(text);
  // ASSERT rather than EXPECT, because the next line dereferences the result. The parser's own
  // message is printed on failure.
  ASSERT_TRUE(parsed.database) << parsed.error;
  EXPECT_EQ(*parsed.database, original);
  // Comparing the text as well catches differences that == on doubles hides, such as 0.0 against
  // -0.0.
  EXPECT_EQ(ToJsonText(*parsed.database), text);
}

TEST(DatabaseTest, DoublesRoundTripExactly) {
  // Values that expose short or inexact formatting: fractions without a finite binary form, both
  // ends of the double range, negative zero, and 9007199254740993, which is 2^53 + 1 and already
  // becomes 9007199254740992 as a literal. The test therefore compares with the stored double, not
  // with the digits in the source.
  const double values[] = {0.1, 1.0 / 3.0, 123456789.123456789, 1e300, 5e-324, -0.0,
                           std::numeric_limits<double>::max(), 9007199254740993.0, 2.5e15};
  for (double value : values) {
    Database d = FullRecord();
    d.cash = value;
    d.restaurant[0].idleCash = value;
    d.restaurant[0].profile[0].price = value;
    DatabaseParse parsed = ParseDatabase(ToJsonText(d));
    ASSERT_TRUE(parsed.database) << parsed.error;
    EXPECT_EQ(parsed.database->cash, value);
    // -0.0 == 0.0 is true, so the sign of zero needs its own check.
    EXPECT_EQ(std::signbit(parsed.database->cash), std::signbit(value));
    EXPECT_EQ(parsed.database->restaurant[0].idleCash, value);
    EXPECT_EQ(parsed.database->restaurant[0].profile[0].price, value);
  }
}

TEST(DatabaseTest, NeverActivatedManagerKeepsAnEmptyLastActive) {
  DatabaseParse parsed = ParseDatabase(ToJsonText(FullRecord()));
  ASSERT_TRUE(parsed.database);
  EXPECT_EQ(parsed.database->restaurant[0].profile[1].lastActive, "");
}

// The check of kitchenFloor against the kitchen list applies to kitchen managers alone. The
// elevator manager left here has kitchenFloor 0 although no kitchen 0 exists, and the record still
// loads.
TEST(DatabaseTest, NonKitchenManagersNeedNoKitchen) {
  Database d = FullRecord();
  d.restaurant[0].kitchen.clear();
  // The kitchen manager has to go too, since its floor 1 would no longer exist and the record
  // would be refused for that reason.
  d.restaurant[0].profile.erase(d.restaurant[0].profile.begin());  // keep the elevator manager
  EXPECT_TRUE(ParseDatabase(ToJsonText(d)).database);
}

struct Damage {
  const char* pointer;  // JSON pointer of the damaged member
  Json value;  // its new value; discarded means removed
  const char* path;  // the path the message must start with
};

TEST(DatabaseTest, DamagedSavesAreRefusedNamingTheField) {
  // Each row breaks one member of an otherwise good record. For diamond, 1e12 is a double and
  // 3000000000 an unsigned integer, so the range check is reached through both number kinds; both
  // exceed 2147483647. Among the floors, kitchen 1 claiming floor 5 breaks the index rule, and
  // kitchenFloor 2 is one past the last of two kitchens.
  const Damage damages[] = {
      {"/cash", "lots", "cash: expected a number"},
      {"/diamond", 1.5, "diamond: expected a whole number"},
      {"/diamond", 1e12, "diamond: "},
      {"/diamond", 3000000000u, "diamond: "},
      {"/item", Json::object(), "item: expected an array"},
      {"/soundSetting/sound", 0, "soundSetting.sound: expected true or false"},
      {"/freeCashData", Json::value_t::discarded, "freeCashData: missing"},
      {"/restaurant/0/barrier/nextBarrierFloor", Json::value_t::discarded,
       "restaurant[0].barrier.nextBarrierFloor: missing"},
      {"/restaurant/0/barrier/state", 3, "restaurant[0].barrier.state: unknown value 3"},
      {"/restaurant/0/profile/0/location", -1, "restaurant[0].profile[0].location: unknown value"},
      {"/restaurant/0/profile/0/skill", 6, "restaurant[0].profile[0].skill: unknown value"},
      {"/restaurant/0/profile/1/state", "Ready", "restaurant[0].profile[1].state: expected a whole"},
      {"/restaurant/0/profile/0/experience", 4, "restaurant[0].profile[0].experience: unknown"},
      {"/restaurant/0/profile/0/lastActive", nullptr, "restaurant[0].profile[0].lastActive: expected a string"},
      {"/restaurant/0/kitchen/1/floor", 5, "restaurant[0].kitchen[1].floor: "},
      {"/restaurant/0/kitchen/0/floor", 1, "restaurant[0].kitchen[0].floor: "},
      {"/restaurant/0/kitchen/0/level", 0, "restaurant[0].kitchen[0].level: must be at least 1"},
      {"/restaurant/0/elevator/level", 0, "restaurant[0].elevator.level: must be at least 1"},
      {"/restaurant/0/restaurant/level", -3, "restaurant[0].restaurant.level: must be at least 1"},
      {"/restaurant/0/profile/0/kitchenFloor", 2, "restaurant[0].profile[0].kitchenFloor: "},
      {"/restaurant/0/profile/0/kitchenFloor", -1, "restaurant[0].profile[0].kitchenFloor: "},
      {"/restaurant", Json::array(), "restaurant: needs at least one"},
      {"/tutorialCompleted/1", "2", "tutorialCompleted[1]: expected a whole number"},
  };
  for (const Damage& damage : damages) {
    // A fresh copy for each row keeps one row's damage from hiding the next.
    Json json = Json::parse(ToJsonText(FullRecord()));
    Json::json_pointer pointer(damage.pointer);
    // A discarded value serves as the removal marker because null is itself a value under test
    // (see lastActive). Removal goes through the parent, and at() throws on a missing member, so a
    // mistyped pointer fails the test instead of adding something new.
    if (damage.value.is_discarded())
      json.at(pointer.parent_pointer()).erase(pointer.back());
    else
      json.at(pointer) = damage.value;
    DatabaseParse parsed = ParseDatabase(json.dump());
    EXPECT_FALSE(parsed.database) << damage.pointer;
    // rfind with position 0 can match just at the start, which makes this a prefix test: the path
    // has to come first in the message.
    EXPECT_EQ(parsed.error.rfind(damage.path, 0), 0u) << parsed.error;
  }
}

TEST(DatabaseTest, TextThatIsNotARecordIsRefused) {
  const char* texts[] = {"", "not json", "{\"cash\": 1", "[1, 2]", "null", "{}"};
  for (const char* text : texts) {
    DatabaseParse parsed = ParseDatabase(text);
    EXPECT_FALSE(parsed.database) << text;
    EXPECT_FALSE(parsed.error.empty()) << text;
  }
  // A fault in the outermost value has no path to name, so the message starts directly with the
  // problem. For an empty object the first member in declaration order is the one reported.
  EXPECT_EQ(ParseDatabase("[1]").error, "expected an object, found an array");
  EXPECT_EQ(ParseDatabase("{}").error, "cash: missing");
}

TEST(DatabaseTest, NumbersTooLargeForADoubleAreRefusedNamingTheField) {
  // The parser itself refuses these, before any reader sees them; the message must still say where.
  struct Overflow {
    const char* from;  // a piece of the full record's text
    const char* to;    // what it becomes
    const char* error;
  };
  // The search pieces are long enough to be found first at the intended place: level, floor and
  // cash together pick out kitchen 1. Messages repeat the number as written, so -1E+400 keeps its
  // sign and capital E.
  const Overflow overflows[] = {
      {"{\"cash\":1234567.891011", "{\"cash\":1e999", "cash: number 1e999 is out of range"},
      {"\"level\":3,\"floor\":1,\"cash\":2.5", "\"level\":3,\"floor\":1,\"cash\":-1E+400",
       "restaurant[0].kitchen[1].cash: number -1E+400 is out of range"},
      {"\"tutorialCompleted\":[1,2,3", "\"tutorialCompleted\":[1,2,3e999",
       "tutorialCompleted[2]: number 3e999 is out of range"},
      {"\"boosts\":[{\"duration\":3600,\"effective\":2,\"remaining\":100},{\"duration\":600",
       "\"boosts\":[{\"duration\":3600,\"effective\":2,\"remaining\":100},{\"duration\":6e600",
       "restaurant[0].boost.boosts[1].duration: number 6e600 is out of range"},
  };
  const std::string full = ToJsonText(FullRecord());
  for (const Overflow& overflow : overflows) {
    std::string text = full;
    size_t at = text.find(overflow.from);
    // Guards the replacement: if the record or its text form changes, the piece is no longer
    // found, and replace would throw on npos.
    ASSERT_NE(at, std::string::npos) << overflow.from;
    text.replace(at, std::string(overflow.from).size(), overflow.to);
    DatabaseParse parsed = ParseDatabase(text);
    EXPECT_FALSE(parsed.database) << overflow.to;
    EXPECT_EQ(parsed.error, overflow.error);
  }
  EXPECT_EQ(ParseDatabase("{\"cash\": 1e999}").error, "cash: number 1e999 is out of range");
  EXPECT_EQ(ParseDatabase("1e999").error, "number 1e999 is out of range");
}

TEST(DatabaseTest, DeepOrHugeTextIsRefusedWithAShortMessage) {
  // A million characters is enough to exhaust the stack of a reader that recurses for each
  // bracket, and to produce a huge message if the input were echoed whole.
  const size_t deep = 1'000'000;
  struct Case {
    std::string text;
    const char* error;  // the message starts with this
  };
  // Offsets count from 0, so byte 64 is the 65th bracket, the first one beyond the limit. The last
  // two rows nest just one level and instead give an oversized number and an oversized key, both
  // of which would be quoted in the message.
  const Case cases[] = {
      {std::string(deep, '['), "not valid JSON: the text nests deeper than 64 levels (at byte 64)"},
      {"{\"cash\": " + std::string(deep, '{'), "not valid JSON: the text nests deeper than 64 levels"},
      {"{\"cash\": 1" + std::string(deep, '0') + "}", "cash: number 1000"},
      {"{\"" + std::string(deep, 'k') + "\": 1e999}", "kkkk"},
  };
  for (const Case& c : cases) {
    DatabaseParse parsed = ParseDatabase(c.text);
    EXPECT_FALSE(parsed.database) << c.error;
    // The printed message is cut so that a failure does not flood the log with a million
    // characters.
    EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error.substr(0, 300);
    EXPECT_LT(parsed.error.size(), 300u) << c.error;
  }
  // Brackets inside texts are not nesting: a record whose date text is full of them still loads.
  Database record = FullRecord();
  // A thousand brackets is far over the limit of 64, so a depth count that ignored string quotes
  // would refuse this record.
  record.restaurant[0].profile[1].lastActive = std::string(1000, '[');
  DatabaseParse parsed = ParseDatabase(ToJsonText(record));
  ASSERT_TRUE(parsed.database) << parsed.error;
  EXPECT_EQ(*parsed.database, record);
}

TEST(DatabaseTest, NonFiniteNumbersAreWrittenSoTheRecordLoadsAgain) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  constexpr double largest = std::numeric_limits<double>::max();
  Database record = FullRecord();
  record.cash = infinity;
  record.restaurant[0].idleCash = -infinity;
  record.restaurant[0].kitchen[0].cash = std::numeric_limits<double>::quiet_NaN();
  record.restaurant[0].elevator.cash = infinity;
  record.restaurant[0].profile[1].price = -infinity;

  std::string text = ToJsonText(record);
  // The JSON library writes non-finite doubles as null, which the reader refuses where it expects
  // a number. The writer therefore has to replace them first.
  EXPECT_EQ(text.find("null"), std::string::npos) << text;
  DatabaseParse parsed = ParseDatabase(text);
  ASSERT_TRUE(parsed.database) << parsed.error;

  // The expectation starts from a clean record because NaN never equals itself, so the altered one
  // could not be compared. Infinities become the largest double of the same sign and NaN becomes
  // 0.
  Database expected = FullRecord();
  expected.cash = largest;
  expected.restaurant[0].idleCash = -largest;
  expected.restaurant[0].kitchen[0].cash = 0;
  expected.restaurant[0].elevator.cash = largest;
  expected.restaurant[0].profile[1].price = -largest;
  EXPECT_EQ(*parsed.database, expected);
  // Writing the loaded record again gives the same text, so the replacement happens once and does
  // not drift with repeated saves.
  EXPECT_EQ(ToJsonText(*parsed.database), text);
}

TEST(DatabaseTest, RecordsConvertToJsonObjectsByFieldName) {
  // The assignment uses the implicit conversion of the JSON library, so a part of the record can
  // be turned into JSON without going through ToJsonText.
  Json kitchen = KitchenData{2, 0, 1.5};
  EXPECT_EQ(kitchen.dump(), R"({"level":2,"floor":0,"cash":1.5})");
  Json restaurant = FullRecord().restaurant[0];
  EXPECT_EQ(restaurant["barrier"]["unlockRemaining"], 250);
  EXPECT_EQ(restaurant["profile"][0]["skill"], 2);
}

}  // namespace
