#pragma once
// A cook of a kitchen floor. One trip: walk to the cooking spot, cook one load, carry it to the
// deposit spot, add it to the kitchen's stock, walk back to rest. Without a manager a trip runs
// once per StartWorking; with one the cook goes straight into the next trip. Speed, cooking
// time and load follow the kitchen's level and its manager's boosts, read at the start of each
// leg. Positions are local to the kitchen's transporter group.

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

class GameObject;
class KitchenController;
class SkeletonAnimation;
class Transform;

class TransporterController : public Component {
 public:
  SkeletonAnimation* animator = nullptr;  // the kept figure's animation
  Vector3 gatheringPoint;  // the kitchen's deposit spot
  Vector3 exploitedPoint;  // the kitchen's cooking spot
  Vector3 restingPosition;  // where this cook stood when set up
  Transform* myselfTransform = nullptr;
  Transform* animatorTransform = nullptr;  // the kept figure
  KitchenController* kitchenController = nullptr;
  float cookingTime = 0;  // seconds of the current cooking
  float walkingSpeed = 0;  // world units per second of the current walk
  float movement = 1;  // speed factor of this template (editor value)
  bool isIdle = true;
  GameObject* lila = nullptr;  // three alternative figures; one is kept
  GameObject* moreno = nullptr;
  GameObject* rubio = nullptr;

  void Awake() override { SetCamarero(); }

  // Keeps one of the three figures at random.
  void SetCamarero();
  // Binds the owning kitchen and copies its two spots and this cook's place.
  void Initialize(KitchenController* kitchen);
  // Starts one trip when standing at rest; a busy cook is left alone.
  void StartWorking();
  // Plays a clip looping and derives the walking speed ("Run_01", "Run_02") or the cooking
  // time ("Idle_02") from it.
  void ApplyAnimationSpeed(const std::string& clip, float speed);

  template <class B>
  static void Bind(B& b) {
    b.Method("StartWorking", &TransporterController::StartWorking);
    b.Method("SetCamarero", &TransporterController::SetCamarero);
    b.Method("ApplyAnimationSpeed", &TransporterController::ApplyAnimationSpeed);
    b.Field("isIdle", &TransporterController::isIdle);
    b.Field("cookingTime", &TransporterController::cookingTime);
    b.Field("walkingSpeed", &TransporterController::walkingSpeed);
    b.Field("movement", &TransporterController::movement);
    b.Field("gatheringPoint", &TransporterController::gatheringPoint);
    b.Field("exploitedPoint", &TransporterController::exploitedPoint);
    b.Field("restingPosition", &TransporterController::restingPosition);
    b.Field("animator", &TransporterController::animator);
    b.Property("position", [](const TransporterController& t) { return t.LocalPosition(); });
    b.Property("figure", [](const TransporterController& t) { return t.FigureName(); });
  }

  Vector3 LocalPosition() const;
  // The kept figure: "lila", "moreno" or "rubio"; empty before SetCamarero.
  std::string FigureName() const;

 private:
  Routine Working();
  // One frame of a walk toward `target`; true once standing on it.
  bool StepToward(Vector3 target);
  void Mirror();
};
