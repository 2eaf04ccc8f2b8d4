#pragma once
// The pieces of the platformer demo level, each a small scene object with its art, collider and
// behaviour wired as a scene editor would: the "Demo" scene is laid out from them, and tests
// build just the few pieces a behaviour needs. Positions are world units, y up; blocks are
// given by their left, bottom, width and height.

#include <cstdint>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Prefab.h"

class CameraFollowPlayer;
class Enemy;
class GameObject;
class Goal;
class LedgeHang;
class LevelRestart;
class PhysicsWorld;
class Player;
class Rigidbody2D;
class Scene;
class TargetScript;

class DemoLevel {
 public:
  // Object layers. Bullets stop at Ground, Wall and Interactive (8, 9, 13).
  static constexpr int kGround = 8, kWall = 9, kLadder = 10, kWater = 11, kPlayer = 12, kInteractive = 13,
                       kEnemy = 14, kWeapon = 15, kTarget = 16, kTrigger = 17;
  // Names the layers and sets which pass through each other; safe to call again.
  static void SetUpLayers();
  static uint32_t GroundMask();

  explicit DemoLevel(Scene& scene);

  // The physics world; make it first so the simulation steps before the objects' Updates.
  PhysicsWorld* World();
  // The main camera with its follow behaviour; heroes and ledges made later use it.
  CameraFollowPlayer* MainCamera(Vector2 at, float orthographicSize = 5.5f);

  GameObject* GroundBlock(const char* name, float left, float bottom, float width, float height);
  GameObject* WallBlock(const char* name, float left, float bottom, float width, float height, bool visible = true);
  GameObject* Ladder(float centerX, float bottom, float height);
  // Water seen up to `surface`; swimming happens where the feet reach `swimTop` (below it, so
  // the swimmer floats half under the surface).
  GameObject* Pool(float left, float bottom, float width, float surface, float swimTop);
  Rigidbody2D* Crate(Vector2 center, float size = 1.2f);
  Player* Hero(Vector2 feet);
  Enemy* Patrol(Vector2 feet, float leftX, float rightX);
  TargetScript* Target(Vector2 center, float size = 1);
  Goal* Flag(Vector2 feet);
  // A ledge at the top corner of a block face; blockToTheRight: the block lies right of it.
  LedgeHang* Ledge(Vector2 corner, bool blockToTheRight);
  LevelRestart* KillZone(float left, float bottom, float width, float height);
  // A picture with no behaviour; an empty sprite is a plain rectangle of the colour.
  void Scenery(Vector2 at, const char* sprite, Vector2 size, int order, Color color = Color::White());

  static Prefab BulletPrefab();

  CameraFollowPlayer* camera = nullptr;

 private:
  GameObject* Object(const char* name, Vector2 at, int layer, GameObject* parent = nullptr);
  Scene& scene_;
};
