#pragma once
// A simulated body: its object's world position and rotation follow the simulation, and a
// position written to the transform by game code moves the body there at the next step.
// Colliders on the object and on its children belong to it. Units: world units (metres),
// seconds, kilograms.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

class b2Body;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D {
  Force,    // newtons, spread over the next simulation step
  Impulse,  // newton-seconds, changes the velocity at once (Δv = impulse / mass)
};

class Rigidbody2D : public Component {
 public:
  float gravityScale = 1;  // multiplies the world's gravity; 0 floats
  float mass = 1;          // kilograms, whatever the collider sizes
  float linearDrag = 0;    // velocity damping per second
  bool freezeRotation = false;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  // Kinematic when true, dynamic when false.
  void SetKinematic(bool kinematic);

  // World units per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // The body's position in the simulation (the transform's after a step).
  Vector2 position() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  Vector2 pendingVelocity_;  // kept until the body exists
  Vector3 writtenPosition_;  // what the simulation last wrote to the transform
  float writtenRotation_ = 0;
  float builtMass_ = -1;     // the mass and rotation lock the body was last given
  bool builtFreeze_ = false;
};
