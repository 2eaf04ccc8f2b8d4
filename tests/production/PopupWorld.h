#pragma once
// The restaurant of the production tests with the popups of the upgrade and manager screens
// built over it by their scene builders, the ads with a video the test finishes, the message
// dialog, and analytics that remember each event with its popup and action.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "managers/ManagerPopup.h"
#include "managers/OverviewPopup.h"
#include "managers/SellManagerPopup.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "production/ElevatorPopup.h"
#include "production/KitchenPopup.h"
#include "production/RestaurantPopup.h"
#include "scenes/CartoonUi.h"
#include "scenes/ManagerPopupsUi.h"
#include "scenes/UpgradePopupsUi.h"
#include "services/AdsControl.h"
#include "services/Notification.h"
#include "services/RewardedVideoService.h"
#include "tests/production/ProductionWorld.h"
#include "tests/support/GameWorld.h"

namespace popup_test {

using test_support::ScriptedVideo;

// "UI KitchenPopup Upgrade", "Step6 start", "Step6 done", "Ads reward HireManager", or the name.
class ActionAnalytics : public AnalyticsService {
 public:
  std::vector<std::string>* events = nullptr;
  void CheckDependencies(std::function<void(DependencyStatus)> done) override { done(DependencyStatus::Available); }
  void SetCollectionEnabled(bool) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void LogEvent(const std::string& name, const Json& p) override {
    auto text = [&p](const char* key) { return p.value(key, std::string()); };
    if (name == "ui_interaction")
      events->push_back("UI " + text("action_name") + " " + text("value"));
    else if (name == "tutorial")
      events->push_back(text("action_name") + (text("value") == "completed" ? " done" : " start"));
    else if (name == "VIDEO_VISTO")
      return;  // the ads layer's own report of a finished video
    else if (name == "ads_impress")
      events->push_back("Ads " + text("action_name") + " " + text("status_game_Ad_position"));
    else
      events->push_back(name);
  }
};

class PopupWorld : public production_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    auto analytics = std::make_unique<ActionAnalytics>();
    analytics->events = &events;
    AnalyticsService::SetCurrent(std::move(analytics));
    auto scripted = std::make_unique<ScriptedVideo>();
    video = scripted.get();
    RewardedVideoService::SetCurrent(std::move(scripted));
    RegisterUpgradePopupClasses();
    RegisterManagerPopupClasses();
  }

  void TearDown() override {
    World::TearDown();
    RewardedVideoService::SetCurrent(nullptr);
  }

  // The world, then the services and every popup, then one frame so the popups start.
  void StartPopups(std::function<void(Database&)> beforeStart = {}) {
    StartWorld(std::move(beforeStart));
    for (Text** text : {&game->idleCashText, &game->mainScreenCash, &game->shopScreenCash, &game->mainScreenDiamond,
                        &game->shopScreenDiamond})
      if (!*text) *text = scene->CreateGameObject("Balance")->AddComponent<Text>();
    scene->CreateGameObject("AdsControl")->AddComponent<AdsControl>();
    GameObject* dialogs = CartoonUi::ScreenCanvas(*scene, "Dialogs", 200);
    notification = dialogs->AddComponent<Notification>();
    notification->warning = dialogs->AddComponent<Text>();
    GameObject* canvas = CartoonUi::ScreenCanvas(*scene, "Popups", 100);
    kitchenPopup = BuildKitchenPopup(*scene, canvas);
    elevatorPopup = BuildElevatorPopup(*scene, canvas, Elevator());
    restaurantPopup = BuildRestaurantPopup(*scene, canvas, Hall());
    roster = BuildManagerPopup(*scene, canvas);
    overview = BuildOverviewPopup(*scene, canvas, Elevator(), Hall());
    scene->Step(kDt);
    TakeEvents();
    TakeSounds();
  }

  // A bound button under `root` by its path, clicked as a tap would.
  static void Tap(GameObject* root, const char* path) {
    GameObject* o = root->Find(path);
    ASSERT_NE(o, nullptr) << path;
    Button* button = o->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << path;
    EXPECT_TRUE(button->Click()) << path;
  }

  static std::string TextOf(const Text* text) { return text ? text->text : "<none>"; }
  static bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

  void SetCashTo(double cash) { game->SetCash(cash - data->database.cash); }

  ScriptedVideo* video = nullptr;
  Notification* notification = nullptr;
  KitchenPopup* kitchenPopup = nullptr;
  ElevatorPopup* elevatorPopup = nullptr;
  RestaurantPopup* restaurantPopup = nullptr;
  ManagerPopup* roster = nullptr;
  OverviewPopup* overview = nullptr;
};

}  // namespace popup_test
