/*
 * Drives the hero through his states with pressed keys and checks the state, speed, facing,
 * gravity and place that follow. PlayerMovementTest supplies the shared helpers; the swim, crate
 * and ledge fixtures build their own ground on top of it in SetUp, after the base SetUp, and let
 * the hero settle for five frames. Blocks are given by lower left corner and size, so a floor at y
 * = -3 that is 3 high has its top at 0. Key holds a key until it is released, while Tap has
 * already advanced the game when it returns, which is why states are read straight after it.
 */
#include <cmath>
#include <vector>

#include "demo/CameraFollowPlayer.h"
#include "demo/LedgeHang.h"
#include "tests/demo/DemoFixture.h"

namespace {

using S = PlayerStates;

class PlayerMovementTest : public DemoFixture {
 protected:
  // A long flat floor with its top at y = 0 and the hero standing on it.
  void FlatGround() {
    level->GroundBlock("Floor", -60, -3, 120, 3);
    // The hero starts 0.02 above the floor and has ten frames to settle. A failed ASSERT in a
    // helper leaves just the helper, and the calling test runs on.
    MakeHero({0, 0.02f});
    Frames(10);
    ASSERT_EQ(State(), S::idle);
  }
  // Starts over in the middle of a test, so that a table case does not inherit held keys, speed or
  // blocks. Ground and hero have to be made again afterwards.
  void Fresh() {
    TearDown();
    SetUp();
  }
  // Needs a hero standing on the ground and leaves D held down. A sprint takes about 90 frames to
  // begin, and the five extra frames let the velocity catch up with the new state.
  void SprintRight() {
    Key(KeyCode::D, true);
    Until([&] { return State() == S::sprinting; }, 200);
    ASSERT_EQ(State(), S::sprinting);
    Frames(5);
  }
  // The states the hero goes through until `last` (or max frames), each once per change.
  std::vector<S> StatesUntil(S last, int max) {
    // The list starts with the present state, so a hero already in `last` returns at once with one
    // entry. States are sampled once a frame: one that comes and goes within a frame is not
    // recorded. If `last` is not reached, the list ends without it and the caller's comparison
    // fails.
    std::vector<S> seen{State()};
    for (int i = 0; i < max && seen.back() != last; ++i) {
      Frames(1);
      if (State() != seen.back()) seen.push_back(State());
    }
    return seen;
  }
};

TEST_F(PlayerMovementTest, RunningTurnsIntoSprintingAfterOneAndAHalfSeconds) {
  FlatGround();
  Key(KeyCode::D, true);
  Frames(1);
  EXPECT_EQ(State(), S::running);
  EXPECT_FLOAT_EQ(HeroVelocity().x, 7);
  // The added 1 is the frame already run above. 1.5 s at 60 frames a second is 90, with two frames
  // of slack.
  int frames = 1 + Until([&] { return State() == S::sprinting; }, 200);
  EXPECT_GE(frames, 90);  // 1.5 s after running began
  EXPECT_LE(frames, 92);
  Frames(2);
  EXPECT_FLOAT_EQ(HeroVelocity().x, 10);
  EXPECT_EQ(hero->skeleton()->CurrentAnimation(0), "run2");
}

TEST_F(PlayerMovementTest, ReleasingTheKeyWhileSprintingSkidsWithTheSprintSpeed) {
  FlatGround();
  SprintRight();
  Key(KeyCode::D, false);
  Frames(1);
  EXPECT_EQ(State(), S::skid);
  EXPECT_FLOAT_EQ(hero->jumpSpeed, 10);
  EXPECT_FLOAT_EQ(HeroVelocity().x, 10);
  EXPECT_FLOAT_EQ(hero->currentSprintTimer, hero->sprintTimer);
  Frames(15);  // slows by 1 per second
  EXPECT_EQ(State(), S::skid);
  // The first frame of the skid still moves at 10, as checked above. Of the 15 frames after it, 14
  // show in the velocity: 10 - 14/60 is about 9.77.
  EXPECT_NEAR(HeroVelocity().x, 10 - 14.f / 60, 1e-3f);
  EXPECT_TRUE(hero->facingRight());
  Until([&] { return State() != S::skid; }, 60);
  EXPECT_EQ(State(), S::idle);  // when the "skid" clip ends
  Frames(2);
  EXPECT_NEAR(HeroVelocity().x, 0, 1e-3f);
}

TEST_F(PlayerMovementTest, ReversingWhileSprintingSkidsOnBeforeRunningBack) {
  FlatGround();
  SprintRight();
  // Both key changes happen before a frame runs, so the game sees a reversal and not a release
  // followed by a press.
  Key(KeyCode::D, false);
  Key(KeyCode::A, true);
  Frames(1);
  EXPECT_EQ(State(), S::skid);
  EXPECT_FLOAT_EQ(HeroVelocity().x, 10);
  EXPECT_TRUE(hero->facingRight());
  Until([&] { return State() != S::skid; }, 60);
  Frames(2);
  EXPECT_EQ(State(), S::running);
  EXPECT_FLOAT_EQ(HeroVelocity().x, -7);
  EXPECT_FALSE(hero->facingRight());
}

TEST_F(PlayerMovementTest, TheJumpCarriesTheTakeOffSpeedRaisedToTheRunSpeed) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    int frames;  // held before the jump
    float jumpSpeed;
  };
  // Walking and crouching move at 2, but the jump leaves at 7 with the sign kept. Standing stays
  // at 0, and the sprint's 10 is already above 7. The 110 frames for sprinting outlast the 90 it
  // takes to begin.
  const Case cases[] = {
      {"standing", {}, 5, 0},
      {"walking right", {KeyCode::LeftShift, KeyCode::D}, 20, 7},
      {"walking left", {KeyCode::LeftShift, KeyCode::A}, 20, -7},
      {"crouching", {KeyCode::LeftControl, KeyCode::D}, 20, 7},
      {"running", {KeyCode::D}, 20, 7},
      {"sprinting", {KeyCode::D}, 110, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    FlatGround();
    for (KeyCode k : c.keys) Key(k, true);
    Frames(c.frames);
    Tap(KeyCode::Space);
    EXPECT_EQ(State(), S::jumping);
    EXPECT_FLOAT_EQ(hero->jumpSpeed, c.jumpSpeed);
    EXPECT_FLOAT_EQ(hero->originJumpSpeed, c.jumpSpeed);
    EXPECT_FALSE(hero->isGrounded);
    EXPECT_FALSE(hero->jumpFrames);  // the ground probe rests 0.2 s
    Frames(1);
    EXPECT_GT(HeroVelocity().y, 9);
    EXPECT_FLOAT_EQ(HeroVelocity().x, c.jumpSpeed);
    // With the frame above this makes 13 frames, or 0.217 s, just past the 0.2 s rest, so the
    // probe must be back on.
    Frames(12);
    EXPECT_TRUE(hero->jumpFrames);
  }
}

TEST_F(PlayerMovementTest, AStandingJumpRisesFallsAndLandsBackToIdle) {
  FlatGround();
  Tap(KeyCode::Space);
  // Tap has already begun the jump, so the list opens with jumping, and waiting for idle cannot
  // end on the idle before it.
  EXPECT_EQ(StatesUntil(S::idle, 120), (std::vector<S>{S::jumping, S::falling, S::landing, S::idle}));
  EXPECT_NEAR(HeroAt().x, 0, 1e-3f);
  EXPECT_NEAR(HeroAt().y, 0, 0.02f);
}

TEST_F(PlayerMovementTest, ADoubleJumpRisesAgainAndCanTurnRound) {
  FlatGround();
  Key(KeyCode::D, true);
  Frames(10);
  Tap(KeyCode::Space);
  Frames(15);
  const float before = HeroAt().y;
  // The keys change in mid-air just before the second press. The second jump takes its direction
  // from the key now held, so the carried speed goes from 7 to -7 at once.
  Key(KeyCode::D, false);
  Key(KeyCode::A, true);
  Tap(KeyCode::Space);
  EXPECT_EQ(State(), S::doubleJump);
  EXPECT_FLOAT_EQ(hero->jumpSpeed, -7);
  EXPECT_FLOAT_EQ(hero->originJumpSpeed, -7);
  EXPECT_FALSE(hero->facingRight());
  Frames(1);
  EXPECT_GT(HeroVelocity().y, 9);
  EXPECT_LT(HeroVelocity().x, 0);
  Frames(10);
  EXPECT_GT(HeroAt().y, before + 1);
}

TEST_F(PlayerMovementTest, RollingCarriesHalfAgainTheRunSpeedUntilTheRollEnds) {
  FlatGround();
  Key(KeyCode::D, true);
  Frames(10);
  Tap(KeyCode::R);
  EXPECT_EQ(State(), S::rolling);
  Frames(1);
  // 7 * 1.5 = 10.5. Letting go of D now does not cut the roll short; it makes idle the state that
  // follows.
  EXPECT_FLOAT_EQ(HeroVelocity().x, 10.5f);
  Key(KeyCode::D, false);
  int frames = Until([&] { return State() != S::rolling; }, 60);
  EXPECT_EQ(State(), S::idle);
  EXPECT_NEAR(frames, 30, 2);  // one pass of the 0.5 s "roll"
}

TEST_F(PlayerMovementTest, CrouchingWalksAtWalkingSpeed) {
  FlatGround();
  Key(KeyCode::LeftControl, true);
  Frames(2);
  EXPECT_EQ(State(), S::crouchIdle);
  Key(KeyCode::A, true);
  Frames(2);
  EXPECT_EQ(State(), S::crouchWalk);
  EXPECT_FLOAT_EQ(HeroVelocity().x, -2);
  EXPECT_EQ(hero->skeleton()->CurrentAnimation(0), "crouchWalk");
}

TEST_F(PlayerMovementTest, AWallJumpFromASlideLeavesTheWallAtTheRaisedSpeedReversed) {
  struct Case {
    float slideSpeed, leaveSpeed;
  };
  // The jump reverses the speed of the slide and raises it to at least 7: 3 becomes -7, while 8 is
  // large enough and becomes -8.
  for (Case c : {Case{3, -7}, Case{8, -8}}) {
    SCOPED_TRACE(c.slideSpeed);
    Fresh();
    level->WallBlock("Wall", 3, -40, 1, 60);
    MakeHero({1.6f, 10});
    Frames(1);
    // State and speeds are written by hand so that the hero drifts into the wall at exactly the
    // speed of the case, without a run-up and a jump.
    hero->currentState = S::falling;
    hero->jumpSpeed = hero->originJumpSpeed = c.slideSpeed;
    Until([&] { return State() == S::wallIdle; }, 60);
    ASSERT_EQ(State(), S::wallIdle);
    EXPECT_FALSE(hero->facingRight());  // turned away from the wall
    Frames(40);
    EXPECT_EQ(State(), S::wallIdle);
    // Falling speeds are negative, so "not less than" sets a limit on how fast the hero may slide
    // down.
    EXPECT_GE(HeroVelocity().y, hero->terminalVelocityWall - 0.5f);  // a slide, not a fall
    Tap(KeyCode::Space);
    EXPECT_EQ(State(), S::wallJump);
    EXPECT_FLOAT_EQ(hero->jumpSpeed, c.leaveSpeed);
    EXPECT_FALSE(hero->wallFrames);
    Frames(1);
    EXPECT_FLOAT_EQ(HeroVelocity().x, c.leaveSpeed);
    EXPECT_GT(HeroVelocity().y, 8);
    Frames(12);
    EXPECT_TRUE(hero->wallFrames);
  }
}

TEST_F(PlayerMovementTest, WalkingOffALedgeOntoAWallThenJumpingLeavesAtMinusSeven) {
  // The block's top is at -10 + 18 = 8 and its edge at x = 0. The wall's face stands 1.4 beyond
  // that edge, close enough to be met during the fall.
  level->GroundBlock("High", -10, -10, 10, 18);
  level->WallBlock("Wall", 1.4f, -10, 1, 30);
  MakeHero({-1.5f, 8.02f});
  Frames(5);
  Key(KeyCode::LeftShift, true);
  Key(KeyCode::D, true);
  std::vector<S> seen = StatesUntil(S::wallIdle, 120);
  EXPECT_EQ(seen, (std::vector<S>{S::idle, S::walking, S::falling, S::wallIdle}));
  // Walking off an edge keeps the walking speed of 2 as it is. The raise to 7 comes with the wall
  // jump, hence the -7 below.
  EXPECT_FLOAT_EQ(hero->jumpSpeed, 2);
  Frames(20);
  Key(KeyCode::D, false);  // held on, air control would brake the jump
  Tap(KeyCode::Space);
  EXPECT_EQ(State(), S::wallJump);
  Frames(1);
  EXPECT_FLOAT_EQ(HeroVelocity().x, -7);
}

TEST_F(PlayerMovementTest, TheLadderHoldsTheHeroAndClimbsItOntoThePlatform) {
  level->GroundBlock("Floor", -10, -3, 30, 3);
  // The wall starts 2.4 above the floor, which leaves the hero a way under it to the ladder. The
  // platform's top is at -3 + 8 = 5 and the ladder reaches higher, to 6.2.
  level->WallBlock("ShaftWall", 1.8f, 2.4f, 1, 6.6f);
  level->Ladder(3.4f, 0, 6.2f);
  level->GroundBlock("Platform", 4, -3, 10, 8);
  MakeHero({0, 0.02f});
  Frames(5);
  // D stays down to the end: it brings the hero to the ladder, climbs it on the platform's side,
  // and runs him onto the platform.
  Key(KeyCode::D, true);
  Until([&] { return State() == S::ladderIdle; }, 120);
  ASSERT_EQ(State(), S::ladderIdle);
  Frames(3);
  EXPECT_EQ(State(), S::ladderClimbUp);
  EXPECT_FLOAT_EQ(hero->body()->gravityScale, 0);
  EXPECT_NEAR(HeroVelocity().y, 2, 1e-3f);  // climbs at walking speed
  Until([&] { return !hero->ladderTouch; }, 300);
  EXPECT_FALSE(hero->ladderToGroundFrames);  // the fall waits 0.4 s after leaving upward
  Seconds(1);
  EXPECT_EQ(State(), S::running);
  EXPECT_TRUE(hero->isGrounded);
  EXPECT_GT(HeroAt().x, 4.5f);
  EXPECT_NEAR(HeroAt().y, 5, 0.05f);
  EXPECT_FLOAT_EQ(hero->body()->gravityScale, hero->bodyGravity);
}

// Holding W or S on the ladder, where the hero stands at its foot or reaches its top, never turns
// him round frame after frame: he climbs on or steps off the way he faces.
TEST_F(PlayerMovementTest, HoldingALadderKeyNeverFlipsTheHerosFacing) {
  struct Case { const char* name; bool faceRight; KeyCode key; int frames; } cases[] = {
      {"at the foot with S, facing the platform", true, KeyCode::S, 60},
      {"at the foot with S, facing away", false, KeyCode::S, 60},
      {"up to the top with W", true, KeyCode::W, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    level->GroundBlock("Floor", -10, -3, 30, 3);
    level->Ladder(3.4f, 0, 6.2f);
    level->GroundBlock("Platform", 4, -3, 10, 8);
    MakeHero({3.3f, 0.02f});
    Frames(5);
    hero->Face(c.faceRight);
    Frames(2);
    ASSERT_EQ(State(), S::ladderIdle);
    Key(c.key, true);
    int turns = 0;
    float facing = hero->transform()->localScale.x;
    for (int i = 0; i < c.frames; ++i) {
      Frames(1);
      float now = hero->transform()->localScale.x;
      // The sign of the x scale is the facing, so a change of sign between two frames adds one
      // turn. A hero flipping back and forth would count up frame by frame, even if he ended
      // facing the way he began.
      turns += (now > 0) != (facing > 0);
      facing = now;
    }
    Key(c.key, false);
    EXPECT_EQ(turns, 0);
    if (c.key == KeyCode::W) {
      EXPECT_NEAR(HeroAt().y, 5, 0.05f) << "on the platform";
      EXPECT_GT(HeroAt().x, 4.2f);
    }
  }
}

TEST_F(PlayerMovementTest, LetGoOfTheLadderKeysAndTheHeroHangsStill) {
  level->GroundBlock("Floor", -10, -3, 30, 3);
  level->Ladder(3.4f, 0, 6.2f);
  level->GroundBlock("Platform", 4, -3, 10, 8);
  MakeHero({0, 0.02f});
  Frames(5);
  Key(KeyCode::D, true);
  Until([&] { return HeroAt().y > 2; }, 300);
  Key(KeyCode::D, false);
  // Two frames let the climb stop before the height is taken as the mark to hang at.
  Frames(2);
  const float y = HeroAt().y;
  Frames(30);
  EXPECT_EQ(State(), S::ladderIdle);
  EXPECT_NEAR(HeroAt().y, y, 1e-3f);
  Key(KeyCode::S, true);
  Frames(2);
  EXPECT_EQ(State(), S::ladderClimbDown);
  EXPECT_NEAR(HeroVelocity().y, -2, 1e-3f);
}

class SwimTest : public PlayerMovementTest {
 protected:
  void SetUp() override {
    PlayerMovementTest::SetUp();
    level->GroundBlock("LeftBank", -10, -6, 10, 6);
    level->GroundBlock("Bed", 0, -6, 10, 2);
    // The step's top is at -4 + 2.85 = -1.15, just above the swim line at -1.2. A hero floating at
    // that line therefore finds ground under his feet here, while the bed at -4 is out of reach.
    level->GroundBlock("Step", 7.5f, -4, 2.5f, 2.85f);
    level->GroundBlock("RightBank", 10, -6, 10, 6);
    level->Pool(0, -4, 10, -0.3f, -1.2f);
    MakeHero({-1, 0.02f});
    Frames(5);
  }
};

TEST_F(SwimTest, FallingIntoWaterFloatsAndSwimsAtSwimmingSpeed) {
  Key(KeyCode::D, true);
  std::vector<S> seen = StatesUntil(S::swim, 120);
  EXPECT_EQ(seen, (std::vector<S>{S::idle, S::running, S::falling, S::swim}));
  Frames(10);
  EXPECT_TRUE(hero->isSwim);
  EXPECT_FLOAT_EQ(HeroVelocity().x, 2);
  EXPECT_FLOAT_EQ(HeroVelocity().y, 0);
  EXPECT_FLOAT_EQ(hero->body()->gravityScale, 0);
  EXPECT_NEAR(HeroAt().y, -1.2f, 0.2f);  // floating with the feet at the swim line
  Key(KeyCode::D, false);
  Frames(2);
  EXPECT_EQ(State(), S::swimIdle);
  Key(KeyCode::A, true);
  Frames(2);
  EXPECT_EQ(State(), S::swim);
  EXPECT_FALSE(hero->facingRight());
}

TEST_F(SwimTest, FromTheUnderwaterStepAJumpLeavesTheWater) {
  Key(KeyCode::D, true);
  // Swimming and grounded together can be true only over the step. The x checked below may fall
  // short of its edge at 7.5, because the hero's body reaches past his centre.
  Until([&] { return hero->isSwim && hero->isGrounded; }, 600);
  ASSERT_TRUE(hero->isGrounded);
  EXPECT_GT(HeroAt().x, 7.3f);  // standing on the step's edge
  Tap(KeyCode::Space);
  EXPECT_EQ(State(), S::jumping);
  Until([&] { return HeroAt().x > 10.5f && hero->isGrounded; }, 120);
  EXPECT_FALSE(hero->isSwim);
  EXPECT_NEAR(HeroAt().y, 0, 0.05f);
}

TEST_F(SwimTest, LeavingTheWaterWhileSwimmingReturnsToIdle) {
  Key(KeyCode::D, true);
  Until([&] { return State() == S::swim; }, 120);
  Key(KeyCode::D, false);
  // D is released first and the hero is moved by hand, so leaving the water is what ends the swim,
  // not a jump or a key.
  hero->transform()->SetPosition({12, 0.02f, 0});  // out on the far bank
  Frames(1);
  EXPECT_EQ(State(), S::idle);
  EXPECT_FALSE(hero->isSwim);
}

class CrateTest : public PlayerMovementTest {
 protected:
  void SetUp() override {
    PlayerMovementTest::SetUp();
    level->GroundBlock("Floor", -20, -3, 40, 3);
    // The crate rests 1.4 to the right of the hero, within reach of E, and he faces it. That makes
    // D a push and A a pull in the tests below.
    crate = level->Crate({2, 0.6f});
    MakeHero({0.6f, 0.02f});
    Frames(5);
  }
  float CrateX() const { return crate->transform()->position().x; }
  Rigidbody2D* crate = nullptr;
};

TEST_F(CrateTest, GrabbingTakesHoldAndLocksTheFacing) {
  Tap(KeyCode::E);
  EXPECT_EQ(State(), S::pushIdle);
  EXPECT_TRUE(hero->interactiveTouch);
  EXPECT_FALSE(hero->flipEnabled);
  EXPECT_EQ(hero->currentInteractiveObject.get(), crate);
}

TEST_F(CrateTest, PushingMovesTheCrateOnlyDuringAStride) {
  Tap(KeyCode::E);
  const float start = CrateX();
  Key(KeyCode::D, true);
  Frames(2);
  EXPECT_EQ(State(), S::push);
  EXPECT_EQ(crate->bodyType(), RigidbodyType2D::Dynamic);
  // Ten frames since the key went down are 0.167 s, still short of 0.2 s, so the crate must not
  // have moved yet.
  Frames(8);  // before "Move Start" at 0.2 s into the clip
  EXPECT_FALSE(hero->pushPullState);
  EXPECT_NEAR(CrateX(), start, 0.01f);
  Until([&] { return hero->pushPullState; }, 30);
  Frames(1);
  EXPECT_FLOAT_EQ(HeroVelocity().x, 1);  // eased: half the push speed at the start of a stride
  Frames(15);
  EXPECT_FLOAT_EQ(HeroVelocity().x, 2);
  EXPECT_NEAR(crate->velocity().x, 2, 1e-3f);
  Seconds(1);
  EXPECT_GT(CrateX(), start + 1);
  Key(KeyCode::D, false);
  Frames(1);
  EXPECT_EQ(State(), S::pushIdle);
  EXPECT_FLOAT_EQ(crate->velocity().x, 0);
}

TEST_F(CrateTest, MovingAwayPullsTheCrateFaster) {
  Tap(KeyCode::E);
  Key(KeyCode::A, true);
  Frames(2);
  EXPECT_EQ(State(), S::pull);
  EXPECT_TRUE(hero->facingRight());
  Until([&] { return hero->pushPullState; }, 40);
  Frames(15);
  EXPECT_FLOAT_EQ(HeroVelocity().x, -2);
  // A push moves both at 2, but in a pull the crate goes at 3 while the hero backs away at 2.
  EXPECT_NEAR(crate->velocity().x, -3, 1e-3f);
}

TEST_F(CrateTest, PressingEAgainLetsGoAndTheCrateStaysPut) {
  Tap(KeyCode::E);
  Key(KeyCode::D, true);
  Seconds(1);
  Key(KeyCode::D, false);
  Frames(2);
  Tap(KeyCode::E);
  EXPECT_EQ(State(), S::idle);
  EXPECT_FALSE(hero->interactiveTouch);
  EXPECT_TRUE(hero->flipEnabled);
  // A kinematic body is not moved by contacts, so the hero can walk into the released crate
  // without shifting it.
  EXPECT_TRUE(crate->isKinematic());
}

TEST_F(CrateTest, ACrateOutOfReachIsReleased) {
  Tap(KeyCode::E);
  crate->transform()->SetPosition({8, 0.6f, 0});
  Frames(1);
  EXPECT_EQ(State(), S::idle);
  EXPECT_FALSE(hero->interactiveTouch);
}

class LedgeTest : public PlayerMovementTest {
 protected:
  void SetUp() override {
    PlayerMovementTest::SetUp();
    level->GroundBlock("Floor", -20, -3, 40, 3);
    // The block's left face is at x = 4 and its top at 2.8, and the ledge sits on that corner. The
    // hero stands 0.6 to the left of the face.
    level->GroundBlock("Block", 4, 0, 10, 2.8f);
    ledge = level->Ledge({4, 2.8f}, true);
    MakeHero({3.4f, 0.02f});
    Frames(5);
  }
  LedgeHang* ledge = nullptr;
};

TEST_F(LedgeTest, StandingBelowTheLedgeDoesNotCatchIt) {
  Frames(30);
  EXPECT_EQ(State(), S::idle);
}

TEST_F(LedgeTest, AJumpCatchesTheLedgeAndSpaceClimbsOnTop) {
  Tap(KeyCode::Space);
  Until([&] { return State() == S::edgeIdle; }, 60);
  ASSERT_EQ(State(), S::edgeIdle);
  // While the hero hangs, the camera follows the ledge; it goes back to him as the climb begins,
  // not when it ends.
  EXPECT_EQ(level->camera->follow, ledge->transform());
  EXPECT_EQ(hero->skeleton()->CurrentAnimation(0), "edgeIdle");
  // The ledge carries the point to hang at. Reading it here keeps the test free of the exact
  // offset from the corner.
  Vector2 hang = ledge->playerPosition->position().xy();
  Seconds(1);  // hangs there, not sliding off
  EXPECT_EQ(State(), S::edgeIdle);
  EXPECT_NEAR(HeroAt().x, hang.x, 1e-3f);
  EXPECT_NEAR(HeroAt().y, hang.y, 0.02f);
  EXPECT_TRUE(hero->facingRight());  // toward the block
  Tap(KeyCode::Space);
  EXPECT_EQ(State(), S::edgeClimb);
  EXPECT_EQ(level->camera->follow, hero->transform());
  Frames(1);
  EXPECT_EQ(hero->skeleton()->CurrentAnimation(0), "edgeClimb");
  Until([&] { return State() != S::edgeClimb; }, 90);
  EXPECT_EQ(State(), S::idle);
  Frames(10);
  EXPECT_TRUE(hero->isGrounded);
  EXPECT_GT(HeroAt().x, 4.3f);
  EXPECT_NEAR(HeroAt().y, 2.8f, 0.05f);
}

}  // namespace
