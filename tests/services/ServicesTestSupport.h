/*
 * Gives each test a known starting state and takes it down again afterwards. SetUp points the
 * process-wide singletons at fresh or default values, because a test may have replaced them, and
 * TearDown detaches them before their backing objects go. Reading the event log or the played
 * sounds also empties them, so the helpers report only what happened since the last read.
 */
#pragma once
// A small world for the services' tests: a fresh data folder with its own preference store, the
// shipped configuration, default settings, fresh local services and a silent audio player.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Configuration.h"
#include "platform/Application.h"
#include "platform/EngineBindings.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "scenes/ServicesUi.h"
#include "services/AnalyticsService.h"
#include "services/AttributionService.h"
#include "services/EventLog.h"
#include "services/LocalVideoProvider.h"
#include "services/RewardedVideoService.h"
#include "services/Settings.h"

namespace services_test {

namespace fs = std::filesystem;

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "services-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer itself, so pattern holds the real folder
    // name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    Application::isHeadless = true;
    Application::persistentDataPath = dataDir.string();
    std::string error;
    prefs = PreferenceStore::Open((dataDir / "preferences.sqlite").string(), &error);
    ASSERT_TRUE(prefs) << error;
    PreferenceStore::SetCurrent(prefs.get());
    // Configuration and bindings are registered once per process and shared by later tests. The
    // flag is set last, so a failed load is tried again by the next test.
    static bool configured = false;
    if (!configured) {
      ConfigurationLoad load = LoadConfiguration(IDLE_ASSETS_DIR "/configuration.json");
      ASSERT_TRUE(load.configuration) << load.error;
      Configuration::SetLoaded(*load.configuration);
      RegisterEngineBindings();
      RegisterServices();
      configured = true;
    }
    Settings::SetCurrent(Settings{});
    // Passing null drops any service an earlier test installed, such as a fake.
    RewardedVideoService::SetCurrent(nullptr);
    AnalyticsService::SetCurrent(nullptr);
    AttributionService::SetCurrent(nullptr);
    EventLog::Shared().SetCollector("");
    EventLog::Shared().TakeRecent();
    AudioPlayer& audio = AudioPlayer::Instance();
    audio.UseSilentDevice();
    audio.SetMusicMuted(false);
    audio.SetEffectsMuted(false);
    audio.TakePlayed();
  }

  void TearDown() override {
    // Order matters: scenes shut down while the preference store is still current, the store is
    // detached before it is freed, and it is freed before its folder is deleted.
    SceneManager::Shutdown();
    Scene::SetCurrent(nullptr);
    PreferenceStore::SetCurrent(nullptr);
    prefs.reset();
    Application::persistentDataPath.clear();
    // With an error code, remove_all reports failure without throwing, so a leftover folder does
    // not fail the test.
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }

  // The cast is to a reference, so it throws std::bad_cast if a test has installed another kind of
  // provider.
  LocalVideoProvider& Local() { return dynamic_cast<LocalVideoProvider&>(RewardedVideoService::Current()); }

  // Event names since the last call, in order.
  static std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& e : EventLog::Shared().TakeRecent()) names.push_back(e["name"].get<std::string>());
    return names;
  }

  static void Run(Scene& scene, double seconds, double dt = 1.0 / 60) {
    // Adding 0.5 rounds to the nearest frame count; plain truncation could lose a frame when the
    // quotient lands just under a whole number.
    auto frames = static_cast<long>(seconds / dt + 0.5);
    for (long i = 0; i < frames; ++i) scene.Step(dt);
  }

  // The button of the object at path under root, or nullptr.
  static Button* FindButton(GameObject* root, const char* path) {
    GameObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<Button>() : nullptr;
  }

  fs::path dataDir;
  std::unique_ptr<PreferenceStore> prefs;
};

}  // namespace services_test
