/*
 * Carries a component's motion settings to a Box2D body while one exists, and falls back to stored
 * state while body_ is null. Enabling registers the component with its scene's physics world, and
 * disabling takes it out again. Without a body, velocity lives in pendingVelocity_ and position
 * comes from the transform.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/PhysicsWorld.h"

void Rigidbody2D::OnEnable() {
  world_ = PhysicsWorld::Of(scene());
  if (world_) world_->AddBody(this);
}

void Rigidbody2D::OnDisable() {
  if (world_) world_->RemoveBody(this);
  world_ = nullptr;
}

// A repeated call is harmless, since OnDisable leaves world_ null.
void Rigidbody2D::OnDestroy() { OnDisable(); }

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == type_) return;
  type_ = type;
  if (!body_) return;
  body_->SetType(type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                 : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                      : b2_staticBody);
  // Box2D recomputes a body's mass from its fixtures on a type change, so the mass must be applied
  // again.
  if (world_) world_->UpdateMass(this);
}

void Rigidbody2D::SetKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vector2 Rigidbody2D::velocity() const {
  if (!body_) return pendingVelocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!body_) {
    pendingVelocity_ = v;
    return;
  }
  if (type_ != RigidbodyType2D::Static) body_->SetLinearVelocity({v.x, v.y});
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (type_ != RigidbodyType2D::Dynamic) return;  // only dynamic bodies respond to forces
  if (!body_) {
    // Impulse 6 on mass 2 adds 3 to the pending velocity; a Force without a body is dropped.
    if (mode == ForceMode2D::Impulse && mass > 0) pendingVelocity_ += force / mass;
    return;
  }
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else
    body_->ApplyForceToCenter({force.x, force.y}, true);
}

Vector2 Rigidbody2D::position() const {
  if (!body_) return transform()->position().xy();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}
