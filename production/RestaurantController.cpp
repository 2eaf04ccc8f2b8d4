/*
 * Runs the hall from saved level to credited cash. Initialize turns the level into
 * restaurantProperties and creates the waiters that these call for; StartTransport sends out the
 * idle ones, and SetCash turns delivered food into income, a notification and a flying amount.
 * Upgrade recomputes the same properties after the level has been raised and adds the waiters
 * still lacking. Initialize must come first, since it hooks up the manager and the cash event.
 */
#include "production/RestaurantController.h"

#include <string>

#include "core/GameManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "managers/BoostController.h"
#include "managers/BoostManager.h"
#include "managers/ManagerController.h"
#include "managers/ManagerPopup.h"
#include "platform/Check.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"
#include "production/JumpCash.h"
#include "production/KitchenController.h"
#include "production/ObjectPool.h"
#include "production/RestaurantPopup.h"
#include "production/WaiterController.h"
#include "services/Tracking.h"

// Can still be null when neither the field nor the singleton is set, so callers test the result.
GameManager* RestaurantController::Game() const { return gameManager ? gameManager : GameManager::Instance(); }

int RestaurantController::TotalEffective() const {
  const BoostManager* boosts = boostManager ? boostManager : BoostManager::instance;
  return boosts ? boosts->totalEffective : 1;
}

// Reads both points without a test; Initialize and Upgrade check them before calling.
float RestaurantController::Distance() const {
  return Vector3::Distance(gatheringPoint->position(), exploitedPoint->position());
}

void RestaurantController::Initialize() {
  GameManager* game = Game();
  REQUIRE_OR_RETURN(restaurantData && game && boostController && managerController && gatheringPoint && exploitedPoint,
                    "RestaurantController::Initialize needs restaurantData, the counter, the loading spot, boost and manager");
  // Emptying the list makes SetWaiter count from 0 and build the full number.
  waiterController.clear();
  managerController->managerAssign = [this] { StartTransport(); };
  // Keeps a repeated Initialize from adding a second handler, which would do the marker update
  // twice per change.
  if (!subscribed_) {
    cashChange_ = game->onCashChange.Subscribe([this](double cash) { OnCashChange(cash); });
    subscribed_ = true;
  }
  // Has to precede SetWaiter, which takes its count from these properties.
  restaurantProperties = GameProcess::Instance()->GetRestaurantProperties(Distance(), restaurantData->level);
  Write(levelText, "Level \n" + std::to_string(restaurantData->level));
  boostController->Refresh();
  SetWaiter(restaurantProperties.waiter);
}

void RestaurantController::SetWaiter(int count) {
  REQUIRE_OR_RETURN(waiterTemplate && restaurantGroup && gatheringPoint,
                    "RestaurantController::SetWaiter needs the waiter template, its group and the counter");
  // Starts at the number already present: with 2 waiters and a count of 4 it creates indexes 2 and
  // 3, placed 0.6 and 0.9 units from the counter along negative x. A smaller count creates
  // nothing.
  for (int i = static_cast<int>(waiterController.size()); i < count; ++i) {
    GameObject* object = scene()->Instantiate(waiterTemplate, restaurantGroup->gameObject());
    object->transform()->localScale = {1, 1, 1};
    object->transform()->SetPosition(gatheringPoint->position() - Vector3(0.3f * static_cast<float>(i), 0, 0));
    auto* waiter = object->GetComponent<WaiterController>();
    REQUIRE_OR_RETURN(waiter, "the waiter template '", waiterTemplate.name, "' carries no WaiterController");
    waiterController.push_back(waiter);
    waiter->Initialize(elevatorController, this);
  }
  // A flying amount per waiter waits in the pool, parented where it appears, so deliveries
  // create nothing, not even the first ones.
  if (jumpCashTemplate && jumpCashPosition)
    ObjectPool::Reserve(jumpCashTemplate, static_cast<int>(waiterController.size()), jumpCashPosition->gameObject());
  // Waiters added to a hall that already has a manager would otherwise stand idle until the next
  // start; those already on a trip are passed over by StartTransport.
  if (managerController && managerController->hasManager) StartTransport();
}

void RestaurantController::StartTransport() {
  // The idle test keeps a waiter in the middle of a trip from being started again.
  for (WaiterController* waiter : waiterController)
    if (waiter->isIdle) waiter->StartTransport();
  // Marking the step done first thing makes this block run once; later starts skip it.
  if (!GameManager::IsDoneTutorial(4)) {
    GameManager::TutorialDone(4);
    Show(tutorial_4, false);
    if (Tracking::instance) Tracking::instance->Tutorial_Done("Step4");
  }
}

void RestaurantController::SetCash(double cash) {
  GameManager* game = Game();
  if (!game) return;
  // The restaurant's own income factor: later restaurants pay more for the same food.
  GameProcess* process = GameProcess::Instance();
  // With a boost of 2, 100 delivered and an income factor of 1.5, earned is 300. Without a
  // GameProcess the factor is 1.
  double earned = TotalEffective() * cash * (process ? process->IncomeFactor() : 1.0);
  game->SetCash(earned);
  // An empty delivery stops here, so it raises no event, shows no amount and does not advance the
  // tutorial.
  if (cash <= 0) return;
  onDelivered.Invoke(earned);

  if (jumpCashTemplate && jumpCashPosition) {
    Vector3 at = jumpCashPosition->position();
    if (GameObject* flying = ObjectPool::Spawn(jumpCashTemplate, at, 0)) {
      // Spawn leaves parent and scale alone, so both are set for new and reused copies alike.
      flying->SetParent(jumpCashPosition->gameObject());
      flying->transform()->localScale = {1, 1, 1};
      flying->transform()->SetPosition(at);  // a new parent keeps local values; put it back on the spot
      if (auto* jump = flying->GetComponent<JumpCash>()) jump->Init(earned);
    }
  }
  // Called on each paying delivery until step 5 is recorded as done, and only once a first kitchen
  // floor exists.
  if (!GameManager::IsDoneTutorial(5) && !game->kitchenController.empty())
    game->kitchenController[0]->Tutorial_5();
}

// Expects the level in the record to be raised already. Waiters are created only when the new
// level calls for more than are present, but the properties and the level text are refreshed each
// time.
void RestaurantController::Upgrade() {
  if (!restaurantData || !gatheringPoint || !exploitedPoint) return;
  restaurantProperties = GameProcess::Instance()->GetRestaurantProperties(Distance(), restaurantData->level);
  if (restaurantProperties.waiter > static_cast<int>(waiterController.size())) SetWaiter(restaurantProperties.waiter);
  Write(levelText, "Level \n" + std::to_string(restaurantData->level));
}

// The three markers stand for at least 1, 10 and 50 affordable levels: with n = 12 the first two
// show and the third is hidden.
void RestaurantController::OnCashChange(double cash) {
  if (!restaurantData || !boostController) return;
  int n = GameProcess::Instance()->GetMaxUpgradeLevel(cash, boostController->upgradeCostReduced, restaurantData->level,
                                                      Location::Restaurant, 0);
  Show(levelUp[0], n > 0);
  Show(levelUp[1], n > 9);
  Show(levelUp[2], n > 49);
}

void RestaurantController::ShowManagerProfile() {
  if (ManagerPopup* popup = ManagerPopup::Instance()) popup->Show(this);
}

void RestaurantController::ShowRestaurantProperties() {
  if (restaurantPopup) restaurantPopup->Show();
}

// Before the record is bound, the view carries just the location, the manager and the output;
// saved is set to true only along with a real level.
ManagedLocation::View RestaurantController::ManagedView() const {
  View view{Location::Restaurant, managerController};
  view.output = restaurantProperties.transportation;
  if (!restaurantData) return view;
  view.saved = true;
  view.level = restaurantData->level;
  return view;
}
