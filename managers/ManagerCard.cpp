/*
 * Turns a manager's profile into the texts, colours and pictures of its card, and finds the
 * controller at its post. Grade and skill go to GameProcess, which supplies the numbers, colours
 * and sprites; the helpers here add the wording and write to the widgets. A missing widget is
 * skipped, but GameProcess must exist before a duration or an effect is asked for. Play and Report
 * do nothing while their service is absent.
 */
#include "managers/ManagerCard.h"

#include "core/GameManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "managers/ManagedLocation.h"
#include "platform/EnumNames.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"
#include "services/Tracking.h"

namespace {

// The suffixes carry their own leading space, so they join straight to the number or the percent
// sign.
const char* SuffixOf(ManagerSkill skill) {
  switch (skill) {
    case ManagerSkill::UpgradeCost: return " Upgrade Cost";
    case ManagerSkill::WalkingSpeed: return " Walking Speed";
    case ManagerSkill::CookingSpeed: return " Cooking Speed";
    case ManagerSkill::LoadingSpeed: return " Loading Speed";
    case ManagerSkill::MovementSpeed: return " Movement Speed";
    case ManagerSkill::LoadExpansion: return " Load Expansion";
  }
  return "";
}

}  // namespace

std::string ManagerCard::DurationText(const ManagerProfile& profile) {
  int seconds = GameProcess::Instance()->GetManagerSkillDuration(profile.experience, profile.skill);
  return "Duration: " + GameUtilities::DateTime::Convert(seconds);
}

std::string ManagerCard::EffectiveText(const ManagerProfile& profile, Percent percent) {
  std::string value =
      std::to_string(GameProcess::Instance()->GetManagerSkillEffective(profile.experience, profile.skill));
  // Only a cost cut is written as a reduction, so percent matters for this skill alone; an effect
  // of 3 on loading gives "x3 Loading Speed" either way.
  if (profile.skill == ManagerSkill::UpgradeCost)
    return "-" + value + (percent == Percent::Shown ? "%" : "") + SuffixOf(profile.skill);
  return "x" + value + SuffixOf(profile.skill);
}

void ManagerCard::ShowGrade(Text* text, Experience experience) {
  if (!text) return;
  GameProcess* process = GameProcess::Instance();
  Write(text, std::string(EnumName(experience)));
  text->color = process->GetManagerTextColor(experience);
  text->outline = true;
  text->outlineColor = process->GetManagerBorderColor(experience);
}

void ManagerCard::ShowAvatar(Image* image, Experience experience) {
  if (image) image->sprite = GameProcess::Instance()->GetManagerAvatarSprite(experience);
}

void ManagerCard::ShowSkill(Image* image, ManagerSkill skill, bool enabled) {
  if (image) image->sprite = GameProcess::Instance()->GetManagerSkillSprite(skill, enabled);
}

ManagerController* ManagerCard::ControllerOf(const ManagerProfile& profile) {
  GameManager* game = GameManager::Instance();
  if (!game) return nullptr;
  Component* post = nullptr;
  switch (profile.location) {
    case Location::Restaurant: post = game->RestaurantComponent(); break;
    case Location::Elevator: post = game->ElevatorComponent(); break;
    case Location::Kitchen: {
      std::vector<Component*> floors = game->KitchenComponents();
      int floor = profile.kitchenFloor;
      // With 4 kitchens, floors 0 to 3 are found; floor 4 or -1 leaves post null.
      if (floor >= 0 && floor < static_cast<int>(floors.size())) post = floors[floor];
      break;
    }
  }
  // A null post becomes a null location here, so a floor out of range and an unset component both
  // end in nullptr.
  ManagedLocation* location = ManagedLocation::Of(post);
  return location ? location->ManagedView().controller : nullptr;
}

void ManagerCard::Play(const std::string& sound) {
  if (SoundManager* manager = SoundManager::Instance()) manager->Play(sound);
}

void ManagerCard::Report(const std::string& position, const std::string& action) {
  if (Tracking::instance) Tracking::instance->UI_Interaction(position, action);
}
