// The rewarded-video and analytics objects serve the whole launch: a scene change keeps them,
// and the next scene's own copies remove themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "scenes/CartoonUi.h"
#include "services/SettingPopup.h"
#include "services/AdsControl.h"
#include "services/AnalyticsVexa.h"
#include "ServicesTestSupport.h"

namespace services_test {
namespace {

class KeptServicesTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // Both scenes carry the two objects, so either can be started on its own; the settings
    // panel binds its page buttons when the scene is built, before its own copy has removed itself.
    for (const char* name : {"ServicesFirst", "ServicesSecond"})
      SceneManager::Register(name, [](Scene& scene) {
        scene.CreateGameObject("AdsControl")->AddComponent<AdsControl>();
        scene.CreateGameObject("AnalyticsVexa")->AddComponent<AnalyticsVexa>();
        BuildSettingPopup(scene, CartoonUi::ScreenCanvas(scene, "Canvas", 100));
      });
  }
  static void Play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) {
      SceneManager::ProcessPending();
      Scene::Current()->Step(0.25);
    }
  }
  static long Count(const std::vector<std::string>& names, const std::string& name) {
    return std::count(names.begin(), names.end(), name);
  }
};

TEST_F(KeptServicesTest, TheFirstAdsAndAnalyticsObjectsServeTheWholeLaunch) {
  ASSERT_TRUE(SceneManager::LoadNow("ServicesFirst"));
  AdsControl* ads = AdsControl::Instance();
  ASSERT_NE(ads, nullptr);
  Play(40);
  EventNames();

  SceneManager::LoadScene("ServicesSecond");
  Play(0.25);
  Scene& second = *Scene::Current();
  ASSERT_EQ(second.name(), "ServicesSecond");
  EXPECT_EQ(AdsControl::Instance(), ads);
  EXPECT_EQ(second.FindObjectsOfType<AdsControl>(true), std::vector<AdsControl*>{ads});
  EXPECT_EQ(second.FindObjectsOfType<AnalyticsVexa>(true).size(), 1u);
  size_t opened = Application::openedUrls().size();
  second.FindObjectOfType<SettingPopup>(true)->Show(true);
  Button* social = FindButton(second.Find("Canvas"), "SettingPopup/Popup/Card/SocialButton");
  ASSERT_NE(social, nullptr);
  EXPECT_TRUE(social->Click()) << "the button reaches the instance that serves";
  ASSERT_EQ(Application::openedUrls().size(), opened + 1);
  EXPECT_EQ(Application::openedUrls().back(), Settings::Current().socialPageUrl);

  // The 60-second wait began in the first scene: it ends 60 seconds into the launch, once.
  Play(19.5);
  EXPECT_EQ(Count(EventNames(), "Onboarding_60_secs_ingame"), 0);
  Play(0.25);
  EXPECT_EQ(Count(EventNames(), "Onboarding_60_secs_ingame"), 1);
  Play(200);
  std::vector<std::string> later = EventNames();
  EXPECT_EQ(Count(later, "Onboarding_60_secs_ingame"), 0);
  EXPECT_EQ(Count(later, "Onboarding_180_secs_ingame"), 1);

  // The kept object still plays videos, in whichever scene is showing.
  ASSERT_TRUE(ads->GetRewardAvailable());
  std::vector<bool> calls;
  ads->PlayDelegateRewardVideo([&](bool watched) { calls.push_back(watched); });
  Play(Local().videoSeconds + 1);
  EXPECT_EQ(calls, std::vector<bool>{true});
}

}  // namespace
}  // namespace services_test
