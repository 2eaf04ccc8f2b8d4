/*
 * Checks the loading screen by driving whole engine frames of half a second and reading its text,
 * fill and scene after each one. The fixture registers a small Game scene so the switch has
 * somewhere to go. One test follows the bar up to that switch, the other pins how percentages are
 * rounded.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/Loading.h"
#include "ServicesTestSupport.h"

namespace services_test {
namespace {

class LoadingTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // A stand-in for the game scene, known only to this test program.
    SceneManager::Register("Game", [](Scene& scene) { scene.CreateGameObject("GameStandIn"); });
  }
};

TEST_F(LoadingTest, TheBarCountsUpThenTheGameReplacesTheLoadingScene) {
  ASSERT_TRUE(SceneManager::LoadNow("Loading"));
  Loading* loading = Scene::Current()->FindObjectOfType<Loading>();
  ASSERT_NE(loading, nullptr);
  ASSERT_FLOAT_EQ(loading->loadingTime, 2);
  std::vector<std::string> texts;
  std::vector<float> fills;
  int frames = 0;
  // The cap of 20 frames ends the loop if the switch never comes, so a stuck load fails the checks
  // below instead of hanging.
  while (Scene::Current()->name() == "Loading" && frames < 20) {
    Engine::Frame(0.5);
    ++frames;
    if (Scene::Current()->name() != "Loading") break;
    // Looked up anew each frame, and only after the break above, because the switch replaces the
    // scene this object lives in.
    Loading* l = Scene::Current()->FindObjectOfType<Loading>();
    if (texts.empty() || texts.back() != l->progressText->text) {
      texts.push_back(l->progressText->text);
      fills.push_back(l->progressFill->fillAmount);
    }
    // Nothing switches before loadingTime has passed.
    if (frames * 0.5 < 2) {
      EXPECT_FALSE(l->asyncOperation->allowSceneActivation) << frames;
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"0%", "25%", "50%", "75%"}));
  EXPECT_EQ(fills, (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(Scene::Current()->name(), "Game");
  EXPECT_NE(Scene::Current()->Find("GameStandIn"), nullptr);
  EXPECT_EQ(frames, 6) << "activation allowed on the fifth frame, done at the next frame boundary";
}

// A frame is exactly 1/16 of 8 seconds, so 12.5 and 37.5 are true ties: they go to the even 12 and
// 38, where rounding halves up would give 13.
TEST_F(LoadingTest, PercentTextsRoundHalvesToEven) {
  ASSERT_TRUE(SceneManager::LoadNow("Loading"));
  Loading* loading = Scene::Current()->FindObjectOfType<Loading>();
  loading->loadingTime = 8;  // frames of 0.5 s then show 6.25% steps: 6, 12 (12.5), 19, 25, 31, 38 (37.5)
  std::vector<std::string> texts;
  for (int i = 0; i < 7; ++i) {
    Engine::Frame(0.5);
    texts.push_back(loading->progressText->text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"0%", "6%", "12%", "19%", "25%", "31%", "38%"}));
}

}  // namespace
}  // namespace services_test
