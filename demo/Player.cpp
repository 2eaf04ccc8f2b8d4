/*
 * Runs the hero as a state machine: each frame samples the surroundings, lets crates, combat and
 * movement choose a state and a velocity, then starts the clip of a changed state and writes the
 * velocity to the body. velocity.x is rebuilt from 0 every frame, while jumpSpeed carries
 * horizontal speed from frame to frame in jumps, rolls, landings and skids. Figure callbacks feed
 * back into the same state: a finished clip can change currentState, and clip events open and
 * close the stride that moves a crate. Short coroutines mute single checks after a jump or a
 * climb, so that the contact just left does not undo the move.
 */
#include "demo/Player.h"

// Sections: helpers; lifecycle and the frame; probes; crates; combat and weapons; movement
// (ladder, ground, special, air, wall, after every branch); turning and skins; animation;
// physics; aim; pauses; console binding.

#include <algorithm>
#include <cmath>

#include "demo/Bullet.h"
#include "demo/CameraFollowPlayer.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

// ---- helpers -----------------------------------------------------------------------------------

namespace {

using S = PlayerStates;

constexpr float kSmallProbe = 0.1f;  // ground and water, at the feet
constexpr float kLargeProbe = 0.8f;  // walls, ladders and crates, at chest height
constexpr float kRadToDeg = 57.29578f;

// Relies on the order of PlayerStates: each value up to crouchWalk counts as ground movement, so a
// state inserted before it would be sent to GroundMovement.
bool IsGround(S s) { return static_cast<int>(s) <= static_cast<int>(S::crouchWalk); }
bool IsLadder(S s) { return s == S::ladderIdle || s == S::ladderClimbUp || s == S::ladderClimbDown; }
bool IsSwimming(S s) { return s == S::swim || s == S::swimIdle; }
bool IsCrate(S s) { return s == S::pushIdle || s == S::push || s == S::pullIdle || s == S::pull; }

// The letter keys of the controls, with the arrows as the usual second set.
bool LeftHeld() { return Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow); }
bool RightHeld() { return Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow); }
bool UpHeld() { return Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow); }
bool DownHeld() { return Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow); }
bool Pressed(KeyCode k) { return Input::GetKeyDown(k); }

struct StateClip {
  const char* name;  // null: the state plays nothing itself
  bool loop;
};
// Indexed by PlayerStates.
constexpr StateClip kStateClips[] = {
    {"idle", true},      {"run", true},       {"run2", true},     {"walk", true},       {"crouchIdle", true},
    {"crouchWalk", true}, {"jump", false},     {"jump3", false},   {"falling", true},    {"roll", true},
    {"land", false},     {"wallIdle", true},  {"wallJump", false}, {"climbIdle", true},  {"climbUp", true},
    {"climbDown", true}, {"pushIdle", true},  {"push", true},     {"pullIdle", true},   {"pull", true},
    {"swim", true},      {"swimIdle", true},  {"edgeClimb", false}, {nullptr, false},    {"skid", false},
    {"celebration", false},
};
// Catches a missing or extra row but not two rows swapped, so a new state needs its row at its own
// index.
static_assert(std::size(kStateClips) == EnumCount<PlayerStates>());

const StateClip& ClipOf(S s) { return kStateClips[static_cast<size_t>(s)]; }

// The right-hand direction of a bullet turned by Euler angles (degrees) applied z, then x, then y.
Vector3 TurnedRight(float x, float y, float z) {
  float rx = x * Mathf::Deg2Rad, ry = y * Mathf::Deg2Rad, rz = z * Mathf::Deg2Rad;
  float cz = std::cos(rz), sz = std::sin(rz);
  // The z turn takes (1, 0, 0) to (cz, sz, 0), and the x turn then splits sz between y and z. With
  // z = 90 and the other angles 0 the result is (0, 1, 0).
  Vector3 d{cz, sz * std::cos(rx), sz * std::sin(rx)};
  return {d.x * std::cos(ry) + d.z * std::sin(ry), d.y, -d.x * std::sin(ry) + d.z * std::cos(ry)};
}

}  // namespace

// ---- lifecycle and the frame -------------------------------------------------------------------

void Player::Awake() {
  // Later code tests both pointers before use, so the hero also runs without a body or a figure.
  body_ = GetComponent<Rigidbody2D>();
  skeleton_ = GetComponent<SkeletonAnimation>();
}

void Player::Start() {
  currentSprintTimer = sprintTimer;
  // Remembered because ApplyPhysics sets the scale to 0 on ladders and in water and needs the
  // value to put back.
  if (body_) bodyGravity = body_->gravityScale;
  if (skeleton_) {
    neck = skeleton_->FindBone("neck");
    leftShoulder = skeleton_->FindBone("arm_upper_far");
    rightShoulder = skeleton_->FindBone("arm_upper_near");
    // Aiming hangs on the figure's own update rather than on Update, while the two subscriptions
    // below bring clip ends and clip events back into the state machine.
    updateLocal_ = skeleton_->updateLocal.Subscribe([this](SkeletonAnimation*) { Aim(); });
    complete_ = skeleton_->complete.Subscribe([this](TrackEntry* e) { OnComplete(e); });
    onEvent_ = skeleton_->onEvent.Subscribe([this](TrackEntry*, const std::string& name) { OnEvent(name); });
    if (skins.empty() && skeleton_->data())
      for (const SkinData& s : skeleton_->data()->skins)
        if (s.name != "default") skins.push_back(s.name);
  }
  if (!skins.empty()) {
    // The last look is never the first one shown.
    skinCount = Random::Range(0, static_cast<int>(skins.size()) - 1);
    NextSkin();
  }
  // Update starts a clip only when the state changes, so the first one has to be started here.
  PlayStateAnimation();
}

// The order matters: Movement needs this frame's contacts from Probes, Turning reads the velocity
// Movement chose, and the state must be final before its clip and its gravity are picked.
void Player::Update(float dt) {
  Probes();
  Grab();
  Combat(dt);
  WeaponKeys();
  Movement(dt);
  Turning();
  Skins(dt);
  if (currentState != previousState) PlayStateAnimation();
  ApplyPhysics();
  // Saved before x is cleared, because Combat and the skid test in AfterMovement need the speed of
  // the frame before.
  previousVelocity = velocity;
  // A movement branch that leaves x alone therefore stops the hero; y is kept and is either set by
  // the ladder and water code or replaced in ApplyPhysics.
  velocity.x = 0;
  // A state set between two updates, by OnComplete or from outside, differs from this value at the
  // next Update, which is how its clip gets started.
  previousState = currentState;
}

void Player::Face(bool right) {
  facingRight_ = right;
  float& sx = transform()->localScale.x;
  // Taking the absolute value first keeps the size and makes repeated calls harmless: a scale of
  // 0.5 facing left becomes -0.5 and stays -0.5.
  sx = right ? std::fabs(sx) : -std::fabs(sx);
}

// ---- probes ------------------------------------------------------------------------------------

void Player::Probes() {
  // A check point that is not set falls back to the hero's own position.
  auto at = [this](Transform* t) { return (t ? t : transform())->position().xy(); };
  isSwim = Physics2D::OverlapCircle(at(GroundCheck), kSmallProbe, swimLayer) != nullptr;
  // Idle is a ground state, so Movement takes the ground branch in this same frame, and
  // AfterMovement can turn it into falling if the body is sinking.
  if (!isSwim && IsSwimming(currentState)) currentState = S::idle;
  ladderTouch = Physics2D::OverlapCircle(at(LadderCheck), kLargeProbe, ladderLayer) != nullptr;
  // While the probe is muted isGrounded keeps the false a jump gave it; otherwise the circle could
  // still touch the floor just after take-off and land the hero at once.
  if (jumpFrames) isGrounded = Physics2D::OverlapCircle(at(GroundCheck), kSmallProbe, groundLayer) != nullptr;
  if (wallFrames) wallTouch = Physics2D::OverlapCircle(at(WallCheck), kLargeProbe, wallLayer) != nullptr;
}

// ---- crates ------------------------------------------------------------------------------------

void Player::Grab() {
  // E works as a toggle: the first press takes hold of a crate, the next lets it go.
  if (Pressed(KeyCode::E) && isGrounded) {
    if (!interactiveTouch) {
      Vector2 at = (WallCheck ? WallCheck : transform())->position().xy();
      Collider2D* hit = Physics2D::OverlapCircle(at, kLargeProbe, interactiveLayer);
      // A hit without a rigid body is not grabbed, since there would be nothing to move.
      if (Rigidbody2D* crate = hit ? hit->attachedRigidbody() : nullptr) {
        currentInteractiveObject = crate;
        interactiveTouch = true;
        // Stops Turning from facing the hero along his motion, which would turn him away from the
        // crate while he pulls it.
        flipEnabled = false;
        currentState = S::pushIdle;
      }
    } else {
      // Undoes the SetKinematic(false) of CrateMovement, so the crate stays put once it is let go.
      if (Rigidbody2D* crate = currentInteractiveObject.get()) crate->SetKinematic(true);
      ReleaseCrate();
    }
  } else if (IsCrate(currentState) && interactiveTouch && !CrateInReach()) {
    // A crate lost from reach, say over an edge, is let go without being made kinematic, so
    // gravity can go on moving it.
    ReleaseCrate();
  }
}

// These fields change together: interactiveTouch alone sends SpecialMovement to the crate code,
// and flipEnabled must come back or the hero could no longer turn.
void Player::ReleaseCrate() {
  interactiveTouch = false;
  flipEnabled = true;
  currentState = S::idle;
  currentInteractiveObject = {};
}

bool Player::CrateInReach() {
  Rigidbody2D* crate = currentInteractiveObject.get();
  if (!crate) return false;
  scratch_.clear();
  Physics2D::OverlapCircleAll((WallCheck ? WallCheck : transform())->position().xy(), kLargeProbe, interactiveLayer,
                              scratch_);
  // All colliders in range are searched, because a query for a single hit could return a
  // neighbouring crate instead of the held one.
  for (Collider2D* c : scratch_)
    if (c->attachedRigidbody() == crate) return true;
  return false;
}

// ---- combat and weapons ------------------------------------------------------------------------

void Player::Combat(float dt) {
  // A press starts the clip, holding fires the ranged weapons and a release returns track 1 to
  // rest, so a quick click can pass through all three blocks over a few frames.
  if (!skeleton_) return;
  SkeletonAnimation& sk = *skeleton_;
  if (Input::GetMouseButtonDown(0)) {
    switch (combatState) {
      case CombatStates::unarmed:
        // The later punches are queued behind the first, so holding the button plays the chain and
        // the "reset" set on release cuts it short.
        sk.SetAnimation(1, "punch1", false);
        sk.AddAnimation(1, "punch2", false, 0);
        sk.AddAnimation(1, "punch3", false, 0);
        break;
      case CombatStates::melee: {
        // Movement has not run yet and velocity.x was cleared at the end of the last frame, so
        // previousVelocity is what tells standing from moving.
        const std::string body = previousVelocity.x == 0 && isGrounded ? "-fullBody" : "";
        sk.SetAnimation(1, "meleeSwing1" + body, false);
        sk.AddAnimation(1, "meleeSwing2" + body, false, 0);
        sk.AddAnimation(1, "meleeSwing3" + body, false, 0);
        // The hitbox is live from press to release, not for the length of the swing clips.
        if (swordHitbox) swordHitbox->SetEnabled(true);
        break;
      }
      case CombatStates::pistol: sk.SetAnimation(1, "pistolNearShoot", true); break;
      case CombatStates::gun: sk.SetAnimation(1, "gunShoot", true); break;
      case CombatStates::machineGun: sk.SetAnimation(1, "machineGunShoot", true); break;
    }
    // A held trigger fires in this same frame.
    currentMachineGunFireRate = currentPistolFireRate = currentGunFireRate = 0;
  }
  if (Input::GetMouseButton(0)) {
    switch (combatState) {
      case CombatStates::machineGun: FireHeld(currentMachineGunFireRate, machineGunFireRate, dt, 1, false); break;
      case CombatStates::pistol: FireHeld(currentPistolFireRate, pistolFireRate, dt, 1, false); break;
      // One shot of the gun is 21 bullets, each with its own random spread, all on one timer.
      case CombatStates::gun: FireHeld(currentGunFireRate, gunFireRate, dt, 21, true); break;
      default: break;
    }
  }
  if (Input::GetMouseButtonUp(0)) {
    switch (combatState) {
      case CombatStates::unarmed: sk.SetAnimation(1, "reset", false); break;
      case CombatStates::melee: sk.SetAnimation(1, "meleeIdle", true); break;
      case CombatStates::pistol: sk.SetAnimation(1, "pistolNearIdle", true); break;
      case CombatStates::gun: sk.SetAnimation(1, "gunIdle", true); break;
      case CombatStates::machineGun: sk.SetAnimation(1, "machineGunIdle", true); break;
    }
    // Done for every weapon, so a hitbox switched on before a weapon change is still switched off.
    if (swordHitbox) swordHitbox->SetEnabled(false);
  }
  if (Input::GetMouseButtonDown(1)) {
    sk.SetAnimation(1, "block", true);
    // Aim reads this flag and drops its extra bone rotation, leaving the pose to the clip.
    block = true;
  }
  if (Input::GetMouseButtonUp(1)) {
    sk.SetAnimation(1, "reset", false);
    block = false;
  }
}

void Player::FireHeld(float& timer, float rate, float dt, int bullets, bool spread) {
  // The timer is seconds to the next shot, counted down in the same frame that may fire, and
  // each shot is due `rate` after the previous one was due, so shots come exactly `rate` apart.
  constexpr float kDueTolerance = 1e-4f;  // seconds; float sums of frame times are inexact
  // With rate 0.3 and frames of 0.1 s, a shot leaves 0.3, then 0.2, 0.1 and about 0 at the ends of
  // the frames, so the fourth frame fires, 0.3 s after the first.
  if (timer <= kDueTolerance) {
    for (int i = 0; i < bullets; ++i) SpawnBullet(spread);
    // A timer of -0.05 becomes 0.25, which makes up for the late frame. A timer of -1 is held at
    // -0.3 and becomes 0, so one extra shot follows in the next frame and the rest are dropped.
    timer = std::max(timer, -rate) + rate;  // on schedule; a long stall owes at most one shot
  }
  timer -= dt;
}

void Player::SpawnBullet(bool spread) {
  if (!bulletTemplate || !BulletPos) return;
  Vector3 d{1, 0, 0};
  if (spread) {
    float rx = static_cast<float>(Random::Range(-25, 25));
    float ry = static_cast<float>(Random::Range(-25, 25));
    float rz = static_cast<float>(Random::Range(-25, 25));
    d = TurnedRight(rx, ry, rz);
  }
  // The muzzle's axes in the world carry its turn and the player's mirroring.
  Vector3 origin = BulletPos->TransformPoint({0, 0, 0});
  // Subtracting the origin leaves a pure direction, and normalizing removes the scale. For a
  // mirrored hero with a level muzzle ex is (-1, 0), so a straight shot gets w = (-1, 0) and a
  // rotation of 180 degrees.
  Vector2 ex = (BulletPos->TransformPoint({1, 0, 0}) - origin).xy().Normalized();
  Vector2 ey = (BulletPos->TransformPoint({0, 1, 0}) - origin).xy().Normalized();
  Vector2 w = ex * d.x + ey * d.y;
  GameObject* shot = scene()->Instantiate(bulletTemplate);
  shot->transform()->SetPosition({origin.x, origin.y, 0});
  shot->transform()->SetRotation(std::atan2(w.y, w.x) * Mathf::Rad2Deg);
  // The sprite's rotation can show only the x and y part; the depth part of the spread goes to the
  // bullet unchanged by the muzzle.
  if (auto* bullet = shot->GetComponent<Bullet>()) bullet->right = {w.x, w.y, d.z};
}

void Player::WeaponKeys() {
  if (!skeleton_) return;
  SkeletonAnimation& sk = *skeleton_;
  struct Weapon {
    KeyCode key;
    CombatStates state;
    const char* clip;
    bool loop;
  };
  static constexpr Weapon kWeapons[] = {
      {KeyCode::Alpha1, CombatStates::unarmed, "reset", false},
      {KeyCode::Alpha2, CombatStates::melee, "meleeIdle", true},
      {KeyCode::Alpha3, CombatStates::pistol, "pistolNearIdle", true},
      {KeyCode::Alpha4, CombatStates::gun, "gunIdle", true},
      {KeyCode::Alpha5, CombatStates::machineGun, "machineGunIdle", true},
  };
  for (const Weapon& w : kWeapons)
    if (Pressed(w.key)) {
      // This runs after Combat, so the new weapon answers the mouse from the next frame on.
      combatState = w.state;
      sk.SetAnimation(1, w.clip, w.loop);
    }
  if (Pressed(KeyCode::F)) {
    // The reload plays once and the queued idle clip takes over; for the other weapons F does
    // nothing.
    if (combatState == CombatStates::gun) {
      sk.SetAnimation(1, "gunReload1", false);
      sk.AddAnimation(1, "gunIdle", true, 0);
    } else if (combatState == CombatStates::machineGun) {
      sk.SetAnimation(1, "machineGunReload", false);
      sk.AddAnimation(1, "machineGunIdle", true, 0);
    }
  }
}

// ---- movement ----------------------------------------------------------------------------------

void Player::Movement(float dt) {
  // The branch is picked by the state left from earlier steps, so a state chosen in this frame
  // gets its own movement in the next one.
  if (IsLadder(currentState))
    LadderMovement();
  else if (IsGround(currentState))
    GroundMovement(dt);
  else
    SpecialMovement(dt);
  AfterMovement();
}

void Player::LadderMovement() {
  float& x = velocity.x;
  if (!ladderTouch) {
    currentState = S::idle;
    return;
  }
  const bool right = facingRight_;
  // The key on the side he faces climbs and the opposite key descends, so the controls mirror with
  // the hero.
  if (RightHeld()) {
    if (right) {
      currentState = S::ladderClimbUp;
      velocity = {runSpeed, walkSpeed};
    } else {
      currentState = S::ladderClimbDown;
      // In the air he keeps pressing toward the side he faces, which holds him to the ladder; at
      // its foot x points the way of the key and he walks off.
      x = isGrounded ? runSpeed : -runSpeed;
      velocity.y = -walkSpeed;
    }
  } else if (LeftHeld()) {
    if (right) {
      currentState = S::ladderClimbDown;
      x = isGrounded ? -runSpeed : runSpeed;
      velocity.y = -walkSpeed;
    } else {
      currentState = S::ladderClimbUp;
      velocity = {-runSpeed, walkSpeed};
    }
  } else {
    currentState = S::ladderIdle;
    // Needed because y survives from the last frame and gravity is off here; without it he would
    // go on climbing after the key is let go.
    velocity.y = 0;
  }
  // W and S lean the hero the way he faces: on the ladder that holds him to it, and where he
  // stands at its top or foot he steps off that way. Leaning the other way would turn him round
  // every frame.
  const float side = right ? runSpeed : -runSpeed;
  // These tests come after the sideways keys and override them; with both held, down wins.
  if (UpHeld()) {
    currentState = S::ladderClimbUp;
    velocity.y = walkSpeed;
    x = side;
  }
  if (DownHeld()) {
    currentState = S::ladderClimbDown;
    velocity.y = -walkSpeed;
    x = side;
  }
}

void Player::GroundMovement(float dt) {
  const bool crouch = Input::GetKey(KeyCode::LeftControl);
  const bool walk = Input::GetKey(KeyCode::LeftShift);
  auto drive = [&](float sign) {
    if (crouch) {
      currentState = S::crouchWalk;
      velocity.x = sign * walkSpeed;
    } else if (walk) {
      currentState = S::walking;
      velocity.x = sign * walkSpeed;
    } else {
      currentState = S::running;
      velocity.x = sign * runSpeed;
      // Only time already spent running counts. With a timer of 1.5 and frames of 0.25 s the first
      // running frame counts nothing, and the sixth after it reaches 0 and sprints at once.
      if (previousState == S::running || previousState == S::sprinting) {
        if (currentSprintTimer > 0) currentSprintTimer -= dt;
        if (currentSprintTimer <= 0) {
          currentState = S::sprinting;
          velocity.x = sign * sprintSpeed;
        }
      }
    }
  };
  // With both keys held right wins, its call being the last. With neither, x stays 0 and
  // AfterMovement turns the state into an idle one.
  if (LeftHeld()) drive(-1);
  if (RightHeld()) drive(1);
}

void Player::SpecialMovement(float dt) {
  float& x = velocity.x;
  // The order sets the priority: a held crate comes before water, and water before whatever the
  // state says.
  if (interactiveTouch) {
    CrateMovement(dt);
    return;
  }
  if (isSwim) {
    currentState = S::swimIdle;
    velocity.y = 0;
    if (LeftHeld()) {
      Face(false);
      currentState = S::swim;
      x = -swimSpeed;
    }
    if (RightHeld()) {
      Face(true);
      currentState = S::swim;
      x = swimSpeed;
    }
    return;
  }
  switch (currentState) {
    // jumpSpeed holds the speed at which the roll began: a run of 7 rolls at 10.5, and a roll from
    // standing stays in place.
    case S::rolling: x = 1.5f * jumpSpeed; return;
    case S::landing:
      // The key gives the direction and the divisor slows the first steps. It starts at 2 and
      // falls by 4 per second, so a jumpSpeed of 7 gives 3.5 at first and about 7 a quarter of a
      // second later.
      if (LeftHeld()) x = -std::fabs(jumpSpeed) / landingTimeSpeed;
      if (RightHeld()) x = std::fabs(jumpSpeed) / landingTimeSpeed;
      if (landingTimeSpeed > 1) landingTimeSpeed -= landingSpeedReduceTime * dt;
      return;
    case S::edgeClimb:
    case S::edgeIdle:
      // The jump code in AfterMovement leaves out both edge states, so this press cannot also
      // start a jump.
      if (Pressed(KeyCode::Space)) {
        if (mainCamera) mainCamera->follow = transform();
        currentState = S::edgeClimb;
      }
      return;
    case S::skid: {
      x = jumpSpeed;
      const float step = skidSpeedReduce * dt;
      // The slide loses speed at a fixed rate and ends exactly at 0 rather than crossing it; a
      // jumpSpeed whose sign disagrees with the facing drops to 0 at once.
      if (facingRight_ && jumpSpeed - step > 0)
        jumpSpeed -= step;
      else if (!facingRight_ && jumpSpeed + step < 0)
        jumpSpeed += step;
      else
        jumpSpeed = 0;
      return;
    }
    case S::celebration: return;
    default: break;
  }
  // Jumps, falls and wall slides come down to here, and touching the ground wins over holding a
  // wall.
  if (isGrounded) {
    currentState = S::landing;
    landingTimeSpeed = landingSpeedReduce;
  } else if (currentState == S::wallIdle) {
    WallMovement();
  } else {
    AirMovement(dt);
  }
}

void Player::CrateMovement(float dt) {
  Rigidbody2D* crate = currentInteractiveObject.get();
  const bool r = RightHeld(), l = LeftHeld();
  // The facing is locked while a crate is held, so comparing key and facing is enough to tell a
  // push from a pull.
  if ((r && facingRight_) || (l && !facingRight_))
    currentState = S::push;
  else if ((r && !facingRight_) || (l && facingRight_))
    currentState = S::pull;
  if (!r && !l) {
    if (currentState == S::push) currentState = S::pushIdle;
    if (currentState == S::pull) currentState = S::pullIdle;
    // Stops the crate sideways but leaves its fall to gravity.
    if (crate) crate->SetVelocity({0, crate->velocity().y});
    return;
  }
  // The crate moves only during a stride, eased at both ends of it.
  if (pushPullState) {
    const bool pushing = currentState == S::push;
    float speed = pushing ? pushSpeed : pullSpeed;
    // With an ease time of 0.6 the speed is halved while the timer is above 0.48 and again below
    // 0.12, so 2 becomes 1 at both ends.
    if (currentPushPullTimer > 0.8f * pushPullEaseTimer || currentPushPullTimer < 0.2f * pushPullEaseTimer) speed /= 2;
    velocity.x = r ? speed : -speed;
    // A pulled crate gets 1.5 times the hero's speed, 3 against his 2, so it closes up on him
    // instead of trailing behind.
    if (crate) crate->SetVelocity({pushing ? velocity.x : 1.5f * velocity.x, crate->velocity().y});
    currentPushPullTimer -= dt;
  }
  if (crate) crate->SetKinematic(false);
}

void Player::AirMovement(float dt) {
  const S s = currentState;
  if (s != S::jumping && s != S::doubleJump && s != S::wallJump && s != S::falling) return;
  // Restores the speed carried through the air, since x was cleared after the last frame.
  velocity.x = jumpSpeed;
  // A jump straight up beside a wall does not catch it on the way up; once the hero is falling,
  // contact alone is enough.
  if (wallTouch && (s == S::falling || jumpSpeed != 0)) {
    GrabWall();
    return;
  }
  // Air control steers back toward the take-off speed or brakes toward 0; it never reverses.
  bool steer = false;
  float target = 0;
  if (RightHeld()) {
    target = facingRight_ ? originJumpSpeed : 0;
    steer = true;
  }
  if (LeftHeld()) {
    target = facingRight_ ? 0 : originJumpSpeed;
    steer = true;
  }
  // Stored in jumpSpeed as well, so the change lasts. Braking from 7 with a frame of 0.02 s moves
  // 4 percent of the way to 0, giving 6.72.
  if (steer) velocity.x = jumpSpeed = Mathf::Lerp(velocity.x, target, 2 * dt);
}

void Player::GrabWall() {
  Face(jumpSpeed < 0);  // away from the wall the player was moving into
  currentState = S::wallIdle;
}

void Player::WallMovement() {
  if (!wallTouch) currentState = S::falling;
  if (Pressed(KeyCode::Space) && body_) {
    // A speed worn down by air control is raised to a full run before it is reversed: 3 becomes 7,
    // then -7. A speed of 0 stays 0 and the jump goes straight up.
    if (jumpSpeed != 0 && std::fabs(jumpSpeed) < runSpeed) jumpSpeed = Mathf::Sign(jumpSpeed) * runSpeed;
    jumpSpeed = -jumpSpeed;
    originJumpSpeed = jumpSpeed;
    // Clearing the slide speed first gives the impulse its full height however fast he was
    // sliding.
    body_->SetVelocity({body_->velocity().x / 2, 0});
    body_->AddForce({0, jumpHeight}, ForceMode2D::Impulse);
    currentState = S::wallJump;
    // Together with the muted probe this keeps the next frames from catching the wall he is just
    // leaving.
    wallTouch = false;
    // An earlier pause still running would switch the probe back on too soon for this jump.
    StopCoroutine(wallPause_);
    wallPause_ = StartCoroutine(PauseWallProbe(0.2f));
  }
  // Limits the slide: falling at -15 is brought back to -10, while slower falls and upward motion
  // are left alone.
  if (body_ && body_->velocity().y < terminalVelocityWall)
    body_->SetVelocity({body_->velocity().x, terminalVelocityWall});
  velocity.x = jumpSpeed;
}

void Player::AfterMovement() {
  float& x = velocity.x;
  S& s = currentState;
  // A wall jump made in this frame leaves the state at wallJump, which neither branch below
  // accepts, so one press gives one jump.
  if (Pressed(KeyCode::Space) && body_) {
    if (isGrounded && !IsCrate(s) && s != S::edgeClimb && s != S::edgeIdle) {
      s = S::jumping;
      body_->AddForce({0, jumpHeight}, ForceMode2D::Impulse);
      isGrounded = false;
      // A moving take-off has at least running speed: a walk of 2 jumps at 7, a sprint of 10 keeps
      // 10, and a standing jump stays at 0.
      jumpSpeed = x != 0 && std::fabs(x) < runSpeed ? Mathf::Sign(x) * runSpeed : x;
      originJumpSpeed = jumpSpeed;
      StopCoroutine(groundPause_);
      groundPause_ = StartCoroutine(PauseGroundProbe(0.2f));
    } else if (!isGrounded && s == S::jumping) {
      s = S::doubleJump;
      const bool turn = (RightHeld() && !facingRight_) || (LeftHeld() && facingRight_);
      if (turn) {
        body_->SetVelocity({-x, 0});
        body_->AddForce({-x, jumpHeight}, ForceMode2D::Impulse);
        // Turning back restores the full take-off speed: after leaving at 7 and braking to 4, the
        // hero flies back at -7.
        jumpSpeed = -originJumpSpeed;
        originJumpSpeed = -originJumpSpeed;
        // Turning skips the double jump, so the facing has to be changed here.
        Face(!facingRight_);
      } else {
        body_->SetVelocity({body_->velocity().x, 0});
        body_->AddForce({x, jumpHeight}, ForceMode2D::Impulse);
      }
      isGrounded = false;
    }
  }
  if (Pressed(KeyCode::R) && isGrounded && s != S::rolling) {
    s = S::rolling;
    jumpSpeed = x;
  }
  if (x == 0 && IsGround(s)) s = Input::GetKey(KeyCode::LeftControl) ? S::crouchIdle : S::idle;
  // Catches walking off an edge, where no jump set the air speeds, so the current x becomes both
  // the carried speed and the one air control steers back to.
  if (body_ && body_->velocity().y < 0 && !isGrounded && IsGround(s) && ladderToGroundFrames) {
    s = S::falling;
    jumpSpeed = originJumpSpeed = x;
  }
  if ((previousState == S::running || previousState == S::sprinting) && s != S::running && s != S::sprinting)
    currentSprintTimer = sprintTimer;
  // Ladder contact overrides the states chosen above, so the next frame goes through
  // LadderMovement.
  if (ladderTouch && !IsLadder(s)) s = S::ladderIdle;
  if (previousState == S::ladderClimbUp && !IsLadder(s)) {
    StopCoroutine(ladderPause_);
    // Gives him 0.4 s to step off the top of the ladder before a small drop there may count as
    // falling.
    ladderPause_ = StartCoroutine(PauseLadderToGround(0.4f));
  } else if (previousState == S::sprinting && s != S::rolling && s != S::skid) {
    const float before = previousVelocity.x;
    // Letting go or reversing out of a sprint slides on at the old speed: with 10 before and 0
    // now, x goes back to 10 in this frame and the skid takes over in the next.
    if ((before > 0 && x <= 0) || (before < 0 && x >= 0)) {
      s = S::skid;
      jumpSpeed = x = before;
      currentSprintTimer = sprintTimer;
    } else if (s != S::sprinting && isGrounded) {
      s = S::skid;
      jumpSpeed = before;
      currentSprintTimer = sprintTimer;
    }
  }
}

// ---- turning and skins -------------------------------------------------------------------------

void Player::Turning() {
  const S s = currentState;
  // Falling keeps the facing it came with, while the double jump and GrabWall set their own, which
  // the direction of motion would undo.
  if (!flipEnabled || s == S::doubleJump || s == S::falling || s == S::wallIdle) return;
  if (velocity.x > 0) Face(true);
  if (velocity.x < 0) Face(false);
}

void Player::Skins(float dt) {
  if (Pressed(KeyCode::T)) NextSkin();
  if (Pressed(KeyCode::Y)) skinChangeToggle = !skinChangeToggle;
  if (!skinChangeToggle) return;
  currentSkinChangeTime -= dt;
  if (currentSkinChangeTime < 0) {
    NextSkin();
    currentSkinChangeTime = skinChangeTimer;
  }
}

void Player::NextSkin() {
  if (skins.empty()) return;
  // skinCount is the next look to show, not the one shown. It is open to change from outside, so
  // it is wrapped before it is used as an index.
  skinCount %= static_cast<int>(skins.size());
  if (skeleton_) skeleton_->SetSkin(skins[skinCount]);
  skinCount = (skinCount + 1) % static_cast<int>(skins.size());
}

// ---- animation ---------------------------------------------------------------------------------

void Player::PlayStateAnimation() {
  const StateClip& clip = ClipOf(currentState);
  // Remembered so that OnComplete can tell this clip from others. A state without a clip clears it
  // and starts nothing on the track.
  stateEntry_ = skeleton_ && clip.name ? skeleton_->SetAnimation(0, clip.name, clip.loop) : nullptr;
}

void Player::OnComplete(TrackEntry* entry) {
  // Only the clip this state started moves it on; the state may have been changed from outside.
  if (!entry || entry != stateEntry_ || entry->trackIndex != 0) return;
  const StateClip& clip = ClipOf(currentState);
  // The state can change after its clip began and before the next Update starts a new one; the
  // late end of the old clip must not move the new state on.
  if (!clip.name || entry->animationName != clip.name) return;
  switch (currentState) {
    case S::jumping:
    case S::wallJump: currentState = S::falling; break;
    case S::rolling:
    case S::landing:
    case S::edgeClimb:
    case S::skid:
    // Idle is a neutral way back: the next Movement goes through the ground branch and picks a
    // state from the keys and the body.
    case S::celebration: currentState = S::idle; break;
    default: break;
  }
}

void Player::OnEvent(const std::string& name) {
  if (name == "Move Start") {
    // The timer only shapes the speed within the stride; it is the "Move End" event that stops the
    // movement, even if the timer has run out before.
    currentPushPullTimer = pushPullEaseTimer;
    pushPullState = true;
  } else if (name == "Move End") {
    pushPullState = false;
  }
}

// ---- physics -----------------------------------------------------------------------------------

void Player::ApplyPhysics() {
  if (!body_) return;
  if (IsLadder(currentState) || IsSwimming(currentState)) {
    // Without gravity the body keeps the y that the ladder or water code chose.
    body_->gravityScale = 0;
  } else {
    // Read after Movement and written back as it is, so that setting x does not wipe out the
    // body's rise or fall.
    velocity.y = body_->velocity().y;
    body_->gravityScale = bodyGravity;
  }
  body_->SetVelocity(velocity);
}

// ---- aim ---------------------------------------------------------------------------------------

void Player::Aim() {
  if (!neck || !leftShoulder || !rightShoulder) return;
  Camera* camera = Camera::main();
  if (block || !camera) {
    neck->extraRotation = leftShoulder->extraRotation = rightShoulder->extraRotation = 0;
    return;
  }
  Vector3 mouse = camera->ScreenToWorld(Input::mousePosition());
  Vector3 self = transform()->position();
  // The figure is posed as if facing right; a point behind is mirrored in front.
  if (mouse.x < self.x) mouse.x = self.x + (self.x - mouse.x);
  const float angle = std::atan2(mouse.y - self.y, mouse.x - self.x) * kRadToDeg;
  // After the mirroring the angle lies between -90 and 90, so in effect only steep downward aim is
  // cut: -60 becomes -30.
  const float a = Mathf::Clamp(angle, -30, 90);
  neck->extraRotation = a - 12;
  rightShoulder->extraRotation = a - 12;
  // At 45 degrees the neck and right shoulder get 33, b is 54 and the left shoulder gets 87. At 5
  // degrees b stays 5, giving -7 and -2.
  const float b = a < 0 || a > 10 ? 1.2f * a : angle;
  leftShoulder->extraRotation = (a - 12) + b;
}

// ---- pauses ------------------------------------------------------------------------------------

Routine Player::PauseGroundProbe(float seconds) {
  // A pause that is stopped midway never reaches its last line, so the one that replaces it is
  // what turns the check on again; the other two pauses work the same way.
  jumpFrames = false;
  co_await WaitForSeconds(seconds);
  jumpFrames = true;
}

Routine Player::PauseWallProbe(float seconds) {
  wallFrames = false;
  co_await WaitForSeconds(seconds);
  wallFrames = true;
}

Routine Player::PauseLadderToGround(float seconds) {
  // Mutes just the walked-off-an-edge test in AfterMovement; the ground probe goes on working.
  ladderToGroundFrames = false;
  co_await WaitForSeconds(seconds);
  ladderToGroundFrames = true;
}

// ---- console binding ---------------------------------------------------------------------------

void Player::Bind(Binder<Player>& b) {
  b.Method("SetCurrentState", &Player::SetCurrentState);
  b.Field("currentState", &Player::currentState).Field("previousState", &Player::previousState);
  b.Field("combatState", &Player::combatState);
  b.Field("velocity", &Player::velocity).Field("previousVelocity", &Player::previousVelocity);
  b.Field("jumpSpeed", &Player::jumpSpeed).Field("originJumpSpeed", &Player::originJumpSpeed);
  b.Field("isGrounded", &Player::isGrounded).Field("wallTouch", &Player::wallTouch);
  b.Field("ladderTouch", &Player::ladderTouch).Field("isSwim", &Player::isSwim);
  b.Field("jumpFrames", &Player::jumpFrames).Field("wallFrames", &Player::wallFrames);
  b.Field("ladderToGroundFrames", &Player::ladderToGroundFrames);
  b.Field("interactiveTouch", &Player::interactiveTouch).Field("pushPullState", &Player::pushPullState);
  b.Field("currentPushPullTimer", &Player::currentPushPullTimer).Field("landingTimeSpeed", &Player::landingTimeSpeed);
  b.Field("currentSprintTimer", &Player::currentSprintTimer);
  b.Field("currentMachineGunFireRate", &Player::currentMachineGunFireRate);
  b.Field("currentPistolFireRate", &Player::currentPistolFireRate);
  b.Field("currentGunFireRate", &Player::currentGunFireRate);
  b.Field("flipEnabled", &Player::flipEnabled).Field("block", &Player::block);
  b.Field("skins", &Player::skins).Field("skinCount", &Player::skinCount);
  b.Field("skinChangeToggle", &Player::skinChangeToggle).Field("currentSkinChangeTime", &Player::currentSkinChangeTime);
  b.Field("bodyGravity", &Player::bodyGravity);
  b.Field("walkSpeed", &Player::walkSpeed).Field("runSpeed", &Player::runSpeed).Field("sprintSpeed", &Player::sprintSpeed);
  b.Field("jumpHeight", &Player::jumpHeight).Field("sprintTimer", &Player::sprintTimer);
  b.Property("facingRight", [](const Player& p) { return p.facingRight(); });
  b.Property("position", [](const Player& p) { return p.transform()->position().xy(); });
  // These getters stand in for a missing body or figure with a zero vector or an empty string.
  b.Property("bodyVelocity", [](const Player& p) { return p.body() ? p.body()->velocity() : Vector2{}; });
  b.Property("animation", [](const Player& p) {
    return p.skeleton() ? p.skeleton()->CurrentAnimation(0) : std::string();
  });
  b.Property("upperAnimation", [](const Player& p) {
    return p.skeleton() ? p.skeleton()->CurrentAnimation(1) : std::string();
  });
  b.Property("skin", [](const Player& p) { return p.skeleton() ? p.skeleton()->CurrentSkin() : std::string(); });
}
