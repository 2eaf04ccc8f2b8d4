#pragma once
// A small game scene for the manager and boost tests: a preference store in a temporary file,
// a fixed clock, the record of a first run, the game manager after its first frame, and the
// services a boost or a skill calls (ads with a scripted video, the dialog, analytics that
// remember their events, sounds).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/Scene.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/ui/Text.h"
#include "scenes/TowerBuilder.h"
#include "services/AdsControl.h"
#include "services/Notification.h"
#include "services/Tracking.h"
#include "tests/support/GameWorld.h"

namespace managers_test {

using test_support::RecordingAnalytics;
using test_support::ScriptedVideo;

class World : public test_support::GameWorld {
 protected:
  World() : GameWorld("managers") {}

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
    GameWorld::SetUp();
    if (HasFatalFailure()) return;
    AudioPlayer::Instance().TakePlayed();
  }

  void StartWorld() {
    Configuration::SetLoaded(config);
    Scene::SetCurrent(&scene);
    data = DataManager::Instance();
    game = CreateGameManager(scene);
    for (Text** text : {&game->idleCashText, &game->mainScreenCash, &game->shopScreenCash,
                        &game->mainScreenDiamond, &game->shopScreenDiamond})
      *text = scene.CreateGameObject("balance")->AddComponent<Text>();
    scene.CreateGameObject("AdsControl")->AddComponent<AdsControl>();
    scene.CreateGameObject("Tracking")->AddComponent<Tracking>();
    notification = scene.CreateGameObject("Notification")->AddComponent<Notification>();
    notification->warning = scene.CreateGameObject("warning")->AddComponent<Text>();
    notification->confirm = scene.CreateGameObject("confirm")->AddComponent<Text>();
    cashSubscription = game->onCashChange.Subscribe([this](double cash) { cashEvents.push_back(cash); });
    scene.Step(kDt);
    cashEvents.clear();
  }

  // Runs `seconds` of frames; a quarter second is exact in binary, so step sums stay exact.
  static constexpr double kDt = 0.25;
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) scene.Step(kDt);
  }

  Restaurant& Current() { return data->database.restaurant[0]; }
  std::vector<std::string> TakeSounds() { return AudioPlayer::Instance().TakePlayed(); }

  Scene scene{"Game"};
  DataManager* data = nullptr;
  GameManager* game = nullptr;
  Notification* notification = nullptr;
  std::vector<double> cashEvents;
  Subscription cashSubscription;
};

}  // namespace managers_test
