#pragma once
// The upgrade popup of the kitchen floors: one instance shared by every floor, opened by a
// floor's ShowKitchenProperties with that floor. Shows the floor's numbers now and the gain of
// the chosen step (1, 10, 50 levels or as many as the balance buys), the price, the progress
// toward the next bonus level and the diamonds the step awards, and buys the step for cash.
// The chosen step is kept while the object lives, so it carries over between floors.
//
// The component sits on an object that stays active; `popup` is the panel it shows and hides.

#include <array>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Singleton.h"

class GameObject;
class Image;
class KitchenController;
class RectTransform;
class Text;

class KitchenPopup : public Singleton<KitchenPopup> {
 public:
  GameObject* popup = nullptr;
  Text* title = nullptr;  // "Kitchen Lv." and the level
  Text* currentLevel = nullptr;
  Text* nextLevel = nullptr;
  Text* currentTotal = nullptr;  // output per second
  Text* nextTotal = nullptr;
  Text* currentTransporter = nullptr;
  Text* nextTransporter = nullptr;
  Text* currentCapacity = nullptr;
  Text* nextCapacity = nullptr;
  Text* currentWorking = nullptr;  // cooking speed, food per second
  Text* nextWorking = nullptr;
  Text* currentSpeed = nullptr;  // walking speed, world units per second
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
  KitchenController* kitchenController = nullptr;  // the floor passed to the last Show
  int upgradeStep = 1;  // 1, 10, 50, or 0 for the affordable maximum

  void Start() override;

  void Show(KitchenController* kitchen);
  void SelectUpgradeStep(int value);
  void Upgrade();
  bool IsMaxLevel();
  void Close();
  void OnCashChange(double cash);

  template <class B>
  static void Bind(B& b) {
    using P = KitchenPopup;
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
    b.Field("currentTransporter", &P::currentTransporter);
    b.Field("nextTransporter", &P::nextTransporter);
    b.Field("currentCapacity", &P::currentCapacity);
    b.Field("nextCapacity", &P::nextCapacity);
    b.Field("currentWorking", &P::currentWorking);
    b.Field("nextWorking", &P::nextWorking);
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
    b.Field("kitchenController", &P::kitchenController);
    b.Field("upgradeStep", &P::upgradeStep);
  }

 private:
  bool subscribed_ = false;
  Subscription cashChange_;
};
