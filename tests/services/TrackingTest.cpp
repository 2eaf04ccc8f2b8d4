/*
 * Checks which analytics events the game sends, with which parameters, and how often across
 * launches. A launch is a scene that holds Tracking and AnalyticsVexa; dropping that scene and
 * calling Launch again acts as a restart, because the preference store lives on in the fixture.
 * Most tests read the shared event log, which empties on reading. Two install a fake service
 * instead, to control the answer to its availability check and record the calls that follow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/Device.h"
#include "platform/GameObject.h"
#include "services/AnalyticsVexa.h"
#include "services/Tracking.h"
#include "ServicesTestSupport.h"

namespace services_test {
namespace {

class TrackingTest : public ServicesTest {
 protected:
  // One launch of the game: a scene with the two analytics objects, after its first frame.
  std::unique_ptr<Scene> Launch() {
    auto scene = std::make_unique<Scene>("launch");
    Scene::SetCurrent(scene.get());
    scene->CreateGameObject("Tracking")->AddComponent<Tracking>();
    scene->CreateGameObject("AnalyticsVexa")->AddComponent<AnalyticsVexa>();
    // One frame runs here so that the components can start. Events sent during start-up are
    // already in the log when this returns, and tests that count exactly must discard them first.
    scene->Step(1.0 / 60);
    return scene;
  }
};

struct EventCase {
  const char* label;
  // Takes the object as an argument, because the table is built before Launch has created one.
  std::function<void(Tracking&)> send;
  Json expected;  // {service, name, parameters}
};

// An event without parameters must be given Json::object(): a default Json value is null and would
// dump as null instead of {}.
Json Analytics(const char* name, Json parameters) {
  return Json{{"service", "analytics"}, {"name", name}, {"parameters", std::move(parameters)}};
}

TEST_F(TrackingTest, EveryTrackingEventHasItsNameAndParametersInOrder) {
  const EventCase cases[] = {
      {"Tutorial_Start", [](Tracking& t) { t.Tutorial_Start("Step2"); },
       Analytics("tutorial", Json{{"action_name", "Step2"}, {"action_type", "game"}, {"value", ""}})},
      {"Tutorial_Done", [](Tracking& t) { t.Tutorial_Done("Step6"); },
       Analytics("tutorial", Json{{"action_name", "Step6"}, {"action_type", "user"}, {"value", "completed"}})},
      {"UI_Interaction", [](Tracking& t) { t.UI_Interaction("ManagerPopup", "HireManager"); },
       Analytics("ui_interaction", Json{{"action_name", "ManagerPopup"},
                                        {"action_type", "user"},
                                        {"value", "HireManager"},
                                        {"status_user_first_session", "1"}})},
      {"Ads_Impress", [](Tracking& t) { t.Ads_Impress("reward", "GetFreeDiamond"); },
       Analytics("ads_impress", Json{{"action_name", "reward"},
                                     {"action_type", "game"},
                                     {"value", ""},
                                     {"status_game_Ad_position", "GetFreeDiamond"}})},
      {"Ads_Status", [](Tracking& t) { t.Ads_Status("reward", "show", "BoostIncome", "ok"); },
       Analytics("ads_status", Json{{"action_name", "reward"},
                                    {"action_type", "show"},
                                    {"status_game_Ad_position", "BoostIncome"},
                                    {"status_ads", "ok"}})},
      {"Rate_Show", [](Tracking& t) { t.Rate_Show(); },
       Analytics("rate", Json{{"action_name", "show"}, {"action_type", "game"}, {"value", ""}})},
      {"Rate_Action", [](Tracking& t) { t.Rate_Action("Rated"); },
       Analytics("rate", Json{{"action_name", "show"}, {"action_type", "user"}, {"value", "Rated"}})},
  };
  auto scene = Launch();
  // Removes the launch's own events, since each case below expects exactly one.
  EventLog::Shared().TakeRecent();
  ASSERT_NE(Tracking::instance, nullptr);
  for (const EventCase& c : cases) {
    c.send(*Tracking::instance);
    Json got = EventLog::Shared().TakeRecent();
    ASSERT_EQ(got.size(), 1u) << c.label;
    // dump() compares member order too.
    EXPECT_EQ(got[0].dump(), c.expected.dump()) << c.label;
  }
}

// The first launch finds no stored key, marks itself as first and stores 1. The mark lasts for the
// whole of that launch, so both interactions carry "1"; the next launch finds the key and sends
// "0".
TEST_F(TrackingTest, OnlyTheFirstLaunchMarksInteractionsAsFirstSession) {
  {
    // The inner block destroys the first scene before the second launch begins, as quitting the
    // game would.
    auto first = Launch();
    EXPECT_TRUE(Tracking::instance->first);
    EXPECT_EQ(prefs->GetInt(Tracking::kFirstSessionKey), 1);
    EventLog::Shared().TakeRecent();
    Tracking::instance->UI_Interaction("KitchenPopup", "Upgrade");
    Tracking::instance->UI_Interaction("KitchenPopup", "ClosePopup");
    for (const auto& e : EventLog::Shared().TakeRecent())
      EXPECT_EQ(e["parameters"]["status_user_first_session"], "1");
  }
  auto second = Launch();
  EXPECT_FALSE(Tracking::instance->first);
  EventLog::Shared().TakeRecent();
  Tracking::instance->UI_Interaction("KitchenPopup", "Upgrade");
  EXPECT_EQ(EventLog::Shared().TakeRecent()[0]["parameters"]["status_user_first_session"], "0");
}

TEST_F(TrackingTest, ASecondTrackingRemovesItself) {
  auto scene = Launch();
  Tracking* first = Tracking::instance;
  scene->CreateGameObject("Tracking (2)")->AddComponent<Tracking>();
  scene->Step(1.0 / 60);
  EXPECT_EQ(Tracking::instance, first);
  EXPECT_EQ(scene->FindObjectsOfType<Tracking>(true).size(), 1u);
}

// Each wait counts time within one launch, while the stored key records that its event was sent. A
// wait cut short leaves no key and starts over; a finished one is never repeated.
TEST_F(TrackingTest, OnboardingEventsAreSentOncePerInstallation) {
  // Every call empties the whole log, including events it filters out, so each check covers only
  // the time since the previous one.
  auto onboarding = [] {
    std::vector<std::string> out;
    for (const std::string& n : EventNames())
      if (n.starts_with("Onboarding")) out.push_back(n);
    return out;
  };
  {
    auto first = Launch();
    // 100 seconds is 400 frames of 0.25: past the 60-second mark, short of 180.
    Run(*first, 100, 0.25);  // quit after 100 seconds
    EXPECT_EQ(onboarding(), std::vector<std::string>{"Onboarding_60_secs_ingame"});
  }
  EXPECT_EQ(prefs->GetInt(AnalyticsVexa::kSixtyKey), 1);
  EXPECT_FALSE(prefs->HasKey(AnalyticsVexa::kOneHundredEightyKey));
  {
    auto second = Launch();
    Run(*second, 179, 0.25);  // the 180-second wait started again from zero
    EXPECT_TRUE(onboarding().empty());
    // This brings the second launch to 181 seconds, so the event falls inside these two seconds.
    Run(*second, 2, 0.25);
    EXPECT_EQ(onboarding(), std::vector<std::string>{"Onboarding_180_secs_ingame"});
  }
  EXPECT_EQ(prefs->GetInt(AnalyticsVexa::kOneHundredEightyKey), 1);
  auto third = Launch();
  // Long enough to pass both marks, yet both keys are set, so neither event comes again.
  Run(*third, 200, 0.5);
  EXPECT_TRUE(onboarding().empty());
}

// Records what the game asks of the analytics service; answers the check from another thread.
class FakeAnalytics : public AnalyticsService {
 public:
  explicit FakeAnalytics(DependencyStatus answer) : answer(answer) {}
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    // The callback runs on another thread, but join waits for it, so capturing done by reference
    // is valid and the answer has been given before this returns.
    std::thread([&] { done(answer); }).join();
  }
  void SetCollectionEnabled(bool enabled) override { Note("collection " + std::string(enabled ? "on" : "off")); }
  void SetUserProperty(const std::string& name, const std::string& value) override { Note(name + "=" + value); }
  void LogEvent(const std::string& name, const Json& parameters) override { Note(name + " " + parameters.dump()); }
  void Note(std::string s) {
    // Calls may come from the thread that answers the check as well as from the game's own, so
    // adding to the list is locked.
    std::lock_guard lock(mutex);
    calls.push_back(std::move(s));
  }
  DependencyStatus answer;
  std::mutex mutex;
  std::vector<std::string> calls;
};

TEST_F(TrackingTest, LoginIsSentWhenTheServiceIsAvailable) {
  auto fake = std::make_unique<FakeAnalytics>(DependencyStatus::Available);
  // SetCurrent takes ownership, so this plain pointer is kept for reading the calls. It stays
  // valid while the fake is the current service.
  FakeAnalytics* seen = fake.get();
  AnalyticsService::SetCurrent(std::move(fake));
  // The fake must be installed before the launch, because the check is made as the scene starts.
  auto scene = Launch();
  // Collection is switched on before the user property and the login event, and the comparison is
  // exact, so any extra call would fail it too.
  std::vector<std::string> expected = {"collection on", "sign_up_method=" + Device::UniqueIdentifier(), "login {}"};
  EXPECT_EQ(seen->calls, expected);
}

TEST_F(TrackingTest, NothingIsSentWhenTheServiceIsUnavailable) {
  auto fake = std::make_unique<FakeAnalytics>(DependencyStatus::UnavailableUpdateRequired);
  FakeAnalytics* seen = fake.get();
  AnalyticsService::SetCurrent(std::move(fake));
  std::vector<std::string> warnings;
  // The filter keeps only warnings that mention prerequisites, so unrelated log lines do not upset
  // the count of one.
  Log::SetSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Warning && line.find("prerequisites") != std::string::npos) warnings.push_back(line);
  });
  auto scene = Launch();
  // The sink refers to the local warnings list, so it must be removed before this test returns.
  Log::SetSink({});
  EXPECT_TRUE(seen->calls.empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("UnavailableUpdateRequired"), std::string::npos);
}

// These are static functions and need no scene. The four calls make five events, because
// VideoVisto reports to the attribution service as well as to analytics.
TEST_F(TrackingTest, VexaEventsReachBothServices) {
  AnalyticsVexa::VideoVisto();
  AnalyticsVexa::GanaGemas(25);
  AnalyticsVexa::LogScreen("ShopScreen");
  AnalyticsVexa::AnalyticsLogin();
  Json got = EventLog::Shared().TakeRecent();
  Json expected = Json::array({
      Analytics("VIDEO_VISTO", Json::object()),
      Json{{"service", "attribution"}, {"name", "video_reward"}, {"parameters", {{"reward_type", "Boost"}}}},
      Analytics("earn_virtual_currency", Json{{"value", 25}, {"virtual_currency_name", "Gemas"}}),
      Analytics("ShopScreen", Json::object()),
      Analytics("login", Json::object()),
  });
  EXPECT_EQ(got.dump(), expected.dump());
  // The amount must stay a whole number, 25 and not 25.0.
  EXPECT_TRUE(got[2]["parameters"]["value"].is_number_integer());
}

}  // namespace
}  // namespace services_test
