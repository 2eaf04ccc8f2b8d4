/*
 * Checks the popup that lists the elevator, the restaurant and the kitchens with their managers:
 * what the rows show, which stage carries the bottleneck mark, and which skills the row control
 * and the activate-all button start. SetUp fixes the skill tables and saves two kitchens before
 * the popups start, and Placed puts a manager on a post. Rows are built when the popup opens, so a
 * test arranges its managers first, then calls Show and reads the rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "managers/ManagerController.h"
#include "managers/OverviewItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/production/PopupWorld.h"

namespace {

using popup_test::PopupWorld;

// Both are seconds. They feed skillEffective in SetUp, and tests add them up to reach a state: a
// skill started at 0 boosts until 10 and cools down until 30.
constexpr int kDuration = 10;
constexpr int kCooldown = 20;

class OverviewPopupTest : public PopupWorld {
 protected:
  void SetUp() override {
    PopupWorld::SetUp();
    config.skillRate.clear();
    // The skill's number goes into its picture names, so a test can tell the skill from the
    // sprite: number 3 gives ui/skill_3 when ready and ui/skill_3_off otherwise.
    for (int s = 0; s < 6; ++s) {
      std::string name = "ui/skill_" + std::to_string(s);
      config.skillRate.push_back({1, static_cast<ManagerSkill>(s), name, name + "_off"});
    }
    config.experienceRate = {{1, "ui/manager_junior", Color::White(), Color::Black(), Experience::Junior}};
    config.skillEffective.clear();
    // The cooldown stands before the duration. Both are plain ints, so swapping them would still
    // compile and would shift the timed tests below.
    for (int s = 0; s < 6; ++s) config.skillEffective.push_back({2, kCooldown, kDuration, static_cast<ManagerSkill>(s),
                                                                  Experience::Junior});
    // The first number is the level and the second the floor counted from 0, so the popup gets
    // Kitchen Lv. 1 on Floor 1 and Kitchen Lv. 3 on Floor 2.
    StartPopups([](Database& record) {
      record.restaurant[0].kitchen.push_back(KitchenData{1, 0, 0});
      record.restaurant[0].kitchen.push_back(KitchenData{3, 1, 0});
    });
  }

  // Returns the saved profile, not the local one, so a test sees the state and remaining time
  // change as the skill runs. One test holds three of these references at once, so the container
  // must keep its elements in place while it grows.
  ManagerProfile& Placed(ManagerController* post, Location location, int floor = 0,
                         ManagerSkill skill = ManagerSkill::WalkingSpeed) {
    ManagerProfile p;
    p.assign = true;
    p.location = location;
    p.kitchenFloor = floor;
    p.skill = skill;
    ManagerProfile& saved = Current().profile.push_back(p);
    post->managerProfile = &saved;
    post->ManagerAssign();
    return saved;
  }

  std::vector<OverviewItem*> Rows() { return overview->Rows(); }
  // Counts row objects in the scene rather than entries in the popup's list, so a row dropped from
  // the list but not yet destroyed is still seen.
  int LiveRows() { return static_cast<int>(scene->FindObjectsOfType<OverviewItem>(true).size()); }
  ManagerController* ElevatorPost() { return Elevator()->managerController; }
  ManagerController* HallPost() { return Hall()->managerController; }
  ManagerController* Post(int floor) { return Kitchen(floor)->managerController; }
};

TEST_F(OverviewPopupTest, RowsNameTheirFloorAndTheStageThatLimitsIncomeIsMarked) {
  GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  overview->Show();
  std::vector<OverviewItem*> rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  std::vector<std::string> floors;
  for (OverviewItem* row : rows) floors.push_back(TextOf(row->floorText));
  EXPECT_EQ(floors, (std::vector<std::string>{"", "", "Floor 1", "Floor 2"}));
  Location limit = game->FindBottleneck().stage;
  EXPECT_EQ(Shown(rows[0]->limitMark), limit == Location::Elevator);
  EXPECT_EQ(Shown(rows[1]->limitMark), limit == Location::Restaurant);
  EXPECT_EQ(Shown(overview->kitchenLimitMark), limit == Location::Kitchen);
  EXPECT_FALSE(Shown(rows[2]->limitMark) || Shown(rows[3]->limitMark)) << "the kitchens are marked by their total";
  overview->Close();

  // Raising the two other stages far above the kitchens moves the mark to the kitchens' total.
  Elevator()->elevatorProperties.transportation = 1e9;
  Hall()->restaurantProperties.transportation = 1e9;
  overview->Show();
  EXPECT_TRUE(Shown(overview->kitchenLimitMark));
  EXPECT_FALSE(Shown(Rows()[0]->limitMark) || Shown(Rows()[1]->limitMark));
  overview->Close();
  Elevator()->elevatorProperties.transportation = 0;  // and an elevator that moves nothing limits everything
  overview->Show();
  EXPECT_TRUE(Shown(Rows()[0]->limitMark));
  EXPECT_FALSE(Shown(overview->kitchenLimitMark));
}

TEST_F(OverviewPopupTest, RowsListTheElevatorTheRestaurantThenEachFloorAndTotalOnlyTheKitchens) {
  Placed(Post(1), Location::Kitchen, 1);
  overview->Show();
  EXPECT_TRUE(Shown(overview->overviewPopup));
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Popup"});
  std::vector<OverviewItem*> rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  std::vector<std::string> titles;
  for (OverviewItem* row : rows) titles.push_back(TextOf(row->title));
  EXPECT_EQ(titles, (std::vector<std::string>{"Elevator Lv. 1", "Restaurant Lv. 1", "Kitchen Lv. 1", "Kitchen Lv. 3"}));

  double kitchens = Kitchen(0)->kitchenProperties.totalExtraction + Kitchen(1)->kitchenProperties.totalExtraction;
  EXPECT_EQ(TextOf(overview->totalExtractionText), GameUtilities::Currencies::Convert(kitchens) + "/s");
  // Guards the total check: if the elevator moved nothing, a total that included it by mistake
  // would look the same.
  EXPECT_NE(kitchens, kitchens + Elevator()->elevatorProperties.transportation);

  // A floor without a manager shows only its title.
  EXPECT_FALSE(Shown(rows[2]->assignLayout));
  EXPECT_TRUE(Shown(rows[2]->unassignLayout));
  EXPECT_TRUE(Shown(rows[3]->assignLayout));
  EXPECT_EQ(TextOf(rows[3]->performance),
            GameUtilities::Currencies::Convert(Kitchen(1)->kitchenProperties.totalExtraction) + "/s");
  EXPECT_EQ(TextOf(rows[3]->effective), "x2 Walking Speed");
  EXPECT_EQ(TextOf(rows[3]->duration), "Duration: 10s");
  EXPECT_EQ(TextOf(rows[3]->experience), "Junior");
  EXPECT_EQ(rows[3]->skillImage->sprite, "ui/skill_1");
  EXPECT_EQ(overview->activateButton->sprite, "ui/button_green");
}

TEST_F(OverviewPopupTest, TheBottleneckIsTheSlowestOfTheFiguresTheRowsShowAndFollowsAnUpgrade) {
  // Compares the bottleneck's figures with the stages' own properties, and the throughput with the
  // smallest of the three. It returns the result so the states before and after the upgrade can be
  // compared.
  auto expect = [this] {
    Bottleneck b = game->FindBottleneck();
    double kitchens = Kitchen(0)->kitchenProperties.totalExtraction + Kitchen(1)->kitchenProperties.totalExtraction;
    EXPECT_EQ(b.kitchenExtraction, kitchens);
    EXPECT_EQ(b.elevatorTransportation, Elevator()->elevatorProperties.transportation);
    EXPECT_EQ(b.restaurantTransportation, Hall()->restaurantProperties.transportation);
    EXPECT_EQ(b.Throughput(), std::min({kitchens, b.elevatorTransportation, b.restaurantTransportation}));
    return b;
  };
  Bottleneck before = expect();
  // Levels that raise every stage's output, then the limiting stage lifted far up: the limit
  // moves to another stage.
  config.kitchen.upgradeBonusFactor = 50;
  config.elevator.upgradeLoadBonusFactor = 50;
  config.restaurant.upgradeLoadBonusFactor = 50;
  Configuration::SetLoaded(config);
  switch (before.stage) {
    case Location::Kitchen:
      // Both floors are lifted since their sum counts as one stage. The comma keeps the level
      // change and the Upgrade in one loop statement, level first.
      for (int floor : {0, 1}) Kitchen(floor)->kitchenData->level += 60, Kitchen(floor)->Upgrade();
      break;
    case Location::Elevator: Elevator()->elevatorData->level += 60, Elevator()->Upgrade(); break;
    case Location::Restaurant: Hall()->restaurantData->level += 60, Hall()->Upgrade(); break;
  }
  Bottleneck after = expect();
  EXPECT_NE(after.stage, before.stage);
  EXPECT_GT(after.Throughput(), before.Throughput());
}

TEST_F(OverviewPopupTest, WithNoReadyManagerActivateAllLooksDisabledAndStillReports) {
  overview->Show();
  EXPECT_EQ(overview->activateButton->sprite, "ui/button_grey");
  TakeEvents();
  TakeSounds();
  overview->ActiveAllManager();
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI OverviewPopup ActiveAllManager"});
  EXPECT_TRUE(TakeSounds().empty());  // no skill started
}

TEST_F(OverviewPopupTest, ActivateAllStartsExactlyTheReadyManagersAndLeavesBusyOnesAlone) {
  ManagerProfile& ready = Placed(ElevatorPost(), Location::Elevator, 0, ManagerSkill::LoadingSpeed);
  ManagerProfile& boosting = Placed(HallPost(), Location::Restaurant, 0, ManagerSkill::LoadingSpeed);
  ManagerProfile& cooling = Placed(Post(0), Location::Kitchen, 0, ManagerSkill::CookingSpeed);
  // The timeline in seconds: both skills start at 0, so at 12 they cool down and at 32 they are
  // Ready again. The kitchen restarts at 32 and its boost ends at 42; the restaurant restarts at
  // 43. At 45 the restaurant has about 8 of its 10 seconds left, the kitchen about 17 of its 20,
  // and the elevator's manager has not been used.
  HallPost()->ManagerActivate();
  Post(0)->ManagerActivate();
  Run(kDuration + 2);  // the kitchen's skill ends and cools down; the restaurant's is restarted below
  ASSERT_EQ(cooling.state, ManagerState::Cooldown);
  Run(kCooldown);  // all three Ready again
  Post(0)->ManagerActivate();
  Run(kDuration + 1);  // the kitchen cools down
  HallPost()->ManagerActivate();
  Run(2);
  ASSERT_EQ(ready.state, ManagerState::Ready);
  ASSERT_EQ(boosting.state, ManagerState::Boosting);
  ASSERT_EQ(cooling.state, ManagerState::Cooldown);
  // Copied as numbers because the profiles are live references and would compare equal to
  // themselves afterwards.
  int boostLeft = boosting.remainingTime;
  int coolLeft = cooling.remainingTime;

  overview->Show();
  EXPECT_EQ(overview->activateButton->sprite, "ui/button_green");
  TakeEvents();
  overview->ActiveAllManager();
  EXPECT_EQ(ready.state, ManagerState::Boosting);
  EXPECT_EQ(ready.remainingTime, kDuration);
  EXPECT_EQ(boosting.remainingTime, boostLeft);
  EXPECT_EQ(cooling.state, ManagerState::Cooldown);
  EXPECT_EQ(cooling.remainingTime, coolLeft);
  // The popup refreshes its button and rows after its own activation, without being reopened. With
  // two managers boosting and one cooling down, no Ready one is left.
  EXPECT_EQ(overview->activateButton->sprite, "ui/button_grey");
  EXPECT_EQ(Rows()[0]->skillImage->sprite, "ui/skill_3_off");
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UI OverviewPopup ActiveManager", "UI OverviewPopup ActiveAllManager"}));
}

TEST_F(OverviewPopupTest, ARowWithoutAManagerActivatesNothing) {
  overview->Show();
  TakeEvents();
  for (OverviewItem* row : Rows()) row->ManagerActivate();
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(OverviewPopupTest, RowsAreBuiltAtEveryOpeningAndRemoveThemselvesOnceHidden) {
  overview->Show();
  EXPECT_EQ(LiveRows(), 4);
  overview->Close();
  EXPECT_TRUE(overview->overviewItem.empty());
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI OverviewPopup ClosePopup"});
  // Close empties the list at once, while the row objects need a frame to go.
  scene->Step(kDt);
  EXPECT_EQ(LiveRows(), 0);
  Placed(ElevatorPost(), Location::Elevator);
  overview->Show();
  EXPECT_EQ(LiveRows(), 4);
  EXPECT_TRUE(Shown(Rows()[0]->assignLayout));
}

TEST_F(OverviewPopupTest, RowsKeepTheStateOfTheOpeningAndTheirSkillControlActivates) {
  ManagerProfile& elevatorBoss = Placed(ElevatorPost(), Location::Elevator, 0, ManagerSkill::MovementSpeed);
  ElevatorPost()->ManagerActivate();
  overview->Show();
  EXPECT_EQ(overview->activateButton->sprite, "ui/button_grey");
  EXPECT_EQ(Rows()[0]->skillImage->sprite, "ui/skill_4_off");
  Run(kDuration + kCooldown + 1);
  ASSERT_EQ(elevatorBoss.state, ManagerState::Ready);
  EXPECT_EQ(Rows()[0]->skillImage->sprite, "ui/skill_4_off");  // not followed while open
  EXPECT_EQ(overview->activateButton->sprite, "ui/button_grey");
  TakeEvents();
  // The picture still shows the skill as off, yet the press works, because activation depends on
  // the manager's present state and not on what the row displayed at opening.
  Tap(Rows()[0]->gameObject(), "AssignLayout/Skill");
  EXPECT_EQ(elevatorBoss.state, ManagerState::Boosting);
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI OverviewPopup ActiveManager"});
}

}  // namespace
