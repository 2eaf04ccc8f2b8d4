/*
 * Extends a run beyond its recorded play by jumping from event to event instead of stepping
 * through frames. Continue asks the plan what to buy and how fast money comes in, moves on to the
 * nearest purchase, barrier removal or break, changes its own copy of the restaurant through Apply
 * and appends a sample. Wait gathers the stretches in which no bottleneck lift is affordable; its
 * two counters are members that survive between calls and return to zero when a floor is bought.
 */
#include "tools/balance/BalanceModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

// plan_ is declared before options_, so tapShare is read before options is moved from; the order
// of those members in the class has to stay that way.
BalanceModel::BalanceModel(const Configuration& configuration, BalanceDistances distances, BalanceOptions options)
    : configuration_(configuration), plan_(configuration, distances, options.tapShare), options_(std::move(options)) {}

void BalanceModel::Wait(double from, double length, BalanceRun& run) {
  if (!(length > 0)) return;
  if (!run.waits.empty()) {
    BalanceWait& last = run.waits.back();
    // A wait cut in two by an event is joined again when the new piece starts where the last one
    // ended, within 1e-6 for rounding: 100 to 130 followed by 130 to 150 becomes one wait of 50.
    // Waits recorded in live play are left untouched.
    if (last.extrapolated && std::abs(last.fromPlayed + last.length - from) < 1e-6) {
      last.length += length;
      floorWait_ += length;
      floorWaitLongest_ = std::max(floorWaitLongest_, last.length);
      return;
    }
  }
  run.waits.push_back({from, length, true});
  floorWait_ += length;
  floorWaitLongest_ = std::max(floorWaitLongest_, length);
}

void BalanceModel::Apply(const Candidate& c, Restaurant& restaurant, double& cash) const {
  cash -= c.price;
  switch (c.kind) {
    case PurchaseKind::Floor: {
      int floor = static_cast<int>(restaurant.kitchen.size());
      restaurant.kitchen.push_back(KitchenData{1, floor, 0});
      break;
    }
    case PurchaseKind::Barrier: {
      int floors = static_cast<int>(restaurant.kitchen.size());
      // With a barrierStep of 5, 5 floors give entry 0 and 10 floors give entry 1; fewer than 5
      // give -1, which the range check turns into a duration of 0. Candidates uses the same
      // formula for its delay, so the two must change together.
      int entry = floors / configuration_.kitchen.barrierStep - 1;
      restaurant.barrier.state = BarrierState::Process;
      restaurant.barrier.unlockRemaining =
          entry >= 0 && entry < static_cast<int>(configuration_.barrier.size())
              ? configuration_.barrier[entry].unlockDuration
              : 0;
      break;
    }
    case PurchaseKind::KitchenLevel: restaurant.kitchen[c.floor].level += c.steps; break;
    case PurchaseKind::ElevatorLevel: restaurant.elevator.level += c.steps; break;
    case PurchaseKind::RestaurantLevel: restaurant.restaurant.level += c.steps; break;
    case PurchaseKind::Hire: {
      ManagerProfile p;
      p.assign = true;
      p.location = c.location;
      p.kitchenFloor = c.floor;
      p.price = c.price;
      restaurant.profile.push_back(p);
      // The counts feed the price of the next hire in Candidates, while the profile entry above is
      // what marks the post as managed.
      if (c.location == Location::Kitchen) ++restaurant.kitchenRecruitment;
      if (c.location == Location::Elevator) ++restaurant.elevatorRecruitment;
      if (c.location == Location::Restaurant) ++restaurant.restaurantRecruitment;
      break;
    }
  }
}

void BalanceModel::Continue(Restaurant restaurant, double cash, double time, double played, BalanceRun& run) {
  size_t nextBreak = 0;
  while (nextBreak < options_.breaks.size() && options_.breaks[nextBreak].afterPlayed <= played) ++nextBreak;
  double removalLeft = restaurant.barrier.state == BarrierState::Process ? restaurant.barrier.unlockRemaining : 0;
  const Configuration::General& general = configuration_.general;

  while (static_cast<int>(restaurant.kitchen.size()) < options_.lastFloor && time < options_.modelTimeLimit) {
    // The player clears a removed barrier at once.
    if (restaurant.barrier.state == BarrierState::Unlocked) restaurant.barrier.state = BarrierState::Locked;
    std::vector<Candidate> candidates = plan_.Candidates(restaurant);
    ChainView view = plan_.View(restaurant);
    double income = run.calibration * plan_.WorkedCapacity(view) * plan_.IncomeFactor();
    // Also catches NaN. Past this point income is a divisor, and calibration and the income factor
    // are known to be nonzero for the sample below.
    if (!(income > 0)) {
      run.events.push_back({time, played, "extrapolation stopped: no income"});
      break;
    }
    std::optional<Candidate> choice = BalancePlan::Choose(candidates, cash, income);
    std::optional<double> lift = BalancePlan::CheapestLift(candidates);

    // Jump to the next thing that happens: a purchase paid for, a removal done, a break.
    double toBuy = choice ? std::max(0.0, (choice->price - cash) / income) : kNever;
    double toRemoval = restaurant.barrier.state == BarrierState::Process ? std::max(removalLeft, 0.0) : kNever;
    double toBreak = nextBreak < options_.breaks.size() ? options_.breaks[nextBreak].afterPlayed - played : kNever;
    double step = std::min({toBuy, toRemoval, toBreak});
    if (step == kNever) {
      run.events.push_back({time, played, "extrapolation stopped: nothing left to buy"});
      break;
    }
    // Of this step, just the part until the cheapest lift is affordable counts as waiting: with
    // 200 in cash, a lift at 500 and an income of 10, a step of 50 seconds adds a wait of 30.
    if (lift && *lift > cash) Wait(played, std::min(step, (*lift - cash) / income), run);
    cash += income * step;
    time += step;
    played += step;
    removalLeft -= step;

    // step is a copy of one of the three times, so exact comparison works. On a tie the removal
    // goes first, then the break, then the purchase; what was passed over is considered again in
    // the next round.
    if (step == toRemoval) {
      restaurant.barrier.nextBarrierFloor += configuration_.kitchen.barrierStep;
      restaurant.barrier.state = BarrierState::Unlocked;
      run.events.push_back({time, played, "barrier removed (extrapolated)"});
    } else if (step == toBreak) {
      const BalanceBreak& pause = options_.breaks[nextBreak++];
      double away = std::min(pause.length, static_cast<double>(general.maxOfflineTime));
      if (pause.length >= general.minOfflineTime)
        cash += plan_.IdleIncome(view) * away * configuration_.boost.offlineBoostEffective;
      // A break moves time but not played, and a running removal keeps counting down through it.
      time += pause.length;
      removalLeft -= pause.length;
      if (restaurant.barrier.state == BarrierState::Process && removalLeft <= 0) {
        restaurant.barrier.nextBarrierFloor += configuration_.kitchen.barrierStep;
        restaurant.barrier.state = BarrierState::Unlocked;
      }
      run.events.push_back({time, played, "break of " + std::to_string(static_cast<int>(pause.length)) +
                                              " s (extrapolated)"});
    } else if (choice) {
      double before = cash;
      int floors = static_cast<int>(restaurant.kitchen.size());
      Apply(*choice, restaurant, cash);
      if (choice->kind == PurchaseKind::Barrier) removalLeft = restaurant.barrier.unlockRemaining;
      if (static_cast<int>(restaurant.kitchen.size()) > floors) {
        BalanceFloor f;
        f.floor = floors + 1, f.time = time, f.played = played, f.cash = before, f.price = choice->price;
        f.income = income, f.longestWait = floorWaitLongest_, f.wait = floorWait_, f.extrapolated = true;
        run.floors.push_back(f);
        floorWaitLongest_ = floorWait_ = 0;
      }
    }
    BalanceSample s;
    // Dividing the two factors back out leaves WorkedCapacity, the figure the live samples store
    // too.
    s.time = time, s.played = played, s.cash = cash, s.income = income, s.capacity = income / run.calibration / plan_.IncomeFactor();
    s.floors = static_cast<int>(restaurant.kitchen.size()), s.extrapolated = true;
    s.nothingToBuy = lift && *lift > cash;
    run.samples.push_back(s);
  }
}
