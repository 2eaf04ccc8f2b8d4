#pragma once
// What the three upgrade popups (kitchen, elevator, restaurant) have in common: how many levels
// one press buys, the level and bonus lines with their bars, the price and the button face, the
// "Max" face, opening, buying, and how speeds and amounts are written. Each popup keeps its own
// fields and hands the shared ones in as Faces, so every popup reads the same way.

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/Database.h"

class GameObject;
class Image;
class RectTransform;
class Text;

struct UpgradePanel {
  // The elements every upgrade popup has (borrowed from the popup).
  struct Faces {
    GameObject* popup = nullptr;
    Text* title = nullptr;
    Text* currentLevel = nullptr;
    Text* nextLevel = nullptr;
    Text* currentTotal = nullptr;
    Text* nextTotal = nullptr;
    Image* currentLevelFill = nullptr;
    Image* nextLevelFill = nullptr;
    Text* bonusDiamond = nullptr;
    Text* levelNumber = nullptr;
    Text* upgradePrice = nullptr;
    Image* upgradeButton = nullptr;
    const std::string* enableSprite = nullptr;
    const std::string* disableSprite = nullptr;
  };

  // The location shown: what its prices, bonuses and limits depend on.
  struct Subject {
    Location location = Location::Kitchen;
    int level = 1;
    int floor = 0;  // the kitchen's floor; 0 for the elevator and the restaurant
    int reduce = 0;  // percent off every upgrade price (the manager's skill)
  };

  // One press of the upgrade button.
  struct Purchase {
    int steps = 0;
    double price = 0;
    int diamonds = 0;
  };

  static int MaxLevel(Location location);
  static bool IsMaxLevel(const Subject& subject) { return subject.level == MaxLevel(subject.location); }
  // The saved cash balance.
  static double Balance();
  // Levels one press buys: the chosen step, or for 0 as many as the balance buys, clamped to
  // [1, maxLevel - 1].
  static int Steps(int upgradeStep, const Subject& subject);
  // The purchase a press makes now, or none when it is past the maximum level or too dear.
  static std::optional<Purchase> Quote(int upgradeStep, const Subject& subject);

  // Title, level line, bonus line and the bar of the progress toward the next bonus level.
  static void ShowHeader(const Faces& faces, const std::string& titlePrefix, const Subject& subject);
  // At the maximum level every next text and the step read "Max", the price "0", the button is
  // disabled; the next bar and the diamonds keep what they showed.
  static void ShowMax(const Faces& faces, std::initializer_list<Text*> nextRows);
  // Step text, price, button face, the next bar and the diamonds of buying `steps` levels.
  static void ShowStep(const Faces& faces, const Subject& subject, int steps);
  // Plays "Popup" and shows the panel, only when it is hidden.
  static void Open(const Faces& faces);
  // Puts the handle on option 0 (step 1), 1 (10), 2 (50) or 3 (0, the affordable maximum).
  static void MoveHandle(RectTransform* handle, const std::array<RectTransform*, 4>& selection, int value);

  // Pays out the diamonds (also 0), then, after the caller raised the level, charges the price.
  static void AwardDiamonds(const Purchase& purchase);
  static void Charge(const Purchase& purchase);

  static std::string Money(double amount);
  // Speeds in world units per second: two decimals, ties to even, shortest form ("2.2", "1.5").
  static std::string Speed(double speed);
  // A gain row: "+" and the difference in the row's own format.
  static std::string Gain(const std::string& difference) { return "+" + difference; }
  static void Play(const std::string& sound);
  static void Report(const std::string& screen, const std::string& action);
};
