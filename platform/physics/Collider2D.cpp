#include "platform/physics/Collider2D.h"

#include <atomic>

#include "platform/physics/PhysicsWorld.h"

static std::atomic<uint64_t> nextColliderId{1};

Collider2D::Collider2D() : id_(nextColliderId++) {}

void Collider2D::OnEnable() {
  world_ = PhysicsWorld::Of(scene());
  // The fixtures are built at the next step or query, once the whole object is set up.
  if (world_) world_->AddCollider(this);
}

void Collider2D::OnDisable() {
  if (world_) world_->RemoveCollider(this);
  world_ = nullptr;
}

void Collider2D::OnDestroy() { OnDisable(); }
