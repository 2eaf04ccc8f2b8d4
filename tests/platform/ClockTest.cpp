/*
 * Tests the replaceable clock and the calendar arithmetic of LocalDateTime. Clock state is static,
 * so tests pin it with SetFixed or shift it with Advance, and the fixture resets it afterwards.
 * Civil seconds count from 1970-01-01 00:00:00 on the calendar's own timeline, without any time
 * zone, and are checked against hand-picked boundaries, round trips and the system's UTC calendar.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

using namespace std::chrono;

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { Clock::Reset(); }
};

TEST_F(ClockTest, AdvanceMovesNowAndLocalNow) {
  Clock::SetFixed(system_clock::time_point(seconds(1'800'000'000)));
  Clock::Advance(90.5);
  EXPECT_EQ(Clock::Now(), system_clock::time_point(seconds(1'800'000'000) + milliseconds(90'500)));
  EXPECT_DOUBLE_EQ(Clock::UnixSeconds(), 1'800'000'090.5);

  LocalDateTime before = Clock::LocalNow();
  Clock::Advance(-3600);
  LocalDateTime after = Clock::LocalNow();
  EXPECT_DOUBLE_EQ(before.ToCivilSeconds() - after.ToCivilSeconds(), 3600);
  // The total shift is 90.5 - 3600 seconds, so the half second survives the step backwards.
  EXPECT_EQ(after.millisecond, 500);
}

TEST_F(ClockTest, AdvanceAddsToRealTime) {
  auto real = system_clock::now();
  Clock::Advance(86400 * 3);
  // Only a lower bound: the real clock may move on between the two reads.
  EXPECT_GE(Clock::Now() - real, hours(72));
  // Reset must drop the three added days, which brings the clock back to within an hour of the
  // first reading.
  Clock::Reset();
  EXPECT_LT(Clock::Now() - real, hours(1));
}

TEST_F(ClockTest, LocalNowUsesTheLocalZone) {
  const char* oldZone = std::getenv("TZ");
  // Copied because the pointer from getenv may become invalid once setenv changes the variable.
  std::string saved = oldZone ? oldZone : "";
  setenv("TZ", "UTC+5", 1);  // POSIX sign: five hours behind UTC
  tzset();
  Clock::SetFixed(system_clock::time_point(seconds(0)));
  LocalDateTime local = Clock::LocalNow();
  // Unix time zero is midnight UTC on 1 January 1970, and five hours earlier is 19:00 on the day
  // before.
  EXPECT_EQ(local, (LocalDateTime{1969, 12, 31, 19, 0, 0, 0}));
  // An unset variable is unset again instead of being left as an empty string, which may select a
  // different zone.
  if (oldZone) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

struct CivilCase {
  LocalDateTime from, to;
  double seconds;
};

TEST_F(ClockTest, CivilSecondsDifferenceAcrossBoundaries) {
  // Years divisible by 100 are leap years only when divisible by 400, so the same two dates lie
  // one day apart in 2100 but two in 2000.
  const CivilCase cases[] = {
      {{2026, 1, 31, 23, 59, 50}, {2026, 2, 1, 0, 0, 10}, 20},           // month
      {{2026, 12, 31, 23, 0, 0}, {2027, 1, 1, 1, 0, 0}, 7200},           // year
      {{2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 0}, 2 * 86400},      // leap day
      {{2100, 2, 28, 12, 0, 0}, {2100, 3, 1, 12, 0, 0}, 86400},          // no leap day
      {{2000, 2, 28, 0, 0, 0}, {2000, 3, 1, 0, 0, 0}, 2 * 86400},        // 400-year leap
      {{2026, 12, 18, 9, 10, 15, 0}, {2026, 12, 18, 9, 10, 16, 500}, 1.5},
  };
  for (const CivilCase& c : cases)
    EXPECT_DOUBLE_EQ(c.to.ToCivilSeconds() - c.from.ToCivilSeconds(), c.seconds)
        << c.from.year << "-" << c.from.month << "-" << c.from.day;
}

TEST_F(ClockTest, CivilSecondsRoundTrip) {
  EXPECT_DOUBLE_EQ((LocalDateTime{1970, 1, 1, 0, 0, 0}).ToCivilSeconds(), 0);
  EXPECT_DOUBLE_EQ((LocalDateTime{1969, 12, 31, 23, 59, 59}).ToCivilSeconds(), -1);
  const LocalDateTime moments[] = {
      {1, 1, 1, 0, 0, 0}, {1600, 2, 29, 1, 2, 3}, {1969, 12, 31, 23, 59, 59, 999},
      {2026, 12, 18, 9, 10, 15, 250}, {2024, 2, 29, 23, 59, 59}, {9999, 12, 31, 23, 59, 59, 999},
  };
  // Moments before 1970 are negative: 23:59:59.999 on the last day of 1969 is -0.001, which must
  // round down into that day and not towards zero.
  for (const LocalDateTime& m : moments)
    EXPECT_EQ(LocalDateTime::FromCivilSeconds(m.ToCivilSeconds()), m) << m.year;
}

TEST_F(ClockTest, CivilSecondsMatchTheSystemCalendar) {
  // timegm is the reference: in UTC the civil timeline and Unix time coincide.
  for (long long stamp = -5'000'000'000LL; stamp < 5'000'000'000LL; stamp += 123'456'789) {
    std::time_t t = static_cast<std::time_t>(stamp);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // The tm structure counts years from 1900 and months from 0.
    LocalDateTime m{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
    ASSERT_DOUBLE_EQ(m.ToCivilSeconds(), static_cast<double>(stamp));
    ASSERT_EQ(LocalDateTime::FromCivilSeconds(static_cast<double>(stamp)), m);
  }
}

TEST_F(ClockTest, ValidityOfFields) {
  EXPECT_TRUE((LocalDateTime{2024, 2, 29, 0, 0, 0}).IsValid());
  EXPECT_TRUE((LocalDateTime{2000, 2, 29, 0, 0, 0}).IsValid());
  // Each entry breaks a single limit; the years 0 and 10000 lie just outside the accepted range of
  // 1 to 9999.
  const LocalDateTime bad[] = {
      {2026, 2, 29, 0, 0, 0}, {2026, 13, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0}, {2026, 4, 31, 0, 0, 0},
      {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, 60}, {0, 1, 1, 0, 0, 0},
      {2100, 2, 29, 0, 0, 0}, {10000, 1, 1, 0, 0, 0}, {2026, 1, 32, 0, 0, 0},
  };
  for (const LocalDateTime& m : bad) EXPECT_FALSE(m.IsValid()) << m.month << "/" << m.day;
}

}  // namespace
