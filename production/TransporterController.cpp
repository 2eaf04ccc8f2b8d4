/*
 * Drives a cook through its trip as a coroutine that moves the cook's own transform a little each
 * frame. SetCamarero picks the figure and Initialize copies the spots; both come before
 * StartWorking, which launches the routine only from rest. Each leg first calls
 * ApplyAnimationSpeed, which plays the clip and stores the walking speed or cooking time that the
 * leg then uses. isIdle links the routine to StartWorking and stays false through consecutive
 * managed trips.
 */
#include "production/TransporterController.h"

#include "managers/BoostController.h"
#include "managers/ManagerController.h"
#include "platform/Check.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/anim/SkeletonAnimation.h"
#include "production/KitchenController.h"
#include "production/WorkerMotion.h"

void TransporterController::SetCamarero() {
  GameObject* kept = WorkerMotion::KeepOneFigure(lila, rubio, moreno);
  animator = kept ? kept->GetComponent<SkeletonAnimation>() : nullptr;
  animatorTransform = kept ? kept->transform() : nullptr;
  myselfTransform = transform();
}

void TransporterController::Initialize(KitchenController* kitchen) {
  kitchenController = kitchen;
  restingPosition = transform()->localPosition;
  REQUIRE_OR_RETURN(kitchen && kitchen->exploitedPoint && kitchen->gatheringPoint,
                    "TransporterController needs a kitchen with a cooking and a deposit spot");
  exploitedPoint = kitchen->exploitedPoint->localPosition;
  gatheringPoint = kitchen->gatheringPoint->localPosition;
}

void TransporterController::StartWorking() {
  if (!isIdle) return;
  REQUIRE_OR_RETURN(kitchenController && kitchenController->boostController,
                    "TransporterController::StartWorking before Initialize; the cook stays at rest");
  StartCoroutine(Working());
}

void TransporterController::ApplyAnimationSpeed(const std::string& clip, float speed) {
  // Without a kitchen the clip still plays, but walkingSpeed and cookingTime keep their old
  // values.
  if (kitchenController) {
    const KitchenProperties& p = kitchenController->kitchenProperties;
    // Walking at 2 with a boost of 1.5 and movement 1 gives 3. A load of 100 at working speed 20
    // with a boost of 2 takes 100 / 40 = 2.5 seconds. Other clips, such as "Idle_01", change
    // neither value.
    if (clip == "Run_01" || clip == "Run_02")
      walkingSpeed = p.walkingSpeed * speed * movement;
    else if (clip == "Idle_02")
      cookingTime = static_cast<float>(p.transporterCapacity / (p.workingSpeed * speed));
  }
  WorkerMotion::PlayLooping(animator, clip, speed);
}

Vector3 TransporterController::LocalPosition() const { return transform()->localPosition; }

std::string TransporterController::FigureName() const {
  return WorkerMotion::FigureName(animatorTransform, lila, moreno, rubio);
}

bool TransporterController::StepToward(Vector3 target) {
  Transform* self = myselfTransform ? myselfTransform : transform();
  return WorkerMotion::StepToward(*self, target, walkingSpeed * scene()->deltaTime());
}

void TransporterController::Mirror() { WorkerMotion::Mirror(animator); }

Routine TransporterController::Working() {
  // A managed cook loops here instead of starting a fresh routine per trip, which would cost a
  // new routine frame each time; the behaviour is the same.
  for (;;) {
    isIdle = false;
    // Must precede the walk: walkingSpeed starts at 0, and with no speed the loop below would not
    // reach a distant spot.
    ApplyAnimationSpeed("Run_01", kitchenController->boostController->walkingSpeedBoost);
    while (!StepToward(exploitedPoint)) co_await NextFrame();

    ApplyAnimationSpeed("Idle_02", kitchenController->boostController->cookingSpeedBoost);
    co_await WaitForSeconds(cookingTime);

    // Mirror toggles, so the two calls per trip cancel out and the next trip starts facing the
    // same way.
    Mirror();
    ApplyAnimationSpeed("Run_02", kitchenController->boostController->walkingSpeedBoost);
    while (!StepToward(gatheringPoint)) co_await NextFrame();

    Mirror();
    // The load current on arrival, even if the kitchen was upgraded while it cooked.
    kitchenController->SetCash(kitchenController->kitchenProperties.transporterCapacity);
    ApplyAnimationSpeed("Run_01", kitchenController->boostController->walkingSpeedBoost);
    while (!StepToward(restingPosition)) co_await NextFrame();

    // Looked up at the end of each trip, so a manager who arrives or leaves during a trip counts
    // from here on.
    ManagerController* manager = kitchenController->managerController;
    if (manager && manager->hasManager) continue;
    ApplyAnimationSpeed("Idle_01", 1);
    // Without this reset StartWorking would ignore every later call.
    isIdle = true;
    co_return;
  }
}
