#pragma once
// The upgrade popup of the elevator, opened by its ShowElevatorProperties. Shows the cabin's
// load, loading and riding speed now and the gain of the chosen step (1, 10, 50 levels or as
// many as the balance buys), the price, the progress toward the next bonus level and the
// diamonds the step awards, and buys the step for cash.
//
// The component sits on an object that stays active; `popup` is the panel it shows and hides.

#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"

class ElevatorController;
class GameObject;
class Image;
class RectTransform;
class Text;

class ElevatorPopup : public Component {
 public:
  GameObject* popup = nullptr;
  Text* title = nullptr;  // "Elevator Lv." and the level
  Text* currentLevel = nullptr;
  Text* nextLevel = nullptr;
  Text* currentTotal = nullptr;  // transportation per second
  Text* nextTotal = nullptr;
  Text* currentLoad = nullptr;
  Text* nextLoad = nullptr;
  Text* currentLoading = nullptr;  // loading speed, food per second
  Text* nextLoading = nullptr;
  Text* currentSpeed = nullptr;  // cabin speed, world units per second
  Text* nextSpeed = nullptr;
  Image* currentLevelFill = nullptr;
  Image* nextLevelFill = nullptr;
  Text* bonusDiamond = nullptr;  // hidden when the step awards none
  Text* levelNumber = nullptr;
  Text* upgradePrice = nullptr;
  Image* upgradeButton = nullptr;
  std::string enableSprite = "ui/button_green";
  std::string disableSprite = "ui/button_grey";
  RectTransform* handle = nullptr;
  std::array<RectTransform*, 4> selection{};  // steps 1, 10, 50 and the affordable maximum
  ElevatorController* elevatorController = nullptr;  // set with the scene
  int upgradeStep = 1;  // 1, 10, 50, or 0 for the affordable maximum

  void Start() override;

  void Show();
  void SelectUpgradeStep(int value);
  void Upgrade();
  bool IsMaxLevel();
  void Close();
  void OnCashChange(double cash);

  template <class B>
  static void Bind(B& b) {
    using P = ElevatorPopup;
    b.Method("Show", &P::Show);
    b.Method("SelectUpgradeStep", &P::SelectUpgradeStep).WhileShown(&P::popup);
    b.Method("Upgrade", &P::Upgrade).WhileShown(&P::popup);
    b.Method("IsMaxLevel", &P::IsMaxLevel);
    b.Method("Close", &P::Close);
    b.Method("OnCashChange", &P::OnCashChange);
    b.Field("popup", &P::popup);
    b.Field("title", &P::title);
    b.Field("currentLevel", &P::currentLevel);
    b.Field("nextLevel", &P::nextLevel);
    b.Field("currentTotal", &P::currentTotal);
    b.Field("nextTotal", &P::nextTotal);
    b.Field("currentLoad", &P::currentLoad);
    b.Field("nextLoad", &P::nextLoad);
    b.Field("currentLoading", &P::currentLoading);
    b.Field("nextLoading", &P::nextLoading);
    b.Field("currentSpeed", &P::currentSpeed);
    b.Field("nextSpeed", &P::nextSpeed);
    b.Field("currentLevelFill", &P::currentLevelFill);
    b.Field("nextLevelFill", &P::nextLevelFill);
    b.Field("bonusDiamond", &P::bonusDiamond);
    b.Field("levelNumber", &P::levelNumber);
    b.Field("upgradePrice", &P::upgradePrice);
    b.Field("upgradeButton", &P::upgradeButton);
    b.Field("enableSprite", &P::enableSprite);
    b.Field("disableSprite", &P::disableSprite);
    b.Field("handle", &P::handle);
    b.Property("selection", [](const P& p) { return std::vector<RectTransform*>(p.selection.begin(), p.selection.end()); });
    b.Field("elevatorController", &P::elevatorController);
    b.Field("upgradeStep", &P::upgradeStep);
  }

 private:
  bool subscribed_ = false;
  Subscription cashChange_;
};
