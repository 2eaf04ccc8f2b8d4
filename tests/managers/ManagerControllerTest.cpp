/*
 * Checks how a ManagerController takes a manager's skill through ready, boosting and cooldown, and
 * how it writes the skill's strength into the BoostController beside it. The fixture wires up one
 * location by hand and fills the skill tables; a test then puts a profile in the record, points
 * managerProfile at it and calls ManagerAssign. The profile holds the state, the time left and the
 * last active stamp, so it carries the skill from one assignment to the next. Two times are moved
 * separately: Run drives the countdowns, while Clock::Advance moves the wall clock that the
 * catch-up on assign or resume reads.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/GameUtilities.h"
#include "managers/BoostController.h"
#include "managers/ManagerController.h"
#include "ManagersWorld.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonLibrary.h"
#include "platform/ui/Image.h"

namespace {

using managers_test::World;

// One slot, a skin per grade; enough to see which look the figure takes.
const char* kFigure = R"({
  "figures": {
    "managerTest": {
      "bones": [ {"name": "root"} ],
      "slots": [ {"name": "body", "bone": "root", "attachment": "body"} ],
      "skins": {
        "default":   { "body": { "body": {"sprite": "figures/a", "width": 1, "height": 1} } },
        "Manager01": { "body": { "body": {"sprite": "figures/b", "width": 1, "height": 1} } },
        "Manager02": { "body": { "body": {"sprite": "figures/c", "width": 1, "height": 1} } },
        "Manager03": { "body": { "body": {"sprite": "figures/d", "width": 1, "height": 1} } }
      },
      "animations": { "Idle": { "duration": 1 } }
    }
  }
})";

// The two lengths differ so that a full boost and a full cooldown cannot be mistaken for each
// other in the expected values.
constexpr int kDuration = 10;
constexpr int kCooldown = 20;

class ManagerControllerTest : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    // The figure has to be loaded before BuildLocation names it as the skeleton, and a failed load
    // ends the setup here.
    ASSERT_EQ(SkeletonLibrary::Shared().LoadText(kFigure, "managerTest"), "");
    // Every skill of every grade lasts 10 s and cools down 20 s; the strength tells them apart.
    int strength = 2;
    // Grades are the outer loop and skills the inner one, so strengths run from 2 to 25 without
    // repeats. Starting at 2 keeps each of them apart from the neutral values 0 and 1. In the row
    // the cooldown comes before the duration.
    for (Experience e : {Experience::Junior, Experience::Senior, Experience::Expert, Experience::Master})
      for (int s = 0; s < 6; ++s)
        config.skillEffective.push_back({strength++, kCooldown, kDuration, static_cast<ManagerSkill>(s), e});
    // The icon name carries the skill's number, which lets a test tell from the sprite which skill
    // was looked up.
    for (int s = 0; s < 6; ++s)
      config.skillRate.push_back({1, static_cast<ManagerSkill>(s), "ui/skill_" + std::to_string(s), "ui/off"});
    StartWorld();
    BuildLocation();
  }

  void BuildLocation() {
    GameObject* root = scene.CreateGameObject("Kitchen");
    boost = root->AddComponent<BoostController>();
    manager = root->AddComponent<ManagerController>();
    manager->boostController = boost;
    manager->emptyManager = scene.CreateGameObject("Empty", root);
    manager->targetManager = scene.CreateGameObject("Manager", root);
    manager->activeButton = scene.CreateGameObject("Activate", manager->targetManager);
    manager->boostEffect = scene.CreateGameObject("Effect", root);
    manager->timeText = scene.CreateGameObject("Time", root)->AddComponent<Text>();
    manager->skillSprite = scene.CreateGameObject("Skill", root)->AddComponent<Image>();
    manager->skeletonGraphic = manager->targetManager->AddComponent<SkeletonAnimation>();
    manager->skeletonGraphic->skeleton = "managerTest";
    // The location starts out like one without a manager: figure and effect hidden, the empty
    // marker left active.
    manager->targetManager->SetActive(false);
    manager->boostEffect->SetActive(false);
    // Counts the calls of the location's start callback, so a test can require exactly one per
    // assignment.
    manager->managerAssign = [this] { ++starts; };
  }

  // Returns a reference to the profile inside the record, so what the controller writes can be
  // read back through it. Each call appends, so tests that loop over cases leave several profiles
  // behind.
  ManagerProfile& Hire(ManagerSkill skill, Experience experience = Experience::Junior) {
    ManagerProfile p;
    p.assign = true;
    p.skill = skill;
    p.experience = experience;
    return Current().profile.push_back(p);
  }

  ManagerProfile& AssignNew(ManagerSkill skill, Experience experience = Experience::Junior) {
    ManagerProfile& p = Hire(skill, experience);
    // The pointer must be set before ManagerAssign, which takes the manager from it;
    // ManagerUnassign clears it again.
    manager->managerProfile = &p;
    manager->ManagerAssign();
    return p;
  }

  // Repeats the numbering of the loop in SetUp: a Senior (1) with skill 2 has 2 + 1 * 6 + 2 = 10.
  // It holds only while the enum values follow the order of that loop.
  int Strength(Experience e, ManagerSkill s) const { return 2 + static_cast<int>(e) * 6 + static_cast<int>(s); }

  // The cost reduction is neutral at 0, while the other fields are multipliers and neutral at 1.
  void ExpectNeutral() const {
    EXPECT_EQ(boost->upgradeCostReduced, 0);
    EXPECT_EQ(boost->walkingSpeedBoost, 1);
    EXPECT_EQ(boost->cookingSpeedBoost, 1);
    EXPECT_EQ(boost->loadingSpeedBoost, 1);
    EXPECT_EQ(boost->loadExpansionBoost, 1);
    EXPECT_EQ(boost->movementSpeedBoost, 1);
  }

  BoostController* boost = nullptr;
  ManagerController* manager = nullptr;
  int starts = 0;
};

TEST_F(ManagerControllerTest, AssignShowsTheFigureInTheLookOfItsGradeAndStartsTheLocation) {
  // The before column sets the skin the figure wears ahead of the assignment. The master starts
  // from Manager03 rather than default, so that keeping a look differs from falling back to the
  // default one.
  struct Case { Experience grade; const char* before; const char* after; } cases[] = {
      {Experience::Junior, "default", "Manager02"},
      {Experience::Senior, "default", "Manager03"},
      {Experience::Expert, "default", "Manager01"},
      {Experience::Master, "Manager03", "Manager03"},  // a master keeps the look it has
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.grade)));
    // The figure is shared by all cases, so the look left by the previous grade has to be replaced
    // first.
    manager->skeletonGraphic->SetSkin(c.before);
    starts = 0;
    AssignNew(ManagerSkill::CookingSpeed, c.grade);
    EXPECT_EQ(manager->skeletonGraphic->CurrentSkin(), c.after);
    EXPECT_TRUE(manager->hasManager);
    EXPECT_FALSE(manager->emptyManager->activeSelf());
    EXPECT_TRUE(manager->targetManager->activeSelf());
    EXPECT_TRUE(manager->activeButton->activeSelf());
    EXPECT_EQ(manager->skillSprite->sprite, "ui/skill_2");
    EXPECT_EQ(starts, 1);
    manager->ManagerUnassign();
    EXPECT_FALSE(manager->hasManager);
    // The controller lets go of the profile here, so a later assignment has to set the pointer
    // again.
    EXPECT_EQ(manager->managerProfile, nullptr);
    EXPECT_TRUE(manager->emptyManager->activeSelf());
    EXPECT_FALSE(manager->targetManager->activeSelf());
  }
}

TEST_F(ManagerControllerTest, SkillBoostsForItsDurationThenCoolsDownThenIsReadyAgain) {
  ManagerProfile& p = AssignNew(ManagerSkill::WalkingSpeed);
  TakeSounds();
  manager->ManagerActivate();
  // The wall clock has not been moved since the activation, so this text equals the stamp the
  // activation wrote.
  std::string started = GameUtilities::DateTime::Now();
  EXPECT_EQ(p.state, ManagerState::Boosting);
  EXPECT_EQ(p.remainingTime, kDuration);
  EXPECT_EQ(p.lastActive, started);
  EXPECT_EQ(boost->walkingSpeedBoost, Strength(Experience::Junior, ManagerSkill::WalkingSpeed));
  EXPECT_FALSE(manager->activeButton->activeSelf());
  EXPECT_TRUE(manager->boostEffect->activeSelf());
  EXPECT_EQ(manager->timeText->text, "10s");
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Boost"});

  Run(1);
  EXPECT_EQ(manager->timeText->text, "9s");
  // With the second above this makes 9.75 s; nine whole seconds have been counted, so one is still
  // shown and the boost still applies.
  Run(8.75);  // 9.75 s in: the last second of the boost
  EXPECT_EQ(p.state, ManagerState::Boosting);
  EXPECT_EQ(manager->timeText->text, "1s");
  EXPECT_NE(boost->walkingSpeedBoost, 1);

  // Moving the wall clock gives the cooldown a stamp that differs from the activation's. The
  // running countdown follows Run alone, so these 10 seconds do not shorten the cooldown.
  Clock::Advance(10);
  Run(0.25);  // 10 s: the boost ends and the cooldown counts from now
  EXPECT_EQ(p.state, ManagerState::Cooldown);
  EXPECT_EQ(p.remainingTime, kCooldown);
  EXPECT_EQ(p.lastActive, GameUtilities::DateTime::Now());
  ExpectNeutral();
  EXPECT_FALSE(manager->boostEffect->activeSelf());
  EXPECT_EQ(manager->timeText->text, "20s");
  EXPECT_FALSE(manager->activeButton->activeSelf());

  // Nineteen whole seconds of the cooldown are counted here, leaving one; the next quarter second
  // completes the twentieth.
  Run(19.75);
  EXPECT_EQ(p.state, ManagerState::Cooldown);
  EXPECT_EQ(manager->timeText->text, "1s");
  Run(0.25);
  EXPECT_EQ(p.state, ManagerState::Ready);
  EXPECT_EQ(manager->timeText->text, "");
  EXPECT_TRUE(manager->activeButton->activeSelf());
  EXPECT_FALSE(manager->IsRunning(manager->cooldown));
}

TEST_F(ManagerControllerTest, EachSkillWritesOnlyItsOwnMultiplier) {
  for (int s = 0; s < 6; ++s) {
    auto skill = static_cast<ManagerSkill>(s);
    SCOPED_TRACE(std::string(EnumName(skill)));
    // Senior strengths run from 8 to 13, so a value written to the wrong field cannot pass for a
    // neutral one.
    AssignNew(skill, Experience::Senior);
    manager->ManagerActivate();
    int e = Strength(Experience::Senior, skill);
    auto f = static_cast<float>(e);
    EXPECT_EQ(boost->upgradeCostReduced, skill == ManagerSkill::UpgradeCost ? e : 0);
    EXPECT_EQ(boost->walkingSpeedBoost, skill == ManagerSkill::WalkingSpeed ? f : 1);
    EXPECT_EQ(boost->cookingSpeedBoost, skill == ManagerSkill::CookingSpeed ? f : 1);
    EXPECT_EQ(boost->loadingSpeedBoost, skill == ManagerSkill::LoadingSpeed ? f : 1);
    EXPECT_EQ(boost->movementSpeedBoost, skill == ManagerSkill::MovementSpeed ? f : 1);
    EXPECT_EQ(boost->loadExpansionBoost, skill == ManagerSkill::LoadExpansion ? f : 1);
    // Unassigning in the middle of the boost must take the multiplier back, or it would leak into
    // the next skill's checks.
    manager->ManagerUnassign();
    ExpectNeutral();
  }
}

TEST_F(ManagerControllerTest, UpgradeCostSkillRepricesWhenItStartsEndsAndIsUnassigned) {
  AssignNew(ManagerSkill::UpgradeCost);
  manager->ManagerActivate();
  // The repricing is seen as a cash event, here one carrying 1000, sent although the test spends
  // nothing.
  EXPECT_EQ(cashEvents, std::vector<double>{1000});
  Run(kDuration);
  EXPECT_EQ(cashEvents.size(), 2u);  // the boost ended
  // By now the skill is cooling down and the reduction is already gone, yet the unassignment still
  // sends its own event.
  manager->ManagerUnassign();
  EXPECT_EQ(cashEvents.size(), 3u);

  cashEvents.clear();
  AssignNew(ManagerSkill::CookingSpeed);
  manager->ManagerActivate();
  Run(kDuration);
  manager->ManagerUnassign();
  EXPECT_TRUE(cashEvents.empty());  // other skills change no price
}

// The phase began `away` seconds before the next start and had `left` seconds when it was saved.
TEST_F(ManagerControllerTest, AssignCatchesTheSkillUpFromTheWallClock) {
  // Time beyond the boost is taken from the cooldown: 15 s away is 10 s of boost plus 5 s of
  // cooldown, leaving 20 - 5 = 15; at 30 s both phases are used up. Otherwise the smaller of the
  // saved time and the phase length minus the time away stands: a cooldown saved with 7 left after
  // 5 s away keeps 7, since the clock alone would give 20 - 5 = 15.
  struct Case {
    ManagerState saved;
    int left;
    int away;
    ManagerState state;
    int remaining;
    bool boosted;
  } cases[] = {
      {ManagerState::Boosting, 10, 4, ManagerState::Boosting, 6, true},    // reopened mid-boost
      {ManagerState::Boosting, 10, 9, ManagerState::Boosting, 1, true},
      {ManagerState::Boosting, 10, 10, ManagerState::Cooldown, 20, false},  // cooldown from the boost's end
      {ManagerState::Boosting, 10, 15, ManagerState::Cooldown, 15, false},
      {ManagerState::Boosting, 10, 29, ManagerState::Cooldown, 1, false},
      {ManagerState::Boosting, 10, 30, ManagerState::Ready, 0, false},     // longer than both phases
      {ManagerState::Boosting, 10, 5000, ManagerState::Ready, 0, false},
      {ManagerState::Cooldown, 20, 5, ManagerState::Cooldown, 15, false},
      {ManagerState::Cooldown, 20, 20, ManagerState::Ready, 0, false},
      // A clock set back counts no time away and never lengthens what was left.
      {ManagerState::Boosting, 10, -100, ManagerState::Boosting, 10, true},
      {ManagerState::Boosting, 4, -100, ManagerState::Boosting, 4, true},
      {ManagerState::Cooldown, 7, -100, ManagerState::Cooldown, 7, false},
      // The countdown counted more seconds than the wall clock shows: what was left stands.
      {ManagerState::Cooldown, 7, 5, ManagerState::Cooldown, 7, false},
      {ManagerState::Boosting, 3, 2, ManagerState::Boosting, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.saved)) + " left " + std::to_string(c.left) + " away " +
                 std::to_string(c.away));
    ManagerProfile& p = Hire(ManagerSkill::LoadingSpeed);
    p.state = c.saved;
    p.remainingTime = c.left;
    // Stamping the present and then advancing the clock is what makes the phase begin `away`
    // seconds ago. The clock is not reset between cases, so each one has to take its own stamp; a
    // negative value moves it back.
    p.lastActive = GameUtilities::DateTime::Now();
    Clock::Advance(c.away);
    manager->managerProfile = &p;
    manager->ManagerAssign();
    EXPECT_EQ(p.state, c.state);
    EXPECT_EQ(p.remainingTime, c.remaining);
    EXPECT_EQ(boost->loadingSpeedBoost != 1, c.boosted);
    // State and routine have to agree: a phase without its countdown would never end, and a ready
    // skill must have none running.
    EXPECT_EQ(manager->IsRunning(manager->boosting), c.state == ManagerState::Boosting);
    EXPECT_EQ(manager->IsRunning(manager->cooldown), c.state == ManagerState::Cooldown);
    EXPECT_EQ(manager->activeButton->activeSelf(), c.state == ManagerState::Ready);
    manager->ManagerUnassign();
  }
}

// A boost that ended while away turns into a cooldown that starts at the boost's end; each later
// catch-up (a restart, a resume) counts from there. The boost lasts 10 s, its cooldown 20 s.
TEST_F(ManagerControllerTest, ACooldownAfterABoostThatEndedAwayCountsFromTheBoostsEndEveryTime) {
  // For 15 then 5, the first assignment is 5 s into the cooldown and the second 10 s, leaving 20 -
  // 10 = 10. Had the first one stamped its own time instead of the boost's end, the second would
  // count only 5 s and leave 15. For 12 then 18, 2 + 18 = 20 uses up the cooldown.
  struct Case { int firstAway, secondAway; ManagerState state; int remaining; } cases[] = {
      {15, 5, ManagerState::Cooldown, 10},
      {12, 17, ManagerState::Cooldown, 1},
      {12, 18, ManagerState::Ready, 0},
      {10, 0, ManagerState::Cooldown, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstAway) + " then " + std::to_string(c.secondAway));
    ManagerProfile& p = Hire(ManagerSkill::LoadingSpeed);
    p.state = ManagerState::Boosting;
    p.remainingTime = kDuration;
    p.lastActive = GameUtilities::DateTime::Now();
    // The clock moves in two steps so that the moment of the boost's end can be recorded on the
    // way. This needs firstAway to be at least the boost's length.
    Clock::Advance(kDuration);
    std::string boostEnd = GameUtilities::DateTime::Now();
    Clock::Advance(c.firstAway - kDuration);
    manager->managerProfile = &p;
    manager->ManagerAssign();
    ASSERT_EQ(p.state, ManagerState::Cooldown);
    EXPECT_EQ(p.lastActive, boostEnd);
    // Unassigning during a cooldown leaves its stamp and time left alone, so the second assignment
    // starts from what the first one stored.
    manager->ManagerUnassign();

    Clock::Advance(c.secondAway);
    manager->managerProfile = &p;
    manager->ManagerAssign();
    EXPECT_EQ(p.state, c.state);
    EXPECT_EQ(p.remainingTime, c.remaining);
    EXPECT_EQ(manager->IsRunning(manager->cooldown), c.state == ManagerState::Cooldown);
    manager->ManagerUnassign();
  }
}

// Activated, then paused `away` seconds into the boost: the resume catches the phase up.
TEST_F(ManagerControllerTest, ResumeCatchesTheSkillUpFromTheWallClock) {
  struct Case { int away; ManagerState state; int remaining; const char* shown; bool boosted; } cases[] = {
      {4, ManagerState::Boosting, 6, "6s", true},
      {15, ManagerState::Cooldown, 15, "15s", false},  // the boost ended during the pause
      {40, ManagerState::Ready, 0, "", false},
      {-50, ManagerState::Boosting, 10, "10s", true},  // clock set back: no time away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("away " + std::to_string(c.away));
    ManagerProfile& p = AssignNew(ManagerSkill::UpgradeCost);
    manager->ManagerActivate();
    // Drops the event sent by the activation, so whatever is found later comes from the resume.
    cashEvents.clear();
    // No frames run between pause and resume, so the change in time left can come only from the
    // wall clock: 10 - 4 = 6 in the first case.
    Application::SetPaused(true);
    Clock::Advance(c.away);
    Application::SetPaused(false);
    EXPECT_EQ(p.state, c.state);
    EXPECT_EQ(p.remainingTime, c.remaining);
    EXPECT_EQ(manager->timeText->text, c.shown);
    EXPECT_EQ(boost->upgradeCostReduced != 0, c.boosted);
    EXPECT_EQ(manager->boostEffect->activeSelf(), c.boosted);
    EXPECT_EQ(manager->activeButton->activeSelf(), c.state == ManagerState::Ready);
    EXPECT_EQ(manager->IsRunning(manager->boosting), c.state == ManagerState::Boosting);
    EXPECT_EQ(manager->IsRunning(manager->cooldown), c.state == ManagerState::Cooldown);
    EXPECT_FALSE(cashEvents.empty()) << "prices follow the reduction";
    // The resume must not leave the old countdown running beside a new one; two of them would take
    // 2 off in this second instead of 1.
    Run(1);
    if (c.remaining > 0) { EXPECT_EQ(p.remainingTime, c.remaining - 1) << "one countdown goes on"; }
    manager->ManagerUnassign();
  }
}

TEST_F(ManagerControllerTest, ANeverUsedManagerOrAPhaseWithNoTimeLeftIsReady) {
  // No time left means ready, whatever state was saved. A boost saved with 0 goes straight to
  // ready and does not pass through a cooldown.
  struct Case { ManagerState saved; int remaining; const char* lastActive; } cases[] = {
      {ManagerState::Ready, 0, ""},
      {ManagerState::Cooldown, 0, ""},  // would otherwise never become usable again
      {ManagerState::Boosting, 0, ""},
  };
  for (const Case& c : cases) {
    ManagerProfile& p = Hire(ManagerSkill::WalkingSpeed);
    p.state = c.saved;
    p.remainingTime = c.remaining;
    p.lastActive = c.lastActive;
    manager->managerProfile = &p;
    manager->ManagerAssign();
    EXPECT_EQ(p.state, ManagerState::Ready);
    EXPECT_TRUE(manager->activeButton->activeSelf());
    manager->ManagerUnassign();
  }
}

TEST_F(ManagerControllerTest, UnassignDuringABoostForfeitsItAndReassignResumesTheCooldown) {
  ManagerProfile& p = AssignNew(ManagerSkill::MovementSpeed);
  manager->ManagerActivate();
  // Frames and wall clock both move 3 s, so the countdown and the stamps agree when the manager
  // leaves.
  Run(3);
  Clock::Advance(3);
  manager->ManagerUnassign();
  ExpectNeutral();
  // The 7 seconds of boost still left are lost, and a full cooldown starts at the moment of the
  // unassignment.
  EXPECT_EQ(p.state, ManagerState::Cooldown);
  EXPECT_EQ(p.remainingTime, kCooldown);
  EXPECT_EQ(p.lastActive, GameUtilities::DateTime::Now());
  EXPECT_FALSE(manager->boostEffect->activeSelf());
  EXPECT_EQ(manager->timeText->text, "");
  Run(5);
  EXPECT_EQ(p.remainingTime, kCooldown);  // no routine counts for an absent manager

  // Only these 5 seconds count towards the cooldown, 20 - 5 = 15; the frames run above did not
  // move the wall clock.
  Clock::Advance(5);
  manager->managerProfile = &p;
  manager->ManagerAssign();
  EXPECT_EQ(p.state, ManagerState::Cooldown);
  EXPECT_EQ(p.remainingTime, 15);
  EXPECT_EQ(manager->timeText->text, "15s");
  ExpectNeutral();
}

TEST_F(ManagerControllerTest, UnassignWhileReadyOrCoolingDownKeepsTheSkillTiming) {
  for (ManagerState state : {ManagerState::Ready, ManagerState::Cooldown}) {
    ManagerProfile& p = Hire(ManagerSkill::CookingSpeed);
    p.state = state;
    // 12 is what a 20 s cooldown has left after the 8 s the clock moves below, so saved time and
    // clock agree.
    p.remainingTime = state == ManagerState::Ready ? 0 : 12;
    p.lastActive = GameUtilities::DateTime::Now();
    Clock::Advance(8);
    manager->managerProfile = &p;
    manager->ManagerAssign();
    // The copy is taken after the assignment, so the comparison covers only what the unassignment
    // does to the profile.
    ManagerProfile before = p;
    manager->ManagerUnassign();
    EXPECT_EQ(p, before);
  }
}

TEST_F(ManagerControllerTest, ActivatingASkillThatIsNotReadyChangesNothing) {
  ManagerProfile& p = AssignNew(ManagerSkill::CookingSpeed);
  manager->ManagerActivate();
  Run(2);
  manager->ManagerActivate();
  // The second activation neither refills the boost to 10 nor starts the cooldown early; the 8
  // seconds left stand.
  EXPECT_EQ(p.remainingTime, kDuration - 2);
  Run(1);
  EXPECT_EQ(p.remainingTime, kDuration - 3);  // one countdown, not two

  manager->ManagerUnassign();
  // There is no profile to work on now, so the call has to return without effect. The cooldown
  // seen below comes from unassigning during the boost.
  manager->ManagerActivate();  // nobody assigned
  EXPECT_EQ(p.state, ManagerState::Cooldown);
}

TEST_F(ManagerControllerTest, ASecondAssignDoesNotRunTwoCountdowns) {
  ManagerProfile& p = AssignNew(ManagerSkill::CookingSpeed);
  manager->ManagerActivate();
  // The wall clock has not moved, so the catch-up leaves 10 s. The countdown already running must
  // be replaced: one leaves 9 after a second, two would leave 8.
  manager->ManagerAssign();
  Run(1);
  EXPECT_EQ(p.remainingTime, kDuration - 1);
}

}  // namespace
