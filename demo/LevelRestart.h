#pragma once
// A kill zone: the player touching it starts the level again.

#include "platform/Component.h"
#include "platform/physics/PhysicsListener.h"

template <class C>
class Binder;

class LevelRestart : public Component, public PhysicsListener {
 public:
  void OnTriggerEnter2D(Collider2D* other) override;
  static void Bind(Binder<LevelRestart>&) {}
};
