#pragma once

#include <chrono>

// A wall-clock reading in local time, field by field (month 1-12, day 1-31, hour 0-23).
struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  // Seconds since 1970-01-01 00:00:00 on a naive civil timeline (every day 86400 s, no zone),
  // so the difference of two local readings is plain seconds.
  double ToCivilSeconds() const;
  // Inverse of ToCivilSeconds, to the nearest millisecond.
  static LocalDateTime FromCivilSeconds(double seconds);
  // True when every field is in range for a real calendar date (year 1-9999).
  bool IsValid() const;

  bool operator==(const LocalDateTime&) const = default;
};

// The device clock: real time moved by an offset, or a fixed moment, so tests and the console
// can move time. Readable from any thread; moved from the main thread.
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint Now();
  // Seconds since 1970-01-01 00:00:00 UTC, with a fraction.
  static double UnixSeconds();
  // Now() in the machine's local time zone.
  static LocalDateTime LocalNow();
  static LocalDateTime ToLocal(TimePoint moment);

  // The span a moved clock may reach: 1970-01-01 up to 2200-01-01 UTC. The ticks of the system
  // clock end in 2262, and saved date texts and time-away sums stay well inside this.
  static constexpr double kEarliestUnixSeconds = 0;
  static constexpr double kLatestUnixSeconds = 7258118400;

  // Moves Now() by seconds (negative goes back); adds to any earlier move. False, and the clock
  // unchanged, when the moved clock would leave the span above.
  static bool Advance(double seconds);
  // Freezes Now() at moment; Advance still moves it from there.
  static void SetFixed(TimePoint moment);
  // Back to real time with no offset; the steady clock runs again too.
  static void Reset();

  // Seconds on the machine's monotonic clock, which moving the device clock never touches: for
  // real-time intervals such as the autosave's. Readable from any thread.
  static double SteadySeconds();
  // Tests: held, SteadySeconds stands still and moves only by AdvanceSteady.
  static void HoldSteady(bool held);
  static void AdvanceSteady(double seconds);
};
