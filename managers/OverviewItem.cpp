/*
 * Fills one location's row and triggers its manager's skill. Initialize stores the borrowed
 * profile and picks the assigned or unassigned layout; ManagerActivate and ProfileRecord later
 * read through that same pointer, so the profile must outlive the row.
 */
#include "managers/OverviewItem.h"

#include <nlohmann/json.hpp>
#include <string>

#include "core/GameUtilities.h"
#include "managers/ManagerCard.h"
#include "managers/ManagerController.h"
#include "platform/EnumNames.h"
#include "platform/GameObject.h"
#include "platform/RegistryConvert.h"
#include "platform/Scene.h"

void OverviewItem::OnDisable() {
  // Every opening builds fresh rows; a hidden row is never shown again.
  scene()->Destroy(gameObject());
}

void OverviewItem::Initialize(ManagerProfile* target, Location location, double totalExtraction, int level) {
  profile = target;
  bool assigned = Assigned();
  Show(assignLayout, assigned);
  Show(unassignLayout, !assigned);
  Write(title, std::string(EnumName(location)) + " Lv. " + std::to_string(level));
  // The writes below dereference profile, which Assigned() has just shown to be non-null; an
  // unassigned row leaves those widgets as they were.
  if (!assigned) return;
  ManagerCard::ShowAvatar(avatarImage, profile->experience);
  ManagerCard::ShowSkill(skillImage, profile->skill, profile->state == ManagerState::Ready);
  ManagerCard::ShowGrade(experience, profile->experience);
  Write(performance, GameUtilities::Currencies::Convert(totalExtraction) + "/s");
  Write(duration, ManagerCard::DurationText(*profile));
  Write(effective, ManagerCard::EffectiveText(*profile, ManagerCard::Percent::Shown));
}

void OverviewItem::ShowPlace(int floor, bool limits) {
  Write(floorText, floor > 0 ? "Floor " + std::to_string(floor) : std::string());
  ::Show(limitMark, limits);
}

void OverviewItem::ManagerActivate() {
  // The state is read now, not remembered from Initialize, so a manager that has left Ready since
  // the row was built is passed over.
  if (!Assigned() || profile->state != ManagerState::Ready) return;
  ManagerCard::ShowSkill(skillImage, profile->skill, false);
  if (ManagerController* controller = ManagerCard::ControllerOf(*profile)) controller->ManagerActivate();
  ManagerCard::Report("OverviewPopup", "ActiveManager");
}

Json OverviewItem::ProfileRecord() const { return profile ? ToJsonValue(*profile) : Json(nullptr); }
