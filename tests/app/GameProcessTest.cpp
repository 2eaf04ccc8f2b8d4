// The built game as a running process: its hold on the data folder, and how it ends on a signal.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "core/Configuration.h"


namespace fs = std::filesystem;

namespace {

fs::path FreshDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A whole headless run on dataDir with script as its input: its status; out gets everything it wrote.
int RunToEnd(const fs::path& dataDir, const std::string& script, std::string& out) {
  fs::path in = dataDir.parent_path() / "script.txt";
  FILE* f = fopen(in.c_str(), "w");
  fputs(script.c_str(), f);
  fclose(f);
  std::string cmd = std::string(IDLE_BINARY) + " --headless --scene Smoke --data-dir '" + dataDir.string() + "' < '" +
                    in.string() + "' 2>&1";
  int status = -1;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    status = pclose(p);
  }
  return status;
}

TEST(GameProcessTest, ASecondCopyOnTheSameDataFolderStopsUntilTheFirstHasEnded) {
  fs::path dir = FreshDir("idle-lock");
  fs::path data = dir / "data";
  // The first copy ends by the end of its input (its normal quit) or by being killed outright.
  for (int killed : {0, 1}) {
    {
      GameProcess first({"--scene", "Smoke", "--data-dir", data.string()});
      ASSERT_TRUE(first.running());
      first.Send("tick 0\n");
      ASSERT_EQ(first.ReadLine(), R"({"ok":true,"value":0})");  // it is up, so it holds the folder

      std::string out;
      int status = RunToEnd(data, "tick 0\n", out);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_NE(WEXITSTATUS(status), 0) << out;
      EXPECT_NE(out.find("another copy of the game is already using " + data.string()), std::string::npos) << out;
      EXPECT_EQ(out.find("{\"ok\""), std::string::npos) << "the second copy must not start: " << out;

      if (killed) {
        first.Signal(SIGKILL);
        first.Wait();
      } else {
        first.CloseInput();
        int code = first.Wait();
        EXPECT_TRUE(WIFEXITED(code) && WEXITSTATUS(code) == 0);
      }
    }
    std::string out;
    EXPECT_EQ(RunToEnd(data, "tick 0\n", out), 0) << (killed ? "after a kill: " : "after a quit: ") << out;
    EXPECT_NE(out.find(R"({"ok":true,"value":0})"), std::string::npos) << out;
  }
  fs::remove_all(dir);
}

TEST(GameProcessTest, ASignalEndsALongTickAndTheGameSavesAsOnQuit) {
  ConfigurationLoad shipped = LoadConfiguration(IDLE_ASSETS_DIR "/configuration.json");
  ASSERT_TRUE(shipped.configuration) << shipped.error;
  const Configuration::General& general = shipped.configuration->general;
  for (int sig : {SIGTERM, SIGINT}) {
    fs::path dir = FreshDir("idle-signal");
    std::vector<std::string> options{"--scene", "Game", "--dt", "0.001", "--data-dir", (dir / "data").string()};
    {
      GameProcess game(options);
      ASSERT_TRUE(game.running());
      // Ten million seconds at a millisecond a frame would run for days.
      game.Send("call GameManager.SetCash 1400\ntick 10000000\n");
      ASSERT_EQ(game.ReadLine(), R"({"ok":true,"value":null})");
      // Give the game a moment to be inside the tick; this only orders the steps, it times nothing.
      usleep(300 * 1000);
      game.Signal(sig);
      const std::string line = game.ReadLine();
      auto tick = nlohmann::json::parse(line, nullptr, false);
      ASSERT_FALSE(tick.is_discarded()) << "the tick must answer before the game quits: " << line;
      EXPECT_FALSE(tick["ok"].get<bool>());
      EXPECT_NE(tick["error"].get<std::string>().find("tick stopped after"), std::string::npos) << tick.dump();
      EXPECT_EQ(game.ReadLine(), "") << "nothing runs after the signal";
      int status = game.Wait();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "signal " << sig;
    }
    GameProcess next(options);
    ASSERT_TRUE(next.running());
    next.Send("prefs " + general.dataName + "\n");
    auto answer = nlohmann::json::parse(next.ReadLine());
    ASSERT_TRUE(answer["value"].is_string()) << answer.dump();
    auto stored = nlohmann::json::parse(answer["value"].get<std::string>());
    EXPECT_EQ(stored["cash"].get<double>(), general.startCash + 1400) << "signal " << sig;
    next.CloseInput();
    next.Wait();
    fs::remove_all(dir);
  }
}

}  // namespace
