#pragma once
// A waiter of the restaurant. One trip: walk to the elevator stock, load up to the capacity,
// carry it to the counter, serve it (the restaurant credits it), walk back to rest. Several
// waiters may load at once: each plans its time from the stock on arrival and takes what is
// left when its loading ends, so a late one may walk back empty. Positions are local to the
// restaurant's waiter group.

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

class ElevatorController;
class GameObject;
class RestaurantController;
class SkeletonAnimation;
class Text;
class Transform;

class WaiterController : public Component {
 public:
  SkeletonAnimation* animator = nullptr;
  Vector3 gatheringPoint;  // the counter
  Vector3 exploitedPoint;  // the loading spot at the elevator stock
  Vector3 restingPosition;
  Transform* myselfTransform = nullptr;
  Transform* animatorTransform = nullptr;
  ElevatorController* elevatorController = nullptr;
  RestaurantController* restaurantController = nullptr;
  float loadingTime = 0;  // seconds of the current loading
  float walkingSpeed = 0;  // world units per second of the current walk
  double totalCashTransfer = 0;  // the load carried
  double cashAfterTransfer = 0;  // the elevator stock when loading ended
  double cashBeforeTransfer = 0;  // the elevator stock on arrival
  bool isIdle = true;
  Text* cashText = nullptr;  // the load over the waiter's head; hidden while empty
  float movement = 1;  // speed factor of this template (editor value)
  GameObject* lila = nullptr;
  GameObject* moreno = nullptr;
  GameObject* rubio = nullptr;

  void Awake() override { SetCamarero(); }

  void SetCamarero();
  void Initialize(ElevatorController* elevator, RestaurantController* restaurant);
  // Starts one trip when standing at rest; a busy waiter is left alone.
  void StartTransport();
  // Plays a clip looping at `speed`; a walking clip also sets the walking speed.
  void ApplyAnimationSpeed(const std::string& clip, float speed);

  // Capacity and loading rate now (the manager's boosts included).
  double Capacity() const;
  double LoadingRate() const;
  Vector3 LocalPosition() const;
  std::string FigureName() const;

  template <class B>
  static void Bind(B& b) {
    using W = WaiterController;
    b.Method("StartTransport", &W::StartTransport);
    b.Method("SetCamarero", &W::SetCamarero);
    b.Method("ApplyAnimationSpeed", &W::ApplyAnimationSpeed);
    b.Field("isIdle", &W::isIdle);
    b.Field("loadingTime", &W::loadingTime);
    b.Field("walkingSpeed", &W::walkingSpeed);
    b.Field("totalCashTransfer", &W::totalCashTransfer);
    b.Field("cashAfterTransfer", &W::cashAfterTransfer);
    b.Field("cashBeforeTransfer", &W::cashBeforeTransfer);
    b.Field("movement", &W::movement);
    b.Field("cashText", &W::cashText);
    b.Field("gatheringPoint", &W::gatheringPoint);
    b.Field("exploitedPoint", &W::exploitedPoint);
    b.Field("restingPosition", &W::restingPosition);
    b.Field("animator", &W::animator);
    b.Property("position", [](const W& w) { return w.LocalPosition(); });
    b.Property("figure", [](const W& w) { return w.FigureName(); });
  }

 private:
  Routine Transport();
  bool StepToward(Vector3 target);
  void Mirror();
};
