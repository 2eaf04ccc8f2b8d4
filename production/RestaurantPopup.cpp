/*
 * Fills the restaurant's upgrade panel and buys levels for the hall. Unlike a popup shared by
 * several floors, it works on one restaurantController that must be set beforehand, so Show takes
 * no argument. Show compares the hall's stored properties with those computed for the chosen step,
 * while UpgradePanel supplies the prices, the step count and the common widgets. Upgrade changes
 * the saved level, lets the hall apply it and then draws the panel again.
 */
#include "production/RestaurantPopup.h"

#include "core/GameManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "managers/BoostController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "production/RestaurantController.h"
#include "production/UpgradePanel.h"

namespace {

using Panel = UpgradePanel;

constexpr const char* kScreen = "RestaurantPopup";

// Needs restaurantData to be set, which callers check. The floor is left at the Subject's default,
// as the hall has none to give.
Panel::Subject SubjectOf(const RestaurantController& restaurant) {
  Panel::Subject subject;
  subject.location = Location::Restaurant;
  subject.level = restaurant.restaurantData->level;
  subject.reduce = restaurant.boostController ? restaurant.boostController->upgradeCostReduced : 0;
  return subject;
}

// Measured afresh between the counter and the loading spot, as the restaurant measures it.
float DistanceOf(const RestaurantController& restaurant) {
  // The hall stores no distance to fall back on, so 0 is used when a point is unset.
  if (!restaurant.gatheringPoint || !restaurant.exploitedPoint) return 0;
  return Vector3::Distance(restaurant.gatheringPoint->position(), restaurant.exploitedPoint->position());
}

}  // namespace

void RestaurantPopup::Start() {
  GameManager* game = GameManager::Instance();
  // Leaves subscribed_ false when there is no GameManager, so a later call can still subscribe.
  if (subscribed_ || !game) return;
  // Going through a ComponentRef lets the handler do nothing once the popup can no longer be
  // resolved.
  cashChange_ = game->onCashChange.Subscribe([self = ComponentRef<RestaurantPopup>(this)](double cash) {
    if (RestaurantPopup* p = self.get()) p->OnCashChange(cash);
  });
  subscribed_ = true;
}

void RestaurantPopup::Show() {
  if (!restaurantController || !restaurantController->restaurantData) {
    Log::Warning("RestaurantPopup::Show needs restaurantController with its saved record (set it with the scene)");
    return;
  }
  Panel::Faces faces{popup,        title,          currentLevel,  nextLevel,     currentTotal,
                     nextTotal,    currentLevelFill, nextLevelFill, bonusDiamond, levelNumber,
                     upgradePrice, upgradeButton,  &enableSprite, &disableSprite};
  Panel::Subject subject = SubjectOf(*restaurantController);
  Panel::ShowHeader(faces, "Restaurant Lv.", subject);

  // A reference to the hall's own figures, which RestaurantController::Upgrade recomputes; that is
  // why Upgrade below calls it before Show.
  const RestaurantProperties& now = restaurantController->restaurantProperties;
  Write(currentWaiter, std::to_string(now.waiter));
  Write(currentLoadPerWaiter, Panel::Money(now.loadPerWaiter));
  Write(currentLoading, Panel::Money(now.loadingSpeed) + "/s");
  Write(currentSpeed, Panel::Speed(now.walkingSpeed));
  Write(currentTotal, Panel::Money(now.transportation) + "/s");

  // No next level exists to compare with, so the four restaurant-specific texts are handed to
  // ShowMax; nextTotal is already among the faces.
  if (IsMaxLevel()) {
    Panel::ShowMax(faces, {nextWaiter, nextLoadPerWaiter, nextLoading, nextSpeed});
  } else {
    int steps = Panel::Steps(upgradeStep, subject);
    // From level 40 with 10 steps this yields the figures of level 50; 6 waiters there against 5
    // now are written as a gain of 1.
    RestaurantProperties next =
        GameProcess::Instance()->GetRestaurantProperties(DistanceOf(*restaurantController), subject.level + steps);
    Write(nextWaiter, Panel::Gain(std::to_string(next.waiter - now.waiter)));
    Write(nextLoadPerWaiter, Panel::Gain(Panel::Money(next.loadPerWaiter - now.loadPerWaiter)));
    Write(nextLoading, Panel::Gain(Panel::Money(next.loadingSpeed - now.loadingSpeed) + "/s"));
    // The cast makes the subtraction run in double even if the speeds are stored in a narrower
    // type.
    Write(nextSpeed, Panel::Gain(Panel::Speed(static_cast<double>(next.walkingSpeed) - now.walkingSpeed)));
    Write(nextTotal, Panel::Gain(Panel::Money(next.transportation - now.transportation) + "/s"));
    Panel::ShowStep(faces, subject, steps);
  }
  Panel::Open(faces);
}

// Sets the step before Show reads it. With no restaurant set, IsMaxLevel is false and Show only
// logs its warning.
void RestaurantPopup::SelectUpgradeStep(int value) {
  upgradeStep = value;
  Panel::MoveHandle(handle, selection, value);
  if (!IsMaxLevel()) Show();
  Panel::Report(kScreen, "SelectUpgradeStep");
}

void RestaurantPopup::Upgrade() {
  if (!restaurantController || !restaurantController->restaurantData || IsMaxLevel()) return;
  // Quoted before the level changes, because the Subject carries the current level; no purchase
  // means nothing has been touched yet.
  std::optional<Panel::Purchase> purchase = Panel::Quote(upgradeStep, SubjectOf(*restaurantController));
  if (!purchase) return;
  Panel::AwardDiamonds(*purchase);
  // Writes straight into the saved record: level 40 with 10 steps becomes 50. The hall must then
  // apply it, as its properties and waiters do not follow the record by themselves.
  restaurantController->restaurantData->level += purchase->steps;
  restaurantController->Upgrade();
  // Charged after the hall is up to date, so a cash event raised meanwhile would redraw the panel
  // with the new level.
  Panel::Charge(*purchase);
  Panel::Play("Upgrade");
  Show();
  Panel::Report(kScreen, "Upgrade");
}

// A missing restaurant or record counts as not at the maximum, which is why Upgrade checks for
// both separately.
bool RestaurantPopup::IsMaxLevel() {
  if (!restaurantController || !restaurantController->restaurantData) return false;
  return Panel::IsMaxLevel(SubjectOf(*restaurantController));
}

// Hides the panel only; the cash subscription and the chosen step remain for the next Show.
void RestaurantPopup::Close() {
  if (popup) popup->SetActive(false);
  Panel::Report(kScreen, "ClosePopup");
}

// Redraws only while the panel is visible, as Show would open it again. At the maximum level there
// is no step whose price depends on the balance.
void RestaurantPopup::OnCashChange(double /*cash*/) {
  // The balance itself is read again by Show.
  if (popup && popup->activeSelf() && restaurantController && !IsMaxLevel()) Show();
}
