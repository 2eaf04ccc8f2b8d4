// Free diamonds: the day's claim, the videos with their limit and cooldown, and the resets seen
// through the time service, reachable or not.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "RewardsWorld.h"
#include "TimeServiceStub.h"
#include "expansion/GetFreeCoin.h"
#include "platform/ui/Button.h"
#include "scenes/MainScreen.h"
#include "scenes/RewardsUi.h"
#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/EngineBindings.h"
#include "platform/GameObject.h"

namespace {

using rewards_test::RewardsWorld;
using rewards_test::TimeServerProcess;
using rewards_test::TimeServiceStub;
using rewards_test::UnusedPort;

// Seconds since 1970 UTC of a local reading, through the machine's zone at that moment.
double UnixOfLocal(const LocalDateTime& local) {
  using namespace std::chrono;
  // The local reading is first taken as if it were UTC, and each pass subtracts the error seen
  // when the guess is turned back into local time. With a zone two hours ahead and a reading of
  // 12:00, the first pass reads 14:00 and moves the guess to 10:00 UTC; the second finds no error.
  // The further passes matter near a change of the zone's offset, where the first guess may fall
  // on the other side of it.
  double guess = local.ToCivilSeconds();
  for (int i = 0; i < 3; ++i) {
    auto moment = Clock::TimePoint(duration_cast<system_clock::duration>(duration<double>(guess)));
    guess -= Clock::ToLocal(moment).ToCivilSeconds() - local.ToCivilSeconds();
  }
  return guess;
}

std::string Text(const LocalDateTime& local) { return Culture::Current().FormatDateTime(local); }

LocalDateTime Noon(int year, int month, int day) { return LocalDateTime{year, month, day, 12, 0, 0, 0}; }

class FreeDiamondsTest : public RewardsWorld {
 protected:
  void SetUp() override {
    RewardsWorld::SetUp();
    SetTimeHost(stub.Host());
    Clock::HoldSteady(true);  // monotonic time moves only when a test says so
  }

  // The panel wakes as at scene start and asks for the time at once.
  GetFreeCoin* MakePanel(Scene& where) {
    where.HoldActivation();
    // Activation is held while the fields are filled in, because the panel uses them as soon as it
    // wakes. Releasing it earlier would wake a panel whose buttons and labels are still null.
    GameObject* root = where.CreateGameObject("GetFreeCoin");
    auto* panel = root->AddComponent<GetFreeCoin>();
    panel->freeCashButton = where.CreateGameObject("FreeCashButton");
    panel->watchAdsButton = where.CreateGameObject("WatchAdsButton");
    panel->watchAdsLabel = where.CreateGameObject("WatchAdsLabel");
    // The leading colons are needed: inside this namespace plain Text is the formatting function
    // above, which hides the label component of the same name.
    panel->watchAdsRemaining = where.CreateGameObject("WatchAdsRemaining")->AddComponent<::Text>();
    panel->notification = {where.CreateGameObject("Marker")};
    where.ReleaseActivation();
    return panel;
  }
  // The panel sends its request while waking, so the saved record, the reply and the time host
  // have to be in place before this call. On return the answer, or the failure to get one, has
  // been dealt with.
  void Start() {
    freeCoin = MakePanel(*world);
    RunUntilAnswered();
  }
  // Today's free claim is already taken and the time service agrees with the device clock.
  void StartWithTodaysClaimTaken() {
    StartWorld();
    Saved().free = false;
    Saved().lastTimeGetFree = Ago(0);
    NetworkTimeAt(Clock::LocalNow());
    Start();
  }

  // Gives a reference into the live record, so a test can both prepare the state and read what the
  // panel did to it. It is looked up on each call because the loops below rebuild the whole world.
  FreeCoinData& Saved() { return Record().freeCashData; }
  bool Shown(GameObject* o) const { return o->activeSelf(); }
  bool CountdownShown() const { return freeCoin->watchAdsRemaining->gameObject()->activeSelf(); }
  // Rounding to whole seconds makes the reply plain digits, with no decimal sign that would depend
  // on the culture.
  void NetworkTimeAt(const LocalDateTime& local) { stub.SetBody(std::to_string(std::llround(UnixOfLocal(local)))); }

  TimeServiceStub stub;
  GetFreeCoin* freeCoin = nullptr;
};

// The saved claim is from 5 March 2026, and only day of month and month are compared. 6 March
// differs in the day and 5 April in the month, so both free the slot; 5 March 2027 matches in both
// and does not.
TEST_F(FreeDiamondsTest, NewDayIsAnotherDayOfMonthOrMonthNeverAnotherYear) {
  struct Case {
    const char* name;
    LocalDateTime network;
    bool free;
  };
  const Case cases[] = {
      {"next day", Noon(2026, 3, 6), true},
      {"same day next month", Noon(2026, 4, 5), true},
      {"same day next year", Noon(2027, 3, 5), false},
      {"later the same day", LocalDateTime{2026, 3, 5, 23, 59, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp once, so each case first tears that world down and
    // builds a new one. The last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
    StartWorld();
    Saved().free = false;
    Saved().lastTimeGetFree = Text(LocalDateTime{2026, 3, 5, 9, 30, 0, 0});
    NetworkTimeAt(c.network);
    Start();

    EXPECT_EQ(stub.LastTarget(), "/index.php?index=get_time");
    // The reply went out as seconds since 1970 and must come back as the same local reading, which
    // checks the conversion in both directions.
    EXPECT_EQ(freeCoin->currentTime, c.network);
    EXPECT_EQ(Saved().free, c.free);
    EXPECT_EQ(Shown(freeCoin->freeCashButton), c.free);
    // The slot has two faces and shows exactly one of them after an answer: the free claim with
    // its marker, or the videos.
    EXPECT_EQ(Shown(freeCoin->watchAdsButton), !c.free);
    EXPECT_EQ(Shown(freeCoin->notification[0]), c.free);
  }
}

TEST_F(FreeDiamondsTest, NetworkTimePastTheCooldownResetsTheVideos) {
  struct Case {
    const char* name;
    double networkAfterLimit;  // seconds from the limit being reached to the network time
    bool reset;
  };
  const Case cases[] = {{"cooldown over", 1800, true}, {"one second short", 1799, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartWorld();
    Saved().free = false;
    Saved().lastTimeGetFree = Ago(0);
    Saved().watchAds = 3;
    Saved().lastTimeWatchAd = Ago(100);
    // Now minus 100 is when the limit was reached, so the first case puts the network at now plus
    // 1700. The device clock has seen only 100 of the 1800 seconds, which means a reset here can
    // come from the network time alone.
    NetworkTimeAt(LocalDateTime::FromCivilSeconds(Clock::LocalNow().ToCivilSeconds() - 100 + c.networkAfterLimit));
    Start();

    EXPECT_EQ(Saved().watchAds, c.reset ? 0 : 3);
    EXPECT_EQ(Shown(freeCoin->watchAdsLabel), c.reset);
    EXPECT_EQ(CountdownShown(), !c.reset);
    EXPECT_EQ(freeCoin->cooldown, !c.reset);
    // The countdown itself runs on the device clock: 1700 s are left there.
    if (!c.reset) {
      EXPECT_EQ(freeCoin->watchAdsRemaining->text, "28m20s");
    }
  }
}

TEST_F(FreeDiamondsTest, WithoutAUsableTimeNothingResetsAndTheDueCountdownStillRuns) {
  struct Case {
    const char* name;
    const char* body;  // nullptr: nothing listens
  };
  // A reply counts only if the whole of it is a usable number: digits followed by letters are
  // refused rather than read up to the first letter.
  const Case cases[] = {
      {"unreachable", nullptr}, {"not a number", "soon"}, {"empty", ""}, {"number and text", "1784116800abc"},
      {"negative", "-5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // SetUp has pointed the game at the stub, so the host is changed here, before the panel wakes
    // and asks.
    if (!c.body) SetTimeHost("127.0.0.1:" + std::to_string(UnusedPort()));
    stub.SetBody(c.body ? c.body : "");
    StartWorld();
    Saved().free = false;
    Saved().lastTimeGetFree = Text(Noon(2026, 3, 5));  // months ago: a working service would reset it
    Saved().watchAds = 3;
    Saved().lastTimeWatchAd = Ago(100);
    Start();

    EXPECT_FALSE(freeCoin->currentTime.has_value());
    EXPECT_FALSE(Saved().free);
    EXPECT_FALSE(Shown(freeCoin->freeCashButton));
    EXPECT_TRUE(Shown(freeCoin->watchAdsButton));
    EXPECT_FALSE(Shown(freeCoin->watchAdsLabel));
    EXPECT_TRUE(CountdownShown());
    EXPECT_EQ(freeCoin->watchAdsRemaining->text, "28m20s");

    // With 100 of the 1800 seconds gone, 1700 more bring the countdown to its end. It then clears
    // the video count by itself, with no network time known.
    Run(1700);
    EXPECT_EQ(Saved().watchAds, 0);
    EXPECT_FALSE(freeCoin->cooldown);
    EXPECT_TRUE(Shown(freeCoin->watchAdsLabel));
    EXPECT_FALSE(CountdownShown());
  }
}

// The parser is static and needs no panel or world. White space around the number is accepted, the
// decimal sign follows the current culture, and markup, negative values and 1e300 all give no
// value.
TEST_F(FreeDiamondsTest, TimeReplyIsADecimalNumberOfTheCulture) {
  struct Case {
    const char* culture;
    const char* body;
    std::optional<double> seconds;
  };
  const Case cases[] = {
      {"en-US", "1784116800", 1784116800},
      {"en-US", " 1784116800.5\r\n", 1784116800.5},
      {"de-DE", "1784116800,5", 1784116800.5},
      {"en-US", "", std::nullopt},
      {"en-US", "soon", std::nullopt},
      {"en-US", "<html>1784116800</html>", std::nullopt},
      {"en-US", "-1", std::nullopt},
      {"en-US", "1e300", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.culture) + " '" + c.body + "'");
    ASSERT_TRUE(Culture::SetCurrent(c.culture));
    // Exact comparison is fine here, since a half is stored exactly in a double.
    EXPECT_EQ(GetFreeCoin::ParseTimeReply(c.body), c.seconds);
  }
}

TEST_F(FreeDiamondsTest, FreeClaimPaysOnceAndTurnsTheSlotToVideos) {
  StartWorld();
  NetworkTimeAt(Clock::LocalNow());
  Start();
  // Nothing was written to the record, so this also checks that a new record starts with the free
  // claim open.
  ASSERT_TRUE(Saved().free);
  int diamonds = Record().diamond;
  // Reading the sounds also empties the list, so the check after the claim sees only what the
  // claim played.
  TakeSounds();

  freeCoin->GetFreeCash();
  EXPECT_FALSE(Saved().free);
  EXPECT_EQ(Saved().lastTimeGetFree, Ago(0));
  EXPECT_EQ(Record().diamond, diamonds + 5);
  EXPECT_EQ(notification->warning->text, "Received <color=#00FFDFFF>5</color> diamond");
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Rewarded"});
  EXPECT_FALSE(Shown(freeCoin->freeCashButton));
  EXPECT_FALSE(Shown(freeCoin->notification[0]));
  EXPECT_TRUE(Shown(freeCoin->watchAdsButton));
  EXPECT_TRUE(Shown(freeCoin->watchAdsLabel));

  // The same day seen again through the network keeps the claim used.
  Application::SetPaused(true);
  // Resuming makes the panel ask for the time again. The reply is still of the day just stamped,
  // so the claim must stay used.
  Application::SetPaused(false);
  RunUntilAnswered();
  EXPECT_FALSE(Saved().free);
}

// The network says it is noon; the device clock says otherwise by `deviceAhead` seconds, and
// `played` seconds of monotonic time pass between the answer and the claim.
TEST_F(FreeDiamondsTest, TheClaimIsStampedWithTheNetworksTimeSoAClockMovedAheadGivesNoSecondClaim) {
  // The stamp is the network's answer plus the monotonic time since it arrived. An answer of noon
  // on 5 March and 3600 seconds of play give 13:00 on 5 March, though the device clock shows the
  // 6th. Only without an answer does the device clock supply the stamp.
  struct Case { const char* name; double deviceAhead, played; bool answered; LocalDateTime stamp; } cases[] = {
      {"device right", 0, 0, true, Noon(2026, 3, 5)},
      {"device a day ahead", 86400, 0, true, Noon(2026, 3, 5)},
      {"device three days ahead", 3 * 86400, 0, true, Noon(2026, 3, 5)},
      {"device a day behind", -86400, 0, true, Noon(2026, 3, 5)},
      {"an hour after the answer", 86400, 3600, true, LocalDateTime{2026, 3, 5, 13, 0, 0, 0}},
      {"no answer: the device clock", 86400, 0, false, Noon(2026, 3, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The device clock is set before the world starts, as an offset from the same noon that the
    // service will report.
    Clock::SetFixed(Clock::TimePoint(std::chrono::duration_cast<Clock::TimePoint::duration>(
        std::chrono::duration<double>(UnixOfLocal(Noon(2026, 3, 5)) + c.deviceAhead))));
    StartWorld();
    NetworkTimeAt(Noon(2026, 3, 5));
    if (!c.answered) SetTimeHost("127.0.0.1:" + std::to_string(UnusedPort()));
    Start();
    ASSERT_TRUE(Saved().free);
    // This moves monotonic time only, so the case shows that the stamp follows time played and not
    // the device's date.
    Clock::AdvanceSteady(c.played);
    freeCoin->GetFreeCash();
    EXPECT_EQ(Saved().lastTimeGetFree, Text(c.stamp));
    // Without a service there is no network day to compare with on resume, so the rest does not
    // apply.
    if (!c.answered) continue;

    // Asked again on resume, the device clock still moved: the network's day is the claim's day.
    Application::SetPaused(true);
    Application::SetPaused(false);
    RunUntilAnswered();
    EXPECT_FALSE(Saved().free);
  }
}

TEST_F(FreeDiamondsTest, VideosPayUpToTheLimitThenCoolDown) {
  StartWithTodaysClaimTaken();
  int diamonds = Record().diamond;

  // Four videos asked for in one window: the handler of the fourth finds the limit reached.
  for (int i = 0; i < 4; ++i) freeCoin->WatchAdsFreeCash();
  video->Finish();
  EXPECT_EQ(Record().diamond, diamonds + 15);
  EXPECT_EQ(Saved().watchAds, 3);
  EXPECT_EQ(Saved().lastTimeWatchAd, Ago(0));
  EXPECT_EQ(TakeAdEvents(), std::vector<std::string>(3, "ads_impress:reward:GetFreeDiamond"));
  EXPECT_TRUE(freeCoin->cooldown);
  EXPECT_TRUE(CountdownShown());
  EXPECT_FALSE(Shown(freeCoin->watchAdsLabel));
  // Zero seconds are left out of the text, so a full 1800 seconds reads 30m and not 30m0s.
  EXPECT_EQ(freeCoin->watchAdsRemaining->text, "30m");

  Run(60);
  EXPECT_EQ(freeCoin->watchAdsRemaining->text, "29m");
  // Together with the 60 seconds above this makes the full 1800, at which the count returns to
  // zero and videos are offered again.
  Run(1740);
  EXPECT_EQ(Saved().watchAds, 0);
  EXPECT_FALSE(freeCoin->cooldown);
  EXPECT_TRUE(Shown(freeCoin->watchAdsLabel));
  EXPECT_FALSE(CountdownShown());

  freeCoin->WatchAdsFreeCash();
  video->Finish();
  EXPECT_EQ(Record().diamond, diamonds + 20) << "a new round of videos after the cooldown";
}

TEST_F(FreeDiamondsTest, AVideoNotWatchedToTheEndPaysNothingAndUsesNoVideo) {
  StartWithTodaysClaimTaken();
  int diamonds = Record().diamond;
  // Both ways of not finishing must leave the diamonds, the count and the ad events as they were.
  // The finished video after the loop then counts as the first, which shows nothing was used up.
  for (ShowResult outcome : {ShowResult::Skipped, ShowResult::Failed}) {
    SCOPED_TRACE(std::string(EnumName(outcome)));
    freeCoin->WatchAdsFreeCash();
    video->Finish(outcome);
    EXPECT_EQ(Record().diamond, diamonds);
    EXPECT_EQ(Saved().watchAds, 0);
    EXPECT_TRUE(TakeAdEvents().empty());
  }
  freeCoin->WatchAdsFreeCash();
  video->Finish();
  EXPECT_EQ(Record().diamond, diamonds + 5);
  EXPECT_EQ(Saved().watchAds, 1);
}

TEST_F(FreeDiamondsTest, ConsoleClaimsLikeTheButton) {
  // Both registrations come first, as the console finds types and members by the names registered
  // there.
  RegisterEngineBindings();
  RegisterRewards();
  StartWorld();
  NetworkTimeAt(Clock::LocalNow());
  Start();
  Console console(kDt);
  EXPECT_EQ(console.Handle("get GetFreeCoin.freeCoinData.free"), R"({"ok":true,"value":true})");
  // A method that returns nothing answers with a null value; the two reads around it show that the
  // claim really went through.
  EXPECT_EQ(console.Handle("call GetFreeCoin.GetFreeCash"), R"({"ok":true,"value":null})");
  EXPECT_EQ(console.Handle("get GetFreeCoin.freeCoinData.free"), R"({"ok":true,"value":false})");
  EXPECT_EQ(console.Handle("get GetFreeCoin.freeCashButton"), R"({"ok":true,"value":{"active":false,"visible":false}})");
  // The reply was made from the device's own time, so the panel's network time prints the same
  // text as the present moment.
  EXPECT_EQ(console.Handle("get GetFreeCoin.currentTime"), R"({"ok":true,"value":")" + Ago(0) + R"("})");
}

TEST_F(FreeDiamondsTest, BuiltSlotShowsNoFaceUntilTheAnswerAndThenClaims) {
  RegisterRewards();
  StartWorld();
  NetworkTimeAt(Clock::LocalNow());
  // The screen and the panel are built under one hold, so the panel wakes only once it has been
  // joined to the screen's buttons.
  world->HoldActivation();
  MainScreen screen = MainScreen::Build(*world, 10);
  freeCoin = BuildFreeDiamonds(*world, screen);
  world->ReleaseActivation();
  // The panel is awake but has no answer yet. Both faces stay hidden so that the player never sees
  // one that the answer then replaces.
  EXPECT_FALSE(screen.freeCashButton->activeSelf());
  EXPECT_FALSE(screen.watchAdsButton->activeSelf());
  RunUntilAnswered();
  ASSERT_TRUE(screen.freeCashButton->activeSelf());
  EXPECT_TRUE(screen.freeNotification->activeSelf());
  int diamonds = Record().diamond;

  // From here on the real buttons are clicked, which checks the wiring made by the builder and not
  // only the panel's methods. The claim and one video pay 5 each, 10 in all.
  ASSERT_TRUE(screen.freeCashButton->GetComponent<Button>()->Click());
  EXPECT_EQ(Record().diamond, diamonds + 5);
  ASSERT_TRUE(screen.watchAdsButton->activeSelf());
  ASSERT_TRUE(screen.watchAdsButton->GetComponent<Button>()->Click());
  video->Finish();
  EXPECT_EQ(Record().diamond, diamonds + 10);
}

TEST_F(FreeDiamondsTest, NoVideoWarns) {
  StartWorld();
  Start();
  video->ready = false;
  TakeSounds();
  freeCoin->WatchAdsFreeCash();
  EXPECT_EQ(notification->warning->text, "No available video at the moment.");
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Notification"});
  // With no video ready the request must end at the warning. A request left waiting could still
  // pay out later.
  EXPECT_TRUE(video->pending.empty());
}

TEST_F(FreeDiamondsTest, CooldownResumesAcrossARestartAndAPause) {
  StartWorld();
  Saved().free = false;
  Saved().lastTimeGetFree = Ago(0);
  Saved().watchAds = 3;
  // Ten of the thirty minutes have passed, so 20 are left. The five minutes away bring that to 15,
  // and the 540 seconds of pause to 6.
  Saved().lastTimeWatchAd = Ago(600);
  NetworkTimeAt(Clock::LocalNow());
  Start();
  EXPECT_EQ(freeCoin->watchAdsRemaining->text, "20m");

  // Quit, five minutes away, start again on the stored record.
  Application::NotifyQuit();
  Clock::Advance(300);
  Scene restarted("Game");
  Scene::SetCurrent(&restarted);
  data = DataManager::Instance();
  ASSERT_EQ(Record().freeCashData.watchAds, 3);
  NetworkTimeAt(Clock::LocalNow());
  freeCoin = MakePanel(restarted);
  // The panel now lives in the new scene, so that scene has to be stepped here. The limit of 400
  // rounds of at most 0.05 seconds' waiting lets a lost answer fail the test after about 20
  // seconds instead of hanging it.
  for (int i = 0; i < 400 && HttpClient::Shared().Pending() > 0; ++i) {
    HttpClient::Shared().WaitForCompleted(0.05);
    HttpClient::Shared().DeliverCompleted();
    restarted.Step(kDt);
  }
  restarted.Step(kDt);
  EXPECT_TRUE(freeCoin->cooldown);
  EXPECT_EQ(freeCoin->watchAdsRemaining->text, "15m");

  // A pause stops the countdown; the resume recounts from the stored moment.
  Application::SetPaused(true);
  EXPECT_FALSE(freeCoin->cooldown);
  Clock::Advance(540);
  // The stub still gives the time set before the restart, 900 seconds after the limit, so the
  // network ends nothing here. The 6 minutes come from the device clock: 1800 less 600, 300 and
  // 540 leaves 360 seconds.
  Application::SetPaused(false);
  for (int i = 0; i < 400 && HttpClient::Shared().Pending() > 0; ++i) {
    HttpClient::Shared().WaitForCompleted(0.05);
    HttpClient::Shared().DeliverCompleted();
    restarted.Step(kDt);
  }
  restarted.Step(kDt);
  EXPECT_TRUE(freeCoin->cooldown);
  EXPECT_EQ(freeCoin->watchAdsRemaining->text, "6m");
  // The new scene is a local object and dies when this test returns, before TearDown runs. The
  // fixture's scene is made current again so that no pointer to the dead one remains.
  Scene::SetCurrent(world.get());
}

TEST_F(FreeDiamondsTest, TheBuiltTimeServiceAnswersTheGame) {
  // One server process serves both cases and stays up until the test ends.
  TimeServerProcess server;
  ASSERT_GT(server.port, 0) << "could not start " << TimeServerProcess::Binary();
  struct Case {
    const char* name;
    double claimedAgo;
    bool free;
  };
  const Case cases[] = {{"claimed two days ago", 2 * 86400, true}, {"claimed just now", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    // The base version is called on purpose: this fixture's own SetUp would point the game at the
    // stub and hold monotonic time still.
    RewardsWorld::SetUp();
    Clock::Reset();  // the service tells real time; the device clock must agree
    SetTimeHost("127.0.0.1:" + std::to_string(server.port));
    StartWorld();
    Saved().free = false;
    Saved().lastTimeGetFree = Ago(c.claimedAgo);
    Start();
    ASSERT_TRUE(freeCoin->currentTime.has_value());
    // A minute of tolerance covers the time taken by the request and the rounding of the reply.
    EXPECT_NEAR(freeCoin->currentTime->ToCivilSeconds(), Clock::LocalNow().ToCivilSeconds(), 60);
    // In the first minute of a day "just now" may still be yesterday on the service's clock.
    LocalDateTime now = Clock::LocalNow();
    if (c.claimedAgo > 0 || now.hour > 0 || now.minute > 0) {
      EXPECT_EQ(Saved().free, c.free);
    }
  }
}

}  // namespace
