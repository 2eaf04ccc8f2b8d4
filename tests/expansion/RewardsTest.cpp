// Earnings while away: the amount and its factors and caps, collecting, the video doubling and
// the return after a pause.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RewardsWorld.h"
#include "expansion/OfflinePopup.h"
#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/EngineBindings.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "production/CoinItem.h"
#include "scenes/RewardsUi.h"

namespace {

using rewards_test::RewardsWorld;

// The popup works out the amount as it wakes, so each test sets the moment of leaving and the
// income first, then makes the popup, and only then reads or collects the amount.
class OfflinePopupTest : public RewardsWorld {
 protected:
  // The restaurant left `away` seconds ago earning `idleCash` a second.
  void LeftAgo(double away, double idleCash) {
    Current().dateTime = Ago(away);
    Current().idleCash = idleCash;
  }

  // The popup wakes as at scene start, so it computes the amount at once.
  OfflinePopup* MakePopup() {
    world->HoldActivation();
    GameObject* root = world->CreateGameObject("OfflinePopup");
    offline = root->AddComponent<OfflinePopup>();
    offline->offlineCash = world->CreateGameObject("OfflineCash", root)->AddComponent<Text>();
    offline->rewardedCash = world->CreateGameObject("RewardedCash", root)->AddComponent<Text>();
    offline->popup = world->CreateGameObject("Popup", root);
    // The window starts switched off, so an open window later can only be the popup's own doing.
    offline->popup->SetActive(false);
    offline->coinItemPool = coins;
    offline->targetCoinLabel = coinTarget;
    world->ReleaseActivation();
    return offline;
  }

  bool Open() const { return offline->popup->activeSelf(); }

  OfflinePopup* offline = nullptr;
};

struct AmountCase {
  const char* name;
  int maxOfflineTime;
  int offlineBoostEffective;
  std::vector<int> items;  // multipliers of running boost items
  int boostRemaining;  // seconds of video boost
  double idleCash;
  double away;
  double gain;  // 0: no popup
  const char* shown;
  const char* offered;
};

TEST_F(OfflinePopupTest, AmountFollowsTheFactorsAndTheCaps) {
  // The gain is the absence, cut to the longest paid time, times the income and the factors. The
  // second case gives 100 × 0.5 × 2 × (1 + 2) × 2 = 600, and the third 600 × 2 × (2 + 3) = 6000.
  // The offer is twice the gain, and amounts from a thousand up are shortened, so 1200 reads 1.2K.
  const AmountCase cases[] = {
      {"capped at the longest paid absence", 100, 1, {}, 0, 0.5, 400, 50, "50", "100"},
      {"offline factor, item sum and video boost multiply", 100, 2, {1, 2}, 30, 0.5, 400, 600, "600", "1.2K"},
      {"items alone add up", 3600, 1, {2, 3}, 0, 2, 600, 6000, "6K", "12K"},
      {"exactly the shortest absence earns", 3600, 1, {}, 0, 1, 60, 60, "60", "120"},
      {"one second less earns nothing", 3600, 1, {}, 0, 1, 59, 0, "", ""},
      {"no idle income earns nothing", 3600, 1, {}, 0, 0, 600, 0, "", ""},
      {"a moment equal to now earns nothing", 3600, 1, {}, 0, 1, 0, 0, "", ""},
  };
  for (const AmountCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // SetUp gives each case a new configuration, so the limits are written after it and before the
    // world starts.
    config.general.maxOfflineTime = c.maxOfflineTime;
    config.boost.offlineBoostEffective = c.offlineBoostEffective;
    // The factor is the same in all cases but counts only while video boost time is left, which is
    // so in the second case alone.
    config.boost.boostIncomeEffective = 2;
    StartWorld();
    LeftAgo(c.away, c.idleCash);
    // Running items are added to each other before they multiply the income: 2 and 3 give 5, not
    // 6. With no items the factor is 1, not 0.
    for (int effective : c.items) Current().boost.boosts.push_back(Boost{600, effective, 300});
    Current().boost.boostRemaining = c.boostRemaining;

    MakePopup();
    EXPECT_DOUBLE_EQ(offline->offlineCashGain, c.gain);
    // When nothing is earned the window stays shut and both labels stay empty, rather than showing
    // a zero.
    EXPECT_EQ(Open(), c.gain != 0);
    EXPECT_EQ(offline->offlineCash->text, c.shown);
    EXPECT_EQ(offline->rewardedCash->text, c.offered);
  }
}

TEST_F(OfflinePopupTest, CollectPaysOnceAndCloses) {
  StartWorld();
  LeftAgo(400, 0.5);
  MakePopup();
  double before = Record().cash;

  // The argument is the multiplier of the payment: 1 pays the plain 400 × 0.5 = 200.
  offline->Close(1);
  // The second of running lets the coins reach their target before the cash is compared.
  Run(1);
  EXPECT_DOUBLE_EQ(Record().cash, before + 200);
  EXPECT_FALSE(Open());
  EXPECT_EQ(offline->offlineCashGain, 0);

  // The first collect set the waiting amount to zero, and that is what keeps a second press from
  // paying again.
  offline->Close(1);
  Run(1);
  EXPECT_DOUBLE_EQ(Record().cash, before + 200) << "a second collect pays nothing";
}

TEST_F(OfflinePopupTest, CollectedCashIsStoredByAQuitBeforeItsCoinsLand) {
  StartWorld();
  LeftAgo(400, 0.5);
  MakePopup();
  double before = Record().cash;
  offline->Close(1);
  // Without this check the test could pass for the wrong reason, with the coin already landed
  // before the quit.
  CoinItem* coin = world->FindObjectOfType<CoinItem>();
  ASSERT_TRUE(coin && coin->movement) << "the coin is still on its way";
  Application::NotifyQuit();
  // The stored text is read and parsed afresh, so the check is on what a next start would load and
  // not on the record in memory.
  DatabaseParse stored = ParseDatabase(PreferenceStore::Current()->GetString(config.general.dataName));
  ASSERT_TRUE(stored.database) << stored.error;
  EXPECT_DOUBLE_EQ(stored.database->cash, before + 200);
}

TEST_F(OfflinePopupTest, OnlyAVideoWatchedToTheEndPaysTwice) {
  for (ShowResult outcome : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
    SCOPED_TRACE(EnumName(outcome));
    bool watched = outcome == ShowResult::Finished;
    TearDown();
    SetUp();
    StartWorld();
    LeftAgo(400, 0.5);
    MakePopup();
    double before = Record().cash;

    offline->DoubleReward();
    EXPECT_TRUE(Open()) << "the popup waits for the video";
    video->Finish(outcome);
    Run(1);
    // A finished video pays 2 × 200 = 400 and closes the popup; the other outcomes pay nothing yet
    // and leave the 200 waiting.
    EXPECT_DOUBLE_EQ(Record().cash, watched ? before + 400 : before);
    EXPECT_EQ(Open(), !watched) << "a video not watched to the end leaves the earnings to collect";
    EXPECT_EQ(TakeAdEvents(),
              watched ? std::vector<std::string>{"ads_impress:reward:DoubleOfflineCoin"} : std::vector<std::string>{});

    // After a finished video nothing is left to collect, so the total stays at 400. After a
    // skipped or failed one the plain 200 is still paid.
    offline->Close(1);  // the collect button
    Run(1);
    EXPECT_DOUBLE_EQ(Record().cash, before + (watched ? 400 : 200));
  }
}

TEST_F(OfflinePopupTest, NoVideoWarnsAndKeepsTheAmount) {
  StartWorld();
  LeftAgo(400, 0.5);
  MakePopup();
  video->ready = false;
  TakeSounds();

  offline->DoubleReward();
  EXPECT_EQ(notification->warning->text, "No available video at the moment.");
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Notification"});
  EXPECT_TRUE(Open());
  // The refused request must not touch the waiting amount, so the player can still collect it or
  // try again.
  EXPECT_DOUBLE_EQ(offline->offlineCashGain, 200);
  EXPECT_TRUE(video->pending.empty());
}

TEST_F(OfflinePopupTest, ResumeMeasuresFromTheSaveAtPause) {
  StartWorld();
  // Leaving at this very moment earns nothing, so any amount seen later comes from the pauses
  // below.
  LeftAgo(0, 2);
  MakePopup();
  EXPECT_FALSE(Open());

  Application::SetPaused(true);  // the data manager stamps the moment of leaving
  Clock::Advance(300);
  Application::SetPaused(false);
  EXPECT_TRUE(Open());
  // 300 seconds at 2 a second make 600. The second pause is measured from its own start and gives
  // 100 × 2 = 200, not 800.
  EXPECT_DOUBLE_EQ(offline->offlineCashGain, 600);

  // A second absence replaces the amount still waiting rather than adding to it.
  Application::SetPaused(true);
  Clock::Advance(100);
  Application::SetPaused(false);
  EXPECT_DOUBLE_EQ(offline->offlineCashGain, 200);
  EXPECT_EQ(offline->offlineCash->text, "200");
}

TEST_F(OfflinePopupTest, ConsoleClockShowsThePopupOnResume) {
  RegisterEngineBindings();
  RegisterRewards();
  StartWorld();
  LeftAgo(0, 1);
  MakePopup();
  Console console(kDt);
  EXPECT_EQ(console.Handle("pause"), R"({"ok":true,"value":null})");
  // The reply also carries a value that is not checked here; the first ten characters are enough
  // to show success.
  EXPECT_EQ(console.Handle("clock +1200").substr(0, 10), R"({"ok":true)");
  console.Handle("resume");
  // 1200 seconds at 1 a second. The number field prints as a decimal, while the label gives the
  // shortened text the player sees.
  EXPECT_EQ(console.Handle("get OfflinePopup.offlineCashGain"), R"({"ok":true,"value":1200.0})");
  EXPECT_EQ(console.Handle("get OfflinePopup.offlineCash"), R"({"ok":true,"value":"1.2K"})");
  EXPECT_EQ(console.Handle("call OfflinePopup.Close 1"), R"({"ok":true,"value":null})");
  EXPECT_EQ(console.Handle("get OfflinePopup.offlineCashGain"), R"({"ok":true,"value":0.0})");
}

}  // namespace
