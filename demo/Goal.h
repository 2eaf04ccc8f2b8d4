#pragma once
// The end of the level: the first touch of the player starts its celebration and colours the
// flag.

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/physics/PhysicsListener.h"

template <class C>
class Binder;

class Player;
class SpriteRenderer;

class Goal : public Component, public PhysicsListener {
 public:
  Player* player = nullptr;  // found at start
  bool hit = false;
  Color color{1.f, 0.82f, 0.2f, 1};  // given to the sprite when reached
  SpriteRenderer* sprite = nullptr;  // its sprite; found on the object when unset

  void Awake() override;
  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;

  static void Bind(Binder<Goal>& b);
};
