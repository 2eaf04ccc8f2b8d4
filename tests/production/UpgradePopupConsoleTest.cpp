/*
 * Drives the upgrade popups purely through text commands, checking that names, indexes, fields and
 * arguments reach the right objects. Each test sends lines through Ask, which hands them to the
 * console and unwraps the JSON answer, so actions and checks take the same route. The bindings
 * have to be registered before the first command.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/CoreBindings.h"
#include "platform/Console.h"
#include "platform/EngineBindings.h"
#include "production/ProductionBindings.h"
#include "tests/production/PopupWorld.h"

namespace {

// The upgrade popups driven by name, as the headless console and the scene's buttons reach them.
class UpgradePopupConsoleTest : public popup_test::PopupWorld {
 protected:
  void SetUp() override {
    PopupWorld::SetUp();
    RegisterEngineBindings();
    RegisterCoreBindings();
    RegisterProductionBindings();
    StartPopups([](Database& record) {
      record.cash = 1e6;
      record.restaurant[0].kitchen.push_back(KitchenData{1, 0, 0});
    });
  }

  // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. A
  // refused command is reported with its line and full answer, and the test goes on.
  Json Ask(const std::string& line) {
    Json answer = Json::parse(console.Handle(line));
    EXPECT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer.dump();
    return answer["value"];
  }

  Console console{kDt};
};

TEST_F(UpgradePopupConsoleTest, AKitchenIsUpgradedTenLevelsByName) {
  Ask("call KitchenController[0].ShowKitchenProperties");
  EXPECT_EQ(Ask("get KitchenPopup.popup")["active"], Json(true));
  Ask("call KitchenPopup.SelectUpgradeStep 10");
  EXPECT_EQ(Ask("get KitchenPopup.upgradeStep"), Json(10));
  EXPECT_EQ(Ask("get KitchenPopup.levelNumber"), Json("Level Up x10"));
  Ask("call KitchenPopup.Upgrade");
  EXPECT_EQ(Ask("get KitchenController[0].kitchenData.level"), Json(11));
  EXPECT_EQ(Ask("get KitchenPopup.title"), Json("Kitchen Lv.11"));
  EXPECT_EQ(Ask("call KitchenPopup.IsMaxLevel"), Json(false));
  Ask("call KitchenPopup.Close");
  EXPECT_EQ(Ask("get KitchenPopup.popup")["active"], Json(false));
}

TEST_F(UpgradePopupConsoleTest, TheElevatorAndRestaurantPopupsOpenFromTheirLocationsAndByName) {
  Ask("call ElevatorController.ShowElevatorProperties");
  EXPECT_EQ(Ask("get ElevatorPopup.title"), Json("Elevator Lv.1"));
  Ask("call ElevatorPopup.Upgrade");
  EXPECT_EQ(Ask("get ElevatorController.elevatorData.level"), Json(2));
  Ask("call ElevatorPopup.Close");
  Ask("call RestaurantPopup.Show");
  EXPECT_EQ(Ask("get RestaurantPopup.popup")["active"], Json(true));
  // Step 0 buys as many levels as the cash allows. With nearly a million left that is far more
  // than ten, so only a lower bound is checked.
  Ask("call RestaurantPopup.SelectUpgradeStep 0");
  Ask("call RestaurantPopup.Upgrade");
  EXPECT_GT(Ask("get RestaurantController.restaurantData.level").get<int>(), 10);
}

}  // namespace
