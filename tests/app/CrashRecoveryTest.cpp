// The built game killed outright (SIGKILL) at random moments of play: every restart finds a
// record that reads, stamped no more than about two wall-clock seconds before the kill, and
// holding what the game had acknowledged by then.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "core/Configuration.h"
#include "core/Database.h"
#include "platform/Clock.h"
#include "platform/Culture.h"

namespace fs = std::filesystem;

namespace {

// The autosave runs every two wall-clock seconds; a stamp has whole seconds, and the write itself
// takes a moment on a busy machine.
constexpr double kLatestAge = 2 + 1 + 0.5;

double LocalSecondsNow() { return Clock::LocalNow().ToCivilSeconds(); }

// The value of one console answer; fails the test on an error answer.
nlohmann::json Value(GameProcess& game, const std::string& command) {
  game.Send(command + "\n");
  std::string line = game.ReadLine();
  nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
  EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << command << " -> " << line;
  return answer.is_object() ? answer.value("value", nlohmann::json()) : nlohmann::json();
}

struct Acknowledged {
  double at;  // local civil seconds when the answer arrived
  double cash;
  size_t kitchens;
};

TEST(CrashRecoveryTest, EveryRestartAfterAKillHoldsARecentValidRecord) {
  ConfigurationLoad shipped = LoadConfiguration(IDLE_ASSETS_DIR "/configuration.json");
  ASSERT_TRUE(shipped.configuration) << shipped.error;
  const std::string key = shipped.configuration->general.dataName;
  Culture::SetCurrent("en-US");
  fs::path data = fs::temp_directory_path() / ("idle-crash-" + std::to_string(::getpid()));
  fs::remove_all(data);

  const unsigned seed = 20261225;
  std::mt19937 draw(seed);
  std::uniform_real_distribution<double> playSeconds(0.7, 3.7);  // spans a couple of autosaves
  const int kills = 6;
  std::vector<Acknowledged> acknowledged;
  double killedAt = 0;
  for (int round = 0; round <= kills; ++round) {
    SCOPED_TRACE("restart " + std::to_string(round) + " (seed " + std::to_string(seed) + ")");
    GameProcess game({"--scene", "Game", "--data-dir", data.string(), "--culture", "en-US"});
    ASSERT_TRUE(game.running());

    // Before any frame of its own, the stored record is exactly what the killed run left.
    nlohmann::json stored = Value(game, "prefs " + key);
    ASSERT_TRUE(stored.is_string()) << "no record under " << key;
    DatabaseParse parsed = ParseDatabase(stored.get<std::string>());
    ASSERT_TRUE(parsed.database) << parsed.error;
    EXPECT_EQ(Value(game, "get DataManager.loadProblem"), "");
    if (round > 0) {
      const Restaurant& current = parsed.database->restaurant.at(0);
      auto stamp = Culture::Current().ParseDateTime(current.dateTime);
      ASSERT_TRUE(stamp) << current.dateTime;
      EXPECT_GE(stamp->ToCivilSeconds(), killedAt - kLatestAge)
          << "stored at " << current.dateTime << ", killed " << LocalSecondsNow() - killedAt << " s ago";
      // The last state acknowledged well before the kill survived it.
      const Acknowledged* due = nullptr;
      for (const Acknowledged& a : acknowledged)
        if (a.at <= killedAt - kLatestAge) due = &a;
      if (due) {
        EXPECT_GE(parsed.database->cash, due->cash);
        EXPECT_GE(current.kitchen.size(), due->kitchens);
      }
    }
    if (round == kills) break;

    // Play: earn, now and then buy a floor, let frames run; then die without warning.
    // What this run found is where its own acknowledgements start from.
    acknowledged = {{LocalSecondsNow(), parsed.database->cash, parsed.database->restaurant.at(0).kitchen.size()}};
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(playSeconds(draw));
    for (int step = 0; std::chrono::steady_clock::now() < until; ++step) {
      Value(game, "call GameManager.SetCash 7");
      if (step % 15 == 0) Value(game, "call GameManager.UnlockKitchen");
      Value(game, "tick 0.05");
      double cash = Value(game, "get DataManager.database.cash").get<double>();
      size_t kitchens = Value(game, "get GameManager.kitchenController").size();
      acknowledged.push_back({LocalSecondsNow(), cash, kitchens});
      if (HasFailure()) return;
    }
    killedAt = LocalSecondsNow();
    game.Signal(SIGKILL);
    int status = game.Wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
  fs::remove_all(data);
}

}  // namespace
