#pragma once
// A small platformer scene for one behaviour: the physics world and camera, whatever pieces the
// test lays out with DemoLevel, stepped at 60 frames a second with scripted keys and mouse.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demo/Player.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonLibrary.h"
#include "platform/physics/Rigidbody2D.h"
#include "scenes/DemoLevel.h"
#include "scenes/DemoScene.h"

class DemoFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  static void SetUpTestSuite() {
    ASSERT_EQ(SkeletonLibrary::Shared().Load(std::string(IDLE_ASSETS_DIR) + "/animations.json"), "");
    RegisterDemo();
  }

  void SetUp() override {
    SceneManager::Shutdown();
    Input::Reset();
    Random::Seed(11);
    scene = std::make_unique<Scene>("DemoTest");
    Scene::SetCurrent(scene.get());
    level = std::make_unique<DemoLevel>(*scene);
    level->World();
    level->MainCamera({0, 1.5f});
  }

  void TearDown() override {
    Input::Reset();
    Input::BeginFrame();
    level.reset();
    scene.reset();
    SceneManager::Shutdown();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Frame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  static void Key(KeyCode k, bool down) { Input::SetKey(k, down); }
  // Down for one frame, then up. A key still down from the last tap is let up for a frame
  // first, or the new press would not register.
  void Tap(KeyCode k) {
    if (Input::GetKey(k)) Frames(1);
    Key(k, true);
    Frames(1);
    Key(k, false);
  }
  // Frames until the condition holds (at most max); the number of frames stepped.
  template <class F>
  int Until(F done, int max = 600) {
    int n = 0;
    while (!done() && n < max) {
      Frames(1);
      ++n;
    }
    return n;
  }
  // Points the mouse at a world position.
  static void MouseAt(Vector2 world) { Input::SetMousePosition(Camera::main()->WorldToScreen({world.x, world.y, 0})); }

  Player* MakeHero(Vector2 feet) {
    hero = level->Hero(feet);
    return hero;
  }
  Vector2 HeroAt() const { return hero->transform()->position().xy(); }
  Vector2 HeroVelocity() const { return hero->body()->velocity(); }
  PlayerStates State() const { return hero->currentState; }

  std::unique_ptr<Scene> scene;
  std::unique_ptr<DemoLevel> level;
  Player* hero = nullptr;
};

inline std::ostream& operator<<(std::ostream& os, PlayerStates s) { return os << EnumName(s); }
