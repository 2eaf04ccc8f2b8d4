/*
 * Carries cash from the elevator's stock to the restaurant in a coroutine that moves the waiter's
 * own transform. Initialize must bind both ends before StartTransport, which checks what the
 * routine later uses unchecked. totalCashTransfer ties the legs together: it is cleared at the
 * start, set when loading ends, and then decides the walking clip and whether anything is served.
 * Cash leaves the stock after loading and is credited only after serving, so in between it exists
 * only in that field.
 */
#include "production/WaiterController.h"

#include <algorithm>

#include "core/GameUtilities.h"
#include "managers/BoostController.h"
#include "managers/ManagerController.h"
#include "platform/Check.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "production/ElevatorController.h"
#include "production/RestaurantController.h"
#include "production/WorkerMotion.h"

void WaiterController::SetCamarero() {
  GameObject* kept = WorkerMotion::KeepOneFigure(lila, rubio, moreno);
  // With no figure the animator stays null and the animation calls do nothing, but the trip itself
  // still runs.
  animator = kept ? kept->GetComponent<SkeletonAnimation>() : nullptr;
  animatorTransform = kept ? kept->transform() : nullptr;
  myselfTransform = transform();
}

void WaiterController::Initialize(ElevatorController* elevator, RestaurantController* restaurant) {
  elevatorController = elevator;
  restaurantController = restaurant;
  restingPosition = transform()->localPosition;
  REQUIRE_OR_RETURN(restaurant && restaurant->gatheringPoint && restaurant->exploitedPoint,
                    "WaiterController needs a restaurant with a counter and a loading spot");
  gatheringPoint = restaurant->gatheringPoint->localPosition;
  exploitedPoint = restaurant->exploitedPoint->localPosition;
}

void WaiterController::StartTransport() {
  if (!isIdle) return;
  // The routine, Capacity and LoadingRate dereference these pointers without checking them again.
  if (!elevatorController || !elevatorController->elevatorData || !restaurantController ||
      !restaurantController->boostController) {
    Log::Error("WaiterController::StartTransport before Initialize; the waiter stays at rest");
    return;
  }
  StartCoroutine(Transport());
}

// Only the walking clips touch walkingSpeed; the loading and serving times are worked out in
// Transport.
void WaiterController::ApplyAnimationSpeed(const std::string& clip, float speed) {
  if (restaurantController && (clip == "Run_01" || clip == "Run_02"))
    walkingSpeed = restaurantController->restaurantProperties.walkingSpeed * speed * movement;
  WorkerMotion::PlayLooping(animator, clip, speed);
}

double WaiterController::Capacity() const {
  return restaurantController->restaurantProperties.loadPerWaiter *
         restaurantController->boostController->loadExpansionBoost;
}

// Cash per second, used for loading at the elevator as well as for serving at the counter.
double WaiterController::LoadingRate() const {
  return restaurantController->restaurantProperties.loadingSpeed *
         restaurantController->boostController->loadingSpeedBoost;
}

Vector3 WaiterController::LocalPosition() const { return transform()->localPosition; }

std::string WaiterController::FigureName() const {
  return WorkerMotion::FigureName(animatorTransform, lila, moreno, rubio);
}

bool WaiterController::StepToward(Vector3 target) {
  Transform* self = myselfTransform ? myselfTransform : transform();
  return WorkerMotion::StepToward(*self, target, walkingSpeed * scene()->deltaTime());
}

void WaiterController::Mirror() { WorkerMotion::Mirror(animator); }

Routine WaiterController::Transport() {
  // A managed waiter loops here instead of starting a fresh routine per trip, which would cost
  // a new routine frame each time; the behaviour is the same.
  for (;;) {
    // Remembered to detect, at the end, a trip that finished within a single frame.
    uint64_t tripFrame = scene()->frameCount();
    isIdle = false;
    ApplyAnimationSpeed("Run_01", restaurantController->boostController->walkingSpeedBoost);
    // Cleared on every trip, or a waiter who finds no stock would deliver the previous load again.
    totalCashTransfer = 0;
    while (!StepToward(exploitedPoint)) co_await NextFrame();

    cashBeforeTransfer = elevatorController->elevatorData->cash;
    if (cashBeforeTransfer > 0) {
      // Paired with Process(-1) after loading. An exit added between the two would leave the
      // elevator's count unbalanced.
      elevatorController->Process(+1);
      ApplyAnimationSpeed("Idle_02", 1);
      // A stock of 300, a capacity of 100 and a rate of 50 give 100 / 50 = 2 seconds; a stock of
      // 40 gives 0.8.
      loadingTime = static_cast<float>(std::min(cashBeforeTransfer, Capacity()) / LoadingRate());
      co_await WaitForSeconds(loadingTime);
      // Another waiter may have emptied the stock meanwhile; take only what is left.
      cashAfterTransfer = elevatorController->elevatorData->cash;
      if (cashAfterTransfer > 0) {
        // If 80 lay there on arrival and another waiter took 50, this one takes 30, though its
        // wait was planned for more. Capacity is read anew, so a boost that changed during loading
        // counts.
        totalCashTransfer = std::min(cashAfterTransfer, Capacity());
        // No co_await lies between reading the stock and this deduction, so two waiters cannot
        // take the same cash.
        elevatorController->SetCash(-totalCashTransfer);
        if (cashText) {
          cashText->gameObject()->SetActive(true);
          GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(totalCashTransfer));
        }
      }
      elevatorController->Process(-1);
    }

    Mirror();
    // A waiter with nothing to carry walks back with the same clip as on the way out.
    ApplyAnimationSpeed(totalCashTransfer > 0 ? "Run_02" : "Run_01",
                        restaurantController->boostController->walkingSpeedBoost);
    while (!StepToward(gatheringPoint)) co_await NextFrame();

    if (totalCashTransfer > 0) {
      ApplyAnimationSpeed("Idle_02", 1);
      // Timed by the load really taken, not by the amount planned on arrival.
      co_await WaitForSeconds(totalCashTransfer / LoadingRate());  // serving
      restaurantController->SetCash(totalCashTransfer);
      if (cashText) {
        GameUtilities::String::ToText(cashText, "");
        cashText->gameObject()->SetActive(false);
      }
    }

    Mirror();
    ApplyAnimationSpeed("Run_01", restaurantController->boostController->walkingSpeedBoost);
    while (!StepToward(restingPosition)) co_await NextFrame();

    ManagerController* manager = restaurantController->managerController;
    if (manager && manager->hasManager) {
      // An empty trip with no distance to walk takes no time; wait a frame so it cannot spin.
      if (scene()->frameCount() == tripFrame) co_await NextFrame();
      // isIdle stays false here, so StartTransport cannot start a second routine beside this one.
      continue;
    }
    // The playback speed stays that of the last walk.
    if (animator) animator->SetAnimation(0, "Idle_01", true);
    // Allows StartTransport to begin the next trip; until then its calls return at once.
    isIdle = true;
    co_return;
  }
}
