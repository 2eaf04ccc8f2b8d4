/*
 * Flies a bullet in a straight line until it touches a stopping layer, then pulls it back to the
 * surface and plays a ricochet clip whose finished event destroys the object. Start settles the
 * direction before Update uses it, and clearing active halts both the movement and further hits.
 */
#include "demo/Bullet.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

void Bullet::Awake() {
  if (!animator) animator = GetComponent<LegacyAnimation>();
  if (animator) finished_ = animator->finished.Subscribe([this](const std::string&) { DeleteBullet(); });
}

void Bullet::Start() {
  // Gives previousPosition() the spawn point until the first Update.
  previous_ = transform()->position().xy();
  if (right == Vector3{}) {
    float r = transform()->rotation() * Mathf::Deg2Rad;
    right = {std::cos(r), std::sin(r), 0};
  }
}

void Bullet::Update(float dt) {
  if (!active) return;
  previous_ = transform()->position().xy();
  transform()->Translate({right.x * bulletSpeed * dt, right.y * bulletSpeed * dt, 0});
  if (!armed_) {
    if (auto* streak = GetComponent<Collider2D>()) streak->SetEnabled(true);
    armed_ = true;
  }
}

void Bullet::OnTriggerEnter2D(Collider2D* other) {
  if (!active || !LayerMask::Contains(stopLayers, other->gameObject()->layer)) return;
  // Cleared before anything else so that a second surface touched in the same step starts no
  // second ricochet.
  active = false;
  StopAtSurface();
  const char* clip = Random::Range(0, 2) == 0 ? "BulletRicochet" : "BulletRicochet2";
  // Without its animation the bullet would stay for good.
  if (!animator || !animator->Play(clip)) DeleteBullet();
}

void Bullet::DeleteBullet() {
  if (scene()) scene()->Destroy(gameObject());
}

// A fast bullet is reported a step after it entered the surface; the ricochet shows where it hit.
void Bullet::StopAtSurface() {
  Vector2 dir{right.x, right.y};
  // Depth is left out, so this is one frame's distance in the plane: a direction of (0.6, 0) at
  // speed 100 over 0.02 s gives 1.2.
  float travel = dir.Magnitude() * bulletSpeed * (scene() ? scene()->deltaTime() : 0);
  if (travel <= 0) return;
  Vector2 at = transform()->position().xy();
  Vector2 from = at - dir.Normalized() * travel;
  // The ray covers the last frame's path up to the present position; a miss leaves the bullet
  // where it is.
  if (RaycastHit2D hit = Physics2D::Raycast(from, dir, travel, stopLayers))
    transform()->SetPosition({hit.point.x, hit.point.y, transform()->position().z});
}

void Bullet::Bind(Binder<Bullet>& b) {
  b.Field("bulletSpeed", &Bullet::bulletSpeed).Field("active", &Bullet::active).Field("right", &Bullet::right);
  b.Method("DeleteBullet", &Bullet::DeleteBullet);
  b.Property("position", [](const Bullet& x) { return x.transform()->position().xy(); });
}
