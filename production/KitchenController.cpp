/*
 * Turns a saved floor record into a working kitchen and keeps its texts, cooks and tutorial marks
 * in step with it. Initialize measures the cooking distance, derives the properties from it and
 * creates the cooks; Upgrade later derives them again for the raised level and adds the cooks
 * still missing. StartWorking is the common way to set cooks going, whether called directly, by a
 * manager's assignment or by SetTransporter on a managed floor. SetCash writes stock changes
 * straight into the saved record.
 */
#include "production/KitchenController.h"

#include <string>

#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "managers/BoostController.h"
#include "managers/ManagerController.h"
#include "managers/ManagerPopup.h"
#include "platform/Check.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "production/ElevatorController.h"
#include "production/KitchenPopup.h"
#include "production/TransporterController.h"
#include "services/Tracking.h"

namespace {

std::string LevelText(int level) { return "Level \n" + std::to_string(level); }

}  // namespace

void KitchenController::Initialize() {
  GameManager* game = GameManager::Instance();
  REQUIRE_OR_RETURN(kitchenData && game && boostController && managerController && gatheringPoint && exploitedPoint,
                    "KitchenController::Initialize needs kitchenData and the floor's spots, boost and manager");
  managerController->managerAssign = [this] { StartWorking(); };
  // The flag keeps a repeated Initialize from subscribing twice. The callback captures this
  // directly, which relies on floors never being destroyed.
  if (!subscribed_) {
    cashChange_ = game->onCashChange.Subscribe([this](double cash) { OnCashChange(cash); });
    subscribed_ = true;
  }
  transporterController.clear();
  // Must precede the properties, which are computed from it. Upgrade reuses the stored value, so
  // moving either spot later has no effect until Initialize runs again.
  distance = Vector3::Distance(gatheringPoint->position(), exploitedPoint->position());
  kitchenProperties =
      GameProcess::Instance()->GetKitchenProperties(distance, kitchenData->floor, kitchenData->level, 1.0f);

  Write(floorText, std::to_string(kitchenData->floor + 1));
  Write(cashText, GameUtilities::Currencies::Convert(kitchenData->cash));
  Write(levelText, LevelText(kitchenData->level));
  boostController->Refresh();
  SetTransporter(kitchenProperties.transporter);

  // Read after SetTransporter for a reason: on a floor with a manager that call runs StartWorking,
  // which completes step 2, so the mark is not shown and the step is not reported as started.
  bool stepTwoDone = GameManager::IsDoneTutorial(2);
  Show(tutorial_2, !stepTwoDone);
  Show(tutorial_5, !GameManager::IsDoneTutorial(5) && GameManager::IsDoneTutorial(4));
  if (!stepTwoDone && Tracking::instance) Tracking::instance->Tutorial_Start("Step2");

  GameObject* chef = ChefFor(kitchenData->floor);
  for (GameObject* figure : {CocineroBlanco, cocineroNegro, cocineraBlanco, cocineraNegro})
    Show(figure, figure == chef);
}

// The bounds are tested in ascending order, so each upper limit is enough. Index 8, displayed as
// floor 9, still gets cocineraBlanco; index 9 gets cocineroNegro.
GameObject* KitchenController::ChefFor(int floor) const {
  if (floor <= 3) return CocineroBlanco;
  if (floor <= 8) return cocineraBlanco;
  if (floor <= 13) return cocineroNegro;
  return cocineraNegro;
}

void KitchenController::SetTransporter(int count) {
  REQUIRE_OR_RETURN(transporterTemplate && kitchenGroup && gatheringPoint,
                    "KitchenController::SetTransporter needs the cook template, its group and the deposit spot");
  // Starts at the present number of cooks, so only missing ones are made. With 2 cooks and a count
  // of 4, i runs over 2 and 3 and the new cooks stand 0.4 and 0.6 units along x from the deposit
  // spot. A count at or below the present number creates none.
  for (int i = static_cast<int>(transporterController.size()); i < count; ++i) {
    GameObject* cook = scene()->Instantiate(transporterTemplate, kitchenGroup->gameObject());
    cook->transform()->localScale = {1, 1, 1};
    cook->transform()->SetPosition(gatheringPoint->position() + Vector3(0.2f * static_cast<float>(i), 0, 0));
    auto* transporter = cook->GetComponent<TransporterController>();
    REQUIRE_OR_RETURN(transporter,
                      "the cook template '", transporterTemplate.name, "' carries no TransporterController");
    transporterController.push_back(transporter);
    transporter->Initialize(this);
  }
  // Goes over the whole list, not just the new cooks; those already busy are passed over by the
  // isIdle test.
  if (managerController && managerController->hasManager) StartWorking();
}

void KitchenController::StartWorking() {
  for (TransporterController* transporter : transporterController)
    if (transporter->isIdle) transporter->StartWorking();
  // The first call on any floor closes step 2; later calls find it done and skip the report.
  if (!GameManager::IsDoneTutorial(2)) {
    GameManager::TutorialDone(2);
    Show(tutorial_2, false);
    if (Tracking::instance) Tracking::instance->Tutorial_Done("Step2");
  }
}

// The sum is not clamped, so a caller taking food must pass no more than the stock holds.
void KitchenController::SetCash(double cash) {
  if (!kitchenData) return;
  kitchenData->cash += cash;
  Write(cashText, GameUtilities::Currencies::Convert(kitchenData->cash));
  // While step 3 is open every change of the stock points at the elevator again.
  if (!GameManager::IsDoneTutorial(3)) {
    GameManager* game = GameManager::Instance();
    if (game && game->elevator) game->elevator->Tutorial_3();
  }
}

void KitchenController::Upgrade() {
  if (!kitchenData) return;
  kitchenProperties =
      GameProcess::Instance()->GetKitchenProperties(distance, kitchenData->floor, kitchenData->level, 1.0f);
  // A lower count leaves the existing cooks in place.
  if (kitchenProperties.transporter > static_cast<int>(transporterController.size()))
    SetTransporter(kitchenProperties.transporter);
  Write(levelText, LevelText(kitchenData->level));
}

// Here cash is the balance to spend, not a signed change as in SetCash. If it buys 12 levels, the
// first two arrows show and the third is hidden.
void KitchenController::OnCashChange(double cash) {
  if (!kitchenData || !boostController) return;
  int n = GameProcess::Instance()->GetMaxUpgradeLevel(cash, boostController->upgradeCostReduced, kitchenData->level,
                                                      Location::Kitchen, kitchenData->floor);
  Show(levelUp[0], n > 0);
  Show(levelUp[1], n > 9);
  Show(levelUp[2], n > 49);
}

void KitchenController::ShowManagerProfile() {
  // Step 5 counts as done only once step 4 is; opening the profile earlier leaves it pending. The
  // popup opens in either case.
  if (!GameManager::IsDoneTutorial(5) && GameManager::IsDoneTutorial(4)) {
    GameManager::TutorialDone(5);
    Show(tutorial_5, false);
    if (Tracking::instance) Tracking::instance->Tutorial_Done("Step5");
  }
  if (ManagerPopup* popup = ManagerPopup::Instance()) popup->Show(this);
}

void KitchenController::ShowKitchenProperties() {
  if (KitchenPopup* popup = KitchenPopup::Instance()) popup->Show(this);
}

void KitchenController::Tutorial_5() {
  Show(tutorial_5, true);
  if (Tracking::instance) Tracking::instance->Tutorial_Start("Step5");
}

// The output is the value from the last Initialize or Upgrade, not computed here. Without a record
// the view returns early, with saved, floor and level left at their defaults.
ManagedLocation::View KitchenController::ManagedView() const {
  View view{Location::Kitchen, managerController};
  view.output = kitchenProperties.totalExtraction;
  if (!kitchenData) return view;
  view.saved = true;
  view.floor = kitchenData->floor;
  view.level = kitchenData->level;
  return view;
}
