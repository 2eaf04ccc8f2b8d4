/*
 * Looks up figures in a run by scanning its recorded waits and floors.
 */
#include "tools/balance/BalanceRun.h"

#include <algorithm>

double BalanceRun::LongestWaitWithin(double played) const {
  double longest = 0;
  // A wait from 3500 lasting 300 counts as 100 within 3600.
  for (const BalanceWait& w : waits)
    if (w.fromPlayed < played) longest = std::max(longest, std::min(w.length, played - w.fromPlayed));
  return longest;
}

double BalanceRun::PlayedAtFloor(int floor) const {
  for (const BalanceFloor& f : floors)
    if (f.floor == floor) return f.played;
  return -1;
}
