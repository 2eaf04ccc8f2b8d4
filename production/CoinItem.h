#pragma once
// One cash pickup of a burst: flies along its waypoints on a curved track, plays "Cash" on
// arrival at the last one and goes back to the pool. Its share was credited when the burst
// began (CoinItemPool); the coin only shows it.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class CoinItem : public Component {
 public:
  double cash = 0;  // the share of the burst this coin shows
  int nodeIndex = 0;  // the waypoint it flies to
  bool movement = false;  // flying
  std::vector<Vector3> path;  // world waypoints
  float movementSpeed = 4;  // share of the remaining way covered per second (editor value)

  static constexpr float kReached = 0.1f;  // world units from a waypoint that count as there

  // Sets the waypoints and the amount and starts flying. The path is copied into the coin's
  // own storage, which a reused coin keeps.
  void Init(const std::vector<Vector3>& newPath, double newCash);

  void Update(float dt) override;
  // A coin back in the pool forgets its flight.
  void OnDisable() override;

  // Spherical interpolation of two positions taken as vectors from the origin: direction and
  // length move together, so the coin swings along a curve instead of a straight line.
  static Vector3 Slerp(Vector3 from, Vector3 to, float t);

  template <class B>
  static void Bind(B& b) {
    b.Field("cash", &CoinItem::cash);
    b.Field("nodeIndex", &CoinItem::nodeIndex);
    b.Field("movement", &CoinItem::movement);
    b.Field("path", &CoinItem::path);
    b.Field("movementSpeed", &CoinItem::movementSpeed);
  }

 private:
  void Arrive();
};
