#pragma once
// A ledge the player catches: touching it hangs the player at the hang point with the camera on
// the ledge; Space (handled by the player) climbs and gives the camera back. While the player
// hangs or climbs the ledge holds it in place, and a finished climb stands it on top, so that
// hanging does not slide off under gravity.

#include "platform/Component.h"
#include "platform/physics/PhysicsListener.h"

template <class C>
class Binder;

class CameraFollowPlayer;
class Player;
class Transform;

class LedgeHang : public Component, public PhysicsListener {
 public:
  Transform* playerPosition = nullptr;  // where the player hangs (its feet)
  Transform* climbPosition = nullptr;   // where a finished climb stands it
  CameraFollowPlayer* mainCamera = nullptr;

  bool holding() const { return held_.get() != nullptr; }

  void OnTriggerEnter2D(Collider2D* other) override;
  void LateUpdate(float dt) override;

  static void Bind(Binder<LedgeHang>& b);

 private:
  void Pin(Player* player);

  ComponentRef<Player> held_;
  bool climbing_ = false;
};
