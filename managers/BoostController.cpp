/*
 * Returns the boosts to neutral: the percentage to 0, factors to 1.
 */
#include "managers/BoostController.h"

void BoostController::Refresh() {
  upgradeCostReduced = 0;
  walkingSpeedBoost = 1;
  cookingSpeedBoost = 1;
  loadingSpeedBoost = 1;
  loadExpansionBoost = 1;
  movementSpeedBoost = 1;
}
