/*
 * Checks the roster popup and its sell dialog: hiring, assigning, activating and selling managers.
 * A test first calls Start(), which fills the record and builds the popups, then puts profiles
 * straight into the data and opens the roster from a post. It presses by calling roster or row
 * methods or by tapping buttons, and a video's result arrives when the test calls video->Finish().
 * Outcomes are read from the stored profiles, the post's controller, the visible rows, and the
 * recorded sounds and events. Taking sounds or events empties their record, so a take just before
 * an action limits the next one to what that action caused.
 */
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "managers/ManagerController.h"
#include "managers/ManagerItem.h"
#include "platform/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "production/TransporterController.h"
#include "tests/production/PopupWorld.h"

namespace {

using popup_test::PopupWorld;

// The duration differs from the cooldown so that a test reading remainingTime can tell a running
// boost (90) from the cooldown after it (20).
constexpr int kDuration = 90;
constexpr int kCooldown = 20;

// Tests keep references to profiles across later hires and sales and compare their addresses with
// those held by posts and rows. This needs a profile container whose remaining elements stay where
// they are when others are added or erased.
class ManagerPopupTest : public PopupWorld {
 protected:
  // Runs the base setup first and then fills config. A test must set its own starting state
  // through Start(), since no popup is built here.
  void SetUp() override {
    PopupWorld::SetUp();
    // Each kind of post has its own base price, so the price shown tells which kind the roster was
    // opened for.
    config.kitchen.baseManagerPrice = 100;
    config.elevator.baseManagerPrice = 200;
    config.restaurant.baseManagerPrice = 300;
    config.skillRate.clear();
    // Skill s gets the sprite ui/skill_s, and the same name with _off is what a row shows once its
    // manager is boosting.
    for (int s = 0; s < 6; ++s) {
      std::string name = "ui/skill_" + std::to_string(s);
      config.skillRate.push_back({1, static_cast<ManagerSkill>(s), name, name + "_off"});
    }
    // A cash hire is nearly always a Junior; a video hire can never be one.
    config.experienceRate = {{1000, "ui/manager_junior", Color::FromHex(0xD8E8D0FF), Color::FromHex(0x6FA35CFF),
                              Experience::Junior},
                             {1, "ui/manager_senior", Color::FromHex(0x7FD3FFFF), Color::FromHex(0x2F8FD8FF),
                              Experience::Senior},
                             {1, "ui/manager_expert", Color::FromHex(0xD9A6FFFF), Color::FromHex(0x8E4FD0FF),
                              Experience::Expert},
                             {1, "ui/manager_master", Color::FromHex(0xFFD24AFF), Color::FromHex(0xE0A000FF),
                              Experience::Master}};
    // Every pairing of the four grades and six skills gets an entry, 24 in all, so whatever a
    // random hire draws has an effect defined.
    config.skillEffective.clear();
    for (Experience e : {Experience::Junior, Experience::Senior, Experience::Expert, Experience::Master})
      for (int s = 0; s < 6; ++s) {
        auto skill = static_cast<ManagerSkill>(s);
        // UpgradeCost is a percentage taken off, shown as -20%, while the other skills are
        // multipliers, shown as x2. Grade makes no difference to the values here.
        config.skillEffective.push_back({skill == ManagerSkill::UpgradeCost ? 20 : 2, kCooldown, kDuration, skill, e});
      }
    // A fixed seed makes the random draws of grade and skill repeat from run to run.
    Random::Seed(7);
  }

  // Kitchens at the given levels, the cash and the completed tutorial steps set, popups built.
  void Start(std::vector<int> kitchens = {1}, double cash = 1000, std::vector<int> steps = {1, 2, 3, 4, 5, 6}) {
    // The lambda copies the arguments and edits the record that StartPopups() hands it. With the
    // default steps the whole tutorial counts as done, so no hint or hidden button gets in the
    // way.
    StartPopups([=](Database& record) {
      record.cash = cash;
      // The second field is the list's size before the push, so levels {1, 1} get the indices 0
      // and 1.
      for (int level : kitchens)
        record.restaurant[0].kitchen.push_back(KitchenData{level, static_cast<int>(record.restaurant[0].kitchen.size()), 0});
      record.tutorialCompleted = steps;
    });
  }

  // Adds a profile directly to the data, so no cash is spent and no recruitment is counted. The
  // result refers to the stored element, not to the local copy, which is what makes address
  // comparisons with rows and posts work.
  ManagerProfile& Hired(Location location, ManagerSkill skill = ManagerSkill::UpgradeCost, double price = 0,
                        Experience experience = Experience::Junior) {
    ManagerProfile p;
    p.location = location;
    p.skill = skill;
    p.price = price;
    p.experience = experience;
    return Current().profile.push_back(p);
  }

  // Hired and assigned at a post, as a restart would re-attach it.
  ManagerProfile& Placed(ManagerController* post, Location location, int floor = 0,
                         ManagerSkill skill = ManagerSkill::UpgradeCost) {
    // The profile is marked as assigned and handed to the post before ManagerAssign() runs,
    // because that call takes no argument. The caller must pass a post that matches the location
    // and floor.
    ManagerProfile& p = Hired(location, skill);
    p.assign = true;
    p.kitchenFloor = floor;
    post->managerProfile = &p;
    post->ManagerAssign();
    return p;
  }

  // The shown rows of a container, top first.
  static std::vector<ManagerItem*> Rows(RectTransform* content) {
    // Hidden children are skipped because the roster keeps its closed rows for reuse, so the
    // number of children can exceed the number of managers listed.
    std::vector<ManagerItem*> rows;
    GameObject* o = content->gameObject();
    for (size_t i = 0; i < o->childCount(); ++i)
      if (o->GetChild(i)->activeSelf()) rows.push_back(o->GetChild(i)->GetComponent<ManagerItem>());
    return rows;
  }
  std::vector<ManagerItem*> Assigned() { return Rows(roster->assignContent); }
  std::vector<ManagerItem*> Unassigned() { return Rows(roster->unassignContent); }
  // Finds the row by the profile's address, so two managers with equal values are still told
  // apart. It returns null when no visible row shows the profile, for example while the roster is
  // closed.
  ManagerItem* RowOf(const ManagerProfile& p) {
    for (ManagerItem* row : Unassigned())
      if (row->profile == &p) return row;
    for (ManagerItem* row : Assigned())
      if (row->profile == &p) return row;
    return nullptr;
  }
  ManagerController* Post(int floor) { return Kitchen(floor)->managerController; }
  // Takes the recorded sounds while searching, so a second call does not hear the same ones again.
  bool Heard(const std::string& sound) {
    std::vector<std::string> sounds = TakeSounds();
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
  }
  std::string Warning() { return TextOf(notification->warning); }
};

// HireManager(false) is the hire for cash, and HireManager(true) is the one for a video. With the
// post empty, the hire fills it without a separate press on the row.
TEST_F(ManagerPopupTest, HiringForAFloorWithoutAManagerAssignsItAtOnceAndStartsTheFloor) {
  Start();
  Kitchen(0)->ShowManagerProfile();
  EXPECT_TRUE(Shown(roster->targetPopup));
  EXPECT_EQ(TextOf(roster->managerPriceText), "100");
  EXPECT_EQ(roster->hireManagerButton->sprite, "ui/button_green");
  TakeSounds();
  TakeEvents();
  roster->HireManager(false);

  // A fatal check, because the next line takes a reference to the first element.
  ASSERT_EQ(Current().profile.size(), 1u);
  ManagerProfile& hired = Current().profile[0];
  EXPECT_TRUE(hired.assign);
  EXPECT_EQ(hired.location, Location::Kitchen);
  EXPECT_EQ(hired.price, 100);
  EXPECT_EQ(Post(0)->managerProfile, &hired);
  EXPECT_TRUE(Post(0)->hasManager);
  // The cook leaves idle as part of the assignment, without any time being stepped.
  EXPECT_FALSE(Kitchen(0)->transporterController[0]->isIdle);
  // The first kitchen hire costs the base price: 1000 - 100 = 900. The price shown afterwards is
  // already that of the second hire, 200.
  EXPECT_EQ(data->database.cash, 900);
  EXPECT_EQ(Current().kitchenRecruitment, 1);
  EXPECT_EQ(TextOf(roster->managerPriceText), "200");
  EXPECT_TRUE(Heard("Paper"));
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI ManagerPopup HireManager"});
  ASSERT_EQ(Assigned().size(), 1u);
  EXPECT_EQ(Assigned()[0]->profile, &hired);
  EXPECT_TRUE(Shown(Assigned()[0]->assignedLayout));
  EXPECT_FALSE(Shown(Assigned()[0]->unassignLayout));
}

// The post is filled beforehand through Placed(), which counts no recruitment, so the hire made
// here is the kitchen's first and brings the count to 1.
TEST_F(ManagerPopupTest, HiringWhileAManagerIsInPlaceListsTheNewOneAndRaisesOnlyThatKindsPrice) {
  Start();
  ManagerProfile& first = Placed(Post(0), Location::Kitchen);
  Kitchen(0)->ShowManagerProfile();
  roster->HireManager(false);
  ASSERT_EQ(Current().profile.size(), 2u);
  ManagerProfile& second = Current().profile[1];
  EXPECT_FALSE(second.assign);
  // The manager in place keeps the post; the new one waits in the unassigned list until someone
  // assigns it.
  EXPECT_EQ(Post(0)->managerProfile, &first);
  ASSERT_EQ(Unassigned().size(), 1u);
  EXPECT_EQ(Unassigned()[0]->profile, &second);
  EXPECT_EQ(Current().kitchenRecruitment, 1);
  EXPECT_EQ(Current().elevatorRecruitment, 0);
  EXPECT_EQ(Current().restaurantRecruitment, 0);
  // Recruitment is counted per kind of post, so the kitchen hire must leave the elevator at its
  // base 200 and the restaurant at 300.
  roster->Close();
  Elevator()->ShowManagerProfile();
  EXPECT_EQ(TextOf(roster->managerPriceText), "200");  // the elevator's first price
  roster->Close();
  Hall()->ShowManagerProfile();
  EXPECT_EQ(TextOf(roster->managerPriceText), "300");
}

// Cash of 50 is below the price of 100. The press changes neither data nor cash and makes no
// sound, but its event is still recorded.
TEST_F(ManagerPopupTest, ACashHireWithTooLittleCashDoesNothingButIsReported) {
  Start({1}, 50);
  Kitchen(0)->ShowManagerProfile();
  EXPECT_EQ(roster->hireManagerButton->sprite, "ui/button_grey");
  TakeSounds();
  TakeEvents();
  roster->HireManager(false);
  EXPECT_TRUE(Current().profile.empty());
  EXPECT_EQ(Current().kitchenRecruitment, 0);
  EXPECT_EQ(data->database.cash, 50);
  EXPECT_TRUE(TakeSounds().empty());
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI ManagerPopup HireManager"});
}

// Step 6 is the one step left open. The press itself completes it, whether or not it hires anyone,
// and that in turn reveals the video hire button.
TEST_F(ManagerPopupTest, TheFirstCashHirePressCompletesTutorialStepSixEvenWhenTheCashIsShort) {
  Start({1}, 0, {1, 2, 3, 4, 5});
  EXPECT_FALSE(Shown(roster->hireSpecialButton));
  Kitchen(0)->ShowManagerProfile();
  // The hand points at the hire only once it can be paid.
  EXPECT_FALSE(Shown(roster->tutorial_6));
  // SetCash() adds its argument to the cash: 0 + 100 reaches the price and shows the hand, then
  // 100 - 100 hides it again.
  game->SetCash(100);
  EXPECT_TRUE(Shown(roster->tutorial_6));
  game->SetCash(-100);
  EXPECT_FALSE(Shown(roster->tutorial_6));
  // The step reports its start once, and hiding the hand again adds no further event.
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Step6 start"});
  roster->HireManager(false);
  EXPECT_TRUE(Current().profile.empty());
  EXPECT_TRUE(GameManager::IsDoneTutorial(6));
  EXPECT_TRUE(Shown(roster->hireSpecialButton));
  EXPECT_FALSE(Shown(roster->tutorial_6));
  // The order matters: the step's completion is recorded before the press.
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Step6 done", "UI ManagerPopup HireManager"}));
  roster->Close();
  Kitchen(0)->ShowManagerProfile();
  EXPECT_FALSE(Shown(roster->tutorial_6));
  // With the step done, reopening reports no new start; the single event comes from the Close()
  // just before.
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI ManagerPopup ClosePopup"});
}

// The old manager is boosting when it is replaced, so the swap has to end a boost as well as
// change the post.
TEST_F(ManagerPopupTest, AssigningOverAManagerSwapsThemAndEndsTheOldOnesBoostInAFullCooldown) {
  Start();
  ManagerProfile& old = Placed(Post(0), Location::Kitchen);
  ManagerProfile& next = Hired(Location::Kitchen, ManagerSkill::CookingSpeed);
  Post(0)->ManagerActivate();
  Kitchen(0)->ShowManagerProfile();
  TakeEvents();
  RowOf(next)->Assign();

  EXPECT_EQ(Post(0)->managerProfile, &next);
  EXPECT_TRUE(next.assign);
  EXPECT_FALSE(old.assign);
  EXPECT_EQ(old.state, ManagerState::Cooldown);
  // None of the 90 of boost has been used up, yet the cooldown starts at its full 20, and the cost
  // reduction is gone from the floor.
  EXPECT_EQ(old.remainingTime, kCooldown);
  EXPECT_EQ(Post(0)->boostController->upgradeCostReduced, 0);
  ASSERT_EQ(Assigned().size(), 1u);
  EXPECT_EQ(Assigned()[0]->profile, &next);
  ASSERT_EQ(Unassigned().size(), 1u);
  EXPECT_EQ(Unassigned()[0]->profile, &old);
  EXPECT_EQ(roster->profileItem.size(), 3u);  // one new row; the two set free are reused or waiting
  // The old manager is released before the new one is assigned, and the events come in that order.
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UI ManagerPopup UnassignManager", "UI ManagerPopup AssignManager"}));
}

// Two floors are needed: a manager placed on floor 0 must not be offered on floor 1, but once
// released it can be taken from there.
TEST_F(ManagerPopupTest, AKitchenManagerIsListedOnEveryFloorOnlyWhileUnassignedAndTakesItsNewFloor) {
  Start({1, 1});
  ManagerProfile& chef = Placed(Post(0), Location::Kitchen, 0);
  Kitchen(1)->ShowManagerProfile();
  // Both lists are empty here because the chef belongs to another floor's post, not to this one.
  EXPECT_TRUE(Assigned().empty());
  EXPECT_TRUE(Unassigned().empty());
  roster->Close();

  Kitchen(0)->ShowManagerProfile();
  Assigned()[0]->Unassign();
  EXPECT_FALSE(Post(0)->hasManager);
  EXPECT_EQ(Unassigned()[0]->profile, &chef);
  roster->Close();

  Kitchen(1)->ShowManagerProfile();
  ASSERT_EQ(Unassigned().size(), 1u);
  Unassigned()[0]->Assign();
  // Assigning also rewrites the stored floor from 0 to 1, so the profile and the post agree on
  // where the manager works.
  EXPECT_EQ(chef.kitchenFloor, 1);
  EXPECT_EQ(Post(1)->managerProfile, &chef);
  EXPECT_FALSE(Post(0)->hasManager);
}

// Cash hires draw a Junior about 1000 times in 1003, so a dozen hires without one show that
// Juniors are left out of the video draw rather than merely missed by luck.
TEST_F(ManagerPopupTest, AVideoHireIsNeverAJuniorAndIsWorthNothing) {
  Start();
  Elevator()->ShowManagerProfile();
  TakeEvents();
  for (int i = 0; i < 12; ++i) {
    roster->HireManager(true);
    // Each video is finished before the next request, so one hire is completed per pass.
    video->Finish();
  }
  ASSERT_EQ(Current().profile.size(), 12u);
  for (const ManagerProfile& p : Current().profile) {
    EXPECT_NE(p.experience, Experience::Junior);
    EXPECT_EQ(p.price, 0);
    EXPECT_EQ(p.location, Location::Elevator);
  }
  // The first hire finds the post empty and takes it; the other eleven stay unassigned.
  EXPECT_EQ(Elevator()->managerController->managerProfile, &Current().profile[0]);
  // Free hires count as recruitments too, although the cash stays at 1000.
  EXPECT_EQ(Current().elevatorRecruitment, 12);
  EXPECT_EQ(data->database.cash, 1000);
  std::vector<std::string> expected;
  for (int i = 0; i < 12; ++i) {
    expected.push_back("UI ManagerPopup HireManager");
    expected.push_back("Ads reward HireManager");
  }
  EXPECT_EQ(TakeEvents(), expected);

  // Index 5 is one of the unassigned hires. The reference must not be used after the sale, which
  // removes its element.
  ManagerProfile& free = Current().profile[5];
  RowOf(free)->Sell();
  EXPECT_EQ(TextOf(roster->sellManager->price), "0");
  roster->sellManager->Sell(false);
  EXPECT_EQ(data->database.cash, 1000);
  EXPECT_EQ(Current().profile.size(), 11u);
  EXPECT_EQ(Warning(), "Manager sold for <color=#FBFF00FF>0</color> coin");
}

// A missing video is caught before anything is recorded, so here, unlike a cash press without
// enough cash, not even the press is reported.
TEST_F(ManagerPopupTest, AVideoHireWithoutAVideoWarnsAndReportsNothing) {
  Start();
  video->ready = false;
  Kitchen(0)->ShowManagerProfile();
  TakeEvents();
  TakeSounds();
  roster->HireManager(true);
  EXPECT_EQ(Warning(), "No available video at the moment.");
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Notification"});
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_TRUE(video->pending.empty());
  EXPECT_TRUE(Current().profile.empty());
}

// The video was requested while the roster was open but finishes after Close(). The hire is
// dropped, while the reward event, the sound and one idle cash change still happen.
TEST_F(ManagerPopupTest, AVideoThatEndsAfterTheRosterClosedHiresNobodyButStillCounts) {
  Start();
  int idleChanges = 0;
  Subscription counted = game->onIdleCashChange.Subscribe([&idleChanges](double) { ++idleChanges; });
  Kitchen(0)->ShowManagerProfile();
  roster->HireManager(true);
  roster->Close();
  TakeEvents();
  TakeSounds();
  video->Finish();
  EXPECT_TRUE(Current().profile.empty());
  EXPECT_EQ(Current().kitchenRecruitment, 0);
  EXPECT_TRUE(Heard("Paper"));
  EXPECT_EQ(idleChanges, 1);
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"Ads reward HireManager"});
}

// Half of 1001 is 500.5 and pays 500, 2.5 pays 2, 3.5 pays 4 and 1.5 pays 2. The first two cases
// tell this rule from rounding halves up, which would give 501 and 3.
TEST_F(ManagerPopupTest, SellingAtHalfValueRoundsExactHalvesToEven) {
  Start();
  struct Case {
    double price;
    double paid;
    std::string shown;
  };
  for (const Case& c : std::vector<Case>{{1001, 500, "500"}, {5, 2, "2"}, {7, 4, "4"}, {3, 2, "2"}}) {
    // The previous sale has emptied the list, so each pass starts with this one manager.
    ManagerProfile& p = Hired(Location::Kitchen, ManagerSkill::UpgradeCost, c.price);
    Kitchen(0)->ShowManagerProfile();
    ManagerItem* row = RowOf(p);
    ASSERT_NE(row, nullptr);
    // The cash carries over from case to case, so the payment is measured as a difference.
    double before = data->database.cash;
    row->Sell();
    roster->sellManager->Sell(false);
    EXPECT_EQ(data->database.cash - before, c.paid) << c.price;
    EXPECT_EQ(Warning(), "Manager sold for <color=#FBFF00FF>" + c.shown + "</color> coin");
    EXPECT_TRUE(Current().profile.empty());
    // The row can still be inspected after the sale because it is hidden, not destroyed.
    EXPECT_FALSE(row->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(roster->sellManager->popup));
    roster->Close();
  }
}

// The same sale is tried twice: once with the dialog cancelled before the video ends, and once
// with it left open.
TEST_F(ManagerPopupTest, SellingForAVideoPaysTheFullValueOnlyWhileTheDialogIsOpen) {
  Start();
  ManagerProfile& kept = Hired(Location::Kitchen, ManagerSkill::UpgradeCost, 1001);
  Kitchen(0)->ShowManagerProfile();
  RowOf(kept)->Sell();
  roster->sellManager->Sell(true);
  roster->sellManager->Cancel();
  TakeEvents();
  video->Finish();
  EXPECT_EQ(Current().profile.size(), 1u);
  EXPECT_EQ(data->database.cash, 1000);
  // A sale cancelled before its video ends reports no reward, unlike a hire whose roster was
  // closed.
  EXPECT_TRUE(TakeEvents().empty());

  RowOf(kept)->Sell();
  roster->sellManager->Sell(true);
  video->Finish();
  // The full 1001 is paid, 1000 + 1001 = 2001, even though the message shortens the amount to 1K.
  EXPECT_EQ(data->database.cash, 2001);
  EXPECT_TRUE(Current().profile.empty());
  EXPECT_EQ(Warning(), "Manager sold for <color=#FBFF00FF>1K</color> coin");
  EXPECT_FALSE(Shown(roster->sellManager->popup));
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UI ManagerPopup SellManager", "Ads reward SellManager"}));
}

// Skipped and failed videos must behave alike, so the same steps run for both outcomes with the
// same unsold manager.
TEST_F(ManagerPopupTest, AVideoNotWatchedToTheEndHiresAndSellsNothing) {
  Start();
  ManagerProfile& kept = Hired(Location::Kitchen, ManagerSkill::UpgradeCost, 1001);
  Kitchen(0)->ShowManagerProfile();
  for (ShowResult outcome : {ShowResult::Skipped, ShowResult::Failed}) {
    SCOPED_TRACE(std::string(EnumName(outcome)));
    TakeEvents();
    roster->HireManager(true);
    video->Finish(outcome);
    EXPECT_EQ(Current().profile.size(), 1u) << "no free hire";

    RowOf(kept)->Sell();
    roster->sellManager->Sell(true);
    video->Finish(outcome);
    EXPECT_EQ(Current().profile.size(), 1u) << "no sale";
    EXPECT_EQ(data->database.cash, 1000);
    EXPECT_TRUE(Shown(roster->sellManager->popup)) << "the dialog stays for another choice";
    // The presses may leave events of their own, so the reward events are counted instead of
    // comparing the whole list.
    std::vector<std::string> reported = TakeEvents();
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "Ads reward HireManager"), 0);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "Ads reward SellManager"), 0);
    roster->sellManager->Cancel();
  }
}

// The sale goes through the dialog's own buttons, and the roster is then reopened to show that its
// list is rebuilt without the sold manager.
TEST_F(ManagerPopupTest, ClosingTheSellDialogSellsNothingAndASoldManagerIsGoneFromTheRoster) {
  Start();
  ManagerProfile& a = Hired(Location::Kitchen);
  ManagerProfile& b = Hired(Location::Kitchen);
  Kitchen(0)->ShowManagerProfile();
  RowOf(a)->Sell();
  EXPECT_TRUE(Shown(roster->sellManager->popup));
  Tap(roster->sellManager->popup, "Card/CloseButton");
  EXPECT_FALSE(Shown(roster->sellManager->popup));
  // Closing clears both callbacks, so the dialog keeps nothing that could still sell the manager
  // it was opened for.
  EXPECT_FALSE(roster->sellManager->onSellHalf || roster->sellManager->onSellFull);
  EXPECT_EQ(Current().profile.size(), 2u);
  EXPECT_EQ(Unassigned().size(), 2u);

  RowOf(a)->Sell();
  Tap(roster->sellManager->popup, "Card/SellHalfButton");
  EXPECT_EQ(Unassigned().size(), 1u);
  roster->Close();
  Kitchen(0)->ShowManagerProfile();
  ASSERT_EQ(Unassigned().size(), 1u);
  // After the first manager is erased, the second must still be found at the address taken before
  // the sale.
  EXPECT_EQ(Unassigned()[0]->profile, &b);
}

TEST_F(ManagerPopupTest, TheCardsTellGradeSkillDurationAndEffect) {
  Start();
  struct Case {
    ManagerSkill skill;
    std::string row;
    std::string dialog;
  };
  // The cases follow the numeric order of ManagerSkill, because case i also expects the sprite
  // ui/skill_i. The dialog writes the upgrade cost without the percent sign that the row has.
  std::vector<Case> cases = {{ManagerSkill::UpgradeCost, "-20% Upgrade Cost", "-20 Upgrade Cost"},
                             {ManagerSkill::WalkingSpeed, "x2 Walking Speed", "x2 Walking Speed"},
                             {ManagerSkill::CookingSpeed, "x2 Cooking Speed", "x2 Cooking Speed"},
                             {ManagerSkill::LoadingSpeed, "x2 Loading Speed", "x2 Loading Speed"},
                             {ManagerSkill::MovementSpeed, "x2 Movement Speed", "x2 Movement Speed"},
                             {ManagerSkill::LoadExpansion, "x2 Load Expansion", "x2 Load Expansion"}};
  for (const Case& c : cases) Hired(Location::Kitchen, c.skill, 1500, Experience::Expert);
  Kitchen(0)->ShowManagerProfile();
  for (size_t i = 0; i < cases.size(); ++i) {
    ManagerProfile& p = Current().profile[i];
    ManagerItem* row = RowOf(p);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(TextOf(row->effectiveText), cases[i].row);
    // The duration of 90 is split into minutes and seconds: 1m30s.
    EXPECT_EQ(TextOf(row->durationText), "Duration: 1m30s");
    EXPECT_EQ(TextOf(row->experienceText), "Expert");
    EXPECT_EQ(row->experienceText->color, Color::FromHex(0xD9A6FFFF));
    EXPECT_EQ(row->experienceText->outlineColor, Color::FromHex(0x8E4FD0FF));
    EXPECT_EQ(row->avatarImage->sprite, "ui/manager_expert");
    EXPECT_EQ(row->skillImage->sprite, "ui/skill_" + std::to_string(i));
    row->Sell();
    SellManagerPopup& dialog = *roster->sellManager;
    EXPECT_EQ(TextOf(dialog.effective), cases[i].dialog);
    // The dialog shows the full price, 1500, in short form, not the half paid for a sale without a
    // video.
    EXPECT_EQ(TextOf(dialog.price), "1.5K");
    EXPECT_EQ(TextOf(dialog.experience), "Expert");
    EXPECT_EQ(dialog.skillIamge->sprite, "ui/skill_" + std::to_string(i));
    dialog.Cancel();
  }
}

// Two conditions are tested in turn: a ready manager without a post does not start, and an
// assigned one that is already boosting does not start again.
TEST_F(ManagerPopupTest, ActivatingFromARowStartsOnlyAReadyAssignedManager) {
  Start();
  ManagerProfile& boss = Placed(Post(0), Location::Kitchen);
  ManagerProfile& spare = Hired(Location::Kitchen);
  Kitchen(0)->ShowManagerProfile();
  TakeEvents();
  RowOf(spare)->Activate();
  EXPECT_EQ(spare.state, ManagerState::Ready);
  EXPECT_TRUE(TakeEvents().empty());

  ManagerItem* row = RowOf(boss);
  row->Activate();
  EXPECT_EQ(boss.state, ManagerState::Boosting);
  EXPECT_EQ(row->skillImage->sprite, "ui/skill_0_off");
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI ManagerPopup ActiveManager"});
  row->Activate();
  // The second press neither restarts the boost nor sends the manager into cooldown, and it is not
  // reported.
  EXPECT_EQ(boss.remainingTime, kDuration);
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ManagerPopupTest, ThePopupNamesThePostItIsFor) {
  Start({1, 1, 1});
  struct Case {
    std::function<void()> open;
    const char* post;
  };
  // Floors are counted from 0 in the code and from 1 in the text, so floor index 2 reads as
  // Kitchen floor 3.
  for (const Case& c : {Case{[&] { Kitchen(2)->ShowManagerProfile(); }, "Kitchen floor 3"},
                        Case{[&] { Kitchen(0)->ShowManagerProfile(); }, "Kitchen floor 1"},
                        Case{[&] { roster->Show(game->elevator); }, "Elevator"},
                        Case{[&] { roster->Show(game->restaurant); }, "Restaurant"}}) {
    c.open();
    EXPECT_EQ(TextOf(roster->postText), c.post);
    roster->Close();
  }
}

// The price is 100. Cash of 50 is too little, 50 + 50 = 100 is exactly enough and turns the button
// green, and 99 turns it grey again.
TEST_F(ManagerPopupTest, ThePriceAndItsLookFollowEveryCashChangeWhileOpen) {
  Start({1}, 50);
  Kitchen(0)->ShowManagerProfile();
  EXPECT_EQ(roster->hireManagerButton->sprite, "ui/button_grey");
  game->SetCash(50);
  EXPECT_EQ(roster->hireManagerButton->sprite, "ui/button_green");
  game->SetCash(-1);
  EXPECT_EQ(roster->hireManagerButton->sprite, "ui/button_grey");
  EXPECT_EQ(TextOf(roster->managerPriceText), "100");
}

// Cash of 150 covers the first price but not the second. The video leaves the cash alone, so the
// button turns grey purely because the price has moved.
TEST_F(ManagerPopupTest, AFreeHireStillMovesTheShownPriceToTheNextHire) {
  Start({1}, 150);
  Kitchen(0)->ShowManagerProfile();
  ASSERT_EQ(TextOf(roster->managerPriceText), "100");
  roster->HireManager(true);
  video->Finish();
  // The expected price is asked for with one hire already made. The check after it makes sure that
  // price really exceeds the cash, since the grey button would prove nothing otherwise.
  const double next = GameProcess::Instance()->GetManagerPrice(1, Location::Kitchen);
  ASSERT_GT(next, 150);
  EXPECT_EQ(TextOf(roster->managerPriceText), GameUtilities::Currencies::Convert(next));
  EXPECT_EQ(roster->hireManagerButton->sprite, "ui/button_grey");
}

// Three openings with three managers must leave three rows in total, not nine.
TEST_F(ManagerPopupTest, RowsAreHiddenOnCloseAndReusedAtTheNextOpening) {
  Start();
  for (int i = 0; i < 3; ++i) Hired(Location::Kitchen);
  for (int opening = 0; opening < 3; ++opening) {
    Kitchen(0)->ShowManagerProfile();
    EXPECT_EQ(Unassigned().size(), 3u);
    roster->Close();
    EXPECT_EQ(roster->ShownRows(), 0);
  }
  EXPECT_EQ(roster->profileItem.size(), 3u);
  // Rows placed later appear above earlier ones.
  Kitchen(0)->ShowManagerProfile();
  EXPECT_EQ(Unassigned()[0]->profile, &Current().profile[2]);
  // Reopening also leaves the list at its starting scroll position.
  EXPECT_EQ(roster->unassignContent->anchoredPosition, Vector2(0, 0));
}

// The sale has to clear the post as well as the data, because the post holds a pointer to the
// erased profile.
TEST_F(ManagerPopupTest, SellingTheAssignedManagerAlsoFreesItsPost) {
  Start();
  Placed(Post(0), Location::Kitchen);
  Kitchen(0)->ShowManagerProfile();
  Assigned()[0]->Sell();
  roster->sellManager->Sell(false);
  EXPECT_TRUE(Current().profile.empty());
  EXPECT_FALSE(Post(0)->hasManager);
  EXPECT_EQ(Post(0)->managerProfile, nullptr);
  EXPECT_TRUE(Assigned().empty());
}

// Drives the popup through its button paths, so a renamed object or a wrong binding fails here.
// Cash of 10000 covers both hires, at 100 and 200.
TEST_F(ManagerPopupTest, TheRostersControlsReachItsOperations) {
  Start({1}, 10000);
  Kitchen(0)->ShowManagerProfile();
  GameObject* card = roster->targetPopup->Find("Card");
  Tap(card, "HireButton");
  Tap(card, "HireButton");
  ASSERT_EQ(Current().profile.size(), 2u);
  Tap(Assigned()[0]->gameObject(), "AssignedLayout/UnassignButton");
  EXPECT_FALSE(Post(0)->hasManager);
  // The lists are read afresh after every tap, because assigning and unassigning move managers
  // between them.
  ASSERT_EQ(Unassigned().size(), 2u);
  Tap(Unassigned()[0]->gameObject(), "UnassignLayout/AssignButton");
  EXPECT_TRUE(Post(0)->hasManager);
  Tap(Unassigned()[0]->gameObject(), "UnassignLayout/SellButton");
  EXPECT_TRUE(Shown(roster->sellManager->popup));
  Tap(card, "HireSpecialButton");
  // The video is requested but not finished, so one pending entry is all that this tap should
  // leave.
  EXPECT_EQ(video->pending.size(), 1u);
  Tap(card, "CloseButton");
  EXPECT_FALSE(Shown(roster->targetPopup));
}

}  // namespace
