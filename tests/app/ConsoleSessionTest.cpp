#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Runs the built game headless with a script on standard input and returns its answer lines.
std::vector<std::string> RunSession(const std::string& args, const std::string& script) {
  fs::path dir = fs::temp_directory_path() / ("idle-console-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path in = dir / "script.txt";
  std::ofstream(in) << script;
  std::string cmd = std::string(IDLE_BINARY) + " --headless --data-dir " + (dir / "data").string() + " " + args +
                    " < " + in.string() + " 2>/dev/null";
  std::vector<std::string> lines;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[65536];
    while (fgets(buf, sizeof buf, p)) {
      std::string l(buf);
      if (!l.empty() && l.back() == '\n') l.pop_back();
      lines.push_back(l);
    }
    pclose(p);
  }
  fs::remove_all(dir);
  return lines;
}

TEST(ConsoleSessionTest, EveryCommandAnswersOneJsonLine) {
  auto lines = RunSession("--scene Smoke", "tick 1\n# a comment\n\nget SmokeCounter.taps\nnonsense\ncall SmokeCounter.Tap\n"
                                           "get SmokeCounter.tapsText\nquit\ntick 1\n");
  ASSERT_EQ(lines.size(), 6u);  // nothing is read after quit
  EXPECT_EQ(lines[0], R"({"ok":true,"value":60})");
  EXPECT_EQ(lines[1], R"({"ok":true,"value":0})");
  auto bad = nlohmann::json::parse(lines[2]);
  EXPECT_FALSE(bad["ok"].get<bool>());
  EXPECT_TRUE(bad["error"].is_string());
  EXPECT_EQ(lines[4], R"({"ok":true,"value":"Taps: <color=#FFD200FF>1</color>"})");
  for (const auto& l : lines) EXPECT_TRUE(nlohmann::json::accept(l)) << l;
}

TEST(ConsoleSessionTest, HelpListsEveryOption) {
  std::string cmd = std::string(IDLE_BINARY) + " --help";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  for (const char* option : {"--headless", "--data-dir", "--config", "--settings", "--seed", "--culture", "--scene",
                             "--dt", "--frames", "--screenshot"})
    EXPECT_NE(out.find(option), std::string::npos) << option;
}

TEST(ConsoleSessionTest, BadOptionsStopWithAMessage) {
  std::string cmd = std::string(IDLE_BINARY) + " --dt fast 2>&1";
  std::string out;
  int status = -1;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    status = pclose(p);
  }
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("--dt needs seconds"), std::string::npos) << out;
}

}  // namespace
