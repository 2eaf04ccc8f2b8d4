#pragma once
// The shape of an object for the 2D physics. It belongs to the nearest enabled Rigidbody2D on
// its object or a parent; without one it is static, fixed where its object stands (moving the
// object moves it). Sizes are in the object's local units and follow its scale. A trigger
// reports contacts but never pushes.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class b2Body;
class b2Fixture;
class PhysicsWorld;
class Rigidbody2D;

// A piece of a collider in the object's local space (offset applied).
struct ColliderShape {
  enum class Kind { Box, Circle } kind = Kind::Box;
  Vector2 center;
  Vector2 size;  // box: full width and height
  float radius = 0;  // circle
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vector2 offset;          // local units, from the object's origin
  float friction = 0.4f;   // 0 slides, 1 grips
  float bounciness = 0;    // 0 stops, 1 bounces back fully

  // The body this collider moves with; null when static.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  // Unique for the run; identifies a pair even after a collider is gone.
  uint64_t id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The pieces of the shape in local space, offset included.
  virtual void AppendShapes(std::vector<ColliderShape>& out) const = 0;

 protected:
  Collider2D();

 private:
  friend class PhysicsWorld;
  uint64_t id_;
  PhysicsWorld* world_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* body_ = nullptr;     // the body the fixtures are on
  b2Body* ownBody_ = nullptr;  // a static body of its own when there is no Rigidbody2D
  std::vector<b2Fixture*> fixtures_;
  std::vector<float> built_;  // the placement the fixtures were built from
};
