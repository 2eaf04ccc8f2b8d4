/*
 * Compares the elevator's present properties with those after the chosen step, and buys that step.
 * Show rebuilds the panel from the elevator's saved record; choosing a step, buying one and a
 * balance change while the panel is open lead back to it, so the texts are not patched singly.
 * Upgrade raises the level in that record, then has ElevatorController apply it. UpgradePanel does
 * the pricing and the shared drawing from a small Subject built afresh for each use.
 */
#include "production/ElevatorPopup.h"

#include "core/GameManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "managers/BoostController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "production/ElevatorController.h"
#include "production/UpgradePanel.h"

namespace {

using Panel = UpgradePanel;

constexpr const char* kScreen = "ElevatorPopup";

// Needs a bound elevatorData, which callers check first. Without a boost controller the cost
// reduction is 0.
Panel::Subject SubjectOf(const ElevatorController& elevator) {
  Panel::Subject subject;
  subject.location = Location::Elevator;
  subject.level = elevator.elevatorData->level;
  subject.reduce = elevator.boostController ? elevator.boostController->upgradeCostReduced : 0;
  return subject;
}

}  // namespace

void ElevatorPopup::Start() {
  GameManager* game = GameManager::Instance();
  if (subscribed_ || !game) return;
  // The callback holds a ComponentRef and tests it instead of capturing this, so a balance change
  // that finds no popup is skipped.
  cashChange_ = game->onCashChange.Subscribe([self = ComponentRef<ElevatorPopup>(this)](double cash) {
    if (ElevatorPopup* p = self.get()) p->OnCashChange(cash);
  });
  subscribed_ = true;
}

void ElevatorPopup::Show() {
  if (!elevatorController || !elevatorController->elevatorData) {
    Log::Warning("ElevatorPopup::Show needs elevatorController with its saved record (set it with the scene)");
    return;
  }
  // Filled by position, so the order must match the fields of Faces. The two sprite names are
  // passed by address and stay owned by this popup.
  Panel::Faces faces{popup,        title,          currentLevel,  nextLevel,     currentTotal,
                     nextTotal,    currentLevelFill, nextLevelFill, bonusDiamond, levelNumber,
                     upgradePrice, upgradeButton,  &enableSprite, &disableSprite};
  Panel::Subject subject = SubjectOf(*elevatorController);
  Panel::ShowHeader(faces, "Elevator Lv.", subject);

  // Now and next are measured with the same shaft, so the gain is the level's alone.
  float shaft = elevatorController->ShaftLength();
  ElevatorProperties now = GameProcess::Instance()->GetElevatorProperties(shaft, subject.level);
  Write(currentLoad, Panel::Money(now.load));
  Write(currentLoading, Panel::Money(now.loadingSpeed) + "/s");
  Write(currentSpeed, Panel::Speed(now.movementSpeed));
  Write(currentTotal, Panel::Money(now.transportation) + "/s");

  if (IsMaxLevel()) {
    Panel::ShowMax(faces, {nextLoad, nextLoading, nextSpeed});
  } else {
    // upgradeStep may be 0 for the affordable maximum, so the real count comes from Steps. With 10
    // steps at level 20, next is measured at level 30 and nextLoad shows the load at 30 minus the
    // load at 20.
    int steps = Panel::Steps(upgradeStep, subject);
    ElevatorProperties next = GameProcess::Instance()->GetElevatorProperties(shaft, subject.level + steps);
    Write(nextLoad, Panel::Gain(Panel::Money(next.load - now.load)));
    Write(nextLoading, Panel::Gain(Panel::Money(next.loadingSpeed - now.loadingSpeed) + "/s"));
    Write(nextSpeed, Panel::Gain(Panel::Speed(static_cast<double>(next.movementSpeed) - now.movementSpeed)));
    Write(nextTotal, Panel::Gain(Panel::Money(next.transportation - now.transportation) + "/s"));
    Panel::ShowStep(faces, subject, steps);
  }
  Panel::Open(faces);
}

void ElevatorPopup::SelectUpgradeStep(int value) {
  upgradeStep = value;
  Panel::MoveHandle(handle, selection, value);
  if (!IsMaxLevel()) Show();
  Panel::Report(kScreen, "SelectUpgradeStep");
}

// The quote must be taken before the level rises, since it is priced from the current level. The
// controller's Upgrade must follow the raise, because it applies the level found in the record.
// Without a quote nothing changes.
void ElevatorPopup::Upgrade() {
  if (!elevatorController || !elevatorController->elevatorData || IsMaxLevel()) return;
  std::optional<Panel::Purchase> purchase = Panel::Quote(upgradeStep, SubjectOf(*elevatorController));
  if (!purchase) return;
  Panel::AwardDiamonds(*purchase);
  elevatorController->elevatorData->level += purchase->steps;
  elevatorController->Upgrade();
  Panel::Charge(*purchase);
  Panel::Play("Upgrade");
  Show();
  Panel::Report(kScreen, "Upgrade");
}

// Answers false when no elevator is bound, so SelectUpgradeStep still reaches Show, which logs the
// warning.
bool ElevatorPopup::IsMaxLevel() {
  if (!elevatorController || !elevatorController->elevatorData) return false;
  return Panel::IsMaxLevel(SubjectOf(*elevatorController));
}

// Only hides the panel: upgradeStep is kept, so the next Show uses the same step.
void ElevatorPopup::Close() {
  if (popup) popup->SetActive(false);
  Panel::Report(kScreen, "ClosePopup");
}

void ElevatorPopup::OnCashChange(double /*cash*/) {
  // The balance itself is read again by Show.
  if (popup && popup->activeSelf() && elevatorController && !IsMaxLevel()) Show();
}
