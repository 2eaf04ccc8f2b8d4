/*
 * Runs a Box2D world for one scene and keeps the two in step. Bodies and colliders are registered
 * here; before steps and queries SyncTransforms pushes poses and settings into Box2D, bodies
 * first, and rebuilds fixtures whose placement changed. After the steps WriteBack copies the poses
 * out, and Deliver turns the contact events queued by the listener into enter, exit and stay
 * callbacks. Contacts are counted per pair of colliders, so a collider made of several fixtures
 * still reports one enter and one exit.
 */
#include "platform/physics/PhysicsWorld.h"

// Sections: contact listener and filter; world life; bodies; colliders; stepping; delivery;
// queries.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

constexpr float kPoseEpsilon = 1e-5f;
// Corners go to world space and back into the body's frame, so rounding differences up to this
// size must not cause a rebuild.
constexpr float kPlacementEpsilon = 1e-4f;

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace

// ---- contact listener and filter -------------------------------------------------------------

// Box2D calls these from inside the step; they only queue.
struct PhysicsWorld::Listener : b2ContactListener {
  PhysicsWorld* owner = nullptr;
  void BeginContact(b2Contact* contact) override { owner->Queue(contact, true); }
  void EndContact(b2Contact* contact) override { owner->Queue(contact, false); }
};

struct PhysicsWorld::Filter : b2ContactFilter {
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    if (ca && cb && Physics2D::GetIgnoreLayerCollision(ca->gameObject()->layer, cb->gameObject()->layer))
      return false;
    // Box2D's own category and mask rules still apply to pairs the layer matrix lets through.
    return b2ContactFilter::ShouldCollide(a, b);
  }
};

// Reads back the address that BuildFixtures stored in the fixture's user data.
Collider2D* PhysicsWorld::ColliderOf(b2Fixture* fixture) {
  return fixture ? reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer) : nullptr;
}

// ---- world life ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(ToB2(gravity))),
      listener_(std::make_unique<Listener>()),
      filter_(std::make_unique<Filter>()) {
  listener_->owner = this;
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
  // Game code moves bodies by writing transforms and velocities; a sleeping body would miss that.
  world_->SetAllowSleeping(false);
}

// OnDestroy does nothing the second time, as world_ is null by then. Calling it here frees the
// b2World while the listener and filter it points to still exist; plain member destruction would
// free those two first.
PhysicsWorld::~PhysicsWorld() { OnDestroy(); }

PhysicsWorld* PhysicsWorld::Of(Scene* scene, bool create) {
  if (!scene) return nullptr;
  static ComponentRef<PhysicsWorld> cached;
  // The cached world serves only while it belongs to the requested scene and its object is not
  // destroyed; otherwise the scene is searched again.
  if (PhysicsWorld* w = cached.get(); w && w->scene() == scene && !w->gameObject()->destroyed()) return w;
  PhysicsWorld* w = scene->FindObjectOfType<PhysicsWorld>(true);
  if (!w && create) w = scene->CreateGameObject("PhysicsWorld")->AddComponent<PhysicsWorld>();
  cached = ComponentRef<PhysicsWorld>(w);
  return w;
}

void PhysicsWorld::OnDestroy() {
  if (!world_) return;
  // Everything still registered lets go of its Box2D objects; the world frees them all at once.
  world_->SetContactListener(nullptr);
  for (Rigidbody2D* b : bodies_) {
    b->world_ = nullptr;
    b->body_ = nullptr;
  }
  // With world_ cleared, a collider that outlives this world skips the removal in its OnDisable
  // and touches no freed Box2D object.
  for (Collider2D* c : colliders_) {
    c->world_ = nullptr;
    c->body_ = c->ownBody_ = nullptr;
    c->rigidbody_ = nullptr;
    c->fixtures_.clear();
    c->built_.clear();
  }
  bodies_.clear();
  colliders_.clear();
  queue_.clear();
  touching_.clear();
  world_.reset();
}

// ---- bodies ----------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  // A body that is already built is left alone, so a repeated call adds no second entry to
  // bodies_.
  if (!world_ || rb->body_) return;
  Transform* t = rb->transform();
  b2BodyDef def;
  def.type = ToBox2D(rb->type_);
  Vector3 p = t->position();
  def.position = {p.x, p.y};
  def.angle = t->rotation() * Mathf::Deg2Rad;
  def.linearVelocity = ToB2(rb->pendingVelocity_);
  def.gravityScale = rb->gravityScale;
  def.linearDamping = rb->linearDrag;
  def.fixedRotation = rb->freezeRotation;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->body_ = world_->CreateBody(&def);
  // SyncBody compares the transform with this recorded pose to notice moves made by game code.
  rb->writtenPosition_ = p;
  rb->writtenRotation_ = t->rotation();
  rb->builtFreeze_ = rb->freezeRotation;
  // Matches no positive mass, so the next SyncBody calls UpdateMass.
  rb->builtMass_ = -1;
  bodies_.push_back(rb);
  // Colliders below it move over to it at the next sync.
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  std::erase(bodies_, rb);
  if (!rb->body_) return;
  // AddBody starts a new b2Body with this value, so the velocity carries over if the body is added
  // again.
  rb->pendingVelocity_ = FromB2(rb->body_->GetLinearVelocity());
  // Destroying a b2Body frees its fixtures too, so the colliders drop their pointers first. Their
  // emptied built_ makes the next SyncCollider build them anew on whatever body they then belong
  // to.
  for (Collider2D* c : colliders_)
    if (c->body_ == rb->body_) {
      c->fixtures_.clear();
      c->built_.clear();
      c->body_ = nullptr;
      c->rigidbody_ = nullptr;
    }
  if (world_) world_->DestroyBody(rb->body_);  // queues the end of its contacts
  rb->body_ = nullptr;
}

void PhysicsWorld::SyncBody(Rigidbody2D* rb) {
  b2Body* body = rb->body_;
  const Transform* t = rb->transform();
  Vector3 p = t->position();
  float rot = t->rotation();
  // While the transform still has the recorded pose, the simulation's own pose stands. A moved
  // transform teleports the body, which keeps its velocity.
  if (std::fabs(p.x - rb->writtenPosition_.x) > kPoseEpsilon || std::fabs(p.y - rb->writtenPosition_.y) > kPoseEpsilon ||
      std::fabs(rot - rb->writtenRotation_) > kPoseEpsilon) {
    body->SetTransform({p.x, p.y}, rot * Mathf::Deg2Rad);
    rb->writtenPosition_ = p;
    rb->writtenRotation_ = rot;
  }
  // Box2D recomputes the mass from the shapes when the type or the fixed rotation changes, so both
  // cases reset builtMass_ to have the set mass applied again below.
  if (body->GetType() != ToBox2D(rb->type_)) {
    body->SetType(ToBox2D(rb->type_));
    rb->builtMass_ = -1;
  }
  body->SetGravityScale(rb->gravityScale);
  body->SetLinearDamping(rb->linearDrag);
  if (rb->builtFreeze_ != rb->freezeRotation) {
    body->SetFixedRotation(rb->freezeRotation);
    rb->builtFreeze_ = rb->freezeRotation;
    rb->builtMass_ = -1;
  }
  if (rb->builtMass_ != rb->mass) UpdateMass(rb);
}

void PhysicsWorld::UpdateMass(Rigidbody2D* rb) {
  b2Body* body = rb->body_;
  if (!body) return;
  // Recorded before the early returns, so a body that takes no mass now is not retried at each
  // sync. A change of type or fixtures brings it back here.
  rb->builtMass_ = rb->mass;
  if (body->GetType() != b2_dynamicBody) return;
  // Starting again from the fixtures keeps the factor from building up over repeated calls. A 2 by
  // 1 box at density 1 has mass 2; with a set mass of 5, k is 2.5 and the inertia grows by the
  // same factor.
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  if (md.mass <= 0 || rb->mass <= 0) return;
  // The shapes give the inertia's distribution; the body's own mass gives its size.
  float k = rb->mass / md.mass;
  md.mass = rb->mass;
  md.I *= k;
  body->SetMassData(&md);
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->body_ || rb->type_ == RigidbodyType2D::Static) continue;
    Transform* t = rb->transform();
    b2Vec2 p = rb->body_->GetPosition();
    // The simulation has no z, so the transform's own is kept.
    t->SetPosition({p.x, p.y, t->position().z});
    if (!rb->freezeRotation) t->SetRotation(rb->body_->GetAngle() * Mathf::Rad2Deg);
    // Read back from the transform rather than from Box2D, so that rounding on the way in is not
    // taken for a move by game code at the next sync.
    rb->writtenPosition_ = t->position();
    rb->writtenRotation_ = t->rotation();
  }
}

// ---- colliders -------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider2D* c) {
  // A collider listed twice would be synced twice each time.
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
  std::erase(colliders_, c);
  // Must come before the static body is destroyed, because it still calls into that body.
  DestroyFixtures(c);
  if (c->ownBody_ && world_) world_->DestroyBody(c->ownBody_);
  c->ownBody_ = nullptr;
}

void PhysicsWorld::DestroyFixtures(Collider2D* c) {
  if (c->body_)
    for (b2Fixture* f : c->fixtures_) c->body_->DestroyFixture(f);  // queues the end of its contacts
  c->fixtures_.clear();
  c->built_.clear();
  // Kept in a local because rigidbody_ is cleared before the mass update.
  Rigidbody2D* rb = c->rigidbody_;
  c->body_ = nullptr;
  c->rigidbody_ = nullptr;
  // Removing a fixture makes Box2D recompute the mass from what is left, so the set mass is
  // applied again.
  if (rb && rb->body_) UpdateMass(rb);
}

// Picks the body the collider belongs on, writes its shapes in that body's frame as a flat list of
// numbers, and rebuilds the fixtures only if the body or the list differs from the last build. A
// static object that moves takes its own body along, so its list stays the same and nothing is
// rebuilt.
void PhysicsWorld::SyncCollider(Collider2D* c) {
  Rigidbody2D* rb = c->gameObject()->GetComponentInParent<Rigidbody2D>();
  if (rb && (!rb->isActiveAndEnabled() || !rb->body_)) rb = nullptr;
  const Transform* t = c->transform();
  b2Body* target = rb ? rb->body_ : nullptr;
  if (!rb) {
    Vector3 p = t->position();
    float angle = t->rotation() * Mathf::Deg2Rad;
    if (!c->ownBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = {p.x, p.y};
      def.angle = angle;
      c->ownBody_ = world_->CreateBody(&def);
    } else if (b2Vec2 at = c->ownBody_->GetPosition(); std::fabs(at.x - p.x) > kPoseEpsilon ||
               std::fabs(at.y - p.y) > kPoseEpsilon || std::fabs(c->ownBody_->GetAngle() - angle) > kPoseEpsilon) {
      c->ownBody_->SetTransform({p.x, p.y}, angle);
    }
    target = c->ownBody_;
  } else if (c->ownBody_) {
    // The collider now has a Rigidbody2D, so its fixtures leave the static body before that body
    // goes.
    DestroyFixtures(c);
    world_->DestroyBody(c->ownBody_);
    c->ownBody_ = nullptr;
  }

  // The shapes in the target body's frame, with the settings that need a rebuild.
  std::vector<ColliderShape>& shapes = scratchShapes_;
  shapes.clear();
  c->AppendShapes(shapes);
  const b2Transform& xf = target->GetTransform();
  // The transform applies the scale on the way to world space, and the inverse body pose leaves it
  // in the result. A box of size {1, 1} without offset, at scale {2, 1} on a body of the same
  // pose, gets corners at x ±1 and y ±0.5.
  auto local = [&](Vector2 p) { return b2MulT(xf, ToB2(t->TransformPoint(p).xy())); };
  Vector3 s = t->lossyScale();
  // A Box2D circle cannot become an ellipse, so the larger axis counts: scale {-2, 1} gives 2.
  const float radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
  std::vector<float>& placement = scratchPlacement_;
  placement.clear();
  // A box adds nine numbers, kind 0 and four corners; a circle adds four, kind 1, centre and
  // radius. Three settings close the list. BuildFixtures reads exactly this layout, so the two
  // must change together.
  for (const ColliderShape& shape : shapes) {
    if (shape.kind == ColliderShape::Kind::Box) {
      placement.push_back(0);
      Vector2 h = shape.size / 2;
      for (Vector2 corner : {Vector2{-h.x, -h.y}, Vector2{h.x, -h.y}, Vector2{h.x, h.y}, Vector2{-h.x, h.y}}) {
        b2Vec2 q = local(shape.center + corner);
        placement.push_back(q.x);
        placement.push_back(q.y);
      }
    } else {
      placement.push_back(1);
      b2Vec2 q = local(shape.center);
      placement.push_back(q.x);
      placement.push_back(q.y);
      placement.push_back(shape.radius * radiusScale);
    }
  }
  placement.push_back(c->isTrigger ? 1.f : 0.f);
  placement.push_back(c->friction);
  placement.push_back(c->bounciness);

  // DestroyFixtures empties built_, so the sizes then differ and a rebuild follows.
  bool same = target == c->body_ && placement.size() == c->built_.size();
  for (size_t i = 0; same && i < placement.size(); ++i)
    same = std::fabs(placement[i] - c->built_[i]) <= kPlacementEpsilon;
  if (same) return;
  // This clears body_, rigidbody_ and built_, so the new values can be set only afterwards.
  DestroyFixtures(c);
  c->body_ = target;
  c->rigidbody_ = rb;
  BuildFixtures(c, placement);
  // Creating fixtures with a density made Box2D recompute the mass, so the set mass goes on last.
  if (rb) UpdateMass(rb);
}

void PhysicsWorld::BuildFixtures(Collider2D* c, const std::vector<float>& placement) {
  // Stored even if the pieces below are skipped as too small, so a collapsed collider is not
  // rebuilt at each sync.
  c->built_ = placement;
  const size_t settings = placement.size() - 3;
  b2FixtureDef def;
  def.density = 1;
  def.isSensor = placement[settings] != 0;
  def.friction = placement[settings + 1];
  def.restitution = placement[settings + 2];
  def.userData.pointer = reinterpret_cast<uintptr_t>(c);
  for (size_t i = 0; i < settings;) {
    if (placement[i] == 0) {
      b2Vec2 pts[4];
      for (int k = 0; k < 4; ++k) pts[k] = {placement[i + 1 + 2 * k], placement[i + 2 + 2 * k]};
      i += 9;
      // The cross product of the two edges at corner 0 is the area: corners (0,0), (2,0), (2,1),
      // (0,1) give 2.
      float area = std::fabs(b2Cross(pts[1] - pts[0], pts[3] - pts[0]));
      if (area < 1e-5f) continue;  // a collapsed box (scale 0) has no shape
      b2PolygonShape box;
      // Set computes a convex hull, so the reversed corner order of a mirrored object does not
      // matter.
      box.Set(pts, 4);
      def.shape = &box;
      // CreateFixture clones the shape, so the local one may go out of scope.
      c->fixtures_.push_back(c->body_->CreateFixture(&def));
    } else {
      b2CircleShape circle;
      circle.m_p = {placement[i + 1], placement[i + 2]};
      circle.m_radius = placement[i + 3];
      i += 4;
      if (circle.m_radius < 1e-4f) continue;
      def.shape = &circle;
      c->fixtures_.push_back(c->body_->CreateFixture(&def));
    }
  }
}

void PhysicsWorld::SyncTransforms() {
  if (!world_) return;
  // Bodies go first because colliders are measured in their body's frame; against a body still at
  // its old pose, a moved object's shapes would seem changed and be rebuilt.
  for (Rigidbody2D* rb : bodies_)
    if (rb->body_) SyncBody(rb);
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(colliders_[i]);
}

// ---- stepping --------------------------------------------------------------------------------

void PhysicsWorld::Update(float) { Advance(scene() ? scene()->deltaTime() : 0); }

void PhysicsWorld::Advance(double dt) {
  if (!world_ || fixedTimeStep <= 0) return;
  // Time left from earlier frames counts too. With steps of 1/60 s, a frame of 0.04 s holds 2.4
  // steps: two run and about 0.0067 s waits.
  accumulator_ += dt;
  // A frame of exactly one step must not come out as zero or two through rounding.
  int n = static_cast<int>(std::floor(accumulator_ / fixedTimeStep + 1e-6));
  if (n > maxStepsPerFrame) {
    n = maxStepsPerFrame;
    // Cuts the stored time to the steps that will run. Half a second at 1/60 s would be 30 steps;
    // with a limit of 5 the other 25 are dropped instead of burdening later frames.
    accumulator_ = n * fixedTimeStep;
  }
  // The allowance in the rounding can run a step slightly early, which would leave a tiny negative
  // rest.
  accumulator_ = std::max(0.0, accumulator_ - n * fixedTimeStep);
  if (n > 0) {
    SyncTransforms();
    world_->SetGravity(ToB2(gravity));
    for (int i = 0; i < n; ++i) world_->Step(static_cast<float>(fixedTimeStep), velocityIterations, positionIterations);
    steps_ += n;
    WriteBack();
  }
  // Runs in frames without a step too, since stays are due once per frame and removed colliders
  // may have queued ends.
  Deliver();
}

// ---- delivery --------------------------------------------------------------------------------

void PhysicsWorld::Queue(b2Contact* contact, bool begin) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  Queued q;
  q.begin = begin;
  q.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  q.a = a;
  q.b = b;
  // The ids still name the pair at delivery, when the references may have gone null.
  q.idA = a->id();
  q.idB = b->id();
  // Box2D computes no manifold for sensors, so triggers carry no point or normal.
  if (begin && !q.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // The normal points from A to B and the velocity is B's minus A's, so both are seen from a's
    // side; Dispatch negates them for b.
    q.normal = FromB2(wm.normal);
    if (contact->GetManifold()->pointCount > 0) q.point = FromB2(wm.points[0]);
    q.relativeVelocity = FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity() -
                                contact->GetFixtureA()->GetBody()->GetLinearVelocity());
  }
  queue_.push_back(q);
}

namespace {

enum class Kind { Enter, Exit, Stay };

// Calls every enabled listener on the receiver's object and on its body's object.
void SendTo(Collider2D* self, Collider2D* other, bool trigger, Kind kind, const Collision2D& collision) {
  GameObject* objects[2] = {self->gameObject(), nullptr};
  // The second object is used only when the collider sits on another object than its body;
  // otherwise its listeners would be called twice.
  if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != objects[0]) objects[1] = rb->gameObject();
  for (GameObject* o : objects) {
    if (!o) continue;
    // Handlers may add components to this object; the index loop sees a stable prefix.
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      auto* l = dynamic_cast<PhysicsListener*>(c);
      if (!l || !c->isActiveAndEnabled()) continue;
      if (trigger) {
        if (kind == Kind::Enter) l->OnTriggerEnter2D(other);
        else if (kind == Kind::Exit) l->OnTriggerExit2D(other);
        else l->OnTriggerStay2D(other);
      } else {
        if (kind == Kind::Enter) l->OnCollisionEnter2D(collision);
        else if (kind == Kind::Exit) l->OnCollisionExit2D(collision);
      }
    }
  }
}

void Dispatch(Collider2D* a, Collider2D* b, bool trigger, Kind kind, Vector2 point, Vector2 normal, Vector2 relative) {
  // When either reference has gone null neither side is called, not even for an exit.
  if (!a || !b) return;
  Collision2D forA{b, a, b->attachedRigidbody(), point, normal, relative};
  SendTo(a, b, trigger, kind, forA);
  Collision2D forB{a, b, a->attachedRigidbody(), point, -normal, -relative};
  SendTo(b, a, trigger, kind, forB);
}

}  // namespace

// Looks through the rest of the batch being delivered; the key must hold the smaller id first.
bool PhysicsWorld::BeginsAfter(size_t index, std::pair<uint64_t, uint64_t> key) const {
  for (size_t j = index + 1; j < delivering_.size(); ++j)
    if (delivering_[j].begin && std::pair<uint64_t, uint64_t>(std::minmax(delivering_[j].idA, delivering_[j].idB)) == key)
      return true;
  return false;
}

void PhysicsWorld::Deliver() {
  // Swapping leaves queue_ empty for events that handlers cause, so delivering_ does not grow
  // during the loop and the reference e stays valid.
  delivering_.swap(queue_);
  // Handlers may end contacts (disabling a collider); those queue for the next delivery.
  for (size_t i = 0; i < delivering_.size(); ++i) {
    const Queued& e = delivering_[i];
    // The smaller id comes first, so contacts reported as 7, 3 and as 3, 7 share one entry.
    auto key = std::minmax(e.idA, e.idB);
    auto it = touching_.find(key);
    if (e.begin) {
      if (it == touching_.end()) it = touching_.emplace(key, Touching{0, e.trigger, e.a, e.b}).first;
      Touching& t = it->second;
      // Only the first fixture contact of a pair sends an enter. If a capsule's box and one of its
      // circles both meet a floor, the count goes to 1 and then 2, and the exit waits until both
      // have ended.
      if (t.count++ == 0 && !t.resuming)
        Dispatch(e.a.get(), e.b.get(), e.trigger, Kind::Enter, e.point, e.normal, e.relativeVelocity);
      t.resuming = false;
    } else if (it != touching_.end()) {
      if (--it->second.count <= 0) {
        // A shape rebuilt because its collider moved against its body or changed size (an
        // animated scale, a flip) ends its contacts and begins them again in the same step:
        // the two colliders never stopped touching, so neither an exit nor a new enter.
        if (BeginsAfter(i, key)) {
          // The entry stays, so the later begin finds resuming set, raises the count to 1 again
          // and sends nothing.
          it->second.count = 0;
          it->second.resuming = true;
          continue;
        }
        // Copied and erased before the callbacks, so handlers run with the pair already gone from
        // touching_.
        Touching ended = it->second;
        touching_.erase(it);
        Dispatch(ended.a.get(), ended.b.get(), ended.trigger, Kind::Exit, {}, {}, {});
      }
    }
  }
  delivering_.clear();
  // Runs after the whole batch, so a trigger pair that has just entered gets its first stay in the
  // same delivery.
  for (auto& [key, t] : touching_)
    if (t.trigger) Dispatch(t.a.get(), t.b.get(), true, Kind::Stay, {}, {}, {});
}

// ---- queries ---------------------------------------------------------------------------------

Collider2D* PhysicsWorld::OverlapCircle(Vector2 point, float radius, uint32_t layerMask, std::vector<Collider2D*>* all) {
  if (!world_) return nullptr;
  SyncTransforms();
  b2CircleShape circle;
  circle.m_radius = radius;
  circle.m_p = ToB2(point);
  // The circle's centre is already in world units, so its own pose is the identity.
  b2Transform identity;
  identity.SetIdentity();

  struct Query : b2QueryCallback {
    explicit Query(std::vector<b2Fixture*>& out) : found(out) { found.clear(); }
    std::vector<b2Fixture*>& found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } query(scratchFixtures_);
  // The query compares bounding boxes only and may report fixtures the circle misses, for example
  // near a corner of this square; b2TestOverlap makes the exact decision below.
  b2AABB box;
  box.lowerBound = {point.x - radius, point.y - radius};
  box.upperBound = {point.x + radius, point.y + radius};
  world_->QueryAABB(&query, box);

  Collider2D* first = nullptr;
  for (b2Fixture* f : query.found) {
    Collider2D* c = ColliderOf(f);
    if (!c || !LayerMask::Contains(layerMask, c->gameObject()->layer)) continue;
    if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) continue;
    if (!first) first = c;
    // Without a list one match is enough; it is the first reported, not necessarily the nearest.
    if (!all) break;
    // A capsule can match with several fixtures, so the list is searched to add it once.
    if (std::find(all->begin(), all->end(), c) == all->end()) all->push_back(c);
  }
  return first;
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
  RaycastHit2D hit;
  Vector2 d = direction.Normalized();
  // Box2D requires a ray of non-zero length, so these inputs return an empty hit.
  if (!world_ || distance <= 0 || d == Vector2{}) return hit;
  SyncTransforms();
  struct Ray : b2RayCastCallback {
    uint32_t mask = 0;
    RaycastHit2D* out = nullptr;
    float distance = 0;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = ColliderOf(f);
      if (!c || !LayerMask::Contains(mask, c->gameObject()->layer)) return -1;  // ignore, go on
      *out = {c, FromB2(point), FromB2(normal), fraction * distance};
      // Fixtures arrive in no order of distance. Returning the fraction cuts the ray at this hit,
      // so a later report is nearer and may overwrite out. On a ray of 10 units, a hit at 0.5
      // gives distance 5 and rules out what lies beyond.
      return fraction;  // only nearer hits from now on
    }
  } ray;
  ray.mask = layerMask;
  ray.out = &hit;
  ray.distance = distance;
  Vector2 end = origin + d * distance;
  world_->RayCast(&ray, ToB2(origin), ToB2(end));
  return hit;
}
