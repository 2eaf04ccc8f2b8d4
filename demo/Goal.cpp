/*
 * Turns the player's first touch into the celebration state and a tinted sprite, with the hit flag
 * making later touches do nothing.
 */
#include "demo/Goal.h"

#include "demo/Player.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/physics/Collider2D.h"

void Goal::Awake() {
  if (!sprite) sprite = GetComponent<SpriteRenderer>();
}

void Goal::Start() { player = scene()->FindObjectOfType<Player>(); }

void Goal::OnTriggerEnter2D(Collider2D* other) {
  if (hit || other->gameObject()->tag != "Player") return;
  // The state goes to the player found in Start, not to one looked up from the collider.
  if (player) player->SetCurrentState(PlayerStates::celebration);
  if (sprite) sprite->color = color;
  hit = true;
}

void Goal::Bind(Binder<Goal>& b) {
  b.Field("hit", &Goal::hit).Field("color", &Goal::color);
  b.Property("spriteColor", [](const Goal& g) { return g.sprite ? g.sprite->color : Color{}; });
}
