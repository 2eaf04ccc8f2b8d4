/*
 * Checks that the boost popup and the next floor panel, as built by the scene code, are wired to
 * working operations and laid out correctly. Each test builds its own part of the screen,
 * initializes it, and then clicks real buttons or edits the record and recomputes. The results are
 * read from the visible objects and from the managers behind them.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ManagersWorld.h"
#include "expansion/BarrierController.h"
#include "managers/BoostManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/CartoonUi.h"
#include "scenes/MainScreen.h"
#include "scenes/ManagersUi.h"

namespace {

using managers_test::World;

// The shared setup registers the operations and starts the world but builds no panels, so a test
// can still adjust config before it initializes its own.
class ManagersUiTest : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    RegisterManagersUi();
    StartWorld();
  }

  // Every binding of every button under `root` names an operation its target has.
  void ExpectEveryButtonBound(GameObject* root) {
    // Bindings name their operations by string, so a misspelt or renamed one is found only by
    // looking it up like this. A fatal check here ends this helper, not the test that called it.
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

  // Returns null both when the path finds nothing and when the object found has no Button.
  Button* ButtonAt(GameObject* root, const char* path) {
    GameObject* o = root->Find(path);
    return o ? o->GetComponent<Button>() : nullptr;
  }
};

// The readout on the main screen is wired before Initialize(), and its idle state is checked
// first: the text BOOST and no border.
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
  // One finished video doubles the total from 1 to 2, which also turns on the border and the
  // effect on the main screen.
  EXPECT_EQ(boosts->totalEffective, 2);
  EXPECT_TRUE(boosts->boostBorder->enabled());
  EXPECT_TRUE(boosts->boostVFX->activeSelf());
  ASSERT_TRUE(ButtonAt(boosts->targetPopup, "Card/CloseButton")->Click());
  EXPECT_FALSE(boosts->targetPopup->activeSelf());
}

// However many multipliers run at once, each has a slot of its own inside the popup's panel.
TEST_F(ManagersUiTest, EveryRunningBoostHasASlotInsideThePopup) {
  GameObject* popups = CartoonUi::ScreenCanvas(scene, "Popups", 100);
  BoostManager* boosts = BuildBoostPopup(scene, popups);
  boosts->Initialize();
  boosts->ShowPopup(true);
  GameObject* panel = boosts->targetPopup->Find("Card/ActiveBoosts");
  ASSERT_NE(panel, nullptr);
  // The panel is measured after the popup is shown, and its rectangle then serves as the limit for
  // every count below.
  Rect inside = panel->GetComponent<RectTransform>()->rectInCanvas();
  // The popup starts with three slots, so 5 and 7 need more than it was built with, while 1 needs
  // some of them hidden.
  for (int running : {1, 3, 5, 7}) {
    SCOPED_TRACE(running);
    Current().boost.boosts.clear();
    // The boosts are written directly into the record, with multipliers counting up from 2, so the
    // popup has to be told to recompute afterwards.
    for (int i = 0; i < running; ++i) Current().boost.boosts.push_back({600, 2 + i, 600});
    boosts->TotalEffectiveCompute();
    scene.Step(kDt);  // laid out after the frame's updates
    std::vector<Rect> shown;
    for (Image* slot : boosts->boostItem)
      if (slot->gameObject()->activeInHierarchy()) shown.push_back(slot->gameObject()->GetComponent<RectTransform>()->rectInCanvas());
    ASSERT_EQ(static_cast<int>(shown.size()), running);
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_GE(shown[i].x, inside.x);
      EXPECT_LE(shown[i].x + shown[i].width, inside.x + inside.width);
      // Slots run from left to right: each must start at or beyond the right edge of the one
      // before it.
      if (i > 0) { EXPECT_GE(shown[i].x, shown[i - 1].x + shown[i - 1].width) << "slots never overlap"; }
    }
  }
}

// Covers both ends of the barrier's cycle: the panel offering a floor for sale, and the removed
// barrier waiting to be tapped away.
TEST_F(ManagersUiTest, TheNextFloorPanelsAreWiredToTheBarrier) {
  GameObject* slot = scene.CreateGameObject("NextFloor");
  BarrierController* barrier = BuildBarrierPanel(scene, slot, {-0.5f, 0}, nullptr);
  config.kitchen.baseUnlockPrice = 100;
  config.barrier.push_back({60, 10, 30});
  // The world was started in SetUp() with the earlier values, so the changed config is loaded
  // again before the barrier initializes.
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
  // The floors in the list are null, so it supplies a count of five and nothing else. Refresh()
  // then has to move the barrier on from its Process state.
  Current().barrier = {BarrierState::Process, 0, 5};
  barrier->Refresh();
  EXPECT_TRUE(barrier->unlocked->activeInHierarchy());
  ASSERT_TRUE(barrier->unlocked->GetComponent<Button>()->Click());
  // The tap puts the barrier back to Locked and brings the selling panel back into view.
  EXPECT_EQ(Current().barrier.state, BarrierState::Locked);
  EXPECT_TRUE(barrier->general.barrierEnabled->activeInHierarchy());
}

}  // namespace
