#pragma once
// One row of the overview: a location's title and, when a manager is assigned there, the
// manager's card, the location's output per second and its skill control. Rows are built at
// every opening and show the state of that moment; a row destroys its own object as soon as
// it becomes inactive (when the overview is hidden).

#include "core/Database.h"
#include "platform/Component.h"
#include "platform/Json.h"

class GameObject;
class Image;
class Text;

class OverviewItem : public Component {
 public:
  ManagerProfile* profile = nullptr;  // the location's manager (borrowed), or none
  Text* title = nullptr;
  Text* duration = nullptr;
  Text* effective = nullptr;
  Text* experience = nullptr;
  Text* performance = nullptr;
  Image* skillImage = nullptr;
  Image* avatarImage = nullptr;
  GameObject* assignLayout = nullptr;  // shown for a location with a manager
  GameObject* unassignLayout = nullptr;  // shown for a location without one
  Text* floorText = nullptr;  // "Floor 2" on a kitchen's row
  GameObject* limitMark = nullptr;  // shown on the row of the stage that limits income

  void OnDisable() override;

  // totalExtraction is the location's output per second.
  void Initialize(ManagerProfile* target, Location location, double totalExtraction, int level);
  void ManagerActivate();
  // Where the row's location is (0 for none, else the 1-based kitchen floor) and whether it is
  // the stage that limits income.
  void ShowPlace(int floor, bool limits);

  template <class B>
  static void Bind(B& b) {
    b.Method("ManagerActivate", &OverviewItem::ManagerActivate);
    b.Property("profile", [](const OverviewItem& i) { return i.ProfileRecord(); });
    b.Field("title", &OverviewItem::title);
    b.Field("duration", &OverviewItem::duration);
    b.Field("effective", &OverviewItem::effective);
    b.Field("experience", &OverviewItem::experience);
    b.Field("performance", &OverviewItem::performance);
    b.Field("skillImage", &OverviewItem::skillImage);
    b.Field("avatarImage", &OverviewItem::avatarImage);
    b.Field("assignLayout", &OverviewItem::assignLayout);
    b.Field("unassignLayout", &OverviewItem::unassignLayout);
  }

  // The manager as the console shows it; null for a location without one.
  Json ProfileRecord() const;

 private:
  bool Assigned() const { return profile && profile->assign; }
};
