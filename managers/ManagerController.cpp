/*
 * Runs the skill of the manager posted at one location through Ready, Boosting and Cooldown. The
 * phase lives in the profile: state, the seconds left, and lastActive, the moment the phase began.
 * One routine at a time counts the seconds down while the game runs; after an assign or a pause,
 * ResumeFromWallClock works out the phase again from lastActive. The effect itself is written to
 * boostController, where ActiveSkill sets it and Neutralize has it refreshed. managerProfile must
 * be set before ManagerAssign, and ManagerUnassign clears it.
 */
#include "managers/ManagerController.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "managers/BoostController.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"

namespace {

// The stored moment `seconds` after `since`; counted back from now when `since` cannot be read.
std::string MomentAfter(const std::string& since, int seconds, int elapsedSince) {
  // Both ways give the same moment: for a 60 second boost that began 100 seconds ago, start plus
  // 60 is now minus 40. The fallback subtracts in double, so an extreme elapsed time cannot
  // overflow an int.
  const Culture& culture = Culture::Current();
  std::optional<LocalDateTime> start = culture.ParseDateTime(since);
  double at = start ? start->ToCivilSeconds() + seconds
                    : Clock::LocalNow().ToCivilSeconds() - (static_cast<double>(elapsedSince) - seconds);
  return culture.FormatDateTime(LocalDateTime::FromCivilSeconds(at));
}

}  // namespace

// An empty name means no skin of its own: ManagerAssign then leaves the skeleton's current skin in
// place.
std::string ManagerController::SkinOf(Experience experience) {
  switch (experience) {
    case Experience::Junior: return "Manager02";
    case Experience::Senior: return "Manager03";
    case Experience::Expert: return "Manager01";
    case Experience::Master: return "";
  }
  return "";
}

int ManagerController::Duration() const {
  return GameProcess::Instance()->GetManagerSkillDuration(managerProfile->experience, managerProfile->skill);
}

int ManagerController::CooldownSeconds() const {
  return GameProcess::Instance()->GetManagerSkillCooldown(managerProfile->experience, managerProfile->skill);
}

void ManagerController::StopRoutines() {
  StopCoroutine(cooldown);
  StopCoroutine(boosting);
  cooldown = {};
  boosting = {};
}

void ManagerController::ManagerAssign() {
  if (!managerProfile) {
    Log::Warning("ManagerAssign without a profile; set managerProfile first");
    return;
  }
  // A second assign must not leave two countdowns running; the wall clock settles the phase.
  StopRoutines();
  hasManager = true;
  Show(emptyManager, false);
  Show(targetManager, true);
  if (skeletonGraphic) {
    std::string skin = SkinOf(managerProfile->experience);
    if (!skin.empty()) skeletonGraphic->SetSkin(skin);
    skeletonGraphic->SetToSetupPose();
  }
  if (skillSprite) skillSprite->sprite = GameProcess::Instance()->GetManagerSkillSprite(managerProfile->skill, true);
  ResumeFromWallClock();
  // Read only after the catch-up, which may just have turned a finished cooldown into Ready
  // without touching the button.
  Show(activeButton, managerProfile->state == ManagerState::Ready);
  if (managerAssign) managerAssign();
}

void ManagerController::OnApplicationPause(bool paused) {
  // The countdowns stood still during the pause; the wall clock settles the phase as at a start.
  if (paused || !hasManager || !managerProfile) return;
  bool wasBoosting = managerProfile->state == ManagerState::Boosting;
  StopRoutines();
  ResumeFromWallClock();
  // The boost ran out during the pause, so the routine that would have ended its effect was
  // stopped before it could. The effect is ended here instead, ahead of the cash event, so that
  // listeners run after the refresh.
  if (wasBoosting && managerProfile->state != ManagerState::Boosting) {
    Neutralize();
    if (managerProfile->skill == ManagerSkill::UpgradeCost) RaiseCashChange();
  }
  if (managerProfile->state == ManagerState::Ready) {
    Show(boostEffect, false);
    Write(timeText, "");
  }
  Show(activeButton, managerProfile->state == ManagerState::Ready);
}

// Needs a profile and stopped routines, since it starts a new countdown for whatever phase is
// left. It settles only the phase and a continuing boost's effect; the callers update the button.
void ManagerController::ResumeFromWallClock() {
  ManagerProfile& p = *managerProfile;
  // A clock set back counts as no time away, and a phase never has more left than when it was
  // saved: its own countdown may have counted seconds that the wall clock does not show.
  int elapsed = std::max(0, GameUtilities::DateTime::Offline(p.lastActive));
  int saved = p.remainingTime;
  if (p.state == ManagerState::Cooldown && p.remainingTime > 0) {
    // With a cooldown of 300 seconds begun 100 seconds ago, 200 remain, or fewer if fewer were
    // saved.
    p.remainingTime = std::min(saved, CooldownSeconds() - elapsed);
    if (p.remainingTime < 1) {
      p.remainingTime = 0;
      p.state = ManagerState::Ready;
    } else {
      cooldown = StartCoroutine(Cooldown());
    }
  }
  if (p.state == ManagerState::Boosting && p.remainingTime > 0) {
    int duration = Duration();
    p.remainingTime = std::min(saved, duration - elapsed);
    if (p.remainingTime >= 1) {
      // The effect is not part of the profile, so a boost that goes on has to set it again.
      ActiveSkill();
      boosting = StartCoroutine(Boosting());
    } else {
      // The boost ended while the game was away; its cooldown counts from that moment, which
      // becomes the phase's start so that every later catch-up counts from it too.
      p.state = ManagerState::Cooldown;
      // With a boost of 60, a cooldown of 300 and 100 seconds gone, the boost ended 40 seconds ago
      // and 260 remain. After 400 seconds the result is -40, so the skill is Ready at once.
      p.remainingTime = CooldownSeconds() + (duration - elapsed);
      p.lastActive = MomentAfter(p.lastActive, duration, elapsed);
      if (p.remainingTime < 1) {
        p.remainingTime = 0;
        p.state = ManagerState::Ready;
      } else {
        cooldown = StartCoroutine(Cooldown());
      }
    }
  }
  // A phase with no time left (a zero cooldown, a damaged save) would otherwise never end.
  if (p.state != ManagerState::Ready && p.remainingTime < 1) {
    p.remainingTime = 0;
    p.state = ManagerState::Ready;
  }
}

// Leaves the profile fit for a later assign. A cooldown already running keeps its lastActive and
// so goes on by the wall clock: 300 seconds, taken off the post after 100 and assigned again 50
// later, resumes with 150.
void ManagerController::ManagerUnassign() {
  hasManager = false;
  Neutralize();
  Show(emptyManager, true);
  Show(boostEffect, false);
  Show(targetManager, false);
  StopRoutines();
  if (managerProfile) {
    if (managerProfile->state == ManagerState::Boosting) {
      // The rest of the boost is forfeited; its cooldown starts now.
      managerProfile->state = ManagerState::Cooldown;
      managerProfile->lastActive = GameUtilities::DateTime::Now();
      managerProfile->remainingTime = CooldownSeconds();
    }
    if (managerProfile->skill == ManagerSkill::UpgradeCost) RaiseCashChange();
  }
  Write(timeText, "");
  // Cleared last, because CooldownSeconds and the skill check above still read it.
  managerProfile = nullptr;
}

void ManagerController::ManagerActivate() {
  if (!managerProfile || !hasManager) {
    Log::Warning("ManagerActivate on a location without a manager");
    return;
  }
  if (managerProfile->state != ManagerState::Ready) {
    // A second activation would run two countdowns on one skill.
    Log::Warning("ManagerActivate while the skill is not Ready; ignored");
    return;
  }
  Show(activeButton, false);
  // All three phase values are set before the routine starts: it reads remainingTime first and
  // would go straight to the cooldown on a leftover 0.
  managerProfile->state = ManagerState::Boosting;
  managerProfile->lastActive = GameUtilities::DateTime::Now();
  managerProfile->remainingTime = Duration();
  ActiveSkill();
  if (SoundManager* sound = SoundManager::Instance()) sound->Play("Boost");
  boosting = StartCoroutine(Boosting());
}

// Assigns the effect rather than multiplying it in, so a repeated call after a pause does not
// stack it. Without a boostController the phases still run, but with no effect.
void ManagerController::ActiveSkill() {
  if (!managerProfile || !boostController) return;
  int effect = GameProcess::Instance()->GetManagerSkillEffective(managerProfile->experience, managerProfile->skill);
  auto value = static_cast<float>(effect);
  switch (managerProfile->skill) {
    case ManagerSkill::UpgradeCost:
      boostController->upgradeCostReduced = effect;
      RaiseCashChange();
      break;
    case ManagerSkill::WalkingSpeed: boostController->walkingSpeedBoost = value; break;
    case ManagerSkill::CookingSpeed: boostController->cookingSpeedBoost = value; break;
    case ManagerSkill::LoadingSpeed: boostController->loadingSpeedBoost = value; break;
    case ManagerSkill::MovementSpeed: boostController->movementSpeedBoost = value; break;
    case ManagerSkill::LoadExpansion: boostController->loadExpansionBoost = value; break;
  }
}

void ManagerController::Neutralize() {
  if (boostController) boostController->Refresh();
}

// Sends the unchanged balance, because what moved is the upgrade price and not the cash. The
// record comes from GameManager, or from DataManager while GameManager has none; with neither, no
// event is raised.
void ManagerController::RaiseCashChange() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  const Database* record = game->database;
  if (!record) {
    DataManager* data = DataManager::Instance();
    record = data ? &data->database : nullptr;
  }
  if (record) game->onCashChange.Invoke(record->cash);
}

Routine ManagerController::Boosting() {
  Show(boostEffect, true);
  for (;;) {
    // Tested again after every wait, since the manager may have been taken off the post meanwhile.
    if (!managerProfile) co_return;
    // Tested before the wait, so 3 seconds show as 3, 2, 1 and the cooldown follows without
    // showing a zero.
    if (managerProfile->remainingTime < 1) {
      Neutralize();
      managerProfile->state = ManagerState::Cooldown;
      managerProfile->lastActive = GameUtilities::DateTime::Now();
      managerProfile->remainingTime = CooldownSeconds();
      if (managerProfile->skill == ManagerSkill::UpgradeCost) RaiseCashChange();
      // Started only once state and remainingTime describe the cooldown, because the new routine
      // counts from them.
      cooldown = StartCoroutine(Cooldown());
      co_return;
    }
    Write(timeText, GameUtilities::DateTime::Convert(managerProfile->remainingTime));
    co_await waitForSeconds;
    if (managerProfile && managerProfile->remainingTime > 0) --managerProfile->remainingTime;
  }
}

Routine ManagerController::Cooldown() {
  Show(boostEffect, false);
  for (;;) {
    if (!managerProfile) co_return;
    if (managerProfile->remainingTime < 1) {
      // The one place where a countdown frees the skill again; ManagerActivate refuses until the
      // state is Ready.
      Show(activeButton, true);
      managerProfile->state = ManagerState::Ready;
      Write(timeText, "");
      co_return;
    }
    Write(timeText, GameUtilities::DateTime::Convert(managerProfile->remainingTime));
    co_await waitForSeconds;
    if (managerProfile && managerProfile->remainingTime > 0) --managerProfile->remainingTime;
  }
}
