/*
 * Builds the Game scene as a player would have it after several unlocks, then searches the live
 * objects, hidden ones included, for faults in the wiring. StartWithFloors prepares the scene and
 * the tests query Scene::Current(), so it has to run before a search. Bindings are compared with
 * the registry, sprite names with files on disk, and text with real font measurements, while one
 * test plays for a minute and watches for singletons made on demand. Failures carry the object
 * path from PathOf, since one pass covers hundreds of objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "expansion/OfflinePopup.h"
#include "expansion/ShopManager.h"
#include "managers/ManagerPopup.h"
#include "managers/OverviewPopup.h"
#include "platform/GameObject.h"
#include "production/ElevatorPopup.h"
#include "production/KitchenController.h"
#include "production/KitchenPopup.h"
#include "production/RestaurantPopup.h"
#include "platform/Registry.h"
#include "platform/Singleton.h"
#include "platform/SpriteRenderer.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Image.h"

namespace scenes_test {
namespace {

// The Game scene is wired by hand in scenes/; these tests read the whole built scene for the
// faults that otherwise only show as a dead button or a placeholder on a phone.
class SceneWiringTest : public GameSceneTest {
 protected:
  // The Game scene of a player three floors in, every popup built (shown or not).
  GameManager* StartWithFloors(int floors) {
    // The unlocks come on top of whatever the new game starts with. Two frames then pass so that
    // the new floors have been updated before a test looks at them.
    GameManager* game = StartGame();
    for (int i = 0; i < floors; ++i) game->UnlockKitchen();
    Frames(2);
    return game;
  }

  static std::string PathOf(const GameObject* object) {
    std::string path = object->name;
    // Walks up and puts each parent in front, so the result reads from the root down, as in
    // MainScreen/BottomBar/SettingsButton.
    for (const GameObject* up = object->parent(); up; up = up->parent()) path = up->name + "/" + path;
    return path;
  }
};

TEST_F(SceneWiringTest, EveryButtonRunsAnOperationThatExists) {
  StartWithFloors(3);
  std::vector<Button*> buttons = Scene::Current()->FindObjectsOfType<Button>(true);
  // Guards the loop below: a search that found no buttons would otherwise pass without checking
  // anything.
  ASSERT_GT(buttons.size(), 50u);
  for (Button* button : buttons) {
    for (const Button::Binding& binding : button->onClick) {
      SCOPED_TRACE(PathOf(button->gameObject()) + " → " + binding.operation);
      Component* target = binding.target.get();
      ASSERT_NE(target, nullptr) << "bound to an object that is gone";
      // Bindings hold the operation as a name, so the compiler cannot catch a misspelling; the
      // registry's method table is what the name has to match.
      Target bound = Registry::Instance().TargetOf(target);
      ASSERT_NE(bound.type, nullptr) << "bound to a component the registry does not know";
      auto method = bound.type->methods.find(binding.operation);
      ASSERT_NE(method, bound.type->methods.end()) << bound.type->name << " has no such operation";
      bool arityFound = false;
      // One name can have several overloads. Only the number of arguments is compared, so a
      // binding with the right count but the wrong argument types still passes here.
      for (const TypeBinding::MethodInfo& overload : method->second)
        arityFound = arityFound || overload.arity == binding.args.size();
      EXPECT_TRUE(arityFound) << "no overload takes " << binding.args.size() << " argument(s)";
    }
  }
}

TEST_F(SceneWiringTest, EverySpriteNamesArtThatExists) {
  StartWithFloors(3);
  namespace fs = std::filesystem;
  // Uses EXPECT, not ASSERT, so one run lists every missing drawing instead of stopping at the
  // first.
  auto check = [](const GameObject* object, const std::string& sprite) {
    if (sprite.empty()) return;  // a plain colour
    EXPECT_TRUE(fs::exists(fs::path(IDLE_ASSETS_DIR) / "art" / (sprite + ".svg")))
        << PathOf(object) << " shows \"" << sprite << "\", which has no art";
  };
  size_t images = 0;
  for (Image* image : Scene::Current()->FindObjectsOfType<Image>(true)) {
    check(image->gameObject(), image->sprite);
    // Adds 1 for an image that names a sprite and 0 for a plain colour, so the final threshold
    // cannot be met by colours alone.
    images += !image->sprite.empty();
  }
  for (SpriteRenderer* sprite : Scene::Current()->FindObjectsOfType<SpriteRenderer>(true))
    check(sprite->gameObject(), sprite->sprite);
  EXPECT_GT(images, 50u);
}

// Instance creates what a scene lacks, so a builder that forgot an object would still play,
// with a bare stand-in; the Game scene builds every one it needs.
TEST_F(SceneWiringTest, AMinuteOfPlayCreatesNothingByLookup) {
  // The list outlives a single test, so old names go first. Clearing before the scene starts means
  // that lookups during its construction count too.
  SingletonsCreatedByLookup().clear();
  GameManager* game = StartWithFloors(2);
  game->SetCash(1e6);
  for (int second = 0; second < 60; ++second) {
    // Unlocks at seconds 0, 10, 20, 30, 40 and 50, six more calls after the initial two, so floors
    // are also added while the game is running.
    if (second % 10 == 0) game->UnlockKitchen();
    Frames(60);
  }
  EXPECT_EQ(SingletonsCreatedByLookup(), std::vector<std::string>{});
}

// At 540 × 960 no text on screen has to shrink below the readable minimum to fit its box, with
// several floors, long prices and each popup open in turn.
TEST_F(SceneWiringTest, EveryScreenTextFitsAtAReadableSize) {
  GameManager* game = StartWithFloors(6);
  game->SetCash(1e15);  // long prices, the widest numbers a player sees
  Frames(2);
  TextCache measurer(nullptr);
  ASSERT_TRUE(measurer.hasFonts());
  size_t measured = 0;
  // The label is more than a trace: "every text built" also switches off the visibility test
  // below, so renaming it in one place changes what gets measured.
  auto measureShown = [&](const std::string& state) {
    SCOPED_TRACE(state);
    for (Text* text : Scene::Current()->FindObjectsOfType<Text>(true)) {
      Canvas* canvas = text->gameObject()->GetComponentInParent<Canvas>();
      auto* rect = text->GetComponent<RectTransform>();
      // World-space text is left out because its box is not in screen units; empty text has
      // nothing to fit.
      if (!canvas || canvas->renderMode != RenderMode::ScreenSpace || !rect || text->text.empty()) continue;
      if (!text->gameObject()->activeInHierarchy() && state != "every text built") continue;
      Rect box = rect->rectInCanvas();
      TextRequest request;
      request.text = text->text;
      request.pixelSize = static_cast<int>(std::lround(text->fontSize));
      request.boxWidth = static_cast<int>(std::lround(box.width));
      request.boxHeight = static_cast<int>(std::lround(box.height));
      request.bold = text->bold;
      request.outline = text->outline;
      // Lets the measurement shrink the text down to this size; fits is expected to be false only
      // when even that is too large for the box.
      request.minPixelSize = static_cast<int>(Text::kMinReadableSize);
      TextCache::Fitting fitting = measurer.Measure(request);
      EXPECT_TRUE(fitting.fits) << PathOf(text->gameObject()) << ": \"" << text->text << "\" at "
                                << text->fontSize << " in " << box.width << " x " << box.height;
      // Counts measurements, not distinct texts: a label visible in four states adds four.
      ++measured;
    }
  };
  auto* scene = Scene::Current();
  KitchenController* kitchen = game->kitchenController.back();
  struct Case {
    const char* state;
    std::function<void()> open;
  };
  for (const Case& c : {
           // The first state opens nothing and measures the plain game screen.
           Case{"the floors", [] {}},
           Case{"shop", [&] { scene->FindObjectOfType<ShopManager>()->ShowPopup(true); }},
           Case{"overview", [&] { scene->FindObjectOfType<OverviewPopup>()->Show(); }},
           Case{"kitchen upgrades", [&] { scene->FindObjectOfType<KitchenPopup>()->Show(kitchen); }},
           Case{"elevator upgrades", [&] { scene->FindObjectOfType<ElevatorPopup>()->Show(); }},
           Case{"restaurant upgrades", [&] { scene->FindObjectOfType<RestaurantPopup>()->Show(); }},
           Case{"manager roster", [&] { scene->FindObjectOfType<ManagerPopup>()->Show(kitchen); }},
           Case{"offline income", [&] {
              // The gain is set before Show so that the popup has a nine-digit amount to display.
              auto* offline = scene->FindObjectOfType<OfflinePopup>();
              offline->offlineCashGain = 123456789;
              offline->Show();
            }},
           Case{"boost", [&] { Tap(OnScreen(scene->Find("MainScreen")->Find("BoostButton"))); }},
           Case{"settings", [&] { Tap(OnScreen(scene->Find("MainScreen")->Find("BottomBar/SettingsButton"))); }},
       }) {
    c.open();
    // Frames have to pass between opening and measuring, so that the popup's text and layout are
    // up to date.
    Frames(3);
    measureShown(c.state);
  }
  // A last pass without the visibility test reaches texts that none of the states above brought on
  // screen.
  measureShown("every text built");
  EXPECT_GT(measured, 500u);
}

}  // namespace
}  // namespace scenes_test
