#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Singleton.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace scenes_test {
namespace {

// The Game scene is wired by hand in scenes/; these tests read the whole built scene for the
// faults that otherwise only show as a dead button or a placeholder on a phone.
class SceneWiringTest : public GameSceneTest {
 protected:
  // The Game scene of a player three floors in, every popup built (shown or not).
  GameManager* StartWithFloors(int floors) {
    GameManager* game = StartGame();
    for (int i = 0; i < floors; ++i) game->UnlockKitchen();
    Frames(2);
    return game;
  }

  static std::string PathOf(const GameObject* object) {
    std::string path = object->name;
    for (const GameObject* up = object->parent(); up; up = up->parent()) path = up->name + "/" + path;
    return path;
  }
};

TEST_F(SceneWiringTest, EveryButtonRunsAnOperationThatExists) {
  StartWithFloors(3);
  std::vector<Button*> buttons = Scene::Current()->FindObjectsOfType<Button>(true);
  ASSERT_GT(buttons.size(), 50u);
  for (Button* button : buttons) {
    for (const Button::Binding& binding : button->onClick) {
      SCOPED_TRACE(PathOf(button->gameObject()) + " → " + binding.operation);
      Component* target = binding.target.get();
      ASSERT_NE(target, nullptr) << "bound to an object that is gone";
      Target bound = Registry::Instance().TargetOf(target);
      ASSERT_NE(bound.type, nullptr) << "bound to a component the registry does not know";
      auto method = bound.type->methods.find(binding.operation);
      ASSERT_NE(method, bound.type->methods.end()) << bound.type->name << " has no such operation";
      bool arityFound = false;
      for (const TypeBinding::MethodInfo& overload : method->second)
        arityFound = arityFound || overload.arity == binding.args.size();
      EXPECT_TRUE(arityFound) << "no overload takes " << binding.args.size() << " argument(s)";
    }
  }
}

TEST_F(SceneWiringTest, EverySpriteNamesArtThatExists) {
  StartWithFloors(3);
  namespace fs = std::filesystem;
  auto check = [](const GameObject* object, const std::string& sprite) {
    if (sprite.empty()) return;  // a plain colour
    EXPECT_TRUE(fs::exists(fs::path(IDLE_ASSETS_DIR) / "art" / (sprite + ".svg")))
        << PathOf(object) << " shows \"" << sprite << "\", which has no art";
  };
  size_t images = 0;
  for (Image* image : Scene::Current()->FindObjectsOfType<Image>(true)) {
    check(image->gameObject(), image->sprite);
    images += !image->sprite.empty();
  }
  for (SpriteRenderer* sprite : Scene::Current()->FindObjectsOfType<SpriteRenderer>(true))
    check(sprite->gameObject(), sprite->sprite);
  EXPECT_GT(images, 50u);
}

// Instance creates what a scene lacks, so a builder that forgot an object would still play,
// with a bare stand-in; the Game scene builds every one it needs.
TEST_F(SceneWiringTest, AMinuteOfPlayCreatesNothingByLookup) {
  SingletonsCreatedByLookup().clear();
  GameManager* game = StartWithFloors(2);
  game->SetCash(1e6);
  for (int second = 0; second < 60; ++second) {
    if (second % 10 == 0) game->UnlockKitchen();
    Frames(60);
  }
  EXPECT_EQ(SingletonsCreatedByLookup(), std::vector<std::string>{});
}

}  // namespace
}  // namespace scenes_test
