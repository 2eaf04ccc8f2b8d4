#pragma once
// One row of the manager roster: the card of one hired manager with the controls of an assigned
// row (unassign, activate) or of an unassigned row (assign, sell). Rows are pooled by
// ManagerPopup: hidden and reused, never destroyed. A hidden row does nothing, so the console
// reaches only what a tap on a shown row could do.

#include "platform/Component.h"
#include "platform/Json.h"

class GameObject;
class Image;
class Text;
struct ManagerProfile;

class ManagerItem : public Component {
 public:
  ManagerProfile* profile = nullptr;  // a record of the saved profile list (borrowed)
  GameObject* assignedLayout = nullptr;
  GameObject* unassignLayout = nullptr;
  Image* skillImage = nullptr;
  Image* avatarImage = nullptr;
  Text* durationText = nullptr;
  Text* effectiveText = nullptr;
  Text* experienceText = nullptr;

  void Initialize(ManagerProfile* target);
  void Assign();
  void Unassign();
  void Sell();
  void Activate();

  template <class B>
  static void Bind(B& b) {
    b.Method("Assign", &ManagerItem::Assign);
    b.Method("Unassign", &ManagerItem::Unassign);
    b.Method("Sell", &ManagerItem::Sell);
    b.Method("Activate", &ManagerItem::Activate);
    b.Property("profile", [](const ManagerItem& i) { return i.ProfileRecord(); });
    b.Field("assignedLayout", &ManagerItem::assignedLayout);
    b.Field("unassignLayout", &ManagerItem::unassignLayout);
    b.Field("skillImage", &ManagerItem::skillImage);
    b.Field("avatarImage", &ManagerItem::avatarImage);
    b.Field("durationText", &ManagerItem::durationText);
    b.Field("effectiveText", &ManagerItem::effectiveText);
    b.Field("experienceText", &ManagerItem::experienceText);
  }

  // The profile as the console shows it; null for a row that shows none.
  Json ProfileRecord() const;

 private:
  // A shown row with a profile; a hidden row keeps a stale pointer until it is reused.
  bool Live() const;
};
