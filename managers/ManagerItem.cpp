/*
 * Fills a roster row from a saved manager record and turns its taps into changes to that record.
 * An action first checks that the row is live and the record is in a fitting state. Assign and
 * Unassign flip the saved flag, then let ManagerPopup move the manager and draw its new row;
 * Activate goes straight to the location's controller.
 */
#include "managers/ManagerItem.h"

#include <nlohmann/json.hpp>

#include "core/Database.h"
#include "core/GameUtilities.h"
#include "managers/ManagerCard.h"
#include "managers/ManagerController.h"
#include "managers/ManagerPopup.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/RegistryConvert.h"

namespace {

constexpr const char* kScreen = "ManagerPopup";

}  // namespace

// A null target only drops the record: the old pictures and texts stay, but Live then fails and
// the actions do nothing.
void ManagerItem::Initialize(ManagerProfile* target) {
  profile = target;
  if (!profile) return;
  Show(assignedLayout, profile->assign);
  Show(unassignLayout, !profile->assign);
  ManagerCard::ShowAvatar(avatarImage, profile->experience);
  ManagerCard::ShowSkill(skillImage, profile->skill, profile->state == ManagerState::Ready);
  ManagerCard::ShowGrade(experienceText, profile->experience);
  Write(durationText, ManagerCard::DurationText(*profile));
  Write(effectiveText, ManagerCard::EffectiveText(*profile, ManagerCard::Percent::Shown));
}

bool ManagerItem::Live() const { return profile && gameObject()->activeInHierarchy(); }

void ManagerItem::Assign() {
  // Only an unassigned row offers this; an assigned profile assigned again would unassign itself.
  if (!Live() || profile->assign) return;
  profile->assign = true;
  if (ManagerPopup* popup = ManagerPopup::Instance()) popup->Assign(*profile);
  // Hidden only after the popup has drawn the manager's new row. This row was still active then,
  // so the pool gave out another one.
  gameObject()->SetActive(false);
  ManagerCard::Report(kScreen, "AssignManager");
}

void ManagerItem::Unassign() {
  if (!Live() || !profile->assign) return;
  profile->assign = false;
  if (ManagerPopup* popup = ManagerPopup::Instance()) popup->Unassign(*profile);
  gameObject()->SetActive(false);
  ManagerCard::Report(kScreen, "UnassignManager");
}

void ManagerItem::Sell() {
  if (!Live()) return;
  if (ManagerPopup* popup = ManagerPopup::Instance()) popup->SellConfirm(*profile, gameObject());
  ManagerCard::Report(kScreen, "SellManager");
}

void ManagerItem::Activate() {
  if (!Live() || profile->state != ManagerState::Ready || !profile->assign) return;
  ManagerController* controller = ManagerCard::ControllerOf(*profile);
  if (!controller) return;
  controller->ManagerActivate();
  ManagerCard::ShowSkill(skillImage, profile->skill, false);
  ManagerCard::Report(kScreen, "ActiveManager");
}

Json ManagerItem::ProfileRecord() const { return Live() ? ToJsonValue(*profile) : Json(nullptr); }
