/*
 * Drives the hero's weapons, aim, block and skins through scripted keys and mouse, then reads the
 * results from the scene: bullets present, the clip on animation track 1, bone rotations and the
 * current skin. Time moves only when a test steps frames, at 60 a second, so fire rates are
 * checked as exact frame counts. Input set between frames takes effect on the next one, which is
 * why a press or release is followed by at least one frame before anything is checked.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "demo/Bullet.h"
#include "demo/CameraFollowPlayer.h"
#include "platform/anim/Bone.h"
#include "platform/physics/Collider2D.h"
#include "tests/demo/DemoFixture.h"

namespace {

// The hero floats in open air (no gravity, nothing to hit), aiming to the right.
class CombatTest : public DemoFixture {
 protected:
  // The order matters: gravity has to be off before the first frame, and the camera has to be
  // still before the mouse is placed, because MouseAt turns the world point into a screen point
  // using the camera as it stands at that moment.
  void SetUp() override {
    DemoFixture::SetUp();
    MakeHero({0, 0});
    hero->body()->gravityScale = 0;  // read at its start as its own gravity
    level->camera->follow = nullptr;  // a still camera keeps the mouse on one world point
    MouseAt({12, 1.2f});
    Frames(5);
  }
  size_t Bullets() const { return scene->FindObjectsOfType<Bullet>(true).size(); }
  std::string Upper() const { return hero->skeleton()->CurrentAnimation(1); }
  static void Button(int b, bool down) { Input::SetMouseButton(b, down); }
  // Frames (counted from the press) at which bullets appeared, and how many each time.
  std::vector<std::pair<int, size_t>> Hold(int frames) {
    std::vector<std::pair<int, size_t>> shots;
    size_t count = Bullets();
    Button(0, true);
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      // The difference is unsigned, so this reading depends on bullets only being added during a
      // hold.
      if (size_t now = Bullets(); now != count) {
        shots.push_back({f, now - count});
        count = now;
      }
    }
    // The extra frame lets the hero see the release, so the caller finds it no longer firing.
    Button(0, false);
    Frames(1);
    return shots;
  }
};

// In 90 frames the shots fall on frames 0, 24, 48 and 72, and the next would be on 96. Four shots
// of 21 pellets make the 84 bullets counted at the end.
TEST_F(CombatTest, TheShotgunFiresTwentyOneBulletsEveryFourTenthsOfASecondWhileHeld) {
  Tap(KeyCode::Alpha4);
  EXPECT_EQ(hero->combatState, CombatStates::gun);
  EXPECT_EQ(Upper(), "gunIdle");
  auto shots = Hold(90);
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[0].first, 0);  // at once on the press
  for (size_t i = 0; i < shots.size(); ++i) {
    EXPECT_EQ(shots[i].second, 21u) << i;
    if (i > 0) EXPECT_EQ(shots[i].first - shots[i - 1].first, 24) << "0.4 s at 60 frames a second, shot " << i;
  }
  Frames(30);
  EXPECT_EQ(Bullets(), 84u);  // nothing more once released
  EXPECT_EQ(Upper(), "gunIdle");
}

TEST_F(CombatTest, ShotgunPelletsSpreadAroundTheMuzzleDirection) {
  Tap(KeyCode::Alpha4);
  Frames(5);
  Button(0, true);
  Frames(1);
  Button(0, false);
  std::vector<Bullet*> pellets = scene->FindObjectsOfType<Bullet>(true);
  ASSERT_EQ(pellets.size(), 21u);
  // Transforming the origin and a point one unit along local x gives the muzzle's direction in
  // world space, whatever the arm's current rotation.
  Vector3 o = hero->BulletPos->TransformPoint({0, 0, 0});
  Vector3 x = hero->BulletPos->TransformPoint({1, 0, 0});
  const float muzzle = std::atan2(x.y - o.y, x.x - o.x) * Mathf::Rad2Deg;
  std::set<int> angles;
  for (Bullet* b : pellets) {
    EXPECT_NEAR(std::sqrt(b->right.x * b->right.x + b->right.y * b->right.y + b->right.z * b->right.z), 1, 1e-4f);
    float a = std::atan2(b->right.y, b->right.x) * Mathf::Rad2Deg;
    EXPECT_LT(std::fabs(a - muzzle), 40) << a;
    // Angles are kept in tenths of a degree, so pellets that fly practically together count once,
    // and more than 10 distinct values out of 21 show a real spread.
    angles.insert(static_cast<int>(std::lround(a * 10)));
  }
  EXPECT_GT(angles.size(), 10u);
}

TEST_F(CombatTest, PistolAndMachineGunFireOneBulletPerFireRate) {
  struct Case {
    KeyCode key;
    const char* shoot;
    const char* idle;
  };
  for (Case c : {Case{KeyCode::Alpha3, "pistolNearShoot", "pistolNearIdle"},
                 Case{KeyCode::Alpha5, "machineGunShoot", "machineGunIdle"}}) {
    SCOPED_TRACE(c.shoot);
    Tap(c.key);
    Frames(2);
    Button(0, true);
    Frames(1);
    EXPECT_EQ(Upper(), c.shoot);
    Button(0, false);
    Frames(30);
    EXPECT_EQ(Upper(), c.idle);
    // The 30 idle frames outlast the 18-frame fire interval, so the hold starts ready to fire:
    // shots on 0, 18 and 36 fit into 50 frames, and 54 does not.
    auto shots = Hold(50);
    ASSERT_EQ(shots.size(), 3u);
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_EQ(shots[i].second, 1u);
      if (i > 0) EXPECT_EQ(shots[i].first - shots[i - 1].first, 18) << "0.3 s at 60 frames a second, shot " << i;
    }
    // A long hold keeps the rate without drifting: a shot at 0 s and every 0.3 s up to 9.9 s.
    EXPECT_EQ(Hold(600).size(), 34u);
  }
}

TEST_F(CombatTest, ABulletFliesAlongItsRightHandAtItsSpeed) {
  Tap(KeyCode::Alpha3);
  Button(0, true);
  Frames(1);
  Button(0, false);
  Bullet* b = scene->FindObjectOfType<Bullet>();
  ASSERT_NE(b, nullptr);
  Frames(1);  // its first frame starts it
  Vector2 p0 = b->transform()->position().xy();
  Frames(3);
  Vector2 p1 = b->transform()->position().xy();
  // At 100 units a second, 3 frames cover 5 units, split over x and y by the bullet's direction.
  EXPECT_NEAR((p1 - p0).x, 3 * 100.f / 60 * b->right.x, 1e-3f);
  EXPECT_NEAR((p1 - p0).y, 3 * 100.f / 60 * b->right.y, 1e-3f);
  EXPECT_GT(b->right.x, 0.9f);  // toward the mouse, on the right
}

// Unarmed comes last because the hero starts that way; tested first, its key could do nothing and
// still pass.
TEST_F(CombatTest, TheWeaponKeysPickTheWeaponAndItsIdleClip) {
  struct Case {
    KeyCode key;
    CombatStates state;
    const char* clip;
  };
  const Case cases[] = {
      {KeyCode::Alpha2, CombatStates::melee, "meleeIdle"},
      {KeyCode::Alpha3, CombatStates::pistol, "pistolNearIdle"},
      {KeyCode::Alpha4, CombatStates::gun, "gunIdle"},
      {KeyCode::Alpha5, CombatStates::machineGun, "machineGunIdle"},
      {KeyCode::Alpha1, CombatStates::unarmed, "reset"},
  };
  for (const Case& c : cases) {
    Tap(c.key);
    Frames(1);
    EXPECT_EQ(hero->combatState, c.state) << c.clip;
    EXPECT_EQ(Upper(), c.clip);
  }
}

TEST_F(CombatTest, ReloadingPlaysOnceThenTheIdleLoopsAgain) {
  Tap(KeyCode::Alpha4);
  Tap(KeyCode::F);
  EXPECT_EQ(Upper(), "gunReload1");
  Seconds(0.9);
  EXPECT_EQ(Upper(), "gunIdle");
  Tap(KeyCode::Alpha3);
  Tap(KeyCode::F);
  EXPECT_EQ(Upper(), "pistolNearIdle");  // the pistol has no reload
}

// Holding the button chains the punches: by 20 frames later the second clip has taken over, and
// letting go returns the upper body to reset at once.
TEST_F(CombatTest, PunchesFollowEachOther) {
  Button(0, true);
  Frames(1);
  EXPECT_EQ(Upper(), "punch1");
  Frames(20);
  EXPECT_EQ(Upper(), "punch2");
  Button(0, false);
  Frames(1);
  EXPECT_EQ(Upper(), "reset");
}

TEST_F(CombatTest, TheSwordHitboxIsLiveOnlyWhileTheButtonIsHeld) {
  Tap(KeyCode::Alpha2);
  EXPECT_FALSE(hero->swordHitbox->enabled());
  Button(0, true);
  Frames(1);
  EXPECT_TRUE(hero->swordHitbox->enabled());
  EXPECT_EQ(Upper(), "meleeSwing1");  // in the air: the upper-body swing
  Frames(10);
  EXPECT_TRUE(hero->swordHitbox->enabled());
  Button(0, false);
  Frames(1);
  EXPECT_FALSE(hero->swordHitbox->enabled());
  EXPECT_EQ(Upper(), "meleeIdle");
}

// The neck and right shoulder get the mouse angle a minus 12, with a mirrored to the front and
// held at -30 or above. The left shoulder adds b on top: at 45 degrees that is 33 plus 1.2 times
// 45, or 87; at 5 degrees b is just 5, giving -2.
TEST_F(CombatTest, TheHeadAndArmsFollowTheMouse) {
  struct Case {
    float degrees;  // from the hero's feet
    float neck, left;
  };
  const Case cases[] = {
      {45, 33, 33 + 54},        // b = 1.2 a above 10 degrees
      {5, -7, -7 + 5},          // between 0 and 10: the angle itself
      {-60, -42, -42 - 36},     // clamped to -30
      {89, 77, 77 + 106.8f},
      {120, 48, 48 + 72},       // behind: mirrored to 60 in front
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    // The mouse is placed relative to the feet as they are now, since the angle is measured from
    // there.
    Vector2 feet = HeroAt();
    float r = c.degrees * Mathf::Deg2Rad;
    MouseAt({feet.x + 3 * std::cos(r), feet.y + 3 * std::sin(r)});
    Frames(1);
    EXPECT_NEAR(hero->neck->extraRotation, c.neck, 0.01f);
    EXPECT_NEAR(hero->rightShoulder->extraRotation, c.neck, 0.01f);
    EXPECT_NEAR(hero->leftShoulder->extraRotation, c.left, 0.01f);
  }
}

TEST_F(CombatTest, BlockingSuspendsTheAim) {
  MouseAt({HeroAt().x + 3, HeroAt().y + 3});
  Frames(1);
  ASSERT_NE(hero->neck->extraRotation, 0);
  Button(1, true);
  Frames(1);
  EXPECT_TRUE(hero->block);
  EXPECT_EQ(Upper(), "block");
  EXPECT_EQ(hero->neck->extraRotation, 0);
  Button(1, false);
  Frames(1);
  EXPECT_FALSE(hero->block);
  EXPECT_NE(hero->neck->extraRotation, 0);
}

// skinCount is the index of the skin to show next, and it advances after use: at 26 the tap shows
// the last skin and the count wraps to 0. With the toggle on, 185 frames hold three one-second
// changes and a few frames to spare. The second Y stops the cycle, so the skin stays put for two
// more seconds.
TEST_F(CombatTest, TNextSkinAndYCyclesThemEverySecond) {
  const auto& skins = hero->skins;
  ASSERT_EQ(skins.size(), 27u);
  int next = hero->skinCount;
  Tap(KeyCode::T);
  EXPECT_EQ(hero->skeleton()->CurrentSkin(), skins[next]);
  EXPECT_EQ(hero->skinCount, (next + 1) % 27);
  hero->skinCount = 26;
  Tap(KeyCode::T);
  EXPECT_EQ(hero->skeleton()->CurrentSkin(), skins[26]);
  EXPECT_EQ(hero->skinCount, 0);  // wraps after the last
  Tap(KeyCode::Y);
  EXPECT_TRUE(hero->skinChangeToggle);
  int changes = 0;
  std::string shown = hero->skeleton()->CurrentSkin();
  for (int i = 0; i < 185; ++i) {
    Frames(1);
    if (hero->skeleton()->CurrentSkin() != shown) {
      ++changes;
      shown = hero->skeleton()->CurrentSkin();
    }
  }
  EXPECT_EQ(changes, 3);
  Tap(KeyCode::Y);
  Seconds(2);
  EXPECT_EQ(hero->skeleton()->CurrentSkin(), shown);
}

// Each seed needs a fresh scene. The base fixture's methods are called by name because this
// class's own SetUp would already build a hero, and the seed is set after SetUp, which seeds with
// 11 itself.
TEST_F(CombatTest, TheFirstLookIsNeverTheLastSkin) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    DemoFixture::TearDown();
    DemoFixture::SetUp();
    Random::Seed(seed);
    MakeHero({0, 0});
    Frames(1);
    const std::string& first = hero->skeleton()->CurrentSkin();
    EXPECT_NE(first, hero->skins.back()) << seed;
    // Adding 26 modulo 27 steps back by one, from 5 to 4 or from 0 to 26, giving the skin shown
    // before the count advanced.
    EXPECT_EQ(hero->skins[(hero->skinCount + 26) % 27], first) << seed;
  }
}

}  // namespace
