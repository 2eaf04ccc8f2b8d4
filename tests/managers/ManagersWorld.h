#pragma once
// A small game scene for the manager and boost tests: a preference store in a temporary file,
// a fixed clock, the record of a first run, the game manager after its first frame, and the
// services a boost or a skill calls (ads with a scripted video, the dialog, analytics that
// remember their events, sounds).

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/ui/Text.h"
#include "services/AdsControl.h"
#include "services/AnalyticsService.h"
#include "services/Notification.h"
#include "services/RewardedVideoService.h"
#include "services/Tracking.h"

namespace managers_test {

// A video network whose readiness is set by the test and whose outcome the test delivers.
class ScriptedVideo : public RewardedVideoService {
 public:
  bool ready = true;
  std::vector<ResultHandler> pending;
  bool IsSupported() const override { return true; }
  void Initialize(const std::string&) override {}
  bool IsReady(const std::string& = "") const override { return ready; }
  void Show(const std::string&, ResultHandler onResult) override { pending.push_back(std::move(onResult)); }
  void Finish(ShowResult result = ShowResult::Finished) {
    auto handlers = std::move(pending);
    pending.clear();
    for (auto& h : handlers) h(result);
  }
};

// Remembers every event as "name:action_name[:value][:ad position]".
class RecordingAnalytics : public AnalyticsService {
 public:
  std::vector<std::string>* events = nullptr;
  void CheckDependencies(std::function<void(DependencyStatus)> done) override { done(DependencyStatus::Available); }
  void SetCollectionEnabled(bool) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void LogEvent(const std::string& name, const Json& parameters) override {
    std::string e = name;
    for (const char* key : {"action_name", "value", "status_game_Ad_position"})
      if (parameters.contains(key) && parameters[key].is_string() && !parameters[key].get<std::string>().empty())
        e += ":" + parameters[key].get<std::string>();
    events->push_back(e);
  }
};

class World : public ::testing::Test {
 protected:
  // A fixed summer moment keeps local time free of clock changes.
  static Clock::TimePoint Moment() {
    using namespace std::chrono;
    return sys_days{year{2026} / July / 15} + hours{10};
  }

  // Tests change `config` before calling StartWorld.
  Configuration config = [] {
    Configuration c;
    c.general.dataName = "ManagersTest";
    c.general.startCash = 1000;
    c.general.startDiamond = 50;
    c.kitchen.barrierStep = 5;
    c.kitchen.maxFloor = 30;
    c.boost = {600, 2, 1800, 1, 2};
    return c;
  }();

  void SetUp() override {
    path = std::filesystem::path(::testing::TempDir()) /
           ("managers-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    std::filesystem::remove(path);
    std::string error;
    store = PreferenceStore::Open(path.string(), &error);
    ASSERT_TRUE(store) << error;
    PreferenceStore::SetCurrent(store.get());
    Culture::SetCurrent("en-US");
    Clock::SetFixed(Moment());
    auto scripted = std::make_unique<ScriptedVideo>();
    video = scripted.get();
    RewardedVideoService::SetCurrent(std::move(scripted));
    auto analytics = std::make_unique<RecordingAnalytics>();
    analytics->events = &events;
    AnalyticsService::SetCurrent(std::move(analytics));
    AudioPlayer::Instance().TakePlayed();
  }

  void StartWorld() {
    Configuration::SetLoaded(config);
    Scene::SetCurrent(&scene);
    data = DataManager::Instance();
    game = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
    for (Text** text : {&game->idleCashText, &game->mainScreenCash, &game->shopScreenCash,
                        &game->mainScreenDiamond, &game->shopScreenDiamond})
      *text = scene.CreateGameObject("balance")->AddComponent<Text>();
    scene.CreateGameObject("AdsControl")->AddComponent<AdsControl>();
    scene.CreateGameObject("Tracking")->AddComponent<Tracking>();
    notification = scene.CreateGameObject("Notification")->AddComponent<Notification>();
    notification->warning = scene.CreateGameObject("warning")->AddComponent<Text>();
    notification->confirm = scene.CreateGameObject("confirm")->AddComponent<Text>();
    game->onCashChange += [this](double cash) { cashEvents.push_back(cash); };
    scene.Step(kDt);
    cashEvents.clear();
  }

  void TearDown() override {
    Scene::SetCurrent(nullptr);
    RewardedVideoService::SetCurrent(nullptr);
    AnalyticsService::SetCurrent(nullptr);
    PreferenceStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove(path);
    Configuration::SetLoaded(Configuration{});
    Clock::Reset();
  }

  // Runs `seconds` of frames; a quarter second is exact in binary, so step sums stay exact.
  static constexpr double kDt = 0.25;
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) scene.Step(kDt);
  }

  Restaurant& Current() { return data->database.restaurant[0]; }
  std::vector<std::string> TakeSounds() { return AudioPlayer::Instance().TakePlayed(); }

  std::filesystem::path path;
  std::unique_ptr<PreferenceStore> store;
  Scene scene{"Game"};
  DataManager* data = nullptr;
  GameManager* game = nullptr;
  Notification* notification = nullptr;
  ScriptedVideo* video = nullptr;
  std::vector<std::string> events;
  std::vector<double> cashEvents;
};

}  // namespace managers_test
