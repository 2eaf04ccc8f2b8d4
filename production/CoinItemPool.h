#pragma once
// A burst of cash pickups for a lump sum (offline earnings, cash bought in the shop): plays
// "Collect", credits the player at once with what the coins carry (itemCount shares of
// cash / itemCount, rounded ties to even), then releases itemCount coins one after another,
// spawnDeltaTime seconds apart, from the pool at this object's position. Each coin first swings
// to a random point near the spawner, then flies to the target. The coins are the picture of a
// sum already owned: a save, a quit or a crash while they fly keeps it. Several bursts may run
// at once.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Prefab.h"
#include "platform/Routine.h"

class Transform;

class CoinItemPool : public Component {
 public:
  WaitForSeconds waitForSeconds{0};  // the pause between two coins, made when the object starts
  int itemCount = 10;  // coins per burst (editor value)
  float randomRadius = 0.6f;  // half-size of the square of first waypoints, world units (editor value)
  float spawnDeltaTime = 0.05f;  // seconds between two coins (editor value)
  Transform* coinParent = nullptr;  // this object when unset
  Prefab coinTemplate;

  void Start() override;
  void Update(float dt) override;

  // Plays "Collect" and starts a burst of `cash` toward `target`.
  void Pool(Transform* target, double cash);
  // Credits the burst's total, then starts its coins; the first leaves at once.
  void Spawn(Transform* target, double cash);

  // The share of one coin: cash / itemCount, rounded ties to even; 0 for no coins.
  double Share(double cash) const;
  // Where a target is in the world now; a screen element is mapped through the main camera.
  static Vector3 WorldPositionOf(Transform* target);
  int runningBursts() const { return static_cast<int>(bursts_.size()); }

  template <class B>
  static void Bind(B& b) {
    b.Field("itemCount", &CoinItemPool::itemCount);
    b.Field("randomRadius", &CoinItemPool::randomRadius);
    b.Field("spawnDeltaTime", &CoinItemPool::spawnDeltaTime);
    b.Property("runningBursts", [](const CoinItemPool& p) { return p.runningBursts(); });
  }

 private:
  struct Burst {
    Transform* target = nullptr;
    double cash = 0;
    int released = 0;
    double nextAt = 0;  // scene time of the next coin
    uint64_t lastFrame = 0;  // the frame of the last coin; one coin a frame at most
  };

  void Release(Burst& burst);

  // Bursts advance in Update rather than in routines: coins are reused from the pool, and a
  // routine per burst would allocate its frame each time.
  std::vector<Burst> bursts_;
  std::vector<Vector3> path_;  // reused for every coin; the coin copies it
};
