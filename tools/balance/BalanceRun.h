#pragma once
// What one run of the balance report's scripted player records, live or extrapolated, and the
// choices that shape it. Times are seconds since the first start: `time` counts breaks too,
// `played` only the time the game was open.

#include <string>
#include <vector>

struct BalanceBreak {
  double afterPlayed = 0;  // seconds of play before the player leaves
  double length = 0;  // seconds away
};

struct BalanceOptions {
  double dt = 1.0 / 60;  // frame time of the live game
  double actionInterval = 0.8;  // seconds between two taps of the player
  double tapShare = 0.5;  // share of the time a tapped post keeps working, as the player judges it
  double sampleInterval = 10;  // seconds between two rows of the timeline
  std::vector<BalanceBreak> breaks;
  int liveFloors = 10;  // floors played in the live game; the rest are extrapolated
  double livePlayedLimit = 6 * 3600.0;  // the live game stops here even short of liveFloors
  int lastFloor = 30;
  double modelTimeLimit = 5 * 365 * 86400.0;  // the extrapolation gives up here
};

struct BalanceFloor {
  int floor = 0;  // 1-based count of kitchens after the purchase
  double time = 0;
  double played = 0;
  double cash = 0;  // just before paying for it
  double price = 0;
  double income = 0;  // cash per second earned around then
  double longestWait = 0;  // longest stretch with nothing to buy since the previous floor
  double wait = 0;  // all stretches with nothing to buy since the previous floor
  bool extrapolated = false;
};

struct BalanceSample {
  double time = 0;
  double played = 0;
  double cash = 0;
  double income = 0;  // cash per second over the last minute of play
  double capacity = 0;  // BalancePlan::WorkedCapacity then, food per second
  int floors = 0;
  bool nothingToBuy = false;
  bool extrapolated = false;
};

struct BalanceWait {
  double fromPlayed = 0;
  double length = 0;  // seconds of play
  bool extrapolated = false;
};

struct BalanceEvent {
  double time = 0;
  double played = 0;
  std::string what;
};

struct BalanceRun {
  std::vector<BalanceFloor> floors;
  std::vector<BalanceSample> samples;
  std::vector<BalanceWait> waits;  // stretches of play with nothing affordable that lifts income
  std::vector<BalanceEvent> events;
  double firstManager = -1;  // played seconds at the first hire; -1 when none
  double calibration = 1;  // measured income over the chain's capacity at the end of the live game

  // Longest stretch with nothing to buy that starts within the first `played` seconds of play.
  double LongestWaitWithin(double played) const;
  // Seconds of play at which `floor` was bought; -1 when it was not reached.
  double PlayedAtFloor(int floor) const;
};
