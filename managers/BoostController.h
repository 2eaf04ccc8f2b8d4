#pragma once
// One location's multipliers, written by its manager's skill and read by its workers and by
// every price of the location. Neutral: every multiplier 1, no upgrade-cost reduction. Workers
// read the values at the start of each leg of work, so a change shows from the next leg.

#include "platform/Component.h"

class BoostController : public Component {
 public:
  int upgradeCostReduced = 0;  // percent off upgrade prices
  float walkingSpeedBoost = 1;  // transporters and waiters
  float cookingSpeedBoost = 1;  // transporters
  float loadingSpeedBoost = 1;  // elevator and waiters
  float loadExpansionBoost = 1;  // load per trip of the elevator and the waiters
  float movementSpeedBoost = 1;  // elevator cabin

  // Back to the neutral values.
  void Refresh();

  template <class B>
  static void Bind(B& b) {
    b.Method("Refresh", &BoostController::Refresh);
    b.Field("upgradeCostReduced", &BoostController::upgradeCostReduced);
    b.Field("walkingSpeedBoost", &BoostController::walkingSpeedBoost);
    b.Field("cookingSpeedBoost", &BoostController::cookingSpeedBoost);
    b.Field("loadingSpeedBoost", &BoostController::loadingSpeedBoost);
    b.Field("loadExpansionBoost", &BoostController::loadExpansionBoost);
    b.Field("movementSpeedBoost", &BoostController::movementSpeedBoost);
  }
};
