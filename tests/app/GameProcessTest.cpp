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

#include "core/Configuration.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The game headless, with pipes to its standard input and output; killed if a test leaves it running.
class GameProcess {
 public:
  explicit GameProcess(const std::vector<std::string>& options) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{IDLE_BINARY, "--headless"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, IDLE_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = fdopen(out[0], "r");
  }
  ~GameProcess() {
    CloseInput();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (output_) fclose(output_);
  }
  bool running() const { return pid_ > 0 && output_; }
  void Send(const std::string& text) { ASSERT_EQ(write(input_, text.data(), text.size()), ssize_t(text.size())); }
  // The next answer line, "" once the game has closed its output.
  std::string ReadLine() {
    char buf[1 << 16];
    if (!fgets(buf, sizeof buf, output_)) return "";
    std::string line(buf);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  }
  void CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }
  void Signal(int sig) { kill(pid_, sig); }
  // The raw wait status.
  int Wait() {
    int status = -1;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  FILE* output_ = nullptr;
};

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
