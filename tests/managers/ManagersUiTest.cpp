#include <gtest/gtest.h>

#include "ManagersWorld.h"
#include "expansion/BarrierController.h"
#include "managers/BoostManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scenes/CartoonUi.h"
#include "scenes/MainScreen.h"
#include "scenes/ManagersUi.h"

namespace {

using managers_test::World;

class ManagersUiTest : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    RegisterManagersUi();
    StartWorld();
  }

  // Every binding of every button under `root` names an operation its target has.
  void ExpectEveryButtonBound(GameObject* root) {
    std::vector<Button*> buttons;
    root->GetComponentsInChildren(buttons, true);
    ASSERT_FALSE(buttons.empty());
    for (Button* button : buttons) {
      for (const Button::Binding& binding : button->onClick) {
        Target target = Registry::Instance().TargetOf(binding.target.get());
        ASSERT_NE(target.type, nullptr) << button->gameObject()->name;
        EXPECT_TRUE(target.type->methods.count(binding.operation))
            << button->gameObject()->name << " -> " << binding.operation;
      }
    }
  }

  Button* ButtonAt(GameObject* root, const char* path) {
    GameObject* o = root->Find(path);
    return o ? o->GetComponent<Button>() : nullptr;
  }
};

TEST_F(ManagersUiTest, TheBoostPopupOpensFromTheMainScreenAndOffersAVideo) {
  MainScreen screen = MainScreen::Build(scene, 10);
  GameObject* popups = CartoonUi::ScreenCanvas(scene, "Popups", 100);
  BoostManager* boosts = BuildBoostPopup(scene, popups);
  WireBoostReadout(scene, boosts, screen);
  boosts->Initialize();
  ExpectEveryButtonBound(popups);
  EXPECT_EQ(boosts->boostItem.size(), 3u);
  EXPECT_EQ(boosts->mainScreenRemaining->text, "BOOST");
  EXPECT_FALSE(boosts->boostBorder->enabled());

  ASSERT_TRUE(screen.boost->Click());
  EXPECT_TRUE(boosts->targetPopup->activeSelf());
  ASSERT_TRUE(ButtonAt(boosts->targetPopup, "Card/WatchButton")->Click());
  video->Finish();
  EXPECT_EQ(boosts->totalEffective, 2);
  EXPECT_TRUE(boosts->boostBorder->enabled());
  EXPECT_TRUE(boosts->boostVFX->activeSelf());
  ASSERT_TRUE(ButtonAt(boosts->targetPopup, "Card/CloseButton")->Click());
  EXPECT_FALSE(boosts->targetPopup->activeSelf());
}

TEST_F(ManagersUiTest, TheNextFloorPanelsAreWiredToTheBarrier) {
  GameObject* slot = scene.CreateGameObject("NextFloor");
  BarrierController* barrier = BuildBarrierPanel(scene, slot, {-0.5f, 0}, nullptr);
  config.kitchen.baseUnlockPrice = 100;
  config.barrier.push_back({60, 10, 30});
  Configuration::SetLoaded(config);
  barrier->Initialize();
  ExpectEveryButtonBound(slot);
  EXPECT_TRUE(barrier->general.barrierEnabled->activeInHierarchy());
  EXPECT_FALSE(barrier->general.barrierDisable->activeInHierarchy());
  EXPECT_EQ(barrier->enable.kitchenPriceCashText->text, "100");
  EXPECT_EQ(barrier->enable.unlockCashButton->sprite, "ui/button_green");
  EXPECT_TRUE(barrier->tutorial_1->activeSelf());

  // A removal that ends at once leaves the removed barrier, which a tap clears.
  game->kitchenController.resize(5, nullptr);
  Current().barrier = {BarrierState::Process, 0, 5};
  barrier->Refresh();
  EXPECT_TRUE(barrier->unlocked->activeInHierarchy());
  ASSERT_TRUE(barrier->unlocked->GetComponent<Button>()->Click());
  EXPECT_EQ(Current().barrier.state, BarrierState::Locked);
  EXPECT_TRUE(barrier->general.barrierEnabled->activeInHierarchy());
}

}  // namespace
