/*
 * Carries cash from the kitchen floors down to the elevator's own stock. StartTransport launches
 * the Transporting routine, which rides up floor by floor, loads up to the capacity, rides home
 * and unloads through SetCash, repeating while there is a manager. RideToward and StepTransfer
 * each advance one frame's worth of work, and the routine waits a frame between calls. Initialize
 * has to come first, as it computes the elevatorProperties that give the trip its load and speeds.
 * The other methods keep labels, hints and upgrade marks in step with the data.
 */
#include "production/ElevatorController.h"

#include <algorithm>
#include <cmath>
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
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "production/Constant.h"
#include "production/ElevatorPopup.h"
#include "production/KitchenController.h"
#include "services/Tracking.h"

namespace {

// World positions are composed through the parent chain and back, so a stop is reached when
// the cabin is within a hair of it rather than bit-for-bit on it.
constexpr float kArrival = 1e-4f;

}  // namespace

// An empty shaft counts as one floor, so the length is never zero; three kitchens give 6 units.
float ElevatorController::ShaftLength() const {
  return Constant::kitchenDistance * static_cast<float>(std::max(KitchenCount(), 1));
}

// elevatorProperties is a cached result, so this has to run again whenever the level or the number
// of kitchens changes. The caller makes sure elevatorData is set.
void ElevatorController::ComputeProperties() {
  elevatorProperties = GameProcess::Instance()->GetElevatorProperties(ShaftLength(), elevatorData->level);
}

void ElevatorController::OnKitchenUnlocked() {
  if (!elevatorData) return;
  // A longer shaft lowers the output per second, and the idle income follows it.
  ComputeProperties();
  if (GameManager* game = GameManager::Instance()) game->IdleCashCompute();
}

void ElevatorController::Initialize() {
  GameManager* game = GameManager::Instance();
  REQUIRE_OR_RETURN(elevatorData && game && boostController && managerController && targetCabin && cabinPoint,
                    "ElevatorController::Initialize needs elevatorData, the cabin, its home, boost and manager");
  managerController->managerAssign = [this] { StartTransport(); };
  // A repeated Initialize refreshes the figures and labels but keeps the first subscriptions.
  if (!subscribed_) {
    cashChange_ = game->onCashChange.Subscribe([this](double cash) { OnCashChange(cash); });
    kitchenUnlocked_ = game->onKitchenUnlocked.Subscribe([this] { OnKitchenUnlocked(); });
    subscribed_ = true;
  }
  ComputeProperties();
  Write(cashText, GameUtilities::Currencies::Convert(elevatorData->cash));
  Write(levelText, "Level \n" + std::to_string(elevatorData->level));
  boostController->Refresh();
  FillProduct(0);
  Show(tutorial_3, !GameManager::IsDoneTutorial(3) && GameManager::IsDoneTutorial(2));
  Show(tutorial_4, !GameManager::IsDoneTutorial(4) && GameManager::IsDoneTutorial(3));
}

void ElevatorController::StartTransport() {
  if (KitchenCount() == 0 || transporting) return;
  REQUIRE_OR_RETURN(elevatorData && boostController,
                    "ElevatorController::StartTransport before Initialize; the cabin stays home");
  // Set before the routine starts and cleared at its end, so further calls are refused while a
  // trip or a managed loop is running.
  transporting = true;
  StartCoroutine(Transporting());
  if (!GameManager::IsDoneTutorial(3) && GameManager::IsDoneTutorial(2)) {
    GameManager::TutorialDone(3);
    Show(tutorial_3, false);
    if (Tracking::instance) Tracking::instance->Tutorial_Done("Step3");
  }
}

double ElevatorController::Capacity() const {
  return elevatorProperties.load * (boostController ? boostController->loadExpansionBoost : 1.0f);
}

double ElevatorController::LoadingRate() const {
  return elevatorProperties.loadingSpeed * (boostController ? boostController->loadingSpeedBoost : 1.0f);
}

// A missing kitchen, or one without data, counts as empty.
double ElevatorController::KitchenStock(int floor) const {
  KitchenController* kitchen = (*kitchenController)[floor];
  return kitchen && kitchen->kitchenData ? kitchen->kitchenData->cash : 0;
}

// Tests for arrival before moving, so the step that reaches the target still returns false and the
// next call reports it. With yOnly, differences in x and z are ignored.
bool ElevatorController::RideToward(Vector3 target, bool yOnly) {
  Vector3 at = targetCabin->position();
  bool there = yOnly ? std::fabs(at.y - target.y) <= kArrival : Vector3::Distance(at, target) <= kArrival;
  if (there) return true;
  targetCabin->SetPosition(Vector3::MoveTowards(at, target, movementSpeed * scene()->deltaTime()));
  return false;
}

Vector3 ElevatorController::CabinPosition() const { return targetCabin ? targetCabin->position() : Vector3{}; }

Routine ElevatorController::Transporting() {
  // A managed elevator loops here instead of starting a fresh routine per trip, which would
  // cost a new routine frame each time; the behaviour is the same.
  for (;;) {
    uint64_t tripFrame = scene()->frameCount();
    RefreshTransportData();
    // Read here for the ride up and once more for the ride home; a boost that changes in between
    // does not alter the current ride.
    movementSpeed = elevatorProperties.movementSpeed * boostController->movementSpeedBoost;

    // Up the shaft, floor by floor; the count is read again before every floor.
    for (int i = 0; i < KitchenCount();) {
      // The floor's height is read every frame; the stop is reached on the height alone.
      for (;;) {
        Vector3 floorAt = (*kitchenController)[i]->transform()->position();
        if (RideToward({targetCabin->position().x, floorAt.y, 0}, true)) break;
        co_await NextFrame();
      }
      cashBeforeTransfer = KitchenStock(i);
      // An empty floor is passed without a loading pause.
      if (cashBeforeTransfer == 0) {
        ++i;
        continue;
      }
      double capacity = Capacity();
      // Only the free room counts towards the loading time: with 30 aboard, a capacity of 100 and
      // 90 on the floor, 70 is planned.
      double planned = cashBeforeTransfer + totalCashTransport > capacity ? capacity - totalCashTransport
                                                                         : cashBeforeTransfer;
      BeginTransfer(planned / LoadingRate());
      while (StepTransfer()) co_await NextFrame();

      // Cooks may have added food meanwhile; it comes along, up to the capacity.
      cashAfterTransfer = KitchenStock(i);
      // The capacity is read again because a boost or an upgrade may have changed it during
      // loading.
      capacity = Capacity();
      double taken = cashAfterTransfer + totalCashTransport <= capacity ? cashAfterTransfer
                                                                       : capacity - totalCashTransport;
      (*kitchenController)[i]->SetCash(-taken);
      // When the cabin fills up, min yields the capacity itself and not a rounded sum, so the
      // exact comparison below can end the ride up. Floors above then wait for the next trip.
      totalCashTransport = std::min(cashAfterTransfer + totalCashTransport, capacity);
      FillProduct(static_cast<float>(totalCashTransport / capacity));
      Write(cabinText, GameUtilities::Currencies::Convert(totalCashTransport));
      if (totalCashTransport == capacity) break;
      ++i;
    }

    // Home, and unload into the stock.
    movementSpeed = elevatorProperties.movementSpeed * boostController->movementSpeedBoost;
    while (!RideToward(cabinPoint->position(), false)) co_await NextFrame();
    // An empty cabin skips the unloading pause.
    if (totalCashTransport > 0) {
      BeginTransfer(totalCashTransport / LoadingRate());
      while (StepTransfer()) co_await NextFrame();
      // The load has to be credited before RefreshTransportData sets totalCashTransport to zero.
      SetCash(totalCashTransport);
      RefreshTransportData();
    }

    // Without a manager, each StartTransport makes a single trip.
    if (!managerController->hasManager) break;
    // A trip over empty floors with the home level on the first floor takes no time at all;
    // the next one waits a frame so the loop cannot spin within one frame.
    if (scene()->frameCount() == tripFrame) co_await NextFrame();
  }
  transporting = false;
}

// Sets up the timer that StepTransfer then advances, so it must be called before each loading or
// unloading loop.
void ElevatorController::BeginTransfer(double seconds) {
  transferDuration = static_cast<float>(seconds);
  transferElapsed_ = 0;
  Show(progress, true);
}

bool ElevatorController::StepTransfer() {
  if (!(transferElapsed_ < transferDuration)) {  // also ends a NaN duration, as the bar has nothing to show
    Show(progress, false);
    return false;
  }
  // The bar shows the time before this frame is added: a 1 s transfer at 0.25 s frames shows 0,
  // 0.25, 0.5 and 0.75, and the fifth call hides it.
  if (processFill) processFill->fillAmount = transferElapsed_ / transferDuration;
  transferElapsed_ += scene()->deltaTime();
  return true;
}

// Adds to the stock and does not replace it; a negative amount takes from it and leaves the
// tutorial hint alone.
void ElevatorController::SetCash(double cash) {
  if (!elevatorData) return;
  elevatorData->cash += cash;
  Write(cashText, GameUtilities::Currencies::Convert(elevatorData->cash));
  if (cash > 0 && !GameManager::IsDoneTutorial(4)) {
    Show(tutorial_4, true);
    if (Tracking::instance) Tracking::instance->Tutorial_Start("Step4");
  }
}

void ElevatorController::Process(int value) {
  // Stopping at 0 means a surplus -1 is not remembered, so the next +1 shows the effect again.
  processCount = std::max(processCount + value, 0);
  Show(productFX, processCount >= 1);
}

void ElevatorController::FillProduct(float value) {
  float height = value * kFullBarHeight;
  // Any load above zero gets at least the minimum height so that it can be seen; exactly zero
  // leaves the bar empty.
  if (height > 0) height = std::clamp(height, kMinBarHeight, kFullBarHeight);
  if (productFill) productFill->sizeDelta.y = height;
}

float ElevatorController::ProductFillHeight() const { return productFill ? productFill->sizeDelta.y : 0; }

// Clears the cabin's load and its displays but not the elevator's stock; it runs at the start of a
// trip and after unloading.
void ElevatorController::RefreshTransportData() {
  cashAfterTransfer = 0;
  cashBeforeTransfer = 0;
  totalCashTransport = 0;
  FillProduct(0);
  Write(cabinText, "0");
}

void ElevatorController::Tutorial_3() {
  Show(tutorial_3, true);
  if (Tracking::instance) Tracking::instance->Tutorial_Start("Step3");
}

// Reads the level but does not raise it, so the new level must already be in elevatorData. A trip
// under way picks up the new load and loading speed at its next Capacity or LoadingRate call.
void ElevatorController::Upgrade() {
  if (!elevatorData) return;
  ComputeProperties();
  Write(levelText, "Level \n" + std::to_string(elevatorData->level));
}

void ElevatorController::OnCashChange(double cash) {
  if (!elevatorData || !boostController) return;
  int n = GameProcess::Instance()->GetMaxUpgradeLevel(cash, boostController->upgradeCostReduced, elevatorData->level,
                                                      Location::Elevator, 0);
  // The marks add up: n = 12 lights the first two, n = 50 all three.
  Show(levelUp[0], n > 0);
  Show(levelUp[1], n > 9);
  Show(levelUp[2], n > 49);
}

void ElevatorController::ShowManagerProfile() {
  if (ManagerPopup* popup = ManagerPopup::Instance()) popup->Show(this);
}

void ElevatorController::ShowElevatorProperties() {
  if (elevatorPopup) elevatorPopup->Show();
}

ManagedLocation::View ElevatorController::ManagedView() const {
  View view{Location::Elevator, managerController};
  view.output = elevatorProperties.transportation;
  // Without elevatorData, the saved flag and level keep the View's defaults.
  if (!elevatorData) return view;
  view.saved = true;
  view.level = elevatorData->level;
  return view;
}
