/*
 * Plays through the shipped level, one obstacle per test, to show that its layout and the hero's
 * moves fit together. A test usually puts the hero next to an obstacle, holds or taps keys while
 * frames run, waits for a state or position, and then checks where the hero ended up. The
 * coordinates are those of the level, so moving a piece of it means changing the matching numbers
 * here. The waits are bounded, so a hero that gets stuck fails the checks that follow instead of
 * hanging the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "demo/CameraFollowPlayer.h"
#include "demo/ControlsPanel.h"
#include "demo/Enemy.h"
#include "demo/Goal.h"
#include "demo/LedgeHang.h"
#include "demo/LevelRestart.h"
#include "demo/Player.h"
#include "demo/TargetScript.h"
#include "platform/Camera.h"
#include "platform/Console.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/anim/SkeletonLibrary.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "scenes/DemoLevel.h"
#include "scenes/DemoScene.h"

namespace {

using S = PlayerStates;

// The shipped "Demo" level, played through the same inputs and console a player or a script
// would use.
class DemoSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SkeletonLibrary::Shared().Load(std::string(IDLE_ASSETS_DIR) + "/animations.json"), "");
    RegisterDemo();
  }
  // The seed is set before loading so that random choices made while the level starts repeat from
  // run to run. The 30 frames then give the hero half a second to settle on the ground.
  void SetUp() override {
    Input::Reset();
    Random::Seed(5);
    ASSERT_TRUE(SceneManager::LoadNow("Demo"));
    Frames(30);
  }
  // Several tests end with D still held, so input is cleared here before the next level is loaded.
  void TearDown() override {
    Input::Reset();
    Input::BeginFrame();
    SceneManager::Shutdown();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Frame(1.0 / 60);
  }
  template <class F>
  static int Until(F done, int max) {
    // Returns the frames stepped, which equals max on a timeout. The tests here ignore it and
    // check the awaited state afterwards.
    int n = 0;
    for (; !done() && n < max; ++n) Frames(1);
    return n;
  }
  // The active scene and the hero are looked up on each call rather than stored, because a level
  // restart replaces both.
  static Scene& Level() { return *SceneManager::active(); }
  static Player* Hero() { return Level().FindObjectOfType<Player>(); }
  // Puts the hero somewhere in the level, standing still.
  static void Teleport(Vector2 feet) {
    Hero()->transform()->SetPosition({feet.x, feet.y, 0});
    // Clearing the velocity keeps earlier motion from carrying the hero away from the new spot,
    // and the 20 frames let it come to rest there.
    Hero()->body()->SetVelocity({0, 0});
    Frames(20);
  }
  static std::string Answer(Console& c, const std::string& line) { return c.Handle(line); }
};

TEST_F(DemoSceneTest, TheLevelHoldsEveryKindOfObject) {
  Scene& s = Level();
  EXPECT_EQ(s.FindObjectsOfType<Player>().size(), 1u);
  EXPECT_EQ(s.FindObjectsOfType<Enemy>().size(), 2u);
  EXPECT_EQ(s.FindObjectsOfType<TargetScript>().size(), 3u);
  EXPECT_EQ(s.FindObjectsOfType<Goal>().size(), 1u);
  EXPECT_EQ(s.FindObjectsOfType<LedgeHang>().size(), 1u);
  EXPECT_EQ(s.FindObjectsOfType<LevelRestart>().size(), 1u);
  int ladders = 0, water = 0, crates = 0, walls = 0;
  for (Collider2D* c : s.FindObjectsOfType<Collider2D>()) {
    int layer = c->gameObject()->layer;
    // Each comparison adds 1 or 0. A crate is an interactive collider that also has a rigidbody,
    // which leaves out fixed interactive pieces.
    ladders += layer == DemoLevel::kLadder;
    water += layer == DemoLevel::kWater;
    walls += layer == DemoLevel::kWall;
    crates += layer == DemoLevel::kInteractive && c->attachedRigidbody();
  }
  EXPECT_EQ(ladders, 1);
  EXPECT_EQ(water, 1);
  EXPECT_EQ(crates, 1);
  EXPECT_GE(walls, 4);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->GetComponent<CameraFollowPlayer>()->follow, Hero()->transform());
}

TEST_F(DemoSceneTest, TheHeroStartsStandingWithTheCameraOnIt) {
  // Another second of frames gives the camera time to catch up with the hero before its position
  // is compared.
  Frames(60);
  EXPECT_EQ(Hero()->currentState, S::idle);
  EXPECT_TRUE(Hero()->isGrounded);
  EXPECT_EQ(Hero()->combatState, CombatStates::unarmed);
  EXPECT_NEAR(Hero()->transform()->position().y, 0, 0.02f);
  Vector3 cam = Camera::main()->transform()->position();
  EXPECT_NEAR(cam.x, Hero()->transform()->position().x, 0.05f);
  EXPECT_NEAR(cam.y, Level().FindObjectOfType<CameraFollowPlayer>()->offsetY, 0.05f);  // above the feet
}

TEST_F(DemoSceneTest, TheConsoleReadsTheHeroAndPlaysItWithKeys) {
  Console console;
  EXPECT_EQ(Answer(console, "get Player.currentState"), R"({"ok":true,"value":"idle"})");
  EXPECT_EQ(Answer(console, "get Player.combatState"), R"({"ok":true,"value":"unarmed"})");
  EXPECT_EQ(Answer(console, "get Player.isGrounded"), R"({"ok":true,"value":true})");
  EXPECT_EQ(Answer(console, "get Enemy[1].health"), R"({"ok":true,"value":10})");
  EXPECT_EQ(Answer(console, "key D down"), R"({"ok":true,"value":null})");
  Answer(console, "tick 1.7");
  EXPECT_EQ(Answer(console, "get Player.currentState"), R"({"ok":true,"value":"sprinting"})");
  EXPECT_EQ(Answer(console, "get Player.bodyVelocity.x"), R"({"ok":true,"value":10.0})");
  Answer(console, "key D up");
  Answer(console, "tick 0.05");
  EXPECT_EQ(Answer(console, "get Player.currentState"), R"({"ok":true,"value":"skid"})");
  Answer(console, "key Alpha4 down");
  Answer(console, "tick 0.05");
  EXPECT_EQ(Answer(console, "get Player.combatState"), R"({"ok":true,"value":"gun"})");
  EXPECT_EQ(Answer(console, "call Player.SetCurrentState celebration"), R"({"ok":true,"value":null})");
  EXPECT_EQ(Answer(console, "get Player.currentState"), R"({"ok":true,"value":"celebration"})");
}

TEST_F(DemoSceneTest, TheKeyGuideShowsAtStartAndHTogglesIt) {
  auto* guide = Level().FindObjectOfType<ControlsPanel>();
  ASSERT_TRUE(guide && guide->panel);
  EXPECT_TRUE(guide->panel->activeInHierarchy());
  // The guide starts visible, so the first press has to hide it and the second bring it back. The
  // frame with the key up lets the second press count as a new one.
  for (bool shown : {false, true}) {
    Input::SetKey(KeyCode::H, true);
    Frames(1);
    Input::SetKey(KeyCode::H, false);
    Frames(1);
    EXPECT_EQ(guide->panel->activeInHierarchy(), shown);
  }
  EXPECT_EQ(Hero()->currentState, S::idle) << "H is no key of the hero's";
}

// Holding D is all it takes: the hero walks into the ladder, goes up and steps off at the top.
// Waiting for ground beyond x 44.5 rules out the ground at the start, and the platform lies at
// height 5.
TEST_F(DemoSceneTest, TheLadderTakesTheHeroUpToTheHighPlatform) {
  Teleport({39, 0});
  Input::SetKey(KeyCode::D, true);
  Until([] { return Hero()->isGrounded && Hero()->transform()->position().x > 44.5f; }, 400);
  Frames(20);
  EXPECT_NEAR(Hero()->transform()->position().y, 5, 0.05f);
  EXPECT_GT(Hero()->transform()->position().x, 44);
}

TEST_F(DemoSceneTest, TheChimneyIsClimbedByWallJumps) {
  Teleport({57.5f, 0});
  Hero()->Face(true);
  // Jump toward the free-standing wall, then kick off each wall in turn.
  Input::SetKey(KeyCode::D, true);
  Frames(3);
  Input::SetKey(KeyCode::Space, true);
  Frames(1);
  Input::SetKey(KeyCode::Space, false);
  Input::SetKey(KeyCode::D, false);
  int jumps = 0;
  for (int i = 0; i < 600 && Hero()->transform()->position().y < 4.5f; ++i) {
    Frames(1);
    // A kick is only tried while the hero clings to a wall with the jump key up, so each press is
    // a new one. The four frames let it hold on briefly first, and the one-frame tap leaves the
    // key free for the next wall.
    if (Hero()->currentState == S::wallIdle && Input::GetKey(KeyCode::Space) == false) {
      Frames(4);
      Input::SetKey(KeyCode::Space, true);
      Frames(1);
      Input::SetKey(KeyCode::Space, false);
      ++jumps;
    }
  }
  // A single kick must not be enough, or the chimney would not be testing repeated wall jumps.
  EXPECT_GE(jumps, 2);
  Until([] { return Hero()->isGrounded; }, 200);
  EXPECT_GT(Hero()->transform()->position().y, 4.5f);  // on the platform or on top of the wall
}

TEST_F(DemoSceneTest, ThePoolIsLeftByJumpingFromItsStep) {
  Teleport({61, 0});
  Input::SetKey(KeyCode::D, true);
  Until([] { return Hero()->isSwim; }, 120);
  EXPECT_TRUE(Hero()->isSwim);
  // The hero swims on with D held until it touches the step. Being grounded there does not mean
  // being out of the water, so the wait after the jump asks for both ground and no swimming.
  Until([] { return Hero()->isGrounded; }, 600);
  Input::SetKey(KeyCode::Space, true);
  Frames(1);
  Input::SetKey(KeyCode::Space, false);
  Until([] { return Hero()->isGrounded && !Hero()->isSwim; }, 200);
  EXPECT_GT(Hero()->transform()->position().x, 72);
  EXPECT_NEAR(Hero()->transform()->position().y, 0, 0.05f);
}

TEST_F(DemoSceneTest, TheCrateIsPushedToTheTallBlock) {
  Teleport({78.5f, 0});
  Input::SetKey(KeyCode::E, true);
  Frames(1);
  Input::SetKey(KeyCode::E, false);
  // The crate is only known once the hero has taken hold of it with E, so the state is checked
  // before the pointer is read.
  ASSERT_EQ(Hero()->currentState, S::pushIdle);
  Rigidbody2D* crate = Hero()->currentInteractiveObject.get();
  Input::SetKey(KeyCode::D, true);
  Until([&] { return crate->transform()->position().x > 87.3f; }, 900);
  Frames(120);  // pushing on against the block moves it no further
  // The crate's centre stops 0.6 short of the block's side at x 88, so at 87.4.
  EXPECT_NEAR(crate->transform()->position().x, 88 - 0.6f, 0.1f);
}

// The hero jumps straight up beside the block and catches the ledge without a direction key. A
// second press of the same key climbs it, ending on top at height 2.8 and past the edge at x 88.
TEST_F(DemoSceneTest, TheLedgeOnTheTallBlockIsCaughtAndClimbed) {
  Teleport({87.4f, 0});
  Input::SetKey(KeyCode::Space, true);
  Frames(1);
  Input::SetKey(KeyCode::Space, false);
  Until([] { return Hero()->currentState == S::edgeIdle; }, 60);
  ASSERT_EQ(Hero()->currentState, S::edgeIdle);
  Frames(30);
  Input::SetKey(KeyCode::Space, true);
  Frames(1);
  Input::SetKey(KeyCode::Space, false);
  Until([] { return Hero()->currentState == S::idle; }, 90);
  Frames(10);
  EXPECT_NEAR(Hero()->transform()->position().y, 2.8f, 0.05f);
  EXPECT_GT(Hero()->transform()->position().x, 88);
}

TEST_F(DemoSceneTest, TheKillZoneRestartsTheLevel) {
  // Only the address is compared later, since the old scene may be gone by then.
  Scene* before = &Level();
  Hero()->transform()->SetPosition({102.5f, 0, 0});
  Until([&] { return SceneManager::active() != before; }, 120);
  ASSERT_NE(SceneManager::active(), before);
  // The new level's hero needs a couple of frames before its state is read; it stands at the start
  // again, at x 3.
  Frames(2);
  EXPECT_NEAR(Hero()->transform()->position().x, 3, 0.05f);
  EXPECT_EQ(Hero()->currentState, S::idle);
}

TEST_F(DemoSceneTest, TheGoalEndsTheRunWithACelebration) {
  Teleport({112, 2.8f});
  Input::SetKey(KeyCode::D, true);
  Until([] { return Level().FindObjectOfType<Goal>()->hit; }, 120);
  // The goal notes the hit first, and the hero's state is read one frame later.
  Frames(1);
  EXPECT_EQ(Hero()->currentState, S::celebration);
}

}  // namespace
