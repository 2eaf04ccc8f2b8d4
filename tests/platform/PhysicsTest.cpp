/*
 * Runs small scenes through the 2D physics and compares positions, contact callbacks and query
 * results with values worked out from the sizes. The static queries take no scene, so the fixture
 * makes its own scene current before each test. Its helpers build objects, boxes, bodies and
 * listeners, and Frames steps the scene at 60 frames a second. All listeners append to one log, so
 * the log also shows the order of callbacks across objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// Writes every callback it receives as "name:kind:other".
class Recorder : public Component, public PhysicsListener {
 public:
  std::vector<std::string>* log = nullptr;
  bool disableOtherOnEnter = false;
  // The log pointer is used without a check, so a Recorder must be attached through Listen, which
  // sets it before the first step.
  void Note(const char* kind, Collider2D* other) { log->push_back(gameObject()->name + ":" + kind + ":" + other->gameObject()->name); }
  void OnTriggerEnter2D(Collider2D* other) override {
    Note("enter", other);
    if (disableOtherOnEnter) other->SetEnabled(false);
  }
  void OnTriggerExit2D(Collider2D* other) override { Note("exit", other); }
  void OnTriggerStay2D(Collider2D*) override { ++stays; }
  int stays = 0;
  void OnCollisionEnter2D(const Collision2D& c) override { Note("hit", c.collider); }
  void OnCollisionExit2D(const Collision2D& c) override { Note("part", c.collider); }
};

struct PhysicsTest : ::testing::Test {
  Scene scene{"physics"};
  PhysicsWorld* world = nullptr;
  std::vector<std::string> log;

  void SetUp() override {
    Scene::SetCurrent(&scene);
    // The layer rules are static and outlive the scene, so they are reset here and again in
    // TearDown. Without that, the pair of layers ignored in one test would stay ignored in the
    // next.
    Physics2D::ResetLayerCollisions();
    world = PhysicsWorld::Of(&scene);
  }
  void TearDown() override {
    Physics2D::ResetLayerCollisions();
    // The scene is a member and is destroyed after this call, so the current pointer must not keep
    // its address.
    Scene::SetCurrent(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(1.0 / 60);
  }
  GameObject* Make(const char* name, Vector2 at, int layer = 0) {
    GameObject* o = scene.CreateGameObject(name);
    o->transform()->localPosition = {at.x, at.y, 0};
    o->layer = layer;
    return o;
  }
  BoxCollider2D* Box(GameObject* o, Vector2 size, bool trigger = false) {
    auto* b = o->AddComponent<BoxCollider2D>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }
  // Rotation is frozen so that boxes stay upright and their resting heights follow from half their
  // size.
  Rigidbody2D* Body(GameObject* o, float gravity = 1) {
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->gravityScale = gravity;
    rb->freezeRotation = true;
    return rb;
  }
  Recorder* Listen(GameObject* o) {
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
};

TEST_F(PhysicsTest, ABodyFallsAndComesToRestOnTheGroundWithItsTransform) {
  // The centre at -0.5 and the height of 1 put the top of the ground at y = 0, so a ball of radius
  // 0.5 rests with its centre at 0.5.
  Box(Make("Ground", {0, -0.5f}), {20, 1});
  GameObject* ball = Make("Ball", {0, 3});
  Body(ball);
  ball->AddComponent<CircleCollider2D>()->radius = 0.5f;
  Frames(120);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().y, 0, 0.05f);
}

TEST_F(PhysicsTest, StepsAreFixedWhateverTheFrameLength) {
  struct Case {
    double frame;
    int frames;
    int steps;
  };
  // Each case covers whole seconds at 60 steps a second: 600 frames of 1/60 s last 10 s and need
  // 600 steps, while 30 frames of 1/30 s and 120 of 1/120 s both last 1 s and need 60. The step
  // counter runs on between cases, so only the difference is compared.
  for (Case c : {Case{1.0 / 60, 600, 600}, Case{1.0 / 30, 30, 60}, Case{1.0 / 120, 120, 60}}) {
    int before = world->stepsTaken();
    for (int i = 0; i < c.frames; ++i) world->Advance(c.frame);
    EXPECT_EQ(world->stepsTaken() - before, c.steps) << c.frame;
  }
}

TEST_F(PhysicsTest, AnImpulseChangesTheVelocityAtOnceByItsSizeOverTheMass) {
  auto* rb = Body(Make("Body", {0, 0}), 0);
  Box(rb->gameObject(), {2, 2});  // the mass stays 1 whatever the collider's area
  Frames(1);
  rb->AddForce({0, 10}, ForceMode2D::Impulse);
  // Read before any further step, so the impulse must act inside the call: 10 over a mass of 1
  // gives 10.
  EXPECT_NEAR(rb->velocity().y, 10, 1e-4f);
  // The new mass is followed by a frame before the next impulse; 4 over a mass of 2 then gives 2.
  rb->mass = 2;
  Frames(1);
  rb->AddForce({4, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitOnBothSidesAfterTheStep) {
  Listen(Make("Zone", {0, 0}));
  Box(scene.Find("Zone"), {2, 2}, true);
  GameObject* mover = Make("Mover", {-3, 0});
  auto* rb = Body(mover, 0);
  Box(mover, {0.5f, 0.5f});
  Listen(mover);
  // The zone reaches from -1 to 1 and the mover is 0.25 to each side, so they touch between x =
  // -1.25 and 1.25. From -3 at 6 units a second that is from about 0.29 s to 0.71 s, so one second
  // holds both the enter and the exit.
  rb->SetVelocity({6, 0});
  Frames(60);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone:enter:Mover", "Mover:enter:Zone", "Zone:exit:Mover",
                                           "Mover:exit:Zone"}));
}

TEST_F(PhysicsTest, ATriggerChangingSizeWhileTouchingIsNotEnteredAgain) {
  GameObject* zone = Make("Zone", {0, 0});
  Box(zone, {2, 2}, true);
  Listen(zone);
  GameObject* visitor = Make("Visitor", {0, 0});
  Body(visitor, 0);
  Box(visitor, {0.5f, 0.5f});
  for (int i = 0; i < 10; ++i) {
    zone->transform()->localScale = {1 + 0.1f * i, 1 + 0.1f * i, 1};  // its shape is rebuilt every frame
    Frames(1);
  }
  // The zone grew from scale 1 to 1.9 with the visitor inside all the time, so a rebuilt shape
  // must carry its contact over without an exit or a second enter.
  EXPECT_EQ(log, (std::vector<std::string>{"Zone:enter:Visitor"}));
  visitor->transform()->localPosition = {10, 0, 0};
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone:enter:Visitor", "Zone:exit:Visitor"}));
}

TEST_F(PhysicsTest, TriggerStayArrivesOncePerFrameWhileTouching) {
  GameObject* zone = Make("Zone", {0, 0});
  Box(zone, {2, 2}, true);
  Recorder* r = Listen(zone);
  GameObject* visitor = Make("Visitor", {0, 0});
  Body(visitor, 0);
  Box(visitor, {0.5f, 0.5f});
  Frames(1);
  ASSERT_EQ(log, (std::vector<std::string>{"Zone:enter:Visitor"}));
  // Only the difference is checked, so it does not matter whether the frame of the enter counted
  // as a stay.
  const int before = r->stays;
  Frames(10);
  EXPECT_EQ(r->stays - before, 10);
  visitor->transform()->localPosition = {10, 0, 0};
  // These frames let the move be noticed and the exit be reported; from then on the count must
  // stand still.
  Frames(2);
  const int after = r->stays;
  Frames(5);
  EXPECT_EQ(r->stays, after);
  EXPECT_EQ(log.back(), "Zone:exit:Visitor");
}

TEST_F(PhysicsTest, SolidContactsReportCollisionsAndAPartOfManyShapesCountsOnce) {
  Box(Make("Ground", {0, -0.5f}), {20, 1});
  GameObject* hero = Make("Hero", {0, 2});
  Body(hero);
  auto* capsule = hero->AddComponent<CapsuleCollider2D>();  // a box and two circles underneath
  capsule->size = {0.6f, 1.8f};
  // Half the height of 1.8 is 0.9, so this offset puts the feet at the object's own position.
  capsule->offset = {0, 0.9f};
  Listen(hero);
  Frames(90);
  EXPECT_EQ(log, (std::vector<std::string>{"Hero:hit:Ground"}));
}

TEST_F(PhysicsTest, DisablingAColliderInsideACallbackEndsItsContactSafely) {
  GameObject* zone = Make("Zone", {0, 0});
  Box(zone, {2, 2}, true);
  Listen(zone)->disableOtherOnEnter = true;
  GameObject* shot = Make("Shot", {-2, 0});
  Body(shot, 0)->SetVelocity({10, 0});
  BoxCollider2D* shotBox = Box(shot, {0.3f, 0.3f});
  // In these 30 frames the shot travels 5 units, from -2 to 3, and so passes right through the
  // zone. The exit must still be logged exactly once, although its collider was switched off
  // during the enter.
  Frames(30);
  EXPECT_FALSE(shotBox->enabled());
  EXPECT_EQ(log, (std::vector<std::string>{"Zone:enter:Shot", "Zone:exit:Shot"}));
}

TEST_F(PhysicsTest, CollidersOnChildrenMoveWithTheirParentsBody) {
  GameObject* parent = Make("Parent", {0, 5});
  Body(parent, 0);
  GameObject* child = scene.CreateGameObject("Hitbox", parent);
  child->transform()->localPosition = {1, 0, 0};
  Box(child, {0.5f, 0.5f}, true);
  Frames(1);
  // The parent at (0, 5) plus the child's offset of 1 puts the box at (1, 5). The child has no
  // body of its own, so its collider must attach to the parent's.
  EXPECT_NE(Physics2D::OverlapCircle({1, 5}, 0.1f), nullptr);
  EXPECT_EQ(child->GetComponent<BoxCollider2D>()->attachedRigidbody(), parent->GetComponent<Rigidbody2D>());
  // Mirroring the parent moves the child's shape to the other side.
  parent->transform()->localScale.x = -1;
  // No frame runs after the mirroring, so the query itself has to pick up the changed scale: the
  // offset 1 times -1 moves the box to x = -1.
  EXPECT_EQ(Physics2D::OverlapCircle({1, 5}, 0.1f), nullptr);
  EXPECT_NE(Physics2D::OverlapCircle({-1, 5}, 0.1f), nullptr);
}

TEST_F(PhysicsTest, OverlapCircleSeesOnlyTheMaskedLayersAtTheirCurrentPlaces) {
  GameObject* ground = Make("Ground", {0, 0}, 8);
  Box(ground, {2, 2});
  GameObject* water = Make("Water", {5, 0}, 11);
  Box(water, {2, 2}, true);
  struct Case {
    Vector2 at;
    uint32_t mask;
    const char* hit;  // null: nothing
  };
  // The top of the ground is at y = 1 and the circle's radius is 0.1: from 1.05 it reaches down to
  // 0.95 and hits, from 1.2 only to 1.1 and misses. The third case is in the right place but asks
  // for the wrong layer.
  const Case cases[] = {
      {{0, 1.05f}, LayerMask::Bit(8), "Ground"},
      {{0, 1.2f}, LayerMask::Bit(8), nullptr},
      {{0, 0}, LayerMask::Bit(11), nullptr},
      {{5, 0}, LayerMask::Bit(11), "Water"},  // triggers count
      {{5, 0}, LayerMask::Bit(8) | LayerMask::Bit(9), nullptr},
  };
  for (const Case& c : cases) {
    Collider2D* hit = Physics2D::OverlapCircle(c.at, 0.1f, c.mask);
    EXPECT_EQ(hit ? hit->gameObject()->name : "", c.hit ? c.hit : "") << c.at.x << "," << c.at.y;
  }
  ground->transform()->localPosition = {20, 0, 0};  // moved by game code, no step yet
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f, LayerMask::Bit(8)), nullptr);
  EXPECT_NE(Physics2D::OverlapCircle({20, 0}, 0.1f, LayerMask::Bit(8)), nullptr);
}

TEST_F(PhysicsTest, RaycastReturnsTheNearestHitInTheMask) {
  Box(Make("Near", {3, 0}, 9), {1, 4});
  Box(Make("Far", {6, 0}, 8), {1, 4});
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerMask::Everything);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name, "Near");
  // The near box is 1 wide and centred at 3, so its left face is at 2.5, and the normal points
  // back along the ray.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  // With layer 9 left out of the mask, the ray must pass through the near box instead of stopping
  // there with no result.
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerMask::Bit(8));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name, "Far");
  // A ray of length 2 ends before the face at 2.5.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2, LayerMask::Everything));
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughAndReportNothing) {
  // The enemy fills y from 0 to 1 right below the hero. If the two layers still collided, the hero
  // would stop at 1.25 and log a hit with the enemy.
  Physics2D::IgnoreLayerCollision(12, 14);
  Box(Make("Floor", {0, -0.5f}, 8), {20, 1});
  GameObject* enemy = Make("Enemy", {0, 0.5f}, 14);
  Box(enemy, {1, 1});
  GameObject* hero = Make("Hero", {0, 3}, 12);
  Body(hero);
  Box(hero, {0.5f, 0.5f});
  Listen(hero);
  Frames(120);
  EXPECT_NEAR(hero->transform()->position().y, 0.25f, 0.02f);  // on the floor, through the enemy
  EXPECT_EQ(log, (std::vector<std::string>{"Hero:hit:Floor"}));
}

TEST_F(PhysicsTest, AKinematicBodyKeepsItsVelocityAndIsNotPushed) {
  GameObject* platform = Make("Platform", {0, 0});
  auto* rb = Body(platform);
  rb->SetKinematic(true);
  Box(platform, {2, 0.5f});
  rb->SetVelocity({1, 0});
  GameObject* box = Make("Box", {0, 2});
  Body(box);
  Box(box, {0.5f, 0.5f});
  Frames(60);
  // One unit a second for 60 frames is 1 unit. The body has gravity scale 1 and a box lands on it,
  // yet its height must not change while it is kinematic.
  EXPECT_NEAR(platform->transform()->position().x, 1, 0.02f);
  EXPECT_NEAR(platform->transform()->position().y, 0, 1e-4f);
  EXPECT_GT(box->transform()->position().y, 0.4f);  // it landed on the platform
  rb->SetKinematic(false);
  Frames(30);
  EXPECT_LT(platform->transform()->position().y, -1);  // dynamic now: it falls
}

TEST_F(PhysicsTest, DestroyedObjectsLeaveTheSimulation) {
  GameObject* wall = Make("Wall", {0, 0});
  Box(wall, {1, 1});
  Frames(1);
  // Shows that the wall could be found before, so the empty result at the end comes from its
  // removal.
  ASSERT_NE(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
  scene.Destroy(wall);
  Frames(1);
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
}

}  // namespace
