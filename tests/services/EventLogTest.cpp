/*
 * Follows analytics events from the calls that record them to the file in the data folder, the
 * console's events command and the uploader that posts batches to a collector. Small HTTP servers
 * on the local machine play the collector: one stores the bodies it gets, one never answers.
 * Uploads finish in the background, so tests wait with WaitUntilDone or WaitForRequest before they
 * look at results. EventLog::Shared() lives on between tests, which is why changed limits and
 * collectors are put back.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Console.h"
#include "services/AnalyticsVexa.h"
#include "services/EventUploader.h"
#include "services/Tracking.h"
#include "LoopbackCollector.h"
#include "ServicesTestSupport.h"

namespace services_test {
namespace {

class EventLogTest : public ServicesTest {
 protected:
  // Resets the collector before the base class cleans up, so that a later test does not inherit
  // the uploader of this one.
  void TearDown() override {
    EventLog::Shared().SetCollector("");
    ServicesTest::TearDown();
  }
  // Reads the current file only, not the rotated events.1.jsonl; a missing file gives an empty
  // list.
  std::vector<std::string> FileLines() const {
    std::ifstream in(dataDir / "events.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(EventLogTest, EveryEventIsOneJsonLineInTheDataFolder) {
  Scene scene("log");
  Scene::SetCurrent(&scene);
  Tracking* tracking = scene.CreateGameObject("Tracking")->AddComponent<Tracking>();
  // The two clock readings bracket the calls, so a recorded time must lie between them, with a
  // millisecond of slack for rounding.
  double before = Clock::UnixSeconds();
  tracking->Ads_Impress("reward", "DoubleOfflineCoin");
  AnalyticsVexa::VideoVisto();
  double after = Clock::UnixSeconds();

  std::vector<std::string> lines = FileLines();
  // Two calls make three lines, because VideoVisto records one event for analytics and one for
  // attribution.
  ASSERT_EQ(lines.size(), 3u);
  std::vector<Json> parsed;
  for (const std::string& line : lines) {
    // With exceptions turned off, a broken line comes back as a discarded value and can be printed
    // by the check below.
    Json j = Json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    ASSERT_EQ(j.size(), 4u) << line;
    // The order of the keys is part of the format. It is not alphabetical, so Json has to keep the
    // order of insertion; a type that sorts its keys would fail here and in the dump comparisons.
    auto it = j.begin();
    EXPECT_EQ(it.key(), "time");
    EXPECT_EQ((++it).key(), "service");
    EXPECT_EQ((++it).key(), "name");
    EXPECT_EQ((++it).key(), "parameters");
    EXPECT_GE(j["time"].get<double>(), before - 1e-3);
    EXPECT_LE(j["time"].get<double>(), after + 1e-3);
    parsed.push_back(j);
  }
  EXPECT_EQ(parsed[0]["service"], "analytics");
  EXPECT_EQ(parsed[0]["name"], "ads_impress");
  EXPECT_EQ(parsed[0]["parameters"].dump(),
            R"({"action_name":"reward","action_type":"game","value":"","status_game_Ad_position":"DoubleOfflineCoin"})");
  EXPECT_EQ(parsed[1]["name"], "VIDEO_VISTO");
  EXPECT_EQ(parsed[1]["parameters"].dump(), "{}");
  EXPECT_EQ(parsed[2]["service"], "attribution");
  EXPECT_EQ(parsed[2]["name"], "video_reward");
  EXPECT_EQ(parsed[2]["parameters"].dump(), R"({"reward_type":"Boost"})");
}

TEST_F(EventLogTest, AFullLogFileMakesWayForANewOneKeepingThePreviousOnly) {
  EventLog& log = EventLog::Shared();
  // A line takes over 50 bytes even without its time, so 60 events fill more than 3000 bytes. The
  // file therefore rolls over several times and the oldest events are really discarded.
  log.maxFileBytes = 1000;
  for (int i = 0; i < 60; ++i) log.Record("analytics", "event" + std::to_string(i), Json::object());
  // The log is shared, so the normal limit returns before the checks, where a failed ASSERT could
  // leave the test early.
  log.maxFileBytes = EventLog::kMaxFileBytes;
  ASSERT_TRUE(fs::exists(dataDir / "events.1.jsonl"));
  EXPECT_LE(fs::file_size(dataDir / "events.jsonl"), 1000u);
  EXPECT_LE(fs::file_size(dataDir / "events.1.jsonl"), 1000u);
  // Nothing is lost within the two files: the newest event is last in the current one, and the
  // previous file ends right before the current one begins.
  std::vector<std::string> current = FileLines();
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(Json::parse(current.back())["name"], "event59");
  std::ifstream older(dataDir / "events.1.jsonl");
  std::string line, last;
  while (std::getline(older, line)) last = line;
  // Cuts off the five letters of "event" to get the number: if the current file starts with
  // event48, the previous one must end with event47.
  const int first = std::stoi(Json::parse(current.front())["name"].get<std::string>().substr(5));
  EXPECT_EQ(Json::parse(last)["name"], "event" + std::to_string(first - 1));
}

TEST_F(EventLogTest, EventsCommandReturnsOnlyWhatIsNew) {
  Console console;
  AnalyticsVexa::LogScreen("First");
  // Each answer uses up what it returns, so the order of these calls matters: the second gives an
  // empty list and the third holds just the two screens logged since.
  Json answer = Json::parse(console.Handle("events"));
  ASSERT_TRUE(answer["ok"]);
  EXPECT_EQ(answer["value"].dump(), R"([{"service":"analytics","name":"First","parameters":{}}])");
  EXPECT_EQ(Json::parse(console.Handle("events"))["value"].dump(), "[]");
  AnalyticsVexa::LogScreen("Second");
  AnalyticsVexa::LogScreen("Third");
  Json later = Json::parse(console.Handle("events"))["value"];
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0]["name"], "Second");
  EXPECT_EQ(later[1]["name"], "Third");
  EXPECT_FALSE(Json::parse(console.Handle("events now"))["ok"]);
}

TEST_F(EventLogTest, TheCollectorReceivesABatch) {
  LoopbackCollector collector;
  EventUploader::Options options;
  // Matches the three Tracking calls below. With a flush time of an hour, one event fewer would
  // leave the batch waiting and the test would time out.
  options.batchSize = 3;
  options.flushSeconds = 3600;  // only a full batch goes
  EventLog::Shared().SetCollector(collector.Url(), options);
  // User properties are not events: this one travels in the batch's context and does not count
  // towards the three.
  EventLog::Shared().SetUserProperty("sign_up_method", "device-1");
  Scene scene("log");
  Scene::SetCurrent(&scene);
  Tracking* tracking = scene.CreateGameObject("Tracking")->AddComponent<Tracking>();
  tracking->Tutorial_Start("Step1");
  tracking->Tutorial_Done("Step1");
  tracking->Rate_Show();

  // Waits up to 20 seconds for three events to be dealt with, so the counters and the collector's
  // bodies are settled before they are read.
  ASSERT_TRUE(EventLog::Shared().uploader()->WaitUntilDone(3, 20));
  std::vector<std::string> bodies = collector.Bodies(1, 20);
  ASSERT_EQ(bodies.size(), 1u);
  Json batch = Json::parse(bodies[0], nullptr, false);
  ASSERT_FALSE(batch.is_discarded()) << bodies[0];
  EXPECT_EQ(batch["context"]["sign_up_method"], "device-1");
  ASSERT_EQ(batch["events"].size(), 3u);
  EXPECT_EQ(batch["events"][0]["name"], "tutorial");
  EXPECT_EQ(batch["events"][0]["parameters"]["action_type"], "game");
  EXPECT_EQ(batch["events"][1]["parameters"]["value"], "completed");
  EXPECT_EQ(batch["events"][2]["name"], "rate");
  EXPECT_TRUE(batch["events"][2]["time"].is_number());
  EXPECT_EQ(EventLog::Shared().uploader()->counters().sent, 3u);
}

TEST_F(EventLogTest, AFullQueueDropsItsOldestEvents) {
  LoopbackCollector collector;
  EventUploader::Options options;
  // The queue limit lies below the batch size, so a full batch can never form and trigger a post.
  // Of the events 0 to 4, adding 3 pushes out 0 and adding 4 pushes out 1, which leaves 2, 3 and 4
  // for Flush.
  options.maxQueued = 3;
  options.batchSize = 10;
  options.flushSeconds = 3600;  // nothing goes until Flush
  EventUploader uploader(collector.Url(), options);
  for (int i = 0; i < 5; ++i) uploader.Enqueue(Json{{"n", i}});
  EventUploader::Counters c = uploader.counters();
  EXPECT_EQ(c.queued, 3u);
  EXPECT_EQ(c.dropped, 2u);
  uploader.Flush();
  ASSERT_TRUE(uploader.WaitUntilDone(3, 20));
  std::vector<std::string> bodies = collector.Bodies(1, 20);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(Json::parse(bodies[0])["events"].dump(), R"([{"n":2},{"n":3},{"n":4}])");
}

TEST_F(EventLogTest, AnUnreachableCollectorCostsOnlyTheBatch) {
  int port = 0;
  {
    // Lives just long enough to be given a port number; when the block ends nothing listens there,
    // so the post fails.
    LoopbackCollector gone;  // a port that was just free and is closed again
    port = gone.port;
  }
  EventUploader::Options options;
  options.batchSize = 2;
  options.timeoutSeconds = 2;
  EventUploader uploader("http://127.0.0.1:" + std::to_string(port) + "/collect", options);
  uploader.Enqueue(Json{{"n", 1}});
  uploader.Enqueue(Json{{"n", 2}});
  // Failed events count as done as well, or this wait would run out. The batch is given up after
  // its failure: both events end in failedEvents and none in sent.
  ASSERT_TRUE(uploader.WaitUntilDone(2, 20));
  EventUploader::Counters c = uploader.counters();
  EXPECT_EQ(c.failedBatches, 1u);
  EXPECT_EQ(c.failedEvents, 2u);
  EXPECT_EQ(c.sent, 0u);
}

// Takes each request and never answers until released, like a collector that hangs.
class SilentCollector {
 public:
  SilentCollector() : server_([this](int client) { Hold(client); }) {}
  // Runs before the members are destroyed, so a Hold that is still waiting wakes up and the server
  // can stop.
  ~SilentCollector() { Release(); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server_.port) + "/collect"; }
  // The flag stays set, so a request that arrives after the release passes straight through Hold.
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  // Tests a counter under the lock, so a request that came in before this call is noticed too.
  // Returns false when the time runs out.
  bool WaitForRequest(double maxSeconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&] { return requests_ > 0; });
  }

 private:
  // Counts the request only once it has been read, so WaitForRequest returning true means the post
  // is truly under way. The wait gives up the mutex while it sleeps, which lets Release and
  // WaitForRequest take it. The connection is then closed without a reply.
  void Hold(int client) {
    test_support::ReadRequest(client);
    std::unique_lock lock(mutex_);
    ++requests_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
    close(client);
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  int requests_ = 0;
  bool released_ = false;
  test_support::LoopbackServer server_;  // last, so it stops before the rest goes
};

TEST_F(EventLogTest, QuittingCancelsAPostTheCollectorNeverAnswers) {
  // Time-outs far longer than the test may run: ending the uploader must not wait for either.
  struct Case {
    const char* name;
    bool inFlight;  // the batch is already being posted when the game quits
  } cases[] = {{"a batch in flight", true}, {"a batch still queued", false}};
  for (const Case& c : cases) {
    // Outlives the uploader in the inner block, so its own Release cannot be what lets the
    // uploader finish.
    SilentCollector collector;
    EventUploader::Options options;
    // A batch size of 1 posts the single event at once; with 100 it stays queued, as the flush is
    // an hour away.
    options.batchSize = c.inFlight ? 1 : 100;
    options.flushSeconds = 3600;
    options.timeoutSeconds = 3600;
    // The one short limit here: it bounds how long the uploader may go on trying once it is being
    // destroyed.
    options.quitSeconds = 0.2;
    EventUploader::Counters counters;
    {
      EventUploader uploader(collector.Url(), options);
      uploader.Enqueue(Json{{"n", 1}});
      if (c.inFlight) {
        ASSERT_TRUE(collector.WaitForRequest(20)) << c.name;
      }
      // Copied out while the uploader still exists, because the check comes after its destruction.
      counters = uploader.counters();
    }  // the destructor returns although the collector never answers
    EXPECT_EQ(counters.sent, 0u) << c.name;
  }
}

TEST_F(EventLogTest, QuittingWithACollectorThatNeverAnswersKeepsTheEventsInTheLog) {
  SilentCollector collector;
  EventUploader::Options options;
  options.batchSize = 1;
  options.timeoutSeconds = 3600;
  options.quitSeconds = 0.2;
  EventLog::Shared().SetCollector(collector.Url(), options);
  Scene scene("log");
  Scene::SetCurrent(&scene);
  scene.CreateGameObject("Tracking")->AddComponent<Tracking>()->Rate_Show();
  // Makes sure the post is already hanging when the uploader is taken away; otherwise the test
  // could pass without reaching that state.
  ASSERT_TRUE(collector.WaitForRequest(20));
  EventLog::Shared().SetCollector("");  // what quitting does to the uploader
  std::vector<std::string> lines = FileLines();
  // The line reaches the file whether or not the upload succeeds, and giving up the post neither
  // removes nor repeats it.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"rate\""), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace services_test
