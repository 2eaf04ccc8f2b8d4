/*
 * Flies a coin through its waypoints and returns it to the pool. Init starts the flight, Update
 * moves the coin and steps through the path, and Arrive ends it at the last waypoint. OnDisable
 * clears the state, so a reused coin stays still until the next Init.
 */
#include "production/CoinItem.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "production/ObjectPool.h"
#include "services/SoundManager.h"

void CoinItem::Init(const std::vector<Vector3>& newPath, double newCash) {
  path.assign(newPath.begin(), newPath.end());
  cash = newCash;
  nodeIndex = 0;
  movement = !path.empty();
}

Vector3 CoinItem::Slerp(Vector3 from, Vector3 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float fromLength = from.Magnitude();
  float toLength = to.Magnitude();
  // A vector of almost no length has no direction to normalise, so blend straight instead of
  // dividing by zero.
  if (fromLength < 1e-6f || toLength < 1e-6f) return Vector3::Lerp(from, to, t);
  Vector3 a = from / fromLength;
  Vector3 b = to / toLength;
  float cosine = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
  float angle = std::acos(cosine);
  float length = fromLength + (toLength - fromLength) * t;
  float sine = std::sin(angle);
  // Nearly parallel (or opposite) directions leave no plane to turn in; blend straight.
  if (angle < 1e-4f || sine < 1e-6f) return Vector3::Lerp(a, b, t) * length;
  Vector3 direction = a * (std::sin((1 - t) * angle) / sine) + b * (std::sin(t * angle) / sine);
  return direction * length;
}

void CoinItem::Update(float dt) {
  if (!movement || nodeIndex >= static_cast<int>(path.size())) return;
  Transform* self = transform();
  Vector3 target = path[nodeIndex];
  // Each frame covers a share of what is left: at speed 4, a 0.02 s frame covers 8 %. The coin
  // therefore slows as it nears the target, and kReached decides when it is there.
  self->SetPosition(Slerp(self->position(), target, dt * movementSpeed));
  if (Vector3::Distance(self->position(), target) >= kReached) return;
  ++nodeIndex;
  if (nodeIndex >= static_cast<int>(path.size())) Arrive();
}

void CoinItem::Arrive() {
  movement = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->Play("Cash");
  ObjectPool::Despawn(gameObject());
}

void CoinItem::OnDisable() {
  cash = 0;
  nodeIndex = 0;
  movement = false;
}
