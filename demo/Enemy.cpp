/*
 * Runs an enemy through walking, flinching and dying. Update sets the velocity from the reverse
 * and hitAnim flags, while trigger contacts are counted per hitter so that only a hitter's first
 * contact leads to Hit or Die. A flinch lasts until the hit animation's complete event clears
 * hitAnim, and once dead is set Update and new contacts do nothing.
 */
#include "demo/Enemy.h"

#include <algorithm>
#include <cmath>

#include "demo/Bullet.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

void Enemy::Awake() {
  if (!body) body = GetComponent<Rigidbody2D>();
  if (!skeleton) skeleton = GetComponent<SkeletonAnimation>();
}

void Enemy::Start() {
  if (!skeleton) return;
  skeleton->SetAnimation(0, moveAnim, true);
  complete_ = skeleton->complete.Subscribe([this](TrackEntry* e) {
    // Only the entry from the latest Hit ends the flinch, so a second blow prolongs it until its
    // own animation completes.
    if (e != hitEntry_ || dead) return;
    hitEntry_ = nullptr;
    skeleton->SetAnimation(0, moveAnim, true);
    hitAnim = false;
  });
}

void Enemy::Update(float) {
  if (dead || !body) return;
  const float x = transform()->position().x;
  Vector2 v;
  if (reverse) {
    v = {-moveSpeed, 0};
    // The new flag takes effect in the next Update; this frame's velocity still points outwards.
    if (pointA && x < pointA->position().x) reverse = false;
  } else {
    v = {moveSpeed, 0};
    if (pointB && x > pointB->position().x) reverse = true;
  }
  // Replaces the patrol velocity: moveSpeed 2 with a blow from the right (0.25) gives -0.5, a push
  // to the left. Facing is skipped below so that the push doesn't turn the figure round.
  if (hitAnim) v = {-moveSpeed * hitMultiplier, 0};
  body->SetVelocity(v);
  if (!hitAnim) {
    if (v.x > 0) Face(true);
    if (v.x < 0) Face(false);
  }
}

void Enemy::OnTriggerEnter2D(Collider2D* other) {
  const std::string& tag = other->gameObject()->tag;
  if (dead || (tag != "Bullet" && tag != "Sword")) return;
  auto touch = Touching(other);
  if (touch != touching_.end()) {
    ++touch->second;  // the same blow reaching the other collider
    return;
  }
  touching_.push_back({other->id(), 1});
  // Health is tested before Hit lowers it, so with health 10 ten blows cause a flinch and the
  // eleventh kills.
  if (health <= 0)
    Die();
  else
    Hit(other);
}

void Enemy::OnTriggerExit2D(Collider2D* other) {
  auto touch = Touching(other);
  // The entry goes only when the hitter has left every collider it touched; after that the same
  // hitter counts as a new blow.
  if (touch != touching_.end() && --touch->second <= 0) touching_.erase(touch);
}

std::vector<std::pair<uint64_t, int>>::iterator Enemy::Touching(const Collider2D* hitter) {
  return std::find_if(touching_.begin(), touching_.end(), [&](const auto& t) { return t.first == hitter->id(); });
}

void Enemy::Hit(Collider2D* hitter) {
  // Pushed away from the side the blow came from, at a quarter of its walking speed. A bullet
  // is judged from where it flew in: at 100 units a second it is often past the middle already.
  float from = hitter->transform()->position().x;
  if (auto* bullet = hitter->GetComponent<Bullet>()) from = bullet->previousPosition().x;
  hitMultiplier = from > transform()->position().x ? 0.25f : -0.25f;
  hitAnim = true;
  if (skeleton) hitEntry_ = skeleton->SetAnimation(0, "hit1", false);
  // Lasts until the next Update, which sets the push from hitMultiplier instead.
  if (body) body->SetVelocity({-body->velocity().x, 0});
  --health;
}

void Enemy::Die() {
  if (skeleton) {
    hitEntry_ = nullptr;
    skeleton->SetAnimation(0, "hitBig", false);
    skeleton->SetAnimation(1, "reset", true);
  }
  if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
  if (auto* circle = GetComponent<CircleCollider2D>()) circle->SetEnabled(false);
  dead = true;
  // Update no longer writes the velocity once dead is set, so this slide lasts until StopAfter
  // ends it: 4 units a second for 0.2 s is about 0.8 units.
  if (body) body->SetVelocity({4, 0});
  StartCoroutine(StopAfter(0.2f));
}

Routine Enemy::StopAfter(float seconds) {
  co_await WaitForSeconds(seconds);
  if (body) body->SetVelocity({0, 0});
}

void Enemy::Face(bool right) {
  facingRight_ = right;
  float& sx = transform()->localScale.x;
  // Starting from the absolute value keeps the size and lets repeated calls with the same side
  // change nothing.
  sx = right ? std::fabs(sx) : -std::fabs(sx);
}

void Enemy::Bind(Binder<Enemy>& b) {
  b.Field("health", &Enemy::health).Field("moveSpeed", &Enemy::moveSpeed).Field("moveAnim", &Enemy::moveAnim);
  b.Field("dead", &Enemy::dead).Field("hitAnim", &Enemy::hitAnim).Field("reverse", &Enemy::reverse);
  b.Field("hitMultiplier", &Enemy::hitMultiplier);
  b.Property("facingRight", [](const Enemy& e) { return e.facingRight(); });
  b.Property("position", [](const Enemy& e) { return e.transform()->position().xy(); });
  b.Property("velocity", [](const Enemy& e) { return e.body ? e.body->velocity() : Vector2{}; });
  b.Property("animation", [](const Enemy& e) {
    return e.skeleton ? e.skeleton->CurrentAnimation(0) : std::string();
  });
}
