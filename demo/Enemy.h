#pragma once
// A patrolling enemy: walks between its two points, flinches when a bullet or a sword touches
// it and dies when hit with no health left. Its body is kinematic: it keeps its line whatever
// touches it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/physics/PhysicsListener.h"

template <class C>
class Binder;

class Rigidbody2D;
class SkeletonAnimation;
class TrackEntry;
class Transform;

class Enemy : public Component, public PhysicsListener {
 public:
  int health = 10;
  Transform* pointA = nullptr;  // left end of the patrol
  Transform* pointB = nullptr;  // right end
  float moveSpeed = 2;          // world units per second
  std::string moveAnim = "walk2";
  bool dead = false, hitAnim = false, reverse = false;
  float hitMultiplier = 0;  // share of moveSpeed it is pushed back with while flinching
  Rigidbody2D* body = nullptr;             // found on the object when unset
  SkeletonAnimation* skeleton = nullptr;   // found on the object when unset

  bool facingRight() const { return facingRight_; }

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

  static void Bind(Binder<Enemy>& b);

 private:
  void Hit(Collider2D* hitter);
  // The hitter's entry in touching_, or its end.
  std::vector<std::pair<uint64_t, int>>::iterator Touching(const Collider2D* hitter);
  void Die();
  void Face(bool right);
  Routine StopAfter(float seconds);

  // Hitters now touching the enemy, by collider id, with how many of its colliders each touches:
  // a bullet or blade across both the body and the head is one hit.
  std::vector<std::pair<uint64_t, int>> touching_;
  TrackEntry* hitEntry_ = nullptr;
  bool facingRight_ = true;
  Subscription complete_;
};
