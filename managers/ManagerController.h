#pragma once
// The run-time side of the manager assigned to one location (a kitchen floor, the elevator or
// the restaurant): shows the manager figure in the look of its grade, starts the location
// working, and runs the skill cycle Ready -> Boosting -> Cooldown -> Ready, one step a second.
// The phase and its start time live in the saved ManagerProfile, so ManagerAssign can catch the
// cycle up from the wall clock after a restart or after the manager was away.
//
// The controller must sit on an object that stays active while the location exists (its routines
// stop when their object is deactivated); the activation control belongs inside targetManager,
// so hiding the figure also hides it.

#include <functional>
#include <optional>
#include <string>

#include "core/Database.h"
#include "platform/Component.h"
#include "platform/Routine.h"

class BoostController;
class GameObject;
class Image;
class SkeletonAnimation;
class Text;

class ManagerController : public Component {
 public:
  // Scene references, set when the location is built.
  Text* timeText = nullptr;  // seconds left of the running phase; empty when ready or absent
  Image* skillSprite = nullptr;
  GameObject* activeButton = nullptr;  // shown only while the manager is Ready
  GameObject* emptyManager = nullptr;  // placeholder while nobody is assigned
  GameObject* targetManager = nullptr;  // the manager figure
  GameObject* boostEffect = nullptr;  // shown while the skill runs
  BoostController* boostController = nullptr;  // the location's multipliers (borrowed)
  SkeletonAnimation* skeletonGraphic = nullptr;  // its skin gives the look of the grade

  // The assigned manager: a record of the saved profile list (borrowed), or none.
  ManagerProfile* managerProfile = nullptr;
  bool hasManager = false;
  // The location's start operation, set by the location when it initialises.
  std::function<void()> managerAssign;
  RoutineHandle cooldown;
  RoutineHandle boosting;
  WaitForSeconds waitForSeconds{1.0};

  // Shows the manager set in managerProfile just before, resumes its skill from the wall clock
  // and starts the location.
  void ManagerAssign();
  // On resume the running phase catches up with the wall clock, as at a start.
  void OnApplicationPause(bool paused) override;
  // Detaches the manager; a running skill ends now and its full cooldown starts.
  void ManagerUnassign();
  // Starts the skill of a Ready manager.
  void ManagerActivate();
  // Writes the skill's effect into boostController.
  void ActiveSkill();

  // Skin of the manager figure for a grade; empty for Master, which keeps the skin it shows.
  static std::string SkinOf(Experience experience);

  template <class B>
  static void Bind(B& b) {
    b.Method("ManagerAssign", &ManagerController::ManagerAssign);
    b.Method("ManagerUnassign", &ManagerController::ManagerUnassign);
    b.Method("ManagerActivate", &ManagerController::ManagerActivate);
    b.Method("ActiveSkill", &ManagerController::ActiveSkill);
    b.Field("hasManager", &ManagerController::hasManager);
    b.Property("managerProfile", [](const ManagerController& c) {
      return c.managerProfile ? std::optional<ManagerProfile>(*c.managerProfile) : std::nullopt;
    });
    b.Field("timeText", &ManagerController::timeText);
    b.Field("skillSprite", &ManagerController::skillSprite);
    b.Field("activeButton", &ManagerController::activeButton);
    b.Field("emptyManager", &ManagerController::emptyManager);
    b.Field("targetManager", &ManagerController::targetManager);
    b.Field("boostEffect", &ManagerController::boostEffect);
    b.Field("boostController", &ManagerController::boostController);
    b.Property("boostingRunning", [](const ManagerController& c) { return c.IsRunning(c.boosting); });
    b.Property("cooldownRunning", [](const ManagerController& c) { return c.IsRunning(c.cooldown); });
  }

 private:
  Routine Boosting();
  Routine Cooldown();
  void Neutralize();
  // Raises onCashChange with the saved cash, so every shown price is recomputed.
  void RaiseCashChange();
  int Duration() const;
  int CooldownSeconds() const;
  void ResumeFromWallClock();
  void StopRoutines();
};
