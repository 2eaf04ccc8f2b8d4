/*
 * Pins down the text and time helpers by their exact output: money amounts, short durations,
 * seconds elapsed since a stored date text, and text written into a UI element. Each test feeds
 * literal inputs and compares the strings or whole seconds that come back. The culture, the clock
 * and the log sink are process-wide, so a test that changes one relies on the fixture, or on its
 * own last lines, to put it back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "core/GameUtilities.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"

namespace {

using Currencies = GameUtilities::Currencies;
using DateTime = GameUtilities::DateTime;

class GameUtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Culture::SetCurrent("en-US")); }
  // The fixed clock and the culture outlive a test, so both go back here; otherwise a German test
  // would change the decimal separator for whichever test ran next.
  void TearDown() override {
    Clock::Reset();
    Culture::SetCurrent("en-US");
  }
};

// Below 1000 there are no decimals and ties go to even: 2.5 gives 2, 3.5 gives 4. The suffix is
// picked before rounding, so 999999 stays in thousands and reads 1000K. From 100 up the decimal
// goes: 123456 gives 123K. Past the last suffix the number stands bare: 5e93 over 1e90 is 5000.
TEST_F(GameUtilitiesTest, MoneyTextTable) {
  struct Case { double input; const char* text; } cases[] = {
      {0, "0"}, {2.5, "2"}, {3.5, "4"}, {999.4, "999"}, {999.5, "1000"}, {-1500, "-1500"},
      {1000, "1K"}, {1234, "1.2K"}, {12345, "12.3K"}, {99960, "100K"}, {123456, "123K"},
      {999999, "1000K"}, {1000000, "1M"}, {1500000, "1.5M"}, {2.5e9, "2.5B"}, {7e12, "7T"},
      {2.5e15, "2.5aa"}, {4.56e18, "4.6ab"}, {1e90, "1az"}, {5e93, "5000"},
      {std::nan(""), "0"},
  };
  for (auto c : cases) EXPECT_EQ(Currencies::Convert(c.input), c.text) << c.input;
}

// Index i stands for 1000 to the power i + 1, so T at index 3 is 1e12.
TEST_F(GameUtilitiesTest, SuffixTableRunsFromThousandsToAz) {
  EXPECT_EQ(Currencies::format.front(), "K");
  EXPECT_EQ(Currencies::format[3], "T");
  EXPECT_EQ(Currencies::format[4], "aa");
  EXPECT_EQ(Currencies::format.back(), "az");
}

TEST_F(GameUtilitiesTest, MoneyTextUsesTheCultureDecimalSeparator) {
  ASSERT_TRUE(Culture::SetCurrent("de-DE"));
  EXPECT_EQ(Currencies::Convert(1234), "1,2K");
  EXPECT_EQ(Currencies::Convert(999), "999");
}

// At most two neighbouring units are written and a zero one is left out: 200000 is 2 days plus
// 27200 seconds, hence 2d7h, while 86459 has no full hour and stays 1d.
TEST_F(GameUtilitiesTest, DurationTextTable) {
  struct Case { int second; const char* text; } cases[] = {
      {0, "0s"}, {45, "45s"}, {60, "1m"}, {61, "1m1s"}, {3599, "59m59s"}, {3600, "1h"},
      {3661, "1h1m"}, {7200, "2h"}, {86399, "23h59m"}, {86400, "1d"}, {86400 + 59, "1d"},
      {90000, "1d1h"}, {200000, "2d7h"}};
  for (auto c : cases) EXPECT_EQ(DateTime::Convert(c.second), c.text) << c.second;
}

// Fixes the clock at a local moment with half a second, so stored whole-second texts lie a
// fractional number of seconds back.
LocalDateTime FixClockAtHalfSecond() {
  Clock::SetFixed(Clock::TimePoint(std::chrono::milliseconds(1'800'000'000'500LL)));
  return Clock::LocalNow();
}

std::string TextSecondsBefore(const LocalDateTime& now, double seconds) {
  return Culture::Current().FormatDateTime(
      LocalDateTime::FromCivilSeconds(now.ToCivilSeconds() - seconds));
}

// The offsets end in .5 to land on whole seconds, so formatting loses nothing and the difference
// is an exact tie. A text 9.5 seconds ahead of the clock gives -10.
TEST_F(GameUtilitiesTest, OfflineRoundsTiesToEven) {
  LocalDateTime now = FixClockAtHalfSecond();
  ASSERT_EQ(now.millisecond, 500);
  struct Case { double back; int seconds; } cases[] = {
      {1.5, 2}, {2.5, 2}, {3.5, 4}, {0.5, 0}, {3600.5, 3600}, {-9.5, -10}};
  for (auto c : cases) EXPECT_EQ(DateTime::Offline(TextSecondsBefore(now, c.back)), c.seconds) << c.back;
}

TEST_F(GameUtilitiesTest, OfflineReadsTheTextOfTheCurrentCulture) {
  ASSERT_TRUE(Culture::SetCurrent("de-DE"));
  LocalDateTime now = FixClockAtHalfSecond();
  EXPECT_EQ(DateTime::Offline(TextSecondsBefore(now, 90.5)), 90);
}

TEST_F(GameUtilitiesTest, OfflineOfNothingOrNonsenseIsZero) {
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Warning) warnings.push_back(line);
  });
  EXPECT_EQ(DateTime::Offline(""), 0);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(DateTime::Offline("yesterday"), 0);
  EXPECT_EQ(DateTime::Offline("18.12.2026 09:10:15"), 0);  // another culture's form
  // The sink holds a reference to the local vector, so it has to be detached before the test
  // returns.
  Log::SetSink({});
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(GameUtilitiesTest, NowIsTheStoredFormOfTheClock) {
  LocalDateTime now = FixClockAtHalfSecond();
  EXPECT_EQ(DateTime::Now(), Culture::Current().FormatDateTime(now));
  EXPECT_EQ(DateTime::Offline(DateTime::Now()), 0);  // the half second rounds to the even 0
}

TEST_F(GameUtilitiesTest, ToTextWritesTheContentAndKeepsNothingBetweenCalls) {
  Text text;
  GameUtilities::String::ToText(&text, "<color=#00B5FFFF>1.2K</color>");
  EXPECT_EQ(text.text, "<color=#00B5FFFF>1.2K</color>");
  GameUtilities::String::ToText(&text, "5");
  EXPECT_EQ(text.text, "5");
  GameUtilities::String::ToText(&text, "");
  EXPECT_EQ(text.text, "");
  GameUtilities::String::ToText(nullptr, "ignored");  // a missing element is logged, not a crash
}

}  // namespace
