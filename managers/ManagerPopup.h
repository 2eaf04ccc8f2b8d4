#pragma once
// The manager roster of one location at a time (a kitchen floor, the elevator or the
// restaurant): the manager assigned there and every hired, unassigned manager of that kind of
// location. From it the player hires (for cash, or for a video, which never yields a Junior),
// assigns, swaps and unassigns managers, activates the assigned one's skill and sells managers.
// Kitchen managers are shared by every floor.
//
// Rows are pooled: every row ever made stays in profileItem, hidden when not shown, and is
// reused before a new one is made. The component sits on an object that stays active (rows
// reach it through Instance); `targetPopup` is the panel it shows and hides.

#include <string>
#include <vector>

#include "core/Database.h"
#include "managers/ManagedLocation.h"
#include "platform/Event.h"
#include "platform/Prefab.h"
#include "platform/Singleton.h"

class GameObject;
class Image;
class ManagerController;
class RectTransform;
class SellManagerPopup;
class Text;

class ManagerPopup : public Singleton<ManagerPopup> {
 public:
  std::string enableSprite = "ui/button_green";  // the cash hire control when affordable
  std::string disableSprite = "ui/button_grey";
  Text* managerPriceText = nullptr;
  Image* hireManagerButton = nullptr;
  GameObject* targetPopup = nullptr;
  Prefab managerItem;  // one roster row, carrying a ManagerItem
  GameObject* hireSpecialButton = nullptr;  // the video hire, shown once tutorial step 6 is done
  RectTransform* assignContent = nullptr;  // holds the assigned manager's row
  RectTransform* unassignContent = nullptr;  // the scrolling list of unassigned managers
  SellManagerPopup* sellManager = nullptr;
  GameObject* tutorial_6 = nullptr;
  Text* postText = nullptr;  // the post the popup is for: "Kitchen floor 2", "Elevator", "Restaurant"
  int targetRestaurant = 0;
  // The location shown, in the field of its kind; at most one is set.
  ManagedLocation* kitchen = nullptr;
  ManagedLocation* elevator = nullptr;
  ManagedLocation* restaurant = nullptr;
  RecordList<ManagerProfile>* profile = nullptr;  // the current restaurant's saved list itself
  std::vector<GameObject*> profileItem;  // every row ever made: the pool

  void Awake() override;

  // Opens the roster for a kitchen floor, the elevator or the restaurant.
  void Show(ManagedLocation* target);
  void Close();
  // false: hire for cash; true: hire for a watched video.
  void HireManager(bool value);
  void HireManagerApply(bool noJunior);
  void Assign(ManagerProfile& targetProfile);
  void Unassign(ManagerProfile& targetProfile);
  // Opens the sell dialog for a row (`tag` is the row object).
  void SellConfirm(ManagerProfile& targetProfile, GameObject* tag);
  void OnCashChange(double cash);
  void CreateProfileItem(RectTransform* parent, ManagerProfile& targetProfile);

  template <class B>
  static void Bind(B& b) {
    using P = ManagerPopup;
    b.Method("Close", &P::Close);
    b.Method("HireManager", &P::HireManager).WhileShown(&P::targetPopup);
    b.Method("HireManagerApply", &P::HireManagerApply);
    b.Method("OnCashChange", &P::OnCashChange);
    b.Field("enableSprite", &P::enableSprite);
    b.Field("disableSprite", &P::disableSprite);
    b.Field("managerPriceText", &P::managerPriceText);
    b.Field("hireManagerButton", &P::hireManagerButton);
    b.Field("targetPopup", &P::targetPopup);
    b.Field("hireSpecialButton", &P::hireSpecialButton);
    b.Field("assignContent", &P::assignContent);
    b.Field("unassignContent", &P::unassignContent);
    b.Field("sellManager", &P::sellManager);
    b.Field("tutorial_6", &P::tutorial_6);
    b.Field("targetRestaurant", &P::targetRestaurant);
    b.Property("kitchen", [](const P& p) { return ManagedLocation::AsComponent(p.kitchen); });
    b.Property("elevator", [](const P& p) { return ManagedLocation::AsComponent(p.elevator); });
    b.Property("restaurant", [](const P& p) { return ManagedLocation::AsComponent(p.restaurant); });
    b.Property("profile", [](const P& p) { return p.profile ? *p.profile : RecordList<ManagerProfile>{}; });
    b.Property("profileItem", [](const P& p) { return p.profileItem; });
    b.Property("shownRows", [](const P& p) { return p.ShownRows(); });
  }

  // How many pooled rows are shown now.
  int ShownRows() const;

 private:
  // One shown location: its kind, its controller and its hire counter.
  struct Post {
    Location location = Location::Kitchen;
    ManagerController* controller = nullptr;
    int* counter = nullptr;
  };
  Post KitchenPost() const;
  Post ElevatorPost() const;
  Post RestaurantPost() const;
  Restaurant* CurrentRestaurant() const;
  void ShowLocation(const Post& post);
  void HireAt(const Post& post, double price, bool noJunior);
  double NextPrice() const;
  void ShowPrice(double price, double cash);
  // Runs the unassign of the row showing the location's current manager.
  void UnassignCurrent(ManagerController& controller);
  void SellProfile(ManagerProfile* targetProfile, GameObject* tag, double share);
  void Detach(ManagerProfile& sold);
  Subscription cashChange_;
};
