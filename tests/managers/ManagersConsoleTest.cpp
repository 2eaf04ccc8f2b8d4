/*
 * Drives the barrier, the boost popup and a floor's manager through text commands, as a check that
 * the registered names reach the same operations as taps do. SetUp() registers the bindings and
 * builds a small world in which the barrier can create a floor from a template. Each test then
 * sends lines through Ask() and compares the JSON answers with the state of the live objects.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ManagersWorld.h"
#include "expansion/BarrierController.h"
#include "managers/BoostController.h"
#include "managers/BoostManager.h"
#include "managers/ManagerController.h"
#include "core/CoreBindings.h"
#include "platform/Console.h"
#include "platform/EngineBindings.h"
#include "platform/GameObject.h"
#include "production/KitchenController.h"
#include "production/ProductionBindings.h"
#include "production/TransporterController.h"
#include "scenes/CartoonUi.h"
#include "scenes/ManagersUi.h"

namespace {

using managers_test::World;

// What a tap on the barrier, the boost popup or a floor's manager does, the console does.
class ManagersConsoleTest : public World {
 protected:
  // Bindings and config come before StartWorld(). The popup, barrier and floor template come after
  // it, because they are built in the running scene and attached to game.
  void SetUp() override {
    World::SetUp();
    RegisterEngineBindings();
    RegisterCoreBindings();
    RegisterProductionBindings();
    RegisterManagersUi();
    config.kitchen.baseUnlockPrice = 100;
    // A Junior with CookingSpeed gets an effect of 3, a cooldown of 20 and a duration of 10, the
    // numbers the activation test expects back.
    config.skillEffective.push_back({3, 20, 10, ManagerSkill::CookingSpeed, Experience::Junior});
    StartWorld();
    GameObject* popups = CartoonUi::ScreenCanvas(scene, "Popups", 100);
    boosts = BuildBoostPopup(scene, popups);
    game->boostManager = boosts;
    boosts->Initialize();
    barrier = BuildBarrierPanel(scene, scene.CreateGameObject("NextFloor"), {0, 0}, nullptr);
    game->barrier = barrier;
    game->kitchenContent = scene.CreateGameObject("Kitchens")->transform();
    // This recipe builds a floor when a kitchen is bought. The floor and its manager controller
    // share one BoostController, so a boost started by the manager shows up on the kitchen.
    game->kitchenTemplate = {"Kitchen", [](GameObject& floor) {
                               Scene& s = *floor.scene();
                               auto* kitchen = floor.AddComponent<KitchenController>();
                               kitchen->boostController = floor.AddComponent<BoostController>();
                               kitchen->managerController = floor.AddComponent<ManagerController>();
                               kitchen->managerController->boostController = kitchen->boostController;
                               kitchen->managerController->timeText =
                                   s.CreateGameObject("Time", &floor)->AddComponent<Text>();
                               kitchen->gatheringPoint = s.CreateGameObject("Deposit", &floor)->transform();
                               kitchen->exploitedPoint = s.CreateGameObject("Cooking", &floor)->transform();
                               kitchen->kitchenGroup = floor.transform();
                               kitchen->transporterTemplate = {"Cook", [](GameObject& cook) {
                                                                 cook.AddComponent<TransporterController>();
                                                               }};
                             }};
    // Initialized last, once game holds the barrier, the parent object for floors and the
    // template.
    barrier->Initialize();
  }

  // Sends one command, expects it to succeed and returns the value part of the answer. The check
  // is not fatal, so a failed command is reported with its line and the test carries on.
  Json Ask(const std::string& line) {
    Json answer = Json::parse(console.Handle(line));
    EXPECT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer.dump();
    return answer["value"];
  }

  Console console{kDt};
  BoostManager* boosts = nullptr;
  BarrierController* barrier = nullptr;
};

// Values keep their kind on the way out: a label reads as a string, cash as a decimal number and
// an enum as its integer.
TEST_F(ManagersConsoleTest, TheBarrierSellsAKitchenAndShowsItsState) {
  EXPECT_EQ(Ask("get BarrierController.kitchenPriceCashText"), Json("100"));
  Ask("call BarrierController.UnlockKitchenWithCoin");
  EXPECT_EQ(game->kitchenController.size(), 1u);
  EXPECT_EQ(Ask("get GameManager.database.cash"), Json(900.0));
  EXPECT_EQ(Ask("get BarrierController.barrierData.state"), Json(0));
}

TEST_F(ManagersConsoleTest, AFloorsManagerIsActivatedByName) {
  Ask("call BarrierController.UnlockKitchenWithCoin");
  // The grade is left at its default. The profile must be stored in the record before the
  // controller points to it, since the controller and the checks below share that element.
  ManagerProfile& p = Current().profile.push_back(
      ManagerProfile{true, 0, 0, 0, "", Location::Kitchen, ManagerSkill::CookingSpeed});
  ManagerController* manager = game->kitchenController[0]->managerController;
  manager->managerProfile = &p;
  manager->ManagerAssign();
  EXPECT_EQ(Ask("get KitchenController[0].managerController.hasManager"), Json(true));
  Ask("call KitchenController[0].managerController.ManagerActivate");
  EXPECT_EQ(p.state, ManagerState::Boosting);
  EXPECT_EQ(Ask("get KitchenController[0].boostController.cookingSpeedBoost"), Json(3.0));
  // Ticking 10 uses up the whole boost, so the manager enters cooldown with the full 20 shown on
  // the floor's text.
  Ask("tick 10");
  EXPECT_EQ(p.state, ManagerState::Cooldown);
  EXPECT_EQ(Ask("get KitchenController[0].managerController.timeText"), Json("20s"));
}

TEST_F(ManagersConsoleTest, TheBoostVideoIsWatchedByName) {
  EXPECT_EQ(Ask("get BoostManager.totalEffective"), Json(1));
  Ask("call BoostManager.ShowPopup true");
  EXPECT_TRUE(boosts->targetPopup->activeSelf());
  Ask("call BoostManager.WatchAdBoost");
  video->Finish();
  EXPECT_EQ(Ask("get BoostManager.totalEffective"), Json(2));
  EXPECT_EQ(Ask("get BoostManager.boostData.boostRemaining"), Json(599));
  // Running multipliers are multiplied, not added: the video's 2 and this 3 give 6, where a sum
  // would give 5. With no boost running the total is 1.
  Ask("call BoostManager.AddBoostItemOf 60 3 60");
  EXPECT_EQ(Ask("get BoostManager.totalEffective"), Json(6));
}

}  // namespace
