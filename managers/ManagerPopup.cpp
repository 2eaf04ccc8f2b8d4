/*
 * Keeps the roster panel, the saved manager list and the location's controller in step while
 * managers are hired, swapped, unassigned and sold. Show stores the location in the field of its
 * kind, and the hire, price and swap code finds it again through the three Post builders. Close
 * must run before the next Show, because Show sets one field and clears none. Rows and controllers
 * hold raw pointers to records in the saved list, so a record must keep its address while others
 * are added or erased, and must be detached before it is erased itself.
 */
#include "managers/ManagerPopup.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "core/Rounding.h"
#include "managers/ManagerCard.h"
#include "managers/ManagerController.h"
#include "managers/ManagerItem.h"
#include "managers/SellManagerPopup.h"
#include "platform/Check.h"
#include "platform/GameObject.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsControl.h"
#include "services/Notification.h"
#include "services/Tracking.h"

namespace {

constexpr const char* kScreen = "ManagerPopup";

// Counts as 0 when there is no DataManager, so any price above 0 is then out of reach.
double SavedCash() {
  DataManager* data = DataManager::Instance();
  return data ? data->database.cash : 0;
}

void RecomputeIdleIncome() {
  if (GameManager* game = GameManager::Instance()) game->IdleCashCompute();
}

bool TutorialSixOpen() { return !GameManager::IsDoneTutorial(6) && GameManager::IsDoneTutorial(5); }

}  // namespace

// Subscribes to cash changes through a ComponentRef, so an event that comes after this component
// is gone finds null and does nothing. The profile pointer refers to the saved list itself, so
// hires and sales here change the saved data directly.
void ManagerPopup::Awake() {
  profileItem.clear();
  if (GameManager* game = GameManager::Instance())
    cashChange_ = game->onCashChange.Subscribe([self = ComponentRef<ManagerPopup>(this)](double cash) {
      if (ManagerPopup* p = self.get()) p->OnCashChange(cash);
    });
  if (DataManager* data = DataManager::Instance()) targetRestaurant = data->database.targetRestaurant;
  Restaurant* current = CurrentRestaurant();
  profile = current ? &current->profile : nullptr;
  ::Show(tutorial_6, TutorialSixOpen());
  ::Show(hireSpecialButton, GameManager::IsDoneTutorial(6));
}

// Null without saved data or when the index is out of range: with two restaurants, 0 and 1 pass
// while -1 and 2 do not. Callers then work without a hire counter or a list.
Restaurant* ManagerPopup::CurrentRestaurant() const {
  DataManager* data = DataManager::Instance();
  if (!data || targetRestaurant < 0 || targetRestaurant >= static_cast<int>(data->database.restaurant.size()))
    return nullptr;
  return &data->database.restaurant[targetRestaurant];
}

// The controller stays null unless a kitchen floor is shown; the other two builders work the same
// way for their kinds. That is why callers can loop over all three posts and skip those without a
// controller, and so act on the shown location alone.
ManagerPopup::Post ManagerPopup::KitchenPost() const {
  Restaurant* current = CurrentRestaurant();
  return {Location::Kitchen, kitchen ? kitchen->ManagedView().controller : nullptr,
          current ? &current->kitchenRecruitment : nullptr};
}

ManagerPopup::Post ManagerPopup::ElevatorPost() const {
  Restaurant* current = CurrentRestaurant();
  return {Location::Elevator, elevator ? elevator->ManagedView().controller : nullptr,
          current ? &current->elevatorRecruitment : nullptr};
}

ManagerPopup::Post ManagerPopup::RestaurantPost() const {
  Restaurant* current = CurrentRestaurant();
  return {Location::Restaurant, restaurant ? restaurant->ManagedView().controller : nullptr,
          current ? &current->restaurantRecruitment : nullptr};
}

void ManagerPopup::Show(ManagedLocation* target) {
  if (!target) {
    Log::Warning("ManagerPopup::Show needs a kitchen floor, the elevator or the restaurant");
    return;
  }
  ManagedLocation::View view = target->ManagedView();
  switch (view.location) {
    case Location::Kitchen: {
      // Checked before the field is set, so a refused target leaves the popup as it was.
      // ShowLocation dereferences the controller without a check of its own and relies on this
      // one.
      if (!view.controller || !view.saved) {
        Log::Warning("ManagerPopup::Show needs a kitchen floor with its record and manager controller");
        return;
      }
      kitchen = target;
      ShowLocation(KitchenPost());
      bool open = TutorialSixOpen();
      ::Show(tutorial_6, open && NextPrice() <= SavedCash());
      if (open && Tracking::instance) Tracking::instance->Tutorial_Start("Step6");
      return;
    }
    case Location::Elevator:
      if (!view.controller) {
        Log::Warning("ManagerPopup::Show needs the elevator with its manager controller");
        return;
      }
      elevator = target;
      ShowLocation(ElevatorPost());
      return;
    case Location::Restaurant:
      if (!view.controller) {
        Log::Warning("ManagerPopup::Show needs the restaurant with its manager controller");
        return;
      }
      restaurant = target;
      ShowLocation(RestaurantPost());
      return;
  }
}

void ManagerPopup::ShowLocation(const Post& post) {
  ManagerController& controller = *post.controller;
  std::string name(EnumName(post.location));
  if (post.location == Location::Kitchen && kitchen)
    if (ManagedLocation::View view = kitchen->ManagedView(); view.saved)
      name = "Kitchen floor " + std::to_string(view.floor + 1);  // players count from 1
  Write(postText, name);
  // The assigned row comes from the controller, while the loop below takes the unassigned records
  // of the same kind from the saved list. Each new row goes to the front, so records saved as A,
  // B, C appear as C, B, A.
  if (controller.hasManager && controller.managerProfile) CreateProfileItem(assignContent, *controller.managerProfile);
  if (profile)
    for (ManagerProfile& p : *profile)
      if (p.location == post.location && !p.assign) CreateProfileItem(unassignContent, p);
  ShowPrice(NextPrice(), SavedCash());
  ManagerCard::Play("Popup");
  ::Show(targetPopup, true);
}

double ManagerPopup::NextPrice() const {
  GameProcess* process = GameProcess::Instance();
  double price = 0;
  for (const Post& post : {KitchenPost(), ElevatorPost(), RestaurantPost()})
    if (post.controller && post.counter) price = process->GetManagerPrice(*post.counter, post.location);
  return price;
}

void ManagerPopup::ShowPrice(double price, double cash) {
  // An exact match is affordable: price 100 with cash 100 gives enableSprite. This agrees with
  // HireManagerApply, which refuses only when the cash is below the price.
  if (hireManagerButton) hireManagerButton->sprite = price <= cash ? enableSprite : disableSprite;
  // The hand never points at a hire that would be refused; it appears as the cash arrives.
  ::Show(tutorial_6, TutorialSixOpen() && price <= cash);
  Write(managerPriceText, GameUtilities::Currencies::Convert(price));
}

void ManagerPopup::CreateProfileItem(RectTransform* parent, ManagerProfile& targetProfile) {
  if (!parent) return;
  // Tests activeSelf, not activeInHierarchy, because ShowLocation fills the rows before it shows
  // the panel. Under a hidden panel a row filled a moment ago would otherwise look free and be
  // overwritten by the next record.
  auto hidden = std::find_if(profileItem.begin(), profileItem.end(), [](GameObject* r) { return !r->activeSelf(); });
  GameObject* row = nullptr;
  if (hidden == profileItem.end()) {
    REQUIRE_OR_RETURN(managerItem, "ManagerPopup has no managerItem template; set it with the scene");
    row = scene()->Instantiate(managerItem, parent->gameObject());
    profileItem.push_back(row);
  } else {
    row = *hidden;
    row->SetActive(true);
    row->SetParent(parent->gameObject());
  }
  // UnassignCurrent depends on this order, as it looks for the assigned manager's row at child 0.
  // Hidden rows from earlier use may remain behind it.
  row->SetAsFirstSibling();
  if (auto* item = row->GetComponent<ManagerItem>()) item->Initialize(&targetProfile);
  if (unassignContent) unassignContent->anchoredPosition = {0, 0};
}

// With the three fields cleared, no post has a controller, so a video that ends after closing
// hires nobody. Hiding the rows returns them to the pool for the next Show.
void ManagerPopup::Close() {
  kitchen = nullptr;
  elevator = nullptr;
  restaurant = nullptr;
  for (GameObject* row : profileItem) row->SetActive(false);
  ::Show(targetPopup, false);
  ManagerCard::Report(kScreen, "ClosePopup");
}

void ManagerPopup::OnCashChange(double cash) { ShowPrice(NextPrice(), cash); }

// Uses activeInHierarchy, unlike the pool search, so rows under a hidden parent do not count as
// shown.
int ManagerPopup::ShownRows() const {
  return static_cast<int>(std::count_if(profileItem.begin(), profileItem.end(),
                                        [](GameObject* r) { return r->activeInHierarchy(); }));
}

void ManagerPopup::HireManager(bool value) {
  if (!value) {
    HireManagerApply(false);
    // The first press completes the step even when the cash is short.
    if (TutorialSixOpen()) {
      GameManager::TutorialDone(6);
      ::Show(hireSpecialButton, true);
      ::Show(tutorial_6, false);
      if (Tracking::instance) Tracking::instance->Tutorial_Done("Step6");
    }
  } else {
    AdsControl* ads = AdsControl::Instance();
    if (!ads || !ads->GetRewardAvailable()) {
      if (Notification::instance) Notification::instance->Warning("No available video at the moment.");
      ManagerCard::Play("Notification");
      return;
    }
    // Only a video watched to the end hires.
    ads->PlayDelegateRewardVideo([self = ComponentRef<ManagerPopup>(this)](bool watched) {
      if (!watched) return;
      if (ManagerPopup* popup = self.get()) popup->HireManagerApply(true);
      if (Tracking::instance) Tracking::instance->Ads_Impress("reward", "HireManager");
    });
  }
  // Reached after a cash press, even a refused one, and as soon as a video has been requested.
  // Only the press that finds no video returns before it.
  ManagerCard::Report(kScreen, "HireManager");
}

void ManagerPopup::HireManagerApply(bool noJunior) {
  double price = 0;
  bool hired = false;
  for (const Post& post : {ElevatorPost(), RestaurantPost(), KitchenPost()}) {
    if (!post.controller || !post.counter) continue;
    if (!noJunior) {
      // Read before HireAt, which advances the counter this price is computed from. With price
      // 500, cash of 499 leaves here with nothing changed, while 500 goes on to hire.
      price = GameProcess::Instance()->GetManagerPrice(*post.counter, post.location);
      if (SavedCash() < price) return;
    }
    HireAt(post, price, noJunior);
    hired = true;
  }
  // A video hire leaves price at 0 and so takes the second branch. SetCash takes a change rather
  // than a new balance, hence the minus sign here and the plain amount in SellProfile.
  if (price != 0) {
    if (GameManager* game = GameManager::Instance()) game->SetCash(-price);  // its event shows the next price
  } else if (hired) {
    OnCashChange(SavedCash());  // a free hire moves no balance, but the next hire costs more
  }
  ManagerCard::Play("Paper");
  RecomputeIdleIncome();
}

void ManagerPopup::HireAt(const Post& post, double price, bool noJunior) {
  if (!profile) return;
  // Appended first, so the controller and the row hold the saved record itself.
  ManagerProfile& hired = profile->push_back(GameProcess::Instance()->GetManagerProfile(post.location, price, noJunior));
  ++*post.counter;
  ManagerController& controller = *post.controller;
  // An occupied post keeps its manager; the newcomer only joins the unassigned list, with its flag
  // untouched.
  if (controller.hasManager) {
    CreateProfileItem(unassignContent, hired);
    return;
  }
  // The flag, the floor and the controller's pointer are all set before ManagerAssign, which works
  // on the record it finds in managerProfile. The row comes last because it picks its layout from
  // the flag.
  hired.assign = true;
  if (post.location == Location::Kitchen) hired.kitchenFloor = kitchen->ManagedView().floor;
  controller.managerProfile = &hired;
  controller.ManagerAssign();
  CreateProfileItem(assignContent, hired);
}

// Expects the assign flag to be set already, as ManagerItem::Assign does, because the new row
// chooses its layout by it.
void ManagerPopup::Assign(ManagerProfile& targetProfile) {
  for (const Post& post : {KitchenPost(), ElevatorPost(), RestaurantPost()}) {
    if (!post.controller) continue;
    if (post.location == Location::Kitchen) targetProfile.kitchenFloor = kitchen->ManagedView().floor;
    // The old manager must leave before managerProfile is overwritten below. Otherwise
    // ManagerUnassign would act on the new manager and the old one would keep its assign flag.
    if (post.controller->hasManager) UnassignCurrent(*post.controller);
    CreateProfileItem(assignContent, targetProfile);
    post.controller->managerProfile = &targetProfile;
    post.controller->ManagerAssign();
  }
  RecomputeIdleIncome();
}

void ManagerPopup::UnassignCurrent(ManagerController& controller) {
  GameObject* content = assignContent ? assignContent->gameObject() : nullptr;
  GameObject* first = content && content->childCount() > 0 ? content->GetChild(0) : nullptr;
  ManagerItem* row = first ? first->GetComponent<ManagerItem>() : nullptr;
  // Goes through the row so that it is hidden along with the unassign. The record is compared
  // because a pooled row may still point at an earlier manager. The row ignores the call when it
  // is not visible in the scene, and the block below then does the work.
  if (row && first->activeSelf() && row->profile == controller.managerProfile) row->Unassign();
  // No shown row held the manager: unassign it all the same, so two never share one post.
  if (controller.hasManager) {
    if (ManagerProfile* old = controller.managerProfile) {
      // ManagerItem::Unassign normally clears this flag before it calls the popup. Without a row
      // it has to happen here, or the row made by Unassign would show the assigned layout.
      old->assign = false;
      Unassign(*old);
    } else {
      controller.ManagerUnassign();
    }
  }
}

void ManagerPopup::Unassign(ManagerProfile& targetProfile) {
  for (const Post& post : {KitchenPost(), ElevatorPost(), RestaurantPost()})
    if (post.controller) post.controller->ManagerUnassign();
  CreateProfileItem(unassignContent, targetProfile);
  RecomputeIdleIncome();
}

void ManagerPopup::SellConfirm(ManagerProfile& targetProfile, GameObject* tag) {
  REQUIRE_OR_RETURN(sellManager, "ManagerPopup has no sellManager dialog; set it with the scene");
  // The callbacks keep the record's address, not a copy, since the dialog may answer much later.
  // SellProfile looks that address up in the list before it reads anything through it.
  ManagerProfile* sold = &targetProfile;
  ComponentRef<ManagerPopup> self(this);
  auto sellHalf = [self, sold, tag] {
    if (ManagerPopup* popup = self.get()) popup->SellProfile(sold, tag, 0.5);
  };
  auto sellFull = [self, sold, tag] {
    if (ManagerPopup* popup = self.get()) popup->SellProfile(sold, tag, 1.0);
  };
  sellManager->Show(targetProfile, sellHalf, sellFull);
}

void ManagerPopup::SellProfile(ManagerProfile* sold, GameObject* tag, double share) {
  auto listed = [this, sold] {
    return std::find_if(profile->begin(), profile->end(), [sold](const ManagerProfile& p) { return &p == sold; });
  };
  // A profile already gone (sold twice) must not be read.
  if (!profile || listed() == profile->end()) {
    Log::Warning("ManagerPopup: the manager to sell is no longer on the roster");
    return;
  }
  // Worked out while the record still exists: a price of 300 pays 150 at share 0.5 and 300 at 1.0.
  double amount = RoundToEven(sold->price * share);
  if (sold->assign) Detach(*sold);
  if (GameManager* game = GameManager::Instance()) game->SetCash(amount);
  // Searched again instead of reusing the earlier result, because Detach and the cash event run
  // other code in between that could change the list. From here on, sold may only be compared, not
  // read.
  if (auto it = listed(); it != profile->end()) profile->erase(it);
  // The tag is only an address kept by the dialog's callback, so it is matched against the pool
  // before it is used. Clearing the row's pointer stops it from referring to the erased record.
  if (std::find(profileItem.begin(), profileItem.end(), tag) != profileItem.end()) {
    ManagerItem* item = tag->GetComponent<ManagerItem>();
    if (item && item->profile == sold) item->profile = nullptr;
    tag->SetActive(false);
  }
  if (Notification::instance)
    Notification::instance->Warning("Manager sold for <color=#FBFF00FF>" + GameUtilities::Currencies::Convert(amount) +
                                    "</color> coin");
}

// Looks through the scene's controllers instead of the three posts, because the sale may be
// confirmed after Close has cleared those. Unlike Unassign it makes no new row, as the record is
// about to be erased.
void ManagerPopup::Detach(ManagerProfile& sold) {
  // A post left holding a sold manager would point at a record that is gone.
  for (ManagerController* controller : scene()->FindObjectsOfType<ManagerController>(true))
    if (controller->managerProfile == &sold) controller->ManagerUnassign();
  sold.assign = false;
  RecomputeIdleIncome();
}
