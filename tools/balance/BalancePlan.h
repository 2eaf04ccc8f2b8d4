#pragma once
// What the scripted player of the balance report can buy next and what each purchase is worth,
// computed from a saved restaurant record, the cash and the tuning alone, so the live game and
// the formula extrapolation choose the same way.
//
// Worth is judged as a player judges it from the overview: the figures of GameProcess and the
// shared bottleneck. A post without a manager is counted at `tapShare` of its figure, because a
// person tapping it keeps it busy only part of the time; that is what makes a hire worth buying.

#include <optional>
#include <vector>

#include "core/Configuration.h"
#include "core/Database.h"
#include "core/GameProcess.h"

// World distances the scene measures (world units); the shaft is 2 per kitchen floor.
struct BalanceDistances {
  float kitchen = 0;  // deposit spot to cooking spot of a floor
  float restaurant = 0;  // counter to the loading spot at the elevator stock
};

enum class PurchaseKind { Floor, KitchenLevel, ElevatorLevel, RestaurantLevel, Hire, Barrier };

struct Candidate {
  PurchaseKind kind = PurchaseKind::Floor;
  Location location = Location::Kitchen;  // of a hire or a level
  int floor = 0;  // kitchen floor (0-based) of a kitchen level or a kitchen hire
  int steps = 1;  // levels of one press
  double price = 0;  // cash paid now
  double gain = 0;  // rise of the player's income estimate, food per second
  double delay = 0;  // seconds between paying and the gain (a barrier's removal)
  // Raises a stage that limits income now, or puts a manager on an idle post. Barrier removals
  // never count: they only start a wait.
  bool liftsBottleneck = false;
};

// The chain as the overview shows it, with which posts have a manager.
struct ChainView {
  std::vector<double> kitchen;  // totalExtraction per floor
  std::vector<int> transporter;  // cooks per floor
  std::vector<bool> kitchenManaged;
  double elevator = 0;
  bool elevatorManaged = false;
  double restaurant = 0;  // one waiter's transportation
  int waiter = 1;
  bool restaurantManaged = false;
};

class BalancePlan {
 public:
  BalancePlan(const Configuration& configuration, BalanceDistances distances, double tapShare);

  ChainView View(const Restaurant& restaurant) const;
  // The overview's bottleneck of the chain.
  static Bottleneck Figures(const ChainView& view);
  // The player's estimate of income per second: a smooth minimum of the three stages, each post
  // without a manager counted at tapShare, so lifting the slowest stage is worth the most.
  double Estimate(const ChainView& view) const;
  // Food per second the chain can really carry with every post managed: every cook and every
  // waiter counted, which the overview's figures leave out.
  static double Capacity(const ChainView& view);
  // Capacity with each post without a manager counted at tapShare: what a tapping player earns.
  double WorkedCapacity(const ChainView& view) const;
  // The idle income the game pays while away, as GameManager computes it.
  double IdleIncome(const ChainView& view) const;
  // Prices and pay of the restaurant at `index` of the configured list, as GameProcess has them.
  void SetRestaurant(int index) { process_.restaurantIndex = index; }
  double IncomeFactor() const { return process_.IncomeFactor(); }

  // Everything that can be bought next with its worth, affordable or not.
  std::vector<Candidate> Candidates(const Restaurant& restaurant) const;
  // The purchase to make or to save for: the one that has paid for itself soonest, counting the
  // time to save for it at `income` per second; none when nothing is worth buying.
  static std::optional<Candidate> Choose(const std::vector<Candidate>& candidates, double cash, double income);
  // The cheapest purchase that lifts the bottleneck; none when there is nothing left to buy.
  static std::optional<double> CheapestLift(const std::vector<Candidate>& candidates);

 private:
  std::optional<Candidate> Level(const Restaurant& restaurant, const ChainView& view, Location location,
                                 int floor) const;
  Candidate Worth(Candidate candidate, const ChainView& before, const ChainView& after, Location stage) const;
  bool Managed(const Restaurant& restaurant, Location location, int floor) const;

  const Configuration& configuration_;
  GameProcess process_;
  BalanceDistances distances_;
  double tapShare_;
};
