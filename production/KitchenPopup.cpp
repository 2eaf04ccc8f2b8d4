/*
 * Fills the kitchen upgrade panel from one floor's current figures and buys levels for that floor.
 * Show is the one drawing path: it remembers the floor, writes the present values, adds either the
 * maximum-level look or the gain of the chosen step, and opens the panel. A new step, a purchase
 * or a change of the balance leads back to Show, so the panel is redrawn whole instead of patched.
 * Prices, step counts and the widgets common to upgrade panels are handled by UpgradePanel, which
 * gets a Subject built anew from the floor's saved record.
 */
#include "production/KitchenPopup.h"

#include "core/GameManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "managers/BoostController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "production/KitchenController.h"
#include "production/UpgradePanel.h"

namespace {

using Panel = UpgradePanel;

constexpr const char* kScreen = "KitchenPopup";

// Reads kitchenData without a test, so callers check it first. Built for each use because a
// purchase changes the level; without a boost controller the price reduction is 0.
Panel::Subject SubjectOf(const KitchenController& kitchen) {
  Panel::Subject subject;
  subject.location = Location::Kitchen;
  subject.level = kitchen.kitchenData->level;
  subject.floor = kitchen.kitchenData->floor;
  subject.reduce = kitchen.boostController ? kitchen.boostController->upgradeCostReduced : 0;
  return subject;
}

// Measured afresh, as the floor measured it when it was set up.
float DistanceOf(const KitchenController& kitchen) {
  // With either end point unset, the distance stored on the floor stands in.
  if (!kitchen.gatheringPoint || !kitchen.exploitedPoint) return kitchen.distance;
  return Vector3::Distance(kitchen.gatheringPoint->position(), kitchen.exploitedPoint->position());
}

}  // namespace

// Does nothing when already subscribed, so a second call cannot double the redraws, or when there
// is no GameManager yet.
void KitchenPopup::Start() {
  GameManager* game = GameManager::Instance();
  if (subscribed_ || !game) return;
  // The handler captures a ComponentRef and tests it on each event, so a popup that no longer
  // resolves is skipped rather than reached through a raw pointer.
  cashChange_ = game->onCashChange.Subscribe([self = ComponentRef<KitchenPopup>(this)](double cash) {
    if (KitchenPopup* p = self.get()) p->OnCashChange(cash);
  });
  subscribed_ = true;
}

void KitchenPopup::Show(KitchenController* kitchen) {
  if (!kitchen || !kitchen->kitchenData) {
    Log::Warning("KitchenPopup::Show needs a kitchen floor with its saved record");
    return;
  }
  // Must be stored before the IsMaxLevel call below, which looks at this member and not at the
  // parameter; otherwise the previous floor would decide the layout.
  kitchenController = kitchen;
  Panel::Faces faces{popup,        title,          currentLevel,  nextLevel,     currentTotal,
                     nextTotal,    currentLevelFill, nextLevelFill, bonusDiamond, levelNumber,
                     upgradePrice, upgradeButton,  &enableSprite, &disableSprite};
  Panel::Subject subject = SubjectOf(*kitchen);
  Panel::ShowHeader(faces, "Kitchen Lv.", subject);

  // These are the floor's stored figures, not recomputed here, so a purchase shows up only after
  // the floor has refreshed them.
  const KitchenProperties& now = kitchen->kitchenProperties;
  Write(currentTransporter, std::to_string(now.transporter));
  Write(currentCapacity, Panel::Money(now.transporterCapacity));
  Write(currentWorking, Panel::Money(now.workingSpeed) + "/s");
  Write(currentSpeed, Panel::Speed(now.walkingSpeed));
  Write(currentTotal, Panel::Money(now.totalExtraction) + "/s");

  if (IsMaxLevel()) {
    Panel::ShowMax(faces, {nextTransporter, nextCapacity, nextWorking, nextSpeed});
  } else {
    int steps = Panel::Steps(upgradeStep, subject);
    // If Steps gives 10 for a floor at level 12, this asks for the figures of level 22; 5
    // transporters there against 3 now are written as a gain of 2.
    KitchenProperties next = GameProcess::Instance()->GetKitchenProperties(DistanceOf(*kitchen), subject.floor,
                                                                           subject.level + steps, 1.0f);
    Write(nextTransporter, Panel::Gain(std::to_string(next.transporter - now.transporter)));
    Write(nextCapacity, Panel::Gain(Panel::Money(next.transporterCapacity - now.transporterCapacity)));
    Write(nextWorking, Panel::Gain(Panel::Money(next.workingSpeed - now.workingSpeed) + "/s"));
    Write(nextSpeed, Panel::Gain(Panel::Speed(static_cast<double>(next.walkingSpeed) - now.walkingSpeed)));
    Write(nextTotal, Panel::Gain(Panel::Money(next.totalExtraction - now.totalExtraction) + "/s"));
    Panel::ShowStep(faces, subject, steps);
  }
  Panel::Open(faces);
}

// The step is stored before the redraw because Show reads it. At the maximum level the redraw is
// skipped, but the choice still applies to the next floor shown.
void KitchenPopup::SelectUpgradeStep(int value) {
  upgradeStep = value;
  Panel::MoveHandle(handle, selection, value);
  if (kitchenController && !IsMaxLevel()) Show(kitchenController);
  Panel::Report(kScreen, "SelectUpgradeStep");
}

// The order matters: the quote is taken at the old level, then the level is raised and applied to
// the floor, and only then is the cash charged. A redraw set off by the charge therefore already
// finds the new level.
void KitchenPopup::Upgrade() {
  if (!kitchenController || !kitchenController->kitchenData || IsMaxLevel()) return;
  std::optional<Panel::Purchase> purchase = Panel::Quote(upgradeStep, SubjectOf(*kitchenController));
  if (!purchase) return;
  Panel::AwardDiamonds(*purchase);
  kitchenController->kitchenData->level += purchase->steps;
  kitchenController->Upgrade();
  Panel::Charge(*purchase);
  Panel::Play("Upgrade");
  Show(kitchenController);
  Panel::Report(kScreen, "Upgrade");
}

// Also answers false when no floor or record is set, so a false result alone does not mean that an
// upgrade is possible; Upgrade tests both pointers itself.
bool KitchenPopup::IsMaxLevel() {
  if (!kitchenController || !kitchenController->kitchenData) return false;
  return Panel::IsMaxLevel(SubjectOf(*kitchenController));
}

void KitchenPopup::Close() {
  if (popup) popup->SetActive(false);
  Panel::Report(kScreen, "ClosePopup");
}

// The activeSelf test keeps a closed popup closed, since Show ends by opening the panel.
void KitchenPopup::OnCashChange(double /*cash*/) {
  // The balance itself is read again by Show.
  if (popup && popup->activeSelf() && kitchenController && !IsMaxLevel()) Show(kitchenController);
}
