#pragma once
// A kill zone: the player touching it starts the level again.

#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/physics/PhysicsListener.h"

class LevelRestart : public Component, public PhysicsListener {
 public:
  void OnTriggerEnter2D(Collider2D* other) override;
  static void Bind(Binder<LevelRestart>&) {}
};
