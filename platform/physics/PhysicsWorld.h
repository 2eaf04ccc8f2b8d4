#pragma once
// The 2D physics of one scene, on Box2D. Its Update advances the simulation by the frame's time
// in fixed steps, writes the bodies' positions back to their transforms and then delivers the
// contact and trigger callbacks queued during the steps (see PhysicsListener.h). Create it as
// the scene's first object so the step runs before the game's own Updates (the order of a
// physics engine: simulate, report contacts, then the frame's logic); Of() creates it on
// demand otherwise.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsListener.h"

class b2World;
class b2Fixture;
class b2Contact;
class Collider2D;
class Rigidbody2D;
class Scene;
struct RaycastHit2D;

class PhysicsWorld : public Component {
 public:
  Vector2 gravity{0, -9.81f};           // world units per second squared
  double fixedTimeStep = 1.0 / 60.0;    // seconds per simulation step
  int maxStepsPerFrame = 5;             // a long frame drops the time beyond this
  int velocityIterations = 8;
  int positionIterations = 3;

  PhysicsWorld();
  ~PhysicsWorld() override;

  // The scene's world; created (as a new object) when missing and create is set.
  static PhysicsWorld* Of(Scene* scene, bool create = true);

  void Update(float dt) override;
  void OnDestroy() override;
  // Runs simulation steps for dt seconds of game time and delivers the callbacks.
  void Advance(double dt);
  int stepsTaken() const { return steps_; }

  // Brings the simulation up to date with the scene: new, changed or moved colliders and
  // bodies. Queries and steps call it.
  void SyncTransforms();

  Collider2D* OverlapCircle(Vector2 point, float radius, uint32_t layerMask, std::vector<Collider2D*>* all);
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask);

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  struct Listener;
  struct Filter;
  struct Queued {
    bool begin = true;
    bool trigger = false;
    ComponentRef<Collider2D> a, b;
    uint64_t idA = 0, idB = 0;
    Vector2 point, normal, relativeVelocity;
  };
  struct Touching {
    int count = 0;  // fixture contacts between the two colliders
    bool trigger = false;
    ComponentRef<Collider2D> a, b;
    bool resuming = false;  // ended by a shape rebuild; its new begin follows in this delivery
  };

  void AddBody(Rigidbody2D* body);
  void RemoveBody(Rigidbody2D* body);
  void AddCollider(Collider2D* collider);
  void RemoveCollider(Collider2D* collider);
  void DestroyFixtures(Collider2D* collider);
  void SyncBody(Rigidbody2D* body);
  void SyncCollider(Collider2D* collider);
  void BuildFixtures(Collider2D* collider, const std::vector<float>& placement);
  void UpdateMass(Rigidbody2D* body);
  void WriteBack();
  void Deliver();
  // Whether the delivery holds a begin for the pair after the given event.
  bool BeginsAfter(size_t index, std::pair<uint64_t, uint64_t> key) const;
  void Queue(b2Contact* contact, bool begin);
  static Collider2D* ColliderOf(b2Fixture* fixture);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Queued> queue_, delivering_;
  std::map<std::pair<uint64_t, uint64_t>, Touching> touching_;
  std::vector<Collider2D*> scratchColliders_;
  // Reused every sync and query so that steady play allocates nothing here.
  std::vector<float> scratchPlacement_;
  std::vector<ColliderShape> scratchShapes_;
  std::vector<b2Fixture*> scratchFixtures_;
  double accumulator_ = 0;
  int steps_ = 0;
};
