#pragma once
// A small game scene for the rewards and store tests: a preference store in a temporary file, a
// fixed device clock, the record of a first run, the game manager after its first frame, the
// services the rewards call (ads with a scripted video, the message dialog, analytics that keep
// their events, silent sounds) and a coin pool whose coins land at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/GameObject.h"
#include "platform/HttpClient.h"
#include "platform/Scene.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/ui/Text.h"
#include "production/CoinItem.h"
#include "production/CoinItemPool.h"
#include "scenes/TowerBuilder.h"
#include "services/AdsControl.h"
#include "services/Notification.h"
#include "services/Settings.h"
#include "services/Tracking.h"
#include "tests/support/GameWorld.h"

namespace rewards_test {

using test_support::RecordingAnalytics;
using test_support::ScriptedVideo;

class RewardsWorld : public test_support::GameWorld {
 protected:
  RewardsWorld() : GameWorld("rewards") {}

  // Tests change `config` before calling StartWorld.
  Configuration config = [] {
    Configuration c;
    c.general.dataName = "RewardsTest";
    c.general.startCash = 1000;
    c.general.startDiamond = 50;
    c.general.minOfflineTime = 60;
    c.general.maxOfflineTime = 3600;
    c.general.baseInstantCoin = 500;
    c.general.instantCoinTime = 100;
    c.kitchen.barrierStep = 5;
    c.boost = {600, 2, 1800, 1, 1};
    c.freeCash = {5, 3, 1800};
    return c;
  }();

  void SetUp() override {
    if (!world) world = std::make_unique<Scene>("Game");
    GameWorld::SetUp();
    if (HasFatalFailure()) return;
    AudioPlayer::Instance().UseSilentDevice();
    AudioPlayer::Instance().TakePlayed();
    // Nothing listens here unless a test starts a time service.
    SetTimeHost("127.0.0.1:9");
  }

  void StartWorld() {
    Configuration::SetLoaded(config);
    Scene::SetCurrent(world.get());
    data = DataManager::Instance();
    game = CreateGameManager(*world);
    for (Text** text : {&game->idleCashText, &game->mainScreenCash, &game->shopScreenCash,
                        &game->mainScreenDiamond, &game->shopScreenDiamond})
      *text = world->CreateGameObject("Balance")->AddComponent<Text>();
    world->CreateGameObject("AdsControl")->AddComponent<AdsControl>();
    world->CreateGameObject("Tracking")->AddComponent<Tracking>();
    notification = world->CreateGameObject("Notification")->AddComponent<Notification>();
    notification->warning = world->CreateGameObject("Warning")->AddComponent<Text>();
    notification->confirm = world->CreateGameObject("Confirm")->AddComponent<Text>();
    notification->warningPopup = world->CreateGameObject("WarningPopup");
    notification->confirmPopup = world->CreateGameObject("ConfirmPopup");
    notification->warningPopup->SetActive(false);
    notification->confirmPopup->SetActive(false);
    BuildCoinPool();
    world->Step(kDt);
    TakeSounds();
    events.clear();
  }

  void TearDown() override {
    world.reset();
    GameWorld::TearDown();
    Settings::SetCurrent(Settings{});
  }

  static void SetTimeHost(const std::string& host) {
    Settings settings;
    settings.timeServiceHost = host;
    Settings::SetCurrent(settings);
  }

  // Runs `seconds` of frames, delivering network replies between them like the engine does; a
  // quarter second is exact in binary, so step sums stay exact.
  static constexpr double kDt = 0.25;
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) Frame();
  }
  void Frame() {
    HttpClient::Shared().DeliverCompleted();
    world->Step(kDt);
  }
  // Frames until every request sent so far has been answered and handled, then one more so a
  // routine waiting for an answer has resumed. Bounded, so a lost reply fails the test.
  void RunUntilAnswered() {
    for (int i = 0; i < 400 && HttpClient::Shared().Pending() > 0; ++i) {
      HttpClient::Shared().WaitForCompleted(0.05);
      Frame();
    }
    ASSERT_EQ(HttpClient::Shared().Pending(), 0u) << "the time request was never answered";
    Frame();
  }

  Database& Record() { return data->database; }
  Restaurant& Current() { return data->database.restaurant[0]; }
  std::vector<std::string> TakeSounds() { return AudioPlayer::Instance().TakePlayed(); }
  std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
  // The rewarded-video reports among the events since the last call.
  std::vector<std::string> TakeAdEvents() {
    std::vector<std::string> ads;
    for (std::string& e : TakeEvents())
      if (e.starts_with("ads_impress")) ads.push_back(e);
    return ads;
  }
  // The stored form of a moment `secondsAgo` before the device's now.
  static std::string Ago(double secondsAgo) {
    return Culture::Current().FormatDateTime(
        LocalDateTime::FromCivilSeconds(Clock::LocalNow().ToCivilSeconds() - secondsAgo));
  }

  std::unique_ptr<Scene> world = std::make_unique<Scene>("Game");
  DataManager* data = nullptr;
  GameManager* game = nullptr;
  Notification* notification = nullptr;
  CoinItemPool* coins = nullptr;
  Transform* coinTarget = nullptr;

 private:
  // One coin a burst, spawned and landing on the same spot, so a payout reaches the balance
  // within a frame or two and whole.
  void BuildCoinPool() {
    GameObject* spawner = world->CreateGameObject("CoinItemPool");
    coins = spawner->AddComponent<CoinItemPool>();
    coins->itemCount = 1;
    coins->randomRadius = 0;
    coins->spawnDeltaTime = 0;
    coins->coinTemplate = Prefab{"Coin", [](GameObject& root) { root.AddComponent<CoinItem>(); }};
    coinTarget = world->CreateGameObject("CashTarget")->transform();
  }
};

}  // namespace rewards_test
