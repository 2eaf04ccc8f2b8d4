/*
 * Answers the time of day and a steady time as a base reading plus a movable offset. The device
 * clock takes its base from the system clock or, in fixed mode, from a stored moment; the steady
 * clock uses the monotonic clock or a held reading. The two keep separate offsets, as raw ticks in
 * atomics, so moving one leaves the other alone. ToLocal breaks a moment into calendar fields, and
 * LocalDateTime turns such fields into zoneless seconds and back.
 */
#include "platform/Clock.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace {

using Ticks = std::chrono::system_clock::duration;

std::atomic<long long> offsetTicks{0};
std::atomic<bool> fixedMode{false};
std::atomic<long long> fixedTicks{0};

using SteadyTicks = std::chrono::steady_clock::duration;
std::atomic<long long> steadyOffsetTicks{0};
std::atomic<bool> steadyHeld{false};
std::atomic<long long> steadyHeldTicks{0};

long long SteadyNowTicks() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

Ticks SecondsToTicks(double seconds) {
  std::chrono::duration<double> span(seconds);
  return std::chrono::round<Ticks>(span);
}

// The calendar date of a reading; a day past the month's end runs on into the next month.
std::chrono::sys_days CivilDay(int year, int month, int day) {
  using namespace std::chrono;
  // Adding the days to the first of the month lets day overflow: 30 February 2023 is 1 February
  // plus 29 days, so 2 March.
  return sys_days(std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) / 1) +
         days(day - 1);
}

}  // namespace

double LocalDateTime::ToCivilSeconds() const {
  using namespace std::chrono;
  auto moment = CivilDay(year, month, day) + hours(hour) + minutes(minute) + seconds(second);
  return static_cast<double>(moment.time_since_epoch().count()) + millisecond / 1000.0;
}

LocalDateTime LocalDateTime::FromCivilSeconds(double seconds) {
  using namespace std::chrono;
  // Rounding to milliseconds first lets a carry reach the larger fields: 59.9996 becomes 60.000,
  // so minute 1, second 0.
  sys_time<milliseconds> moment{milliseconds(std::llround(seconds * 1000.0))};
  // Floor, not truncation, keeps the time of day non-negative before 1970: -1 gives 1969-12-31
  // 23:59:59.
  sys_days date = floor<days>(moment);
  year_month_day ymd(date);
  hh_mm_ss<milliseconds> time(moment - date);
  LocalDateTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(time.hours().count());
  t.minute = static_cast<int>(time.minutes().count());
  t.second = static_cast<int>(time.seconds().count());
  t.millisecond = static_cast<int>(time.subseconds().count());
  return t;
}

bool LocalDateTime::IsValid() const {
  using namespace std::chrono;
  year_month_day date(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                      std::chrono::day(static_cast<unsigned>(day)));
  // The int ranges are tested beside date.ok() because chrono's month and day need not keep values
  // above 255; date.ok() adds the month lengths and leap years.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && date.ok() &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
         millisecond >= 0 && millisecond <= 999;
}

Clock::TimePoint Clock::Now() {
  Ticks base = fixedMode ? Ticks(fixedTicks.load()) : std::chrono::system_clock::now().time_since_epoch();
  return TimePoint(base + Ticks(offsetTicks.load()));
}

double Clock::UnixSeconds() {
  return std::chrono::duration<double>(Now().time_since_epoch()).count();
}

LocalDateTime Clock::LocalNow() { return ToLocal(Now()); }

LocalDateTime Clock::ToLocal(TimePoint moment) {
  // Floor leaves a remainder of 0 to 999 ms even before 1970, matching the whole second given to
  // localtime_r.
  auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(moment);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(moment - wholeSeconds);
  std::time_t stamp = static_cast<std::time_t>(wholeSeconds.time_since_epoch().count());
  std::tm local{};
  localtime_r(&stamp, &local);
  LocalDateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
  t.millisecond = static_cast<int>(ms.count());
  return t;
}

bool Clock::Advance(double seconds) {
  double target = UnixSeconds() + seconds;
  // The negated range makes a NaN target fail too. With the clock at 1000, a move of -1000 lands
  // on 0 and passes; -1001 is refused.
  if (!std::isfinite(seconds) || !(target >= kEarliestUnixSeconds && target < kLatestUnixSeconds)) return false;
  offsetTicks += SecondsToTicks(seconds).count();
  return true;
}

void Clock::SetFixed(TimePoint moment) {
  offsetTicks = 0;
  // Stored before fixedMode, so a reader who sees the mode switch on finds the new moment.
  fixedTicks = moment.time_since_epoch().count();
  fixedMode = true;
}

void Clock::Reset() {
  fixedMode = false;
  offsetTicks = 0;
  steadyHeld = false;
  steadyOffsetTicks = 0;
}

double Clock::SteadySeconds() {
  long long base = steadyHeld ? steadyHeldTicks.load() : SteadyNowTicks();
  return std::chrono::duration<double>(SteadyTicks(base + steadyOffsetTicks.load())).count();
}

void Clock::HoldSteady(bool held) {
  if (held == steadyHeld) return;
  // The reading carries on from where it stands, so holding or releasing never jumps it.
  if (held) {
    steadyHeldTicks = SteadyNowTicks();
  } else {
    // With no earlier offset, held at 100 and released at 130, the offset becomes -30 and the
    // reading is still 100.
    steadyOffsetTicks += steadyHeldTicks.load() - SteadyNowTicks();
  }
  steadyHeld = held;
}

void Clock::AdvanceSteady(double seconds) {
  steadyOffsetTicks += std::chrono::round<SteadyTicks>(std::chrono::duration<double>(seconds)).count();
}
