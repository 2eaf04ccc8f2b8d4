#pragma once
// The platformer hero: reads the keyboard and mouse each frame, runs its movement state machine
// and hands the resulting velocity to its physics body. Whole-body clips play on track 0 of its
// figure, combat clips on track 1; the head and arms follow the mouse.
//
// Keys: A/D (or the arrows) move, W/S climb, Left Control crouches, Left Shift walks, Space
// jumps, R rolls, E grabs a crate, 1 to 5 pick a weapon, F reloads, T and Y change the look;
// left button attacks, right button blocks.

#include <string>
#include <vector>

#include "demo/CombatStates.h"
#include "demo/PlayerStates.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Prefab.h"

template <class C>
class Binder;

class Bone;
class CameraFollowPlayer;
class Collider2D;
class Rigidbody2D;
class SkeletonAnimation;
class TrackEntry;
class Transform;

class Player : public Component {
 public:
  // Tuning; speeds in world units per second, times in seconds.
  float walkSpeed = 2;
  float runSpeed = 7;
  float swimSpeed = 2;
  float pullSpeed = 2;
  float pushSpeed = 2;
  float sprintSpeed = 10;
  float sprintTimer = 1.5f;      // running time before sprinting
  float skidSpeedReduce = 1;     // per second
  float jumpHeight = 10;         // upward impulse of a jump (body mass 1: the take-off speed)
  float landingSpeedReduce = 2;
  float landingSpeedReduceTime = 4;  // per second
  float machineGunFireRate = 0.3f;
  float pistolFireRate = 0.3f;
  float gunFireRate = 0.4f;
  float skinChangeTimer = 1;
  float pushPullEaseTimer = 0.6f;
  float terminalVelocityWall = -10;  // the fastest wall slide

  // Scene references.
  CameraFollowPlayer* mainCamera = nullptr;
  Transform* GroundCheck = nullptr;
  Transform* WallCheck = nullptr;
  Transform* LadderCheck = nullptr;
  Transform* BulletPos = nullptr;
  uint32_t groundLayer = 0, wallLayer = 0, ladderLayer = 0, interactiveLayer = 0, swimLayer = 0;
  Prefab bulletTemplate;
  Collider2D* swordHitbox = nullptr;

  // Run time.
  PlayerStates currentState = PlayerStates::idle;
  PlayerStates previousState = PlayerStates::idle;
  CombatStates combatState = CombatStates::unarmed;
  Vector2 velocity, previousVelocity;
  float jumpSpeed = 0, originJumpSpeed = 0;
  bool isGrounded = false, wallTouch = false, ladderTouch = false, isSwim = false;
  bool jumpFrames = true, wallFrames = true, ladderToGroundFrames = true;
  bool interactiveTouch = false;
  ComponentRef<Rigidbody2D> currentInteractiveObject;
  bool pushPullState = false;
  float currentPushPullTimer = 0;
  float landingTimeSpeed = 1;
  float currentSprintTimer = 0;
  float currentMachineGunFireRate = 0, currentPistolFireRate = 0, currentGunFireRate = 0;
  bool flipEnabled = true;
  bool block = false;
  std::vector<std::string> skins;  // filled from the figure when left empty
  int skinCount = 0;
  bool skinChangeToggle = false;
  float currentSkinChangeTime = 1;
  float bodyGravity = 1;
  Bone* neck = nullptr;
  Bone* leftShoulder = nullptr;
  Bone* rightShoulder = nullptr;

  void SetCurrentState(PlayerStates state) { currentState = state; }
  // Facing right is the figure's own direction; facing left mirrors the object.
  bool facingRight() const { return facingRight_; }
  void Face(bool right);
  SkeletonAnimation* skeleton() const { return skeleton_; }
  Rigidbody2D* body() const { return body_; }

  void Awake() override;
  void Start() override;
  void Update(float dt) override;

  static void Bind(Binder<Player>& b);

 private:
  // Per-frame steps, in the order Update runs them.
  void Probes();
  void Grab();
  void Combat(float dt);
  void FireHeld(float& timer, float rate, float dt, int bullets, bool spread);
  void SpawnBullet(bool spread);
  void WeaponKeys();
  void Movement(float dt);
  void LadderMovement();
  void GroundMovement(float dt);
  void SpecialMovement(float dt);
  void CrateMovement(float dt);
  void AirMovement(float dt);
  void WallMovement();
  void AfterMovement();
  void Turning();
  void Skins(float dt);
  void PlayStateAnimation();
  void ApplyPhysics();

  void ReleaseCrate();
  bool CrateInReach();
  void GrabWall();
  void NextSkin();
  void Aim();
  void OnComplete(TrackEntry* entry);
  void OnEvent(const std::string& name);

  Routine PauseGroundProbe(float seconds);
  Routine PauseWallProbe(float seconds);
  Routine PauseLadderToGround(float seconds);

  Rigidbody2D* body_ = nullptr;
  SkeletonAnimation* skeleton_ = nullptr;
  TrackEntry* stateEntry_ = nullptr;  // the track-0 clip of the current state
  bool facingRight_ = true;
  RoutineHandle groundPause_, wallPause_, ladderPause_;
  std::vector<Collider2D*> scratch_;
  Subscription updateLocal_;
  Subscription complete_;
  Subscription onEvent_;
};
