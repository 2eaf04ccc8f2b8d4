/*
 * Holds a player on a ledge: entering the trigger sets edgeIdle and points the camera here, and
 * LateUpdate then pins the player each frame while the state is edgeIdle or edgeClimb. Any other
 * state ends the hold, after a move to climbPosition if the player was climbing.
 */
#include "demo/LedgeHang.h"

#include "demo/CameraFollowPlayer.h"
#include "demo/Player.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

void LedgeHang::OnTriggerEnter2D(Collider2D* other) {
  if (other->gameObject()->tag != "Player") return;
  Player* player = other->gameObject()->GetComponentInParent<Player>();
  if (!player) return;
  player->SetCurrentState(PlayerStates::edgeIdle);
  if (mainCamera) mainCamera->follow = transform();
  if (SkeletonAnimation* sk = player->skeleton()) sk->SetAnimation(0, "edgeIdle", true);
  if (climbPosition && playerPosition)
    player->Face(climbPosition->position().x >= playerPosition->position().x);
  held_ = player;
  climbing_ = false;
  Pin(player);
}

void LedgeHang::LateUpdate(float) {
  Player* player = held_.get();
  if (!player) return;
  const PlayerStates s = player->currentState;
  if (s == PlayerStates::edgeIdle || s == PlayerStates::edgeClimb) {
    // Remembers the state at the last pin, which tells a finished climb from a drop: leaving
    // edgeClimb moves the player up, leaving edgeIdle releases it in place.
    climbing_ = s == PlayerStates::edgeClimb;
    Pin(player);
    return;
  }
  if (climbing_ && climbPosition) {
    player->transform()->SetPosition(climbPosition->position());
    if (Rigidbody2D* body = player->body()) body->SetVelocity({0, 0});
  }
  held_ = {};
  climbing_ = false;
}

void LedgeHang::Pin(Player* player) {
  if (playerPosition) player->transform()->SetPosition(playerPosition->position());
  // Without this, speed gathered between pins would carry over into the release.
  if (Rigidbody2D* body = player->body()) body->SetVelocity({0, 0});
}

void LedgeHang::Bind(Binder<LedgeHang>& b) {
  b.Property("holding", [](const LedgeHang& l) { return l.holding(); });
  b.Property("position", [](const LedgeHang& l) { return l.transform()->position().xy(); });
}
