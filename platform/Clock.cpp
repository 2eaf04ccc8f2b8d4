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

long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

Ticks SecondsToTicks(double seconds) {
  std::chrono::duration<double> span(seconds);
  return std::chrono::round<Ticks>(span);
}

}  // namespace

long long Clock::DaysFromCivil(int year, int month, int day) {
  // Howard Hinnant's days-from-civil: eras of 400 years starting in March.
  long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
  long long era = FloorDiv(y, 400);
  long long yoe = y - era * 400;
  long long mp = (month + 9) % 12;
  long long doy = (153 * mp + 2) / 5 + day - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int Clock::DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

double LocalDateTime::ToCivilSeconds() const {
  long long days = Clock::DaysFromCivil(year, month, day);
  long long whole = days * 86400 + hour * 3600LL + minute * 60LL + second;
  return static_cast<double>(whole) + millisecond / 1000.0;
}

LocalDateTime LocalDateTime::FromCivilSeconds(double seconds) {
  long long totalMs = std::llround(seconds * 1000.0);
  long long days = FloorDiv(totalMs, 86400000LL);
  long long msOfDay = totalMs - days * 86400000LL;

  // Inverse of DaysFromCivil.
  long long z = days + 719468;
  long long era = FloorDiv(z, 146097);
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;

  LocalDateTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
  t.hour = static_cast<int>(msOfDay / 3600000);
  t.minute = static_cast<int>(msOfDay / 60000 % 60);
  t.second = static_cast<int>(msOfDay / 1000 % 60);
  t.millisecond = static_cast<int>(msOfDay % 1000);
  return t;
}

bool LocalDateTime::IsValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= Clock::DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
         minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0 && millisecond <= 999;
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
  if (!std::isfinite(seconds) || !(target >= kEarliestUnixSeconds && target < kLatestUnixSeconds)) return false;
  offsetTicks += SecondsToTicks(seconds).count();
  return true;
}

void Clock::SetFixed(TimePoint moment) {
  offsetTicks = 0;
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
    steadyOffsetTicks += steadyHeldTicks.load() - SteadyNowTicks();
  }
  steadyHeld = held;
}

void Clock::AdvanceSteady(double seconds) {
  steadyOffsetTicks += std::chrono::round<SteadyTicks>(std::chrono::duration<double>(seconds)).count();
}
