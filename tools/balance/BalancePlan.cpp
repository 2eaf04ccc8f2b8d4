/*
 * Turns a restaurant record into a list of possible purchases with price and worth, and picks one.
 * View reads the record into figures per stage; Candidates copies that view, changes it as a
 * purchase would and lets Worth compare the two; Choose and CheapestLift then work on the finished
 * list alone. The chain is measured in several ways: Estimate is a smooth figure for ranking,
 * Capacity and WorkedCapacity are hard minimums for income, and Figures serves the bottleneck.
 * Nothing here changes the record, and kitchens are addressed by position, which has to equal
 * their floor number.
 */
#include "tools/balance/BalancePlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Rounding.h"

namespace {

constexpr float kFloorSpacing = 2.0f;  // world units of shaft per kitchen floor
constexpr int kMostPresses = 10;  // a level that adds nothing visible is bought with the next ones

constexpr double kNever = std::numeric_limits<double>::infinity();

float Shaft(int floors) { return kFloorSpacing * static_cast<float>(std::max(floors, 1)); }

}  // namespace

// The configuration is kept by reference and by pointer, so it has to outlive the plan.
BalancePlan::BalancePlan(const Configuration& configuration, BalanceDistances distances, double tapShare)
    : configuration_(configuration), distances_(distances), tapShare_(tapShare) {
  process_.configuration = &configuration_;
}

// A profile counts just when it is assigned; floor matters for kitchens alone and is ignored for
// the elevator and the restaurant.
bool BalancePlan::Managed(const Restaurant& restaurant, Location location, int floor) const {
  for (const ManagerProfile& p : restaurant.profile)
    if (p.assign && p.location == location && (location != Location::Kitchen || p.kitchenFloor == floor)) return true;
  return false;
}

ChainView BalancePlan::View(const Restaurant& restaurant) const {
  ChainView view;
  int floors = static_cast<int>(restaurant.kitchen.size());
  for (const KitchenData& k : restaurant.kitchen) {
    KitchenProperties p = process_.GetKitchenProperties(distances_.kitchen, k.floor, k.level, 1.0f);
    view.kitchen.push_back(p.totalExtraction);
    view.transporter.push_back(p.transporter);
    view.kitchenManaged.push_back(Managed(restaurant, Location::Kitchen, k.floor));
  }
  view.elevator = process_.GetElevatorProperties(Shaft(floors), restaurant.elevator.level).transportation;
  view.elevatorManaged = Managed(restaurant, Location::Elevator, 0);
  RestaurantProperties hall = process_.GetRestaurantProperties(distances_.restaurant, restaurant.restaurant.level);
  view.restaurant = hall.transportation;
  view.waiter = hall.waiter;
  view.restaurantManaged = Managed(restaurant, Location::Restaurant, 0);
  return view;
}

Bottleneck BalancePlan::Figures(const ChainView& view) {
  double kitchens = 0;
  for (double k : view.kitchen) kitchens += k;
  return GameProcess::GetBottleneck(kitchens, view.elevator, view.restaurant);
}

double BalancePlan::Estimate(const ChainView& view) const {
  auto share = [this](bool managed) { return managed ? 1.0 : tapShare_; };
  double kitchens = 0;
  for (size_t i = 0; i < view.kitchen.size(); ++i)
    kitchens += view.kitchen[i] * view.transporter[i] * share(view.kitchenManaged[i]);
  double elevator = view.elevator * share(view.elevatorManaged);
  double restaurant = view.restaurant * view.waiter * share(view.restaurantManaged);
  if (!(kitchens > 0) || !(elevator > 0) || !(restaurant > 0)) return 0;
  // Adding reciprocals makes the slowest stage weigh most: stages of 10, 5 and 10 give 2.5;
  // doubling the first gives about 2.86, doubling the second about 3.33. Under a plain minimum the
  // first upgrade would be worth nothing. The check above keeps a zero stage out of the divisions.
  return 1.0 / (1.0 / kitchens + 1.0 / elevator + 1.0 / restaurant);
}

double BalancePlan::Capacity(const ChainView& view) {
  double kitchens = 0;
  for (size_t i = 0; i < view.kitchen.size(); ++i) kitchens += view.kitchen[i] * view.transporter[i];
  return std::min({kitchens, view.elevator, view.restaurant * view.waiter});
}

double BalancePlan::WorkedCapacity(const ChainView& view) const {
  ChainView worked = view;
  for (size_t i = 0; i < worked.kitchen.size(); ++i)
    if (!worked.kitchenManaged[i]) worked.kitchen[i] *= tapShare_;
  if (!worked.elevatorManaged) worked.elevator *= tapShare_;
  if (!worked.restaurantManaged) worked.restaurant *= tapShare_;
  return Capacity(worked);
}

double BalancePlan::IdleIncome(const ChainView& view) const {
  // Without a manager at both the elevator and the restaurant the income is zero, however many
  // kitchens are staffed. Unlike Capacity, the flow below leaves out the number of cooks and
  // waiters.
  if (!view.elevatorManaged || !view.restaurantManaged) return 0;
  double kitchens = 0;
  for (size_t i = 0; i < view.kitchen.size(); ++i)
    if (view.kitchenManaged[i]) kitchens += view.kitchen[i];
  double flow = std::min({kitchens, view.elevator, view.restaurant});
  return RoundToEven(flow * process_.IncomeFactor() / 100.0 * configuration_.general.idleCashRate);
}

Candidate BalancePlan::Worth(Candidate candidate, const ChainView& before, const ChainView& after,
                             Location stage) const {
  candidate.gain = Estimate(after) - Estimate(before);
  if (candidate.kind == PurchaseKind::Hire) {
    // Figures does not look at managers, so comparing it before and after would never show a hire
    // as a lift; the flag is set outright.
    candidate.liftsBottleneck = true;
  } else if (candidate.kind != PurchaseKind::Barrier) {
    Bottleneck was = Figures(before);
    Bottleneck now = Figures(after);
    auto figure = [stage](const Bottleneck& b) {
      Bottleneck at = b;
      at.stage = stage;
      return at.Throughput();
    };
    // figure reads the bottleneck as though the bought stage were the limiting one. The purchase
    // is a lift if that stage is level with the limit now and its figure rises: with elevator and
    // restaurant both at 5 and kitchens at 9, raising either counts. A level that just adds a cook
    // or a waiter can raise gain but not this flag.
    candidate.liftsBottleneck = figure(was) == was.Throughput() && figure(now) > figure(was);
  }
  return candidate;
}

std::optional<Candidate> BalancePlan::Level(const Restaurant& restaurant, const ChainView& view,
                                            Location location, int floor) const {
  int level = location == Location::Kitchen ? restaurant.kitchen[floor].level
              : location == Location::Elevator ? restaurant.elevator.level
                                               : restaurant.restaurant.level;
  int room = process_.GetMaxLevel(location) - level;
  if (room <= 0) return std::nullopt;
  int floors = static_cast<int>(restaurant.kitchen.size());
  ChainView after = view;
  int steps = 1;
  // Levels are tried one by one against the present figures until one shows a rise, so a level
  // that changes nothing is sold together with the next that does.
  for (; steps <= std::min(room, kMostPresses); ++steps) {
    if (location == Location::Kitchen) {
      KitchenProperties p = process_.GetKitchenProperties(distances_.kitchen, floor, level + steps, 1.0f);
      after.kitchen[floor] = p.totalExtraction, after.transporter[floor] = p.transporter;
      if (p.totalExtraction > view.kitchen[floor] || p.transporter > view.transporter[floor]) break;
    } else if (location == Location::Elevator) {
      after.elevator = process_.GetElevatorProperties(Shaft(floors), level + steps).transportation;
      if (after.elevator > view.elevator) break;
    } else {
      RestaurantProperties p = process_.GetRestaurantProperties(distances_.restaurant, level + steps);
      after.restaurant = p.transportation, after.waiter = p.waiter;
      if (p.transportation > view.restaurant || p.waiter > view.waiter) break;
    }
  }
  // When no level shows a rise the loop ends one past its limit: with room for 3 it leaves steps
  // at 4, and this brings it back to 3, the step that after was last computed for.
  steps = std::min({steps, room, kMostPresses});
  Candidate c;
  c.kind = location == Location::Kitchen    ? PurchaseKind::KitchenLevel
           : location == Location::Elevator ? PurchaseKind::ElevatorLevel
                                            : PurchaseKind::RestaurantLevel;
  c.location = location;
  c.floor = floor;
  c.steps = steps;
  c.price = process_.GetUpgradePrice(level, steps, 0, location, location == Location::Kitchen ? floor : 0);
  return Worth(c, view, after, location);
}

std::vector<Candidate> BalancePlan::Candidates(const Restaurant& restaurant) const {
  std::vector<Candidate> out;
  ChainView view = View(restaurant);
  int floors = static_cast<int>(restaurant.kitchen.size());
  const BarrierData& barrier = restaurant.barrier;
  const Configuration::Kitchen& k = configuration_.kitchen;

  // The next floor, bought at once or after its barrier.
  if (floors < k.maxFloor) {
    ChainView after = view;
    KitchenProperties p = process_.GetKitchenProperties(distances_.kitchen, floors, 1, 1.0f);
    after.kitchen.push_back(p.totalExtraction);
    after.transporter.push_back(p.transporter);
    after.kitchenManaged.push_back(false);
    // The longer shaft slows the elevator, but a player judges a floor by its kitchen; judged
    // with the shaft, a floor on top of a slow elevator would never look worth buying.
    double floorPrice = process_.GetFloorPrice(floors);
    Candidate c;
    c.floor = floors;
    // Below the barrier the next floor is sold directly: with nextBarrierFloor at 5, four floors
    // offer a fifth, and five floors offer the removal instead. While a removal runs at that
    // height, or a removed barrier is not yet cleared, neither is offered.
    if (barrier.state != BarrierState::Unlocked && floors != barrier.nextBarrierFloor) {
      c.kind = PurchaseKind::Floor;
      c.price = floorPrice;
      out.push_back(Worth(c, view, after, Location::Kitchen));
    } else if (barrier.state == BarrierState::Locked && k.unlockBarrierFactor != 0) {
      c.kind = PurchaseKind::Barrier;
      c.price = floorPrice / k.unlockBarrierFactor;
      int entry = floors / k.barrierStep - 1;
      if (entry >= 0 && entry < static_cast<int>(configuration_.barrier.size()))
        c.delay = configuration_.barrier[entry].unlockDuration;
      out.push_back(Worth(c, view, after, Location::Kitchen));
    }
  }

  for (int f = 0; f < floors; ++f)
    if (auto c = Level(restaurant, view, Location::Kitchen, f)) out.push_back(*c);
  if (floors > 0) {
    if (auto c = Level(restaurant, view, Location::Elevator, 0)) out.push_back(*c);
  }
  if (auto c = Level(restaurant, view, Location::Restaurant, 0)) out.push_back(*c);

  // Hires, one per post without a manager.
  auto hire = [&](Location location, int floor, int hired) {
    ChainView after = view;
    if (location == Location::Kitchen) after.kitchenManaged[floor] = true;
    if (location == Location::Elevator) after.elevatorManaged = true;
    if (location == Location::Restaurant) after.restaurantManaged = true;
    Candidate c;
    c.kind = PurchaseKind::Hire;
    c.location = location;
    c.floor = floor;
    // The price follows the number already hired for this kind of post, so all kitchens without a
    // manager quote the same price.
    c.price = process_.GetManagerPrice(hired, location);
    out.push_back(Worth(c, view, after, location));
  };
  for (int f = 0; f < floors; ++f)
    if (!view.kitchenManaged[f]) hire(Location::Kitchen, f, restaurant.kitchenRecruitment);
  if (floors > 0 && !view.elevatorManaged) hire(Location::Elevator, 0, restaurant.elevatorRecruitment);
  if (!view.restaurantManaged) hire(Location::Restaurant, 0, restaurant.restaurantRecruitment);
  return out;
}

// The result may cost more than the cash at hand, so callers have to check its price or wait for
// the money.
std::optional<Candidate> BalancePlan::Choose(const std::vector<Candidate>& candidates, double cash,
                                             double income) {
  // A barrier removal only starts a wait, so it is started as soon as it can be paid.
  for (const Candidate& c : candidates)
    if (c.kind == PurchaseKind::Barrier && c.price <= cash) return c;
  // The purchase that pays for itself soonest, counting the time to save for it.
  const Candidate* best = nullptr;
  double soonest = 0;
  for (const Candidate& c : candidates) {
    // Skips what brings no gain, which also keeps zero out of the division below.
    if (!(c.gain > 0) || !(c.price > 0)) continue;
    double saving = c.price <= cash ? 0 : income > 0 ? (c.price - cash) / income : kNever;
    // With cash 100 and income 10, a purchase at 50 with gain 1 scores 50; one at 300 with gain 12
    // scores 20 + 25 = 45 and wins, though it must be saved for. Equal scores keep the earlier
    // candidate.
    double when = saving + c.delay + c.price / c.gain;
    if (when == kNever) continue;
    if (!best || when < soonest) best = &c, soonest = when;
  }
  if (best) return *best;
  return std::nullopt;
}

std::optional<double> BalancePlan::CheapestLift(const std::vector<Candidate>& candidates) {
  std::optional<double> cheapest;
  // Gain is not considered here, so this price can belong to a different purchase than the one
  // Choose picks.
  for (const Candidate& c : candidates)
    if (c.liftsBottleneck && (!cheapest || c.price < *cheapest)) cheapest = c.price;
  return cheapest;
}
