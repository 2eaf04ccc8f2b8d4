/*
 * Plays through hiring, selling and boosting managers with console commands instead of direct
 * calls. Each command is a line of text that names an object, by index where there are several,
 * and the answer is JSON holding an ok flag and a value. The fixture registers the types the
 * commands name and prepares the config and a record with cash and one kitchen; after that, the
 * tests act and check through the console alone.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/CoreBindings.h"
#include "managers/BoostController.h"
#include "managers/ManagerController.h"
#include "platform/Registry.h"
#include "platform/Console.h"
#include "platform/EngineBindings.h"
#include "production/ProductionBindings.h"
#include "tests/production/PopupWorld.h"

namespace {

// The roster, the sell dialog and the overview driven by name, as the console reaches them.
class ManagerPopupConsoleTest : public popup_test::PopupWorld {
 protected:
  void SetUp() override {
    PopupWorld::SetUp();
    RegisterEngineBindings();
    RegisterCoreBindings();
    RegisterProductionBindings();
    // The commands below reach these types by name or through a member path, so they are
    // registered along with the bindings.
    Registry::Instance().Add<ManagerController>();
    Registry::Instance().Add<BoostController>();
    Registry::Instance().Add<Notification>();
    config.kitchen.baseManagerPrice = 100;
    config.skillRate = {{1, ManagerSkill::UpgradeCost, "ui/skill_upgrade_cost", "ui/skill_upgrade_cost_off"}};
    config.experienceRate = {{1, "ui/manager_junior", Color::White(), Color::Black(), Experience::Junior},
                             {1, "ui/manager_senior", Color::White(), Color::Black(), Experience::Senior}};
    config.skillEffective = {{20, 30, 10, ManagerSkill::UpgradeCost, Experience::Junior},
                             {25, 30, 10, ManagerSkill::UpgradeCost, Experience::Senior}};
    StartPopups([](Database& record) {
      record.cash = 1000;
      record.restaurant[0].kitchen.push_back(KitchenData{1, 0, 0});
      record.tutorialCompleted = {1, 2, 3, 4, 5, 6};
    });
  }

  // A command that is refused fails the test here, so tests send only commands that must be
  // accepted, even where they should have no effect.
  Json Ask(const std::string& line) {
    Json answer = Json::parse(console.Handle(line));
    EXPECT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer.dump();
    return answer["value"];
  }

  Console console{kDt};
};

TEST_F(ManagerPopupConsoleTest, AManagerIsHiredUnassignedSoldAndBoostedByName) {
  Ask("call KitchenController[0].ShowManagerProfile");
  // The shown location is the floor itself, walked into by name.
  EXPECT_EQ(Ask("get ManagerPopup.kitchen.kitchenData.floor"), Json(0));
  EXPECT_EQ(Ask("get ManagerPopup.elevator"), Json(nullptr));
  EXPECT_EQ(Ask("get ManagerPopup.managerPriceText"), Json("100"));
  Ask("call ManagerPopup.HireManager false");
  Ask("call ManagerPopup.HireManager false");
  EXPECT_EQ(Ask("get KitchenController[0].managerController.hasManager"), Json(true));
  EXPECT_EQ(Ask("get ManagerPopup.shownRows"), Json(2));
  // The first hire costs the 100 shown above and the second 200, so 1000 - 300 = 700 is left.
  EXPECT_EQ(Ask("get GameManager.database.cash"), Json(700.0));

  // Rows are numbered in creation order: the first hire took the assigned row.
  EXPECT_EQ(Ask("get ManagerItem[1].profile.assign"), Json(false));
  // Selling takes two steps: the row hands its manager to the sell dialog, and the dialog's own
  // Sell completes it. The 100 paid back brings the cash from 700 to 800.
  Ask("call ManagerItem[1].Sell");
  Ask("call SellManagerPopup.Sell false");
  EXPECT_EQ(Ask("get GameManager.database.cash"), Json(800.0));
  EXPECT_EQ(Ask("get ManagerPopup.shownRows"), Json(1));
  EXPECT_EQ(Ask("get Notification.warning"), Json("Manager sold for <color=#FBFF00FF>100</color> coin"));
  Ask("call ManagerPopup.Close");

  Ask("call OverviewPopup.Show");
  EXPECT_EQ(Ask("get OverviewPopup.overviewPopup")["active"], Json(true));
  EXPECT_EQ(Ask("get OverviewPopup.kitchen[0].kitchenData.level"), Json(1));
  EXPECT_EQ(Ask("get OverviewPopup.restaurant.restaurantData.level"), Json(1));
  Ask("call OverviewPopup.ActiveAllManager");
  EXPECT_EQ(Ask("get KitchenController[0].managerController.managerProfile.state"), Json(1));  // Boosting
  Ask("call OverviewPopup.Close");
  Ask("tick 1");
  EXPECT_EQ(Ask("get OverviewPopup.overviewItem"), Json::array());
}

TEST_F(ManagerPopupConsoleTest, AHiddenRowCannotBeUsedFromTheConsole) {
  Ask("call KitchenController[0].ShowManagerProfile");
  Ask("call ManagerPopup.HireManager false");
  Ask("call ManagerPopup.Close");
  // The row can still be found by name after the popup closes, and the call is accepted. It holds
  // no profile any more, so the kitchen keeps its manager.
  Ask("call ManagerItem[0].Unassign");
  EXPECT_EQ(Ask("get KitchenController[0].managerController.hasManager"), Json(true));
  EXPECT_EQ(Ask("get ManagerItem[0].profile"), Json(nullptr));
}

}  // namespace
