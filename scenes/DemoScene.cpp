#include "scenes/DemoScene.h"

// The level, left to right: a runway with a patrolling enemy and targets, a ladder shaft up to
// a high platform, a wall-jump chimney, a pool with an underwater step to jump out from, a
// crate to push against a tall block with a ledge, a second enemy, a spiked pit that restarts
// the level, and the goal flag. Walls and a ceiling close it all round so every bullet ends.

#include "demo/Bullet.h"
#include "demo/ControlsPanel.h"
#include "demo/CameraFollowPlayer.h"
#include "demo/Enemy.h"
#include "demo/Goal.h"
#include "demo/LedgeHang.h"
#include "demo/LevelRestart.h"
#include "demo/Player.h"
#include "demo/TargetScript.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/CartoonUi.h"
#include "scenes/DemoLevel.h"
#include "scenes/DesktopKeys.h"

namespace {

void Backdrop(DemoLevel& level) {
  for (float x = 0; x < 126; x += 24) level.Scenery({x + 12, 2.5f}, "demo/hills", {24, 10}, -30);
  const Vector2 clouds[] = {{6, 8}, {22, 10}, {40, 8.5f}, {58, 11}, {77, 9}, {95, 10.5f}, {114, 9}};
  for (Vector2 c : clouds) level.Scenery(c, "demo/cloud", {3.2f, 1.6f}, -29);
  level.Scenery({6, 0.9f}, "demo/sign_arrow", {1.4f, 1.8f}, -4);
}

void Bounds(DemoLevel& level) {
  level.WallBlock("LeftWall", -2, -9, 2, 26);
  level.WallBlock("RightWall", 124, -9, 2, 26);
  level.WallBlock("Ceiling", -2, 17, 128, 1, false);
  level.GroundBlock("PitFloor", 100, -10, 5, 1);
}

void Runway(DemoLevel& level) {
  level.GroundBlock("Runway", 0, -10, 44, 10);
  level.Patrol({20, 0}, 16, 26);
  level.Target({30, 1.4f});
  level.Target({33, 3.2f});
  level.Target({36, 2.2f});
}

void LadderAndChimney(DemoLevel& level) {
  // The ladder hangs in a shaft: its left wall leaves a walk-in gap below, the platform's face
  // is the right side. Climbing presses the hero against a side and, at the top, over onto the
  // platform.
  level.WallBlock("ShaftWall", 41.8f, 2.4f, 1, 6.6f);
  level.Ladder(43.4f, 0, 6.2f);
  level.GroundBlock("HighPlatform", 44, -10, 11.5f, 15);
  // The chimney between the platform's stone face and a free-standing wall.
  level.WallBlock("ChimneyFace", 55.5f, -10, 1, 15);
  level.GroundBlock("ChimneyFloor", 56.5f, -10, 5.5f, 10);
  level.WallBlock("ChimneyWall", 59, 0, 1, 4.6f);
}

void PoolAndCrate(DemoLevel& level) {
  level.GroundBlock("PoolBed", 62, -10, 10, 6);
  level.GroundBlock("PoolStep", 69.5f, -4, 2.5f, 2.85f);
  level.Pool(62, -4, 10, -0.3f, -1.2f);
  level.GroundBlock("CrateYard", 72, -10, 16, 10);
  level.Crate({80, 0.6f});
  level.GroundBlock("TallBlock", 88, -10, 12, 12.8f);
  level.Ledge({88, 2.8f}, true);
  level.Patrol({92, 2.8f}, 91, 98);
}

void PitAndGoal(DemoLevel& level) {
  level.Scenery({102.5f, -3.1f}, "", {5, 11.8f}, -7, Color::FromHex(0x5B4636FF));  // the dark of the pit
  level.KillZone(100, -9, 5, 6);
  level.GroundBlock("GoalHill", 105, -10, 19, 12.8f);
  level.Flag({116, 2.8f});
}

// The key guide in the top corner; one line per action, the key first.
void Controls(Scene& scene) {
  using UI = CartoonUi;
  GameObject* canvas = UI::ScreenCanvas(scene, "Controls", 50);
  auto* controls = canvas->AddComponent<ControlsPanel>();
  GameObject* panel = UI::Element(scene, "Panel", canvas, {0, 1}, {12 + 220, -12 - 150}, {440, 300});
  UI::Paint(panel, Color::FromHex(0x1E120AC8), 16)->raycastTarget = false;
  const char* lines[] = {"A D / arrows: move",  "W S: climb a ladder",        "Space: jump, wall jump",
                         "Shift: walk, Ctrl: crouch, R: roll", "E: grab a crate", "Mouse: aim, left attack, right block",
                         "1 to 5: weapons, F reload", "T skin, Y skin cycle", "H: hide this guide"};
  float y = -22;
  for (const char* line : lines) {
    Text* text = UI::Label(scene, "Line", panel, line, 20, Color::White(), {0, 1}, {220, y}, {416, 28});
    text->alignment = TextAlign::Left;
    text->outline = false;
    y -= 31;
  }
  controls->panel = panel;
}

}  // namespace

void BuildDemoScene(Scene& scene) {
  DemoLevel level(scene);
  level.World();
  // The window is upright: a wider view shows what lies ahead, and a higher aim keeps the
  // hero low on the screen, with the platforms above him in sight.
  level.MainCamera({3, 3}, 7.5f)->offsetY = 3;
  Backdrop(level);
  Bounds(level);
  Runway(level);
  LadderAndChimney(level);
  PoolAndCrate(level);
  PitAndGoal(level);
  level.Hero({3, 0.05f});
  Controls(scene);
  // F11 and Alt+Enter as in the game; Esc has no popup to close here and quits nothing.
  scene.CreateGameObject("DesktopKeys")->AddComponent<DesktopKeys>()->escapeAsksToQuit = false;
}

void RegisterDemo() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  Registry& r = Registry::Instance();
  r.Add<Player>();
  r.Add<Enemy>();
  r.Add<Bullet>();
  r.Add<TargetScript>();
  r.Add<Goal>();
  r.Add<LedgeHang>();
  r.Add<LevelRestart>();
  r.Add<CameraFollowPlayer>();
  r.Add<ControlsPanel>();
  r.Add<DesktopKeys>();
  SceneManager::Register("Demo", BuildDemoScene);
}
