#pragma once
// Contact and trigger callbacks of the 2D physics. A component that also derives from
// PhysicsListener receives them when a collider on its object, or on the bodies' objects that
// carry it, starts or stops touching another. They arrive on the main thread after the
// simulation step, never from inside it, so a handler may move, disable or destroy anything.
//
//   class Enemy : public Component, public PhysicsListener {
//     void OnTriggerEnter2D(Collider2D* other) override { ... }
//   };

#include "platform/Math.h"

class Collider2D;
class Rigidbody2D;

// One touching pair as seen from the receiving side.
struct Collision2D {
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // the receiver's own collider
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, null for a static collider
  Vector2 point;                        // world units; the first contact point when they began
  Vector2 normal;                       // from the receiver toward the other collider
  Vector2 relativeVelocity;             // other minus own, world units per second
};

class PhysicsListener {
 public:
  virtual ~PhysicsListener() = default;
  // Two solid colliders began or stopped touching.
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  // A trigger and any other collider began touching, stopped, or still touch (once per frame).
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
};
