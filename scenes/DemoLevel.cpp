/*
 * Builds each level piece as a scene object with its collider, sprites and behaviour, and returns
 * the part a caller may want to adjust. The constructor sets up the layers; after that most
 * builders hold activation, create objects through Object, and add parts with Box and Sprite. The
 * one thing the pieces share is the camera field: MainCamera fills it, and Hero and Ledge copy it
 * when they are built, so MainCamera has to run before them. Blocks carry a single collider on the
 * parent, while their tiles are pictures only.
 */
#include "scenes/DemoLevel.h"

// Sections: layers; world and camera; blocks; level objects; the hero and its bullets.

#include <algorithm>
#include <cmath>

#include "demo/BoneFollower.h"
#include "demo/Bullet.h"
#include "demo/CameraFollowPlayer.h"
#include "demo/Enemy.h"
#include "demo/Goal.h"
#include "demo/LedgeHang.h"
#include "demo/LevelRestart.h"
#include "demo/Player.h"
#include "demo/TargetScript.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

constexpr float kFigureScale = 1.6f;  // the figures are drawn about 1.15 units tall; the hero stands 1.85
// Ledge uses the width too, to keep a hanging hero off the wall, so changing it moves the hang
// points as well.
constexpr float kHeroWidth = 0.7f, kHeroHeight = 1.8f;
constexpr Color kDirt = Color::FromHex(0xB8773FFF);
constexpr Color kBasin = Color::FromHex(0x8E5A2EFF);
constexpr Color kWaterTint = Color::FromHex(0x3FA9F5C0);

// Wakes what a builder made only once it is all wired.
struct Held {
  // Works by scope: declared first in a builder, it releases on every return, including
  // WallBlock's early one. Without it a component could wake before the fields set after
  // AddComponent, such as an enemy's patrol points, are filled in.
  explicit Held(Scene& s) : scene(s) { scene.HoldActivation(); }
  ~Held() { scene.ReleaseActivation(); }
  Scene& scene;
};

// A higher order draws on top. The pieces here run from the pool's basin at -7 through blocks at
// -6 and -5, the enemy at 9, the hero at 10 and bullets at 12, up to water at 20, which therefore
// tints a swimmer.
SpriteRenderer* Sprite(GameObject* o, const char* sprite, Vector2 size, int order, Color color = Color::White()) {
  auto* s = o->AddComponent<SpriteRenderer>();
  s->sprite = sprite;
  s->size = size;
  s->sortingOrder = order;
  s->color = color;
  return s;
}

// The offset is measured from the object's origin, which matters for figures whose origin is at
// their feet.
BoxCollider2D* Box(GameObject* o, Vector2 size, bool trigger, Vector2 offset = {}) {
  auto* b = o->AddComponent<BoxCollider2D>();
  b->size = size;
  b->isTrigger = trigger;
  b->offset = offset;
  return b;
}

}  // namespace

// ---- layers ----------------------------------------------------------------------------------

void DemoLevel::SetUpLayers() {
  const std::pair<int, const char*> names[] = {
      {kGround, "Ground"}, {kWall, "Wall"},     {kLadder, "Ladder"}, {kWater, "Water"},     {kPlayer, "Player"},
      {kInteractive, "Interactive"}, {kEnemy, "Enemy"}, {kWeapon, "Weapon"}, {kTarget, "Target"}, {kTrigger, "Trigger"},
  };
  for (auto [layer, name] : names) LayerMask::SetLayerName(layer, name);
  // The hero walks through enemies (they hurt only by being hit); shots and swords hit neither
  // their owner, each other, nor the level's sensing volumes.
  Physics2D::IgnoreLayerCollision(kPlayer, kEnemy);
  // Of the layers named above, this leaves a weapon Ground, Wall, Interactive, Enemy and Target to
  // touch. The list includes kWeapon itself, so bullets and swords pass through each other.
  for (int other : {kPlayer, kWeapon, kWater, kLadder, kTrigger}) Physics2D::IgnoreLayerCollision(kWeapon, other);
}

// Layers 8, 9 and 13: crates count as ground, so the hero can stand on them, while enemies do not.
uint32_t DemoLevel::GroundMask() {
  return LayerMask::Bit(kGround) | LayerMask::Bit(kWall) | LayerMask::Bit(kInteractive);
}

DemoLevel::DemoLevel(Scene& scene) : scene_(scene) { SetUpLayers(); }

// The position is local, so a child is placed relative to its parent's centre or feet. The layer
// is set on this object alone, which is why the builders pass it again for each child.
GameObject* DemoLevel::Object(const char* name, Vector2 at, int layer, GameObject* parent) {
  GameObject* o = scene_.CreateGameObject(name, parent);
  o->transform()->localPosition = {at.x, at.y, 0};
  o->layer = layer;
  return o;
}

// ---- world and camera ------------------------------------------------------------------------

PhysicsWorld* DemoLevel::World() { return PhysicsWorld::Of(&scene_); }

CameraFollowPlayer* DemoLevel::MainCamera(Vector2 at, float orthographicSize) {
  GameObject* o = Object("Main Camera", at, 0);
  auto* cam = o->AddComponent<Camera>();
  cam->orthographicSize = orthographicSize;
  cam->background = Color::FromHex(0x8FD3F5FF);
  // Kept for the ledges and heroes built later; a second call would replace it for those, but not
  // for the ones already built.
  camera = o->AddComponent<CameraFollowPlayer>();
  camera->offsetY = 1.5f;
  return camera;
}

// ---- blocks ----------------------------------------------------------------------------------

GameObject* DemoLevel::GroundBlock(const char* name, float left, float bottom, float width, float height) {
  Held hold(scene_);
  GameObject* o = Object(name, {left + width / 2, bottom + height / 2}, kGround);
  Box(o, {width, height}, false);
  Sprite(o, "", {width, height}, -6, kDirt);
  // A row of grass tiles along the top; the body below is plain earth.
  int tiles = std::max(1, static_cast<int>(std::lround(width / 2)));
  // A block lower than 1 unit gets tiles of its own height, so the grass does not hang below it.
  float w = width / tiles, tileHeight = std::min(1.f, height);
  for (int i = 0; i < tiles; ++i) {
    GameObject* t = Object("Grass", {-width / 2 + w * (i + 0.5f), height / 2 - tileHeight / 2}, kGround, o);
    Sprite(t, "demo/ground_top", {w, tileHeight}, -5);
  }
  return o;
}

GameObject* DemoLevel::WallBlock(const char* name, float left, float bottom, float width, float height, bool visible) {
  Held hold(scene_);
  GameObject* o = Object(name, {left + width / 2, bottom + height / 2}, kWall);
  Box(o, {width, height}, false);
  // An invisible wall still has its collider and still stops the hero and bullets; the demo's
  // ceiling is one.
  if (!visible) return o;
  // Same fitting as the grass, with stones about 1 unit square: a wall 1 wide and 6.6 high gets 1
  // column and 7 rows, each about 0.94 high.
  int cols = std::max(1, static_cast<int>(std::lround(width)));
  int rows = std::max(1, static_cast<int>(std::lround(height)));
  float w = width / cols, h = height / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      GameObject* t = Object("Stone", {-width / 2 + w * (c + 0.5f), -height / 2 + h * (r + 0.5f)}, kWall, o);
      Sprite(t, "demo/wall", {w, h}, -5);
    }
  return o;
}

GameObject* DemoLevel::Ladder(float centerX, float bottom, float height) {
  Held hold(scene_);
  GameObject* o = Object("Ladder", {centerX, bottom + height / 2}, kLadder);
  Box(o, {0.9f, height}, true);
  // Pieces are about 0.8 high, stretched to fill the ladder: a height of 6.2 gives 8 of 0.775.
  int rungs = std::max(1, static_cast<int>(std::lround(height / 0.8f)));
  float h = height / rungs;
  for (int i = 0; i < rungs; ++i) Sprite(Object("Rung", {0, -height / 2 + h * (i + 0.5f)}, kLadder, o), "demo/ladder", {0.9f, h}, -3);
  return o;
}

GameObject* DemoLevel::Pool(float left, float bottom, float width, float surface, float swimTop) {
  Held hold(scene_);
  // This object only senses swimming and reaches up to swimTop. For a pool with bottom -4, surface
  // -0.3 and swimTop -1.2 it is 2.8 high, centred at -2.6, while the picture rises to about the
  // surface.
  GameObject* o = Object("Water", {left + width / 2, bottom + (swimTop - bottom) / 2}, kWater);
  Box(o, {width, swimTop - bottom}, true);
  // The waves of the surface tile start a little below its top edge.
  GameObject* look = Object("WaterLook", {left + width / 2, 0}, kWater);
  // With the surface at -0.3 the wave tile spans -1.12 to -0.12. WaterLook sits at y 0, so its
  // children can use these world heights directly.
  const float tileTop = surface + 0.18f, tileBottom = tileTop - 1;
  // The earth of the basin shows through the water.
  Sprite(Object("Basin", {0, (bottom + surface) / 2}, kWater, look), "", {width, surface - bottom}, -7, kBasin);
  // Ends exactly where the wave tiles begin, so the two see-through layers do not overlap and
  // darken. The pool has to be more than 0.82 deep, or this height drops to zero or below.
  Sprite(Object("Deep", {0, (bottom + tileBottom) / 2}, kWater, look), "", {width, tileBottom - bottom}, 20, kWaterTint);
  int tiles = std::max(1, static_cast<int>(std::lround(width / 2)));
  float w = width / tiles;
  for (int i = 0; i < tiles; ++i)
    Sprite(Object("Waves", {-width / 2 + w * (i + 0.5f), tileBottom + 0.5f}, kWater, look), "demo/water", {w, 1}, 20,
           {1, 1, 1, kWaterTint.a});
  return o;
}

// ---- level objects ---------------------------------------------------------------------------

Rigidbody2D* DemoLevel::Crate(Vector2 center, float size) {
  Held hold(scene_);
  GameObject* o = Object("Crate", center, kInteractive);
  o->tag = "Crate";
  auto* body = o->AddComponent<Rigidbody2D>();
  body->SetKinematic(true);  // it stays put until the hero pushes or pulls it
  // Keeps the crate upright, so it slides and does not tip over.
  body->freezeRotation = true;
  Box(o, {size, size}, false)->friction = 0.8f;
  Sprite(o, "demo/crate", {size, size}, 2);
  return body;
}

Enemy* DemoLevel::Patrol(Vector2 feet, float leftX, float rightX) {
  Held hold(scene_);
  // The patrol points are separate root objects. As children of the enemy they would move along
  // with it and it could not reach them.
  GameObject* a = Object("PatrolA", {leftX, feet.y}, 0);
  GameObject* b = Object("PatrolB", {rightX, feet.y}, 0);
  GameObject* o = Object("Enemy", feet, kEnemy);
  o->tag = "Enemy";
  o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  // The offset is half the height, which puts the bottom of the box at the feet.
  Box(o, {0.8f, 1.3f}, false, {0, 0.65f});
  // The head circle spans 1.18 to 1.82 above the feet, overlapping the top of the body box at 1.3
  // so there is no gap between them.
  auto* head = o->AddComponent<CircleCollider2D>();
  head->radius = 0.32f;
  head->offset = {0, 1.5f};
  auto* sk = o->AddComponent<SkeletonAnimation>();
  sk->skeleton = "enemy";
  sk->scale = {kFigureScale, kFigureScale};
  sk->sortingOrder = 9;
  auto* enemy = o->AddComponent<Enemy>();
  enemy->pointA = a->transform();
  enemy->pointB = b->transform();
  return enemy;
}

TargetScript* DemoLevel::Target(Vector2 center, float size) {
  Held hold(scene_);
  GameObject* o = Object("Target", center, kTarget);
  o->tag = "Target";
  Sprite(o, "demo/target", {size, size}, 4);
  Box(o, {size, size}, true);
  return o->AddComponent<TargetScript>();
}

Goal* DemoLevel::Flag(Vector2 feet) {
  Held hold(scene_);
  // Raised by half the flag's height, so the pole stands on the given point.
  GameObject* o = Object("Goal", {feet.x, feet.y + 1.6f}, kTrigger);
  o->tag = "Goal";
  Sprite(o, "demo/goal_flag", {1.6f, 3.2f}, 3, Color::FromHex(0x9FD8FFFF));
  Box(o, {1.2f, 3.2f}, true);
  return o->AddComponent<Goal>();
}

LedgeHang* DemoLevel::Ledge(Vector2 corner, bool blockToTheRight) {
  Held hold(scene_);
  // Mirrors every x offset below, so one set of numbers serves both sides. For a corner at (88,
  // 2.8) with the block to the right, the ledge object lands at (87.65, 2.3) and the hang point at
  // (87.6, 1.05), which leaves 0.05 between the hero's capsule and the face.
  const float out = blockToTheRight ? -1.f : 1.f;  // from the face toward open air
  // Below the top edge, so a hero standing on the block does not catch it; above the head of
  // a hero standing at the foot of a 2.8-high block.
  GameObject* o = Object("Ledge", {corner.x + out * 0.35f, corner.y - 0.5f}, kTrigger);
  // For that corner the sensor covers x 87.3 to 88 and y 1.9 to 2.7.
  Box(o, {0.7f, 0.8f}, true);
  // Hanging, the hands are about 1.75 above the feet; the body keeps clear of the face.
  GameObject* hang = Object("HangPoint", {out * (kHeroWidth / 2 + 0.05f - 0.35f), 0.5f - 1.75f}, kTrigger, o);
  // The climb goes the other way, onto the block: 0.6 past the face and level with its top, here
  // (88.6, 2.8).
  GameObject* climb = Object("ClimbPoint", {-out * (0.6f + 0.35f), 0.5f}, kTrigger, o);
  auto* ledge = o->AddComponent<LedgeHang>();
  ledge->playerPosition = hang->transform();
  ledge->climbPosition = climb->transform();
  ledge->mainCamera = camera;
  return ledge;
}

LevelRestart* DemoLevel::KillZone(float left, float bottom, float width, float height) {
  Held hold(scene_);
  GameObject* o = Object("KillZone", {left + width / 2, bottom + height / 2}, kTrigger);
  Box(o, {width, height}, true);
  // The spikes fill the top 0.6 of the zone, so their tips line up with the edge where the trigger
  // begins.
  int tiles = std::max(1, static_cast<int>(std::lround(width / 2)));
  float w = width / tiles;
  for (int i = 0; i < tiles; ++i)
    Sprite(Object("Spikes", {-width / 2 + w * (i + 0.5f), height / 2 - 0.3f}, kTrigger, o), "demo/spikes", {w, 0.6f}, 1);
  return o->AddComponent<LevelRestart>();
}

// Needs no Held, as there is a single component and nothing to wire to it.
void DemoLevel::Scenery(Vector2 at, const char* sprite, Vector2 size, int order, Color color) {
  Sprite(Object("Scenery", at, 0), sprite, size, order, color);
}

// ---- the hero and its bullets ----------------------------------------------------------------

Prefab DemoLevel::BulletPrefab() {
  // The function fills in the root of a new bullet and captures nothing, so it does not depend on
  // any DemoLevel. Its sensing box reaches from 1.675 behind the origin to 0.075 ahead, covering
  // the 1.67 units flown in one frame, so a thin wall is not skipped between steps.
  return {"Bullet", [](GameObject& root) {
            root.tag = "Bullet";
            root.layer = kWeapon;
            auto* body = root.AddComponent<Rigidbody2D>();
            body->gravityScale = 0;  // it flies by its own rule, the body only senses
            body->freezeRotation = true;
            // A frame's flight behind the bullet (100 units a second at 60 frames); the bullet
            // switches it on once it has left the muzzle.
            Box(&root, {1.75f, 0.15f}, true, {-0.8f, 0})->SetEnabled(false);
            Sprite(&root, "demo/bullet", {0.45f, 0.15f}, 12);
            root.AddComponent<LegacyAnimation>()->playAutomatically = false;
            root.AddComponent<Bullet>();
          }};
}

Player* DemoLevel::Hero(Vector2 feet) {
  Held hold(scene_);
  GameObject* o = Object("Player", feet, kPlayer);
  o->tag = "Player";
  auto* body = o->AddComponent<Rigidbody2D>();
  body->gravityScale = 2.5f;  // snappy jumps: a 10-unit take-off peaks about 2 units up
  body->freezeRotation = true;
  auto* capsule = o->AddComponent<CapsuleCollider2D>();
  capsule->size = {kHeroWidth, kHeroHeight};
  // Lifts the capsule by half its height so that the object's origin is at the feet, as the
  // caller's position expects.
  capsule->offset = {0, kHeroHeight / 2};
  capsule->friction = 0;  // slides down walls instead of sticking to them
  auto* player = o->AddComponent<Player>();
  auto* sk = o->AddComponent<SkeletonAnimation>();
  sk->skeleton = "hero";
  sk->scale = {kFigureScale, kFigureScale};
  sk->sortingOrder = 10;

  // The probes are children, so they travel with the hero; their positions are measured from the
  // feet.
  player->GroundCheck = Object("GroundCheck", {0, 0}, kPlayer, o)->transform();
  player->WallCheck = Object("WallCheck", {0.15f, 1.0f}, kPlayer, o)->transform();
  player->LadderCheck = Object("LadderCheck", {0, 1.0f}, kPlayer, o)->transform();
  GameObject* muzzle = Object("BulletPos", {0.6f, 1.1f}, kPlayer, o);
  auto* follower = muzzle->AddComponent<BoneFollower>();
  follower->skeleton = sk;
  follower->boneName = "hand_near";
  follower->offset = {0.03f, -0.42f};  // the gun barrels point down the hand bone
  follower->direction = {0, -1};
  player->BulletPos = muzzle->transform();
  GameObject* sword = Object("SwordHitbox", {0, 0}, kWeapon, o);
  // A child on the Weapon layer, so the sword ignores the hero's own capsule. The box covers x 0.2
  // to 1.5 and y 0.25 to 1.75 from the feet, and starts switched off.
  sword->tag = "Sword";
  player->swordHitbox = Box(sword, {1.3f, 1.5f}, true, {0.85f, 1.0f});
  player->swordHitbox->SetEnabled(false);

  // Walls are in both the ground and the wall masks, and crates in both the ground and the
  // interactive ones, so one object can answer several checks.
  player->groundLayer = GroundMask();
  player->wallLayer = LayerMask::Bit(kWall);
  player->ladderLayer = LayerMask::Bit(kLadder);
  player->interactiveLayer = LayerMask::Bit(kInteractive);
  player->swimLayer = LayerMask::Bit(kWater);
  player->bulletTemplate = BulletPrefab();
  player->mainCamera = camera;
  // A level without a camera is allowed, as when only a few pieces are built. If there is one, it
  // follows the hero built last.
  if (camera) camera->follow = o->transform();
  return player;
}
