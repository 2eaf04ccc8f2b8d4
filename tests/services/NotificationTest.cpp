/*
 * Exercises the confirmation, warning and rating dialogs on a real scene, through direct calls,
 * button clicks and console commands. The fixture builds the dialogs, runs one frame and then
 * empties the sound and event records, so a test sees only what it caused itself. Actions passed
 * to a confirmation append a letter to a shared list, which shows which of them ran and in what
 * order.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Console.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "scenes/CartoonUi.h"
#include "services/Notification.h"
#include "services/Rating.h"
#include "services/Tracking.h"
#include "ServicesTestSupport.h"

namespace services_test {
namespace {

class DialogTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Scene::SetCurrent(&scene);
    // Activation is held until the services and both dialogs exist, then released for the whole
    // set before the first frame runs.
    scene.HoldActivation();
    BuildServiceObjects(scene);
    GameObject* canvas = CartoonUi::ScreenCanvas(scene, "Popups", 100);
    notification = BuildNotification(scene, canvas);
    rating = BuildRating(scene, canvas);
    scene.ReleaseActivation();
    scene.Step(1.0 / 60);
    // Both Take calls here are made for their side effect: they discard what building and the
    // first frame recorded, or the exact counts in the tests would be off.
    AudioPlayer::Instance().TakePlayed();
    EventLog::Shared().TakeRecent();
  }
  // Clicks the button at path; false when it is missing or its binding failed.
  bool Click(GameObject* face, const char* path) {
    // EXPECT_NE reports a missing button but does not stop the test, so the return below must
    // guard against null itself.
    Button* b = FindButton(face, path);
    EXPECT_NE(b, nullptr) << path;
    return b && b->Click();
  }

  // The base TearDown clears the current-scene pointer before this member is destroyed, so that
  // pointer does not outlive the scene.
  Scene scene{"dialogs"};
  Notification* notification = nullptr;
  Rating* rating = nullptr;
  std::vector<std::string> ran;
};

// There is one pending action, not a queue: b overwrites a, and a single Apply runs b alone.
TEST_F(DialogTest, ALaterConfirmationReplacesThePendingAction) {
  notification->Confirm([&] { ran.push_back("a"); }, "Spend 10 diamonds?");
  notification->Confirm([&] { ran.push_back("b"); }, "Spend 20 diamonds?");
  EXPECT_EQ(notification->confirm->text, "Spend 20 diamonds?");
  notification->Apply();
  EXPECT_EQ(ran, std::vector<std::string>{"b"});
  EXPECT_FALSE(notification->confirmPopup->activeSelf());
  EXPECT_FALSE(notification->done);
}

// Cancel must drop the action as well as hide the popup, otherwise the later Apply would still run
// a.
TEST_F(DialogTest, CancelRunsNothingAndALaterApplyNeither) {
  notification->Confirm([&] { ran.push_back("a"); }, "Sure?");
  notification->Cancel();
  EXPECT_FALSE(notification->confirmPopup->activeSelf());
  notification->Apply();
  EXPECT_TRUE(ran.empty());
}

TEST_F(DialogTest, TheDialogButtonsApplyAndCancel) {
  notification->Confirm([&] { ran.push_back("a"); }, "Sure?");
  EXPECT_TRUE(Click(notification->confirmPopup, "Card/CancelButton"));
  EXPECT_TRUE(ran.empty());
  notification->Confirm([&] { ran.push_back("b"); }, "Sure?");
  EXPECT_TRUE(Click(notification->confirmPopup, "Card/ApplyButton"));
  EXPECT_EQ(ran, std::vector<std::string>{"b"});
}

TEST_F(DialogTest, ConfirmShowsItsTextWithThePopupSound) {
  notification->Confirm([] {}, "Buy <color=#00B5FFFF>5</color> items?");
  EXPECT_TRUE(notification->confirmPopup->activeSelf());
  EXPECT_EQ(notification->confirm->text, "Buy <color=#00B5FFFF>5</color> items?");
  EXPECT_EQ(AudioPlayer::Instance().TakePlayed(), std::vector<std::string>{"Popup"});
}

// Confirm is called here while Apply is still running the first action. The new action has to wait
// for an Apply of its own; if it ran at once, the list would hold both a and b.
TEST_F(DialogTest, AnActionMayOpenTheNextConfirmation) {
  notification->Confirm(
      [&] {
        ran.push_back("a");
        notification->Confirm([&] { ran.push_back("b"); }, "And this?");
      },
      "Sure?");
  notification->Apply();
  EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

TEST_F(DialogTest, AWarningShowsItsTextQuietlyAndStaysUntilOk) {
  notification->Warning("No available video at the moment.");
  EXPECT_TRUE(notification->warningPopup->activeSelf());
  EXPECT_EQ(notification->warning->text, "No available video at the moment.");
  EXPECT_TRUE(AudioPlayer::Instance().TakePlayed().empty());
  // A second warning while the first is still showing replaces the text in place.
  notification->Warning("Not Enough Diamond");
  EXPECT_EQ(notification->warning->text, "Not Enough Diamond");
  // Thirty seconds at the default step is 1800 frames, enough to expose a notice that hides itself
  // on a timer.
  Run(scene, 30);
  EXPECT_TRUE(notification->warningPopup->activeSelf()) << "a notice with OK waits for it";
  // Its backdrop takes taps without closing it, so nothing behind it is reached either.
  GameObject* backdrop = notification->warningPopup->Find("Backdrop");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->GetComponent<Button>(), nullptr);
  EXPECT_TRUE(backdrop->GetComponent<Graphic>()->raycastTarget);
  EXPECT_TRUE(Click(notification->warningPopup, "Card/OkButton"));
  EXPECT_FALSE(notification->warningPopup->activeSelf());
}

// The duplicate is given one frame to go. The search includes inactive objects, so a copy that was
// merely switched off would still be counted.
TEST_F(DialogTest, ASecondNotificationRemovesItself) {
  scene.CreateGameObject("Notification (2)")->AddComponent<Notification>();
  scene.Step(1.0 / 60);
  EXPECT_EQ(Notification::instance, notification);
  EXPECT_EQ(scene.FindObjectsOfType<Notification>(true).size(), 1u);
}

TEST_F(DialogTest, TheConsoleReachesTheDialog) {
  Console console;
  console.Handle("call Notification.Warning \"No available video at the moment.\"");
  EXPECT_EQ(Json::parse(console.Handle("get Notification.warning"))["value"], "No available video at the moment.");
  // The console only sees whether something is pending, as true or false, while Apply called
  // through it runs the real action.
  notification->Confirm([&] { ran.push_back("a"); }, "Sure?");
  EXPECT_EQ(Json::parse(console.Handle("get Notification.pending"))["value"], true);
  console.Handle("call Notification.Apply");
  EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

TEST_F(DialogTest, RatingShowsReportsAndOpensTheStorePage) {
  EXPECT_EQ(rating->marketURL, Settings::Current().storePageUrl);
  rating->Show(true);
  EXPECT_TRUE(rating->popup->activeSelf());
  size_t opened = Application::openedUrls().size();
  EXPECT_TRUE(Click(rating->popup, "Card/RateButton"));
  EXPECT_FALSE(rating->popup->activeSelf());
  ASSERT_EQ(Application::openedUrls().size(), opened + 1);
  EXPECT_EQ(Application::openedUrls().back(), rating->marketURL);
  // Show and the Rate click send one event each, in that order. Comparing the dumped text pins the
  // order of the parameters as well as their values.
  Json events = EventLog::Shared().TakeRecent();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["parameters"].dump(), R"({"action_name":"show","action_type":"game","value":""})");
  EXPECT_EQ(events[1]["parameters"].dump(), R"({"action_name":"show","action_type":"user","value":"Rated"})");
}

TEST_F(DialogTest, ClosingTheRatingPromptOpensNothing) {
  rating->Show(true);
  // Discards the event sent by Show, so the single event counted below can only come from Close.
  EventLog::Shared().TakeRecent();
  size_t opened = Application::openedUrls().size();
  rating->Close();
  EXPECT_FALSE(rating->popup->activeSelf());
  EXPECT_EQ(Application::openedUrls().size(), opened);
  Json events = EventLog::Shared().TakeRecent();
  ASSERT_EQ(events.size(), 1u) << "hiding sends no show event";
  EXPECT_EQ(events[0]["parameters"]["value"], "Close");
}

}  // namespace
}  // namespace services_test
