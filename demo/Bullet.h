#pragma once
// A shot of the hero's guns: it flies along its own right-hand direction until it touches a
// surface that stops bullets, then plays a ricochet and removes itself. A bullet that hits
// nothing flies on (the level is closed all round, so every bullet ends somewhere).
// Its trigger is a streak one frame's flight long behind it, switched on after its first move,
// so at 100 units a second it sweeps its whole path, starting at the muzzle.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsListener.h"

template <class C>
class Binder;

class LegacyAnimation;

class Bullet : public Component, public PhysicsListener {
 public:
  float bulletSpeed = 100;  // world units per second
  bool active = true;
  LegacyAnimation* animator = nullptr;  // its sprite animator; found on the object when unset
  // Unit direction of flight in the world; the depth part only shortens the flight on screen.
  // Taken from the object's rotation when left zero.
  Vector3 right;
  // Layers of the surfaces that stop it.
  uint32_t stopLayers = LayerMask::Bit(8) | LayerMask::Bit(9) | LayerMask::Bit(13);

  void DeleteBullet();
  // Where it was before this frame's move: a contact began on the way from there.
  Vector2 previousPosition() const { return previous_; }

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnTriggerEnter2D(Collider2D* other) override;

  static void Bind(Binder<Bullet>& b);

 private:
  void StopAtSurface();
  Vector2 previous_;
  bool armed_ = false;
  Subscription finished_;
};
