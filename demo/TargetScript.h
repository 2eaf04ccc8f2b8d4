#pragma once
// A shooting target: it spins, and the first bullet or sword that touches it makes it swell and
// then shrink away.

#include "platform/Component.h"
#include "platform/physics/PhysicsListener.h"

template <class C>
class Binder;

class TargetScript : public Component, public PhysicsListener {
 public:
  float rotateSpeed = 1;  // degrees per frame
  float maxSize = 2, minSize = 0.1f;  // uniform scales
  float enlargeSpeed = 1, minimizeSpeed = 1;  // interpolation factors per second
  bool enlarge = false, minimize = false, hit = false;

  void Update(float dt) override;
  void OnTriggerEnter2D(Collider2D* other) override;

  static void Bind(Binder<TargetScript>& b);
};
