/*
 * Makes the ten production component types known to the registry. The manager and platform headers
 * are included because the components' own headers only forward-declare types that their bound
 * fields point to.
 */
#include "production/ProductionBindings.h"

#include "managers/BoostController.h"
#include "managers/ManagerController.h"
#include "platform/Registry.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "production/CoinItem.h"
#include "production/CoinItemPool.h"
#include "production/ElevatorController.h"
#include "production/JumpCash.h"
#include "production/KitchenController.h"
#include "production/ObjectPool.h"
#include "production/RandomChef.h"
#include "production/RestaurantController.h"
#include "production/TransporterController.h"
#include "production/WaiterController.h"

// Only the type is passed, so what a component exposes is decided in its own Bind template; a new
// component needs a line here.
void RegisterProductionBindings() {
  Registry& registry = Registry::Instance();
  registry.Add<KitchenController>();
  registry.Add<TransporterController>();
  registry.Add<RandomChef>();
  registry.Add<ElevatorController>();
  registry.Add<RestaurantController>();
  registry.Add<WaiterController>();
  registry.Add<ObjectPool>();
  registry.Add<JumpCash>();
  registry.Add<CoinItem>();
  registry.Add<CoinItemPool>();
}
