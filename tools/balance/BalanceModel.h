#pragma once
// The balance report past the live game: the same player choices (BalancePlan) on the economy's
// formulas instead of frames. Every post is taken to be managed once hired; income is the chain's
// capacity (BalancePlan::Capacity) times the calibration the live game measured, and between two
// purchases time jumps to the moment the next one is paid for, a barrier removal ends or a break
// begins. Breaks pay the offline income as OfflinePopup does, without items or boosts.

#include "core/Configuration.h"
#include "core/Database.h"
#include "tools/balance/BalancePlan.h"
#include "tools/balance/BalanceRun.h"

class BalanceModel {
 public:
  BalanceModel(const Configuration& configuration, BalanceDistances distances, BalanceOptions options);

  // Continues from `restaurant` and `cash` at `time` and `played` until lastFloor floors or
  // modelTimeLimit, appending to `run` (rows marked extrapolated).
  void Continue(Restaurant restaurant, double cash, double time, double played, BalanceRun& run);
  // Plays the restaurant at `index` of the configured list from now on (its prices and pay).
  void SetRestaurant(int index) { plan_.SetRestaurant(index); }

 private:
  void Apply(const Candidate& c, Restaurant& restaurant, double& cash) const;
  void Wait(double from, double length, BalanceRun& run);

  const Configuration& configuration_;
  BalancePlan plan_;
  BalanceOptions options_;
  double floorWaitLongest_ = 0;
  double floorWait_ = 0;
};
