// The game in a window on the biggest tower allocates nothing on its frame thread once a scene
// has warmed up: the first load shown, the first delivery's flying amount, the first carried
// item and the texts first laid out in play all use storage kept from the start. The figure
// is the game's own --stats count (a replaced operator new), not a time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <unistd.h>

#include "core/Configuration.h"
#include "core/Database.h"
#include "platform/PreferenceStore.h"
#include "tests/support/MaximalTower.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ShellQuote.h"

namespace fs = std::filesystem;

namespace {

using test_support::OnPrivateDisplay;
using test_support::ShellQuote;

TEST(SteadyFrameTest, TheMaximalTowerAllocatesNothingOnTheFrameThreadAfterWarmUp) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  fs::path dir = fs::temp_directory_path() / ("idle-steady-frame-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  ConfigurationLoad shipped = LoadConfiguration(IDLE_ASSETS_DIR "/configuration.json");
  ASSERT_TRUE(shipped.configuration) << shipped.error;
  {
    std::string error;
    auto prefs = PreferenceStore::Open((dir / "data" / "preferences.sqlite").string(), &error);
    ASSERT_TRUE(prefs) << error;
    ASSERT_TRUE(prefs->SetString(shipped.configuration->general.dataName,
                                 ToJsonText(test_support::MaximalRecord(*shipped.configuration))));
  }
  // 480 frames: the waiters' first loads, carried items and the first flying amounts all come
  // after the first 60.
  std::string command = "ASAN_OPTIONS=detect_leaks=0 " + OnPrivateDisplay("1080x1920x24", ShellQuote(IDLE_BINARY) +
                        " --scene Game --frames 480 --seed 7 --dt 0.0166666667 --stats --data-dir " +
                        ShellQuote((dir / "data").string())) + " >" + ShellQuote((dir / "log.txt").string()) + " 2>&1";
  int status = std::system(command.c_str());
  std::ifstream logFile(dir / "log.txt");
  std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << log;

  std::smatch counted, steady;
  ASSERT_TRUE(std::regex_search(log, counted, std::regex(R"(after warm-up \(\d+ frames of each scene; (\d+) frames counted\))")))
      << log;
  EXPECT_GE(std::stoi(counted[1]), 400) << log;
  ASSERT_TRUE(std::regex_search(log, steady, std::regex(R"(in frames that did not write the save: (\d+) in (\d+) frames)")))
      << log;
  EXPECT_EQ(steady[1], "0") << log;
  fs::remove_all(dir);
}

}  // namespace
