/*
 * Plays the level's enemies, targets, bullets, goal flag and camera frame by frame and checks the
 * state they end up in. Each test places what it needs through `level` or the scene, steps the
 * game with Frames, Seconds or Until, and then reads the components directly. Hits come from
 * bullets made by Shoot, so a test must leave frames for the flight before it looks at the result.
 * Until gives up after its frame limit, so the checks after it tell whether the awaited event
 * came. A frame is 1/60 s.
 */
#include <cmath>

#include "demo/Bullet.h"
#include "demo/CameraFollowPlayer.h"
#include "demo/Enemy.h"
#include "demo/Goal.h"
#include "demo/TargetScript.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "tests/demo/DemoFixture.h"

namespace {

class LevelObjectsTest : public DemoFixture {
 protected:
  // A bullet from the level's own template, flying from `from` along `dir`.
  Bullet* Shoot(Vector2 from, Vector2 dir) {
    // Place and direction are set before the next frame runs, so the bullet's first step already
    // starts at `from`. Callers pass directions of length one.
    GameObject* o = scene->Instantiate(DemoLevel::BulletPrefab());
    o->transform()->SetPosition({from.x, from.y, 0});
    auto* b = o->GetComponent<Bullet>();
    b->right = {dir.x, dir.y, 0};
    return b;
  }
};

TEST_F(LevelObjectsTest, AnEnemyPatrolsBetweenItsPointsFacingItsWay) {
  Enemy* enemy = level->Patrol({0, 0}, -1, 1);
  Frames(2);
  EXPECT_FLOAT_EQ(enemy->body->velocity().x, 2);
  EXPECT_TRUE(enemy->facingRight());
  EXPECT_EQ(enemy->skeleton->CurrentAnimation(0), "walk2");
  // `reverse` flips once the enemy is past its right point, so x is already above 1. At speed 2
  // the one unit takes about 30 frames, well within the limit.
  Until([&] { return enemy->reverse; }, 120);
  EXPECT_GT(enemy->transform()->position().x, 1);
  Frames(2);
  EXPECT_FLOAT_EQ(enemy->body->velocity().x, -2);
  EXPECT_FALSE(enemy->facingRight());
  Until([&] { return !enemy->reverse; }, 120);
  EXPECT_LT(enemy->transform()->position().x, -1);
}

TEST_F(LevelObjectsTest, AnEnemySurvivesTenHitsAndDiesOnTheEleventh) {
  // The two points lie 0.1 apart, which keeps the enemy near x = 0, so the shots from x = -4 all
  // reach it after much the same flight.
  Enemy* enemy = level->Patrol({0, 0}, -0.05f, 0.05f);
  Frames(2);
  for (int hit = 1; hit <= 11; ++hit) {
    SCOPED_TRACE(hit);
    Shoot({-4, 0.6f}, {1, 0});
    Frames(4);
    // Health starts at 10. Hit 1 leaves 9 and hit 10 leaves 0 with the enemy still walking; death
    // takes one more hit at 0, and health then stays at 0.
    if (hit <= 10) {
      EXPECT_EQ(enemy->health, 10 - hit);
      EXPECT_FALSE(enemy->dead);
      EXPECT_EQ(enemy->skeleton->CurrentAnimation(0), "hit1");
      Seconds(0.5);  // the flinch ends with its clip
      EXPECT_FALSE(enemy->hitAnim);
      EXPECT_EQ(enemy->skeleton->CurrentAnimation(0), "walk2");
    }
  }
  EXPECT_TRUE(enemy->dead);
  EXPECT_EQ(enemy->health, 0);
  EXPECT_EQ(enemy->skeleton->CurrentAnimation(0), "hitBig");
  EXPECT_FALSE(enemy->GetComponent<BoxCollider2D>()->enabled());
  EXPECT_FALSE(enemy->GetComponent<CircleCollider2D>()->enabled());
  Seconds(0.5);
  EXPECT_FLOAT_EQ(enemy->body->velocity().x, 0);  // it slid at 4 for 0.2 s, then stopped
  Shoot({-4, 0.6f}, {1, 0});
  Frames(4);
  EXPECT_TRUE(enemy->dead);
}

TEST_F(LevelObjectsTest, OneBlowIsOneHitWhereverItStrikesAndASpentBulletHitsOnce) {
  Enemy* enemy = level->Patrol({0, 0}, -0.05f, 0.05f);
  Frames(2);
  Shoot({-4, 1.25f}, {1, 0});  // the height where the body box and the head circle meet
  Frames(6);
  // The bullet can touch both colliders at that height; 9 rather than 8 shows that they count as
  // one blow.
  EXPECT_EQ(enemy->health, 9);
  Seconds(0.5);
  // A bullet that stops on the ground under the enemy swells or shrinks through its ricochet
  // while still touching: that is one hit, not one a frame.
  level->GroundBlock("Floor", -5, -1, 10, 1);
  Shoot({0.2f, 1}, {0, -1});
  Seconds(0.4);
  EXPECT_EQ(enemy->health, 8);
}

TEST_F(LevelObjectsTest, AKilledEnemySlidesBrieflyThenLies) {
  Enemy* enemy = level->Patrol({0, 0}, -0.05f, 0.05f);
  // Zero health is where ten hits would leave the enemy, so the next bullet kills.
  enemy->health = 0;
  Frames(2);
  Shoot({-4, 0.6f}, {1, 0});
  Until([&] { return enemy->dead; }, 10);
  const float x = enemy->transform()->position().x;
  EXPECT_FLOAT_EQ(enemy->body->velocity().x, 4);
  Seconds(1);
  // 4 * 0.2 is 0.8 units of slide. One frame at speed 4 is 0.067, so the tolerance allows for
  // about one frame more or less.
  EXPECT_NEAR(enemy->transform()->position().x, x + 4 * 0.2f, 0.1f);
}

TEST_F(LevelObjectsTest, AnEnemyHitFromItsRightIsPushedLeftAtAQuarterOfItsSpeed) {
  struct Case {
    float from, push;
  };
  for (Case c : {Case{4, -0.5f}, Case{-4, 0.5f}}) {
    SCOPED_TRACE(c.from);
    // A table case needs a new level, or the second enemy would share the scene with the first.
    // The pairs stay balanced: the framework's SetUp came before the loop and its TearDown follows
    // it.
    TearDown();
    SetUp();
    Enemy* enemy = level->Patrol({0, 0}, -10, 10);
    Frames(2);
    Shoot({c.from, 0.6f}, {c.from > 0 ? -1.f : 1.f, 0});
    Until([&] { return enemy->hitAnim; }, 10);
    Frames(1);
    EXPECT_FLOAT_EQ(enemy->body->velocity().x, c.push);
    Frames(18);
    EXPECT_FLOAT_EQ(enemy->body->velocity().x, c.push);  // still flinching
    Until([&] { return !enemy->hitAnim; }, 30);
    Frames(1);
    EXPECT_FLOAT_EQ(std::fabs(enemy->body->velocity().x), 2);
  }
}

TEST_F(LevelObjectsTest, ATargetReactsToTheFirstHitOnlyThenSwellsAndShrinksAway) {
  TargetScript* target = level->Target({0, 1});
  Frames(2);
  const float turned = target->transform()->localRotation;
  Frames(10);
  EXPECT_NEAR(target->transform()->localRotation - turned, 10, 1e-3f);  // a degree a frame
  Shoot({-3, 1}, {1, 0});
  Frames(3);
  EXPECT_TRUE(target->hit);
  EXPECT_TRUE(target->enlarge);
  EXPECT_FALSE(target->GetComponent<BoxCollider2D>()->enabled());
  float scale = target->transform()->localScale.x;
  Shoot({-3, 1}, {1, 0});
  Frames(3);
  EXPECT_TRUE(target->enlarge);  // the second hit changes nothing
  EXPECT_GT(target->transform()->localScale.x, scale);
  Until([&] { return target->minimize; }, 600);
  EXPECT_GT(target->transform()->localScale.x, 0.9f * target->maxSize);
  // The raw pointer must not be read after the target is destroyed; the reference turns false at
  // that moment and can be asked safely.
  ComponentRef<TargetScript> ref(target);
  Until([&] { return !ref; }, 1200);
  EXPECT_FALSE(ref);
}

TEST_F(LevelObjectsTest, ABulletStopsAtASurfaceRicochetsAndGoes) {
  level->WallBlock("Wall", 5, -5, 2, 10);
  Bullet* b = Shoot({0, 0}, {1, 0});
  ComponentRef<Bullet> ref(b);
  Until([&] { return !b->active; }, 20);
  ASSERT_FALSE(b->active);
  EXPECT_NEAR(b->transform()->position().x, 5, 0.05f);  // shown where it struck
  const std::string clip = b->GetComponent<LegacyAnimation>()->playingClip();
  EXPECT_TRUE(clip == "BulletRicochet" || clip == "BulletRicochet2") << clip;
  Seconds(0.5);
  EXPECT_FALSE(ref);
}

TEST_F(LevelObjectsTest, ABulletFliesThroughWhatDoesNotStopIt) {
  level->Target({4, 0});
  // Other tests hit the enemy 0.6 above its position. Here it stands at y = -0.6, so the bullet at
  // y = 0 crosses its body at that same height.
  level->Patrol({8, -0.6f}, 7.9f, 8.1f);
  Bullet* b = Shoot({0, 0}, {1, 0});
  Frames(12);
  EXPECT_TRUE(b->active);
  EXPECT_GT(b->transform()->position().x, 15);
}

TEST_F(LevelObjectsTest, TheGoalCelebratesTheFirstArrivalAndColoursItsFlag) {
  level->GroundBlock("Floor", -20, -3, 40, 3);
  Goal* goal = level->Flag({4, 0});
  MakeHero({0, 0.02f});
  Frames(5);
  EXPECT_EQ(goal->player, hero);
  Key(KeyCode::D, true);
  Until([&] { return goal->hit; }, 120);
  Key(KeyCode::D, false);
  Frames(1);
  EXPECT_EQ(State(), PlayerStates::celebration);
  EXPECT_EQ(hero->skeleton()->CurrentAnimation(0), "celebration");
  EXPECT_EQ(goal->GetComponent<SpriteRenderer>()->color, goal->color);
  Until([&] { return State() != PlayerStates::celebration; }, 120);
  EXPECT_EQ(State(), PlayerStates::idle);
  // Walking out and back in does not celebrate again.
  Key(KeyCode::A, true);
  // One second away and 1.2 s back takes the hero over the flag's place a second time.
  Seconds(1);
  Key(KeyCode::A, false);
  Key(KeyCode::D, true);
  Seconds(1.2);
  EXPECT_NE(State(), PlayerStates::celebration);
}

TEST_F(LevelObjectsTest, TheCameraEasesTowardItsTarget) {
  CameraFollowPlayer* cam = level->camera;
  GameObject* target = scene->CreateGameObject("Target");
  target->transform()->localPosition = {10, 2, 0};
  cam->follow = target->transform();
  cam->offsetY = 1.5f;
  const Vector3 start = cam->transform()->position();
  Frames(1);
  const Vector3 goal{10, 3.5f, -10};
  // One frame covers 5/60 of the way left, a rate of 5 per second. The height aimed at is 2 + 1.5
  // = 3.5. After 180 more frames the rest has shrunk by (55/60)^180, far below the 0.01 allowed.
  const Vector3 expect = start + (goal - start) * (5.f / 60);
  EXPECT_NEAR(cam->transform()->position().x, expect.x, 1e-4f);
  EXPECT_NEAR(cam->transform()->position().y, expect.y, 1e-4f);
  Seconds(3);
  EXPECT_NEAR(cam->transform()->position().x, 10, 0.01f);
  EXPECT_NEAR(cam->transform()->position().y, 3.5f, 0.01f);
}

}  // namespace
