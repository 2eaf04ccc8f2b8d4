/*
 * Plays reward videos against the local provider in simulated time and checks what the caller
 * hears, which events are logged and when the next video is ready. The fixture puts one AdsControl
 * in a current scene and lets the first video load; Request then appends each answer to calls, and
 * Run or Step moves the scene on. Comparing the whole of calls with a one-element vector proves
 * both the answer and that it came exactly once. The last test drives a provider directly, without
 * a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/Console.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "services/AdsControl.h"
#include "services/VideoOverlay.h"
#include "ServicesTestSupport.h"

namespace services_test {
namespace {

class AdsControlTest : public ServicesTest {
 protected:
  // The scene has to be current before a video is requested, because the overlay opens in the
  // current scene. The extra 0.1 s carries the clock past the end of loading. The names returned
  // by EventNames are dropped so that tests compare only events of their own.
  void SetUp() override {
    ServicesTest::SetUp();
    Scene::SetCurrent(&scene);
    ads = scene.CreateGameObject("AdsControl")->AddComponent<AdsControl>();
    Run(scene, Local().loadSeconds + 0.1);  // the first video loads
    ASSERT_TRUE(ads->GetRewardAvailable());
    EventNames();
  }

  // Asks for a video whose handler records every call.
  void Request() {
    ads->PlayDelegateRewardVideo([this](bool watched) { calls.push_back(watched); });
  }
  // Searches the fixture's scene alone and gives null once the video has gone; a test that plays
  // in another scene has to search there itself.
  VideoOverlay* Overlay() const { return scene.FindObjectOfType<VideoOverlay>(); }

  Scene scene{"ads"};
  // Owned by its game object in the scene, so it is not deleted here.
  AdsControl* ads = nullptr;
  std::vector<bool> calls;
};

struct OutcomeCase {
  // nullopt leaves the outcome unscripted, and the video then runs to its normal, rewarded end.
  std::optional<ShowResult> scripted;
  bool expected;
  // Whether the pair VIDEO_VISTO and video_reward is expected, in that order; otherwise no event
  // at all may appear.
  bool videoVisto;
};

class AdsOutcomeTest : public AdsControlTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AdsOutcomeTest, HandlerRunsOnceWithTheOutcome) {
  Local().SetScriptedOutcome(GetParam().scripted);
  Request();
  Run(scene, Local().videoSeconds + 5);  // well past the end of the video
  EXPECT_EQ(calls, std::vector<bool>{GetParam().expected});
  EXPECT_EQ(Overlay(), nullptr);
  std::vector<std::string> expectedEvents;
  if (GetParam().videoVisto) expectedEvents = {"VIDEO_VISTO", "video_reward"};
  EXPECT_EQ(EventNames(), expectedEvents);
}

// Skipped and Failed look the same to this handler: both arrive as false and log nothing.
INSTANTIATE_TEST_SUITE_P(Outcomes, AdsOutcomeTest,
                         ::testing::Values(OutcomeCase{std::nullopt, true, true},
                                           OutcomeCase{ShowResult::Finished, true, true},
                                           OutcomeCase{ShowResult::Skipped, false, false},
                                           OutcomeCase{ShowResult::Failed, false, false}));

TEST_F(AdsControlTest, SkipControlEndsTheVideoWithoutReward) {
  Request();
  Run(scene, 2);
  ASSERT_NE(Overlay(), nullptr);
  Button* skip = FindButton(Overlay()->gameObject(), "Card/SkipButton");
  ASSERT_NE(skip, nullptr);
  EXPECT_TRUE(skip->Click());
  // No step lies between the tap and this check, so the answer has to come from within Click.
  EXPECT_EQ(calls, std::vector<bool>{false});
  skip->Click();  // a second tap in the same frame reports nothing more
  // Runs past the video's natural end to show that the countdown does not report a second time
  // after the skip.
  Run(scene, Local().videoSeconds + 1);
  EXPECT_EQ(calls, std::vector<bool>{false});
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_TRUE(EventNames().empty());
}

TEST_F(AdsControlTest, WithoutAVideoTheHandlerHearsFalseAtOnce) {
  Local().SetReady(false);
  EXPECT_FALSE(ads->GetRewardAvailable());
  // The answer is checked without a step, so the handler must be called before
  // PlayDelegateRewardVideo returns. The ten seconds that follow show that the normal load does
  // not undo SetReady(false).
  Request();
  EXPECT_EQ(calls, std::vector<bool>{false});
  Run(scene, 10);
  EXPECT_EQ(calls, std::vector<bool>{false});
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_FALSE(ads->GetRewardAvailable()) << "held unready until 'ads ready'";
}

TEST_F(AdsControlTest, OverlayCountsDownOnTheTopCanvasThenReloads) {
  Request();
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_GE(Overlay()->GetComponent<Canvas>()->sortingOrder, 1000);
  EXPECT_FALSE(ads->GetRewardAvailable()) << "no second video while one plays";
  // One step lets the overlay write its text. With 1/60 s gone about 4.98 s remain, shown as 5; a
  // second later about 3.98 s remain, shown as 4, so the number is rounded up.
  scene.Step(1.0 / 60);
  Text* countdown = Overlay()->countdownText;
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->text, "Reward in 5");
  Run(scene, 1);
  EXPECT_EQ(countdown->text, "Reward in 4");
  // Brings the total to about 5.02 s, just past the end of the video.
  Run(scene, 4);
  EXPECT_EQ(calls, std::vector<bool>{true});
  Run(scene, Local().loadSeconds + 0.1);
  EXPECT_TRUE(ads->GetRewardAvailable());
}

TEST_F(AdsControlTest, SceneEndingDuringAVideoReportsFalseOnce) {
  auto other = std::make_unique<Scene>("other");
  Scene::SetCurrent(other.get());
  auto* second = other->CreateGameObject("AdsControl")->AddComponent<AdsControl>();
  (void)second;  // the first one still serves; the video opens in the current scene
  Request();
  ASSERT_NE(other->FindObjectOfType<VideoOverlay>(), nullptr);
  // Destroying the scene takes the overlay with it in mid-video, and that alone must produce the
  // false. The fixture's scene is made current straight afterwards, as the old current scene no
  // longer exists.
  other.reset();
  Scene::SetCurrent(&scene);
  EXPECT_EQ(calls, std::vector<bool>{false});
  Run(scene, Local().loadSeconds + 0.1);
  EXPECT_TRUE(ads->GetRewardAvailable());
}

TEST_F(AdsControlTest, ASecondAdsControlRemovesItself) {
  GameObject* extra = scene.CreateGameObject("AdsControl (2)");
  extra->AddComponent<AdsControl>();
  // The duplicate is gone after one frame; the search includes inactive objects, so merely hiding
  // it would not be enough.
  scene.Step(1.0 / 60);
  EXPECT_EQ(AdsControl::Instance(), ads);
  EXPECT_EQ(scene.FindObjectsOfType<AdsControl>(true).size(), 1u);
  Request();
  Run(scene, Local().videoSeconds + 1);
  EXPECT_EQ(calls, std::vector<bool>{true});
}

TEST_F(AdsControlTest, InitialisesTheNetworkWithTheSettings) {
  EXPECT_EQ(Local().gameId(), Settings::Current().adsGameId);
  EXPECT_EQ(ads->AdsZoneID, Settings::Current().adsPlacement);
}

TEST_F(AdsControlTest, PagesOpenTheAddressesOfTheSettings) {
  Settings s;
  s.socialPageUrl = "https://social.example/restaurant";
  s.storePageUrl = "https://store.example/restaurant";
  // Set after ads was created, so the addresses must be read when a page is opened and not kept
  // from the start.
  Settings::SetCurrent(s);
  // The list of opened addresses may already hold entries from earlier tests, so positions are
  // counted from here.
  size_t before = Application::openedUrls().size();
  ads->ShowFB();
  ads->RateMyGame();
  ASSERT_EQ(Application::openedUrls().size(), before + 2);
  EXPECT_EQ(Application::openedUrls()[before], s.socialPageUrl);
  EXPECT_EQ(Application::openedUrls()[before + 1], s.storePageUrl);
}

TEST_F(AdsControlTest, ConsoleScriptsTheLocalProvider) {
  Console console;
  EXPECT_NE(console.Handle("ads unready").find("\"ok\":true"), std::string::npos);
  EXPECT_FALSE(ads->GetRewardAvailable());
  console.Handle("ads ready");
  EXPECT_TRUE(ads->GetRewardAvailable());
  console.Handle("ads outcome skipped");
  Request();
  Run(scene, Local().videoSeconds + 1);
  EXPECT_EQ(calls, std::vector<bool>{false});
  std::string bad = console.Handle("ads outcome sideways");
  EXPECT_NE(bad.find("\"ok\":false"), std::string::npos);
  EXPECT_NE(bad.find("sideways"), std::string::npos);
  EXPECT_NE(console.Handle("ads").find("usage"), std::string::npos);
}

TEST_F(AdsControlTest, CallbackVideoReportsTheRawOutcome) {
  std::vector<ShowResult> results;
  Local().SetReady(false);
  ads->PlayCallbackRewardVideo([&](ShowResult r) { results.push_back(r); });
  // Unlike the bool handler, which hears false at once, this callback waits for the next frame
  // even when no video is ready.
  EXPECT_TRUE(results.empty()) << "never reported from inside the show call";
  scene.Step(1.0 / 60);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
}

TEST(LocalVideoProviderTest, AVideoIsReadyOnlyAfterTheShortLoad) {
  LocalVideoProvider provider;
  EXPECT_FALSE(provider.IsReady()) << "nothing before initialisation";
  provider.Initialize("game");
  provider.Update(provider.loadSeconds * 0.5);
  EXPECT_FALSE(provider.IsReady());
  // Load time adds up over updates: 0.5 of it is too little, 0.5 + 0.6 = 1.1 is enough.
  provider.Update(provider.loadSeconds * 0.6);
  EXPECT_TRUE(provider.IsReady());
}

}  // namespace
}  // namespace services_test
