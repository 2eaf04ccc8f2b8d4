#pragma once
// The Game scene as the game builds it, headless: a fresh data folder with its own preference
// store, the shipped configuration, a frozen clock, the en-US culture and a silent audio device.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Configuration.h"
#include "core/CoreBindings.h"
#include "core/Database.h"
#include "core/GameManager.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Engine.h"
#include "platform/EngineBindings.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSpace.h"
#include "scenes/GameScene.h"
#include "scenes/ServicesUi.h"

namespace scenes_test {

namespace fs = std::filesystem;

class GameSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    ConfigurationLoad load = LoadConfiguration(IDLE_ASSETS_DIR "/configuration.json");
    ASSERT_TRUE(load.configuration) << load.error;
    Configuration::SetLoaded(*load.configuration);
    RegisterEngineBindings();
    RegisterCoreBindings();
    RegisterServices();
    SceneManager::Register("Game", BuildGameScene);
  }

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "game-scene-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    Application::isHeadless = true;
    Application::persistentDataPath = dataDir.string();
    std::string error;
    prefs = PreferenceStore::Open((dataDir / "preferences.sqlite").string(), &error);
    ASSERT_TRUE(prefs) << error;
    PreferenceStore::SetCurrent(prefs.get());
    Culture::SetCurrent("en-US");
    Clock::SetFixed(Clock::TimePoint(std::chrono::seconds(1767225600)));  // 2026-01-01 00:00 UTC
    AudioPlayer::Instance().UseSilentDevice();
    Input::Reset();
    PointerRouter::Shared().Reset();
  }

  void TearDown() override {
    SceneManager::Shutdown();
    Application::SetPaused(false);
    Input::Reset();
    PointerRouter::Shared().Reset();
    Clock::Reset();
    PreferenceStore::SetCurrent(nullptr);
    prefs.reset();
    Application::persistentDataPath.clear();
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }

  // Loads the scene and runs its first frames.
  GameManager* StartGame() {
    SceneManager::LoadNow("Game");
    Frames(2);
    return Scene::Current()->FindObjectOfType<GameManager>();
  }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Engine::Frame(1.0 / 60);
  }

  // A tap at a point of the 540 × 960 screen (pixels, y-down): press one frame, release the next.
  static void Tap(Vector2 screen) {
    Input::SetMousePosition(screen);
    Frames(1);
    Input::SetMouseButton(0, true);
    Frames(1);
    Input::SetMouseButton(0, false);
    Frames(1);
  }

  // The middle of a user-interface element on the screen now (world canvases follow the camera).
  static Vector2 OnScreen(GameObject* element) {
    auto* rect = element->GetComponent<RectTransform>();
    return CanvasRectToScreen(rect->canvas(), rect->rectInCanvas()).Center();
  }

  static const std::string& Key() { return Configuration::Loaded().general.dataName; }

  Database Stored() {
    DatabaseParse parse = ParseDatabase(prefs->GetString(Key()));
    EXPECT_TRUE(parse.database) << parse.error;
    return parse.database ? *parse.database : Database{};
  }

  fs::path dataDir;
  std::unique_ptr<PreferenceStore> prefs;
};

}  // namespace scenes_test
