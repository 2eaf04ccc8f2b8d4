#pragma once
// The base of the small game-scene fixtures: a preference store in a temporary file named after
// the test, a fixed summer clock, ads with a scripted video and analytics that keep their events.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Configuration.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/PreferenceStore.h"
#include "tests/support/TestPreferences.h"
#include "platform/Scene.h"
#include "services/AnalyticsService.h"
#include "services/RewardedVideoService.h"

namespace test_support {

// A video network whose readiness the test sets and whose outcome the test delivers.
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

// Keeps every event as "name:action_name[:value][:ad position]".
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

class GameWorld : public ::testing::Test {
 protected:
  // `filePrefix` keeps the save files of different test programs apart.
  explicit GameWorld(std::string filePrefix) : filePrefix_(std::move(filePrefix)) {}

  // A fixed summer moment keeps local time free of clock changes.
  static Clock::TimePoint Moment() {
    using namespace std::chrono;
    return sys_days{year{2026} / July / 15} + hours{10};
  }

  void SetUp() override {
    store = OpenTestPreferences(filePrefix_, path);
    ASSERT_TRUE(store);
    Culture::SetCurrent("en-US");
    Clock::SetFixed(Moment());
    auto scripted = std::make_unique<ScriptedVideo>();
    video = scripted.get();
    RewardedVideoService::SetCurrent(std::move(scripted));
    auto analytics = std::make_unique<RecordingAnalytics>();
    analytics->events = &events;
    AnalyticsService::SetCurrent(std::move(analytics));
  }

  void TearDown() override {
    Scene::SetCurrent(nullptr);
    RewardedVideoService::SetCurrent(nullptr);
    AnalyticsService::SetCurrent(nullptr);
    CloseTestPreferences(store, path);
    Configuration::SetLoaded(Configuration{});
    Clock::Reset();
  }

  std::filesystem::path path;
  std::unique_ptr<PreferenceStore> store;
  ScriptedVideo* video = nullptr;
  std::vector<std::string> events;

 private:
  std::string filePrefix_;
};

}  // namespace test_support
