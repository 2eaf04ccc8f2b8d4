#pragma once
// The manager's card as the roster rows, the sell dialog and the overview rows show it: grade
// name in the grade's colours, avatar, skill icon, skill duration and effect, and the way from
// a profile to the controller of the location it works at.

#include <string>

#include "core/Database.h"

class GameObject;
class Image;
class ManagerController;
class Text;

struct ManagerCard {
  // The roster and the overview write "-20% Upgrade Cost"; the sell dialog "-20 Upgrade Cost".
  enum class Percent { Shown, Omitted };

  // "Duration: " and the skill's duration for the grade ("Duration: 1m30s").
  static std::string DurationText(const ManagerProfile& profile);
  // Prefix, effect value and the skill's suffix ("x2 Walking Speed").
  static std::string EffectiveText(const ManagerProfile& profile, Percent percent);
  // The grade name in the grade's text colour, outlined in its border colour.
  static void ShowGrade(Text* text, Experience experience);
  static void ShowAvatar(Image* image, Experience experience);
  // The skill's icon: the bright one when `enabled`, else the dimmed one.
  static void ShowSkill(Image* image, ManagerSkill skill, bool enabled);
  // The controller of the profile's location as GameManager holds it: the restaurant's, the
  // elevator's, or that of the kitchen at index kitchenFloor; nullptr when there is none.
  static ManagerController* ControllerOf(const ManagerProfile& profile);

  static void Play(const std::string& sound);
  static void Report(const std::string& position, const std::string& action);
};
