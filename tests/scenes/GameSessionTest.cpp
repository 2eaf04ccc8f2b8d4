/*
 * Runs the built game as a separate process, feeds it a script and reads one JSON answer per line.
 * The first run changes the balance and pauses, and the second starts on the same data folder, so
 * the new balance can reach it just through what was saved there.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Configuration.h"
#include "core/GameUtilities.h"
#include "platform/Culture.h"

namespace {

namespace fs = std::filesystem;

// The built game, headless, on the Game scene: its answer lines to a script.
std::vector<nlohmann::json> RunGame(const fs::path& dataDir, const std::string& script) {
  fs::path in = dataDir.parent_path() / "script.txt";
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // shell opens it.
  std::ofstream(in) << script;
  std::string cmd = std::string(IDLE_BINARY) + " --headless --scene Game --culture en-US --data-dir " +
                    dataDir.string() + " < " + in.string() + " 2>/dev/null";
  std::vector<nlohmann::json> answers;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    // Each read is parsed as one whole document, so an answer line has to fit into these 65536
    // bytes.
    char buf[1 << 16];
    while (fgets(buf, sizeof buf, p)) answers.push_back(nlohmann::json::parse(buf));
    pclose(p);
  }
  return answers;
}

TEST(GameSessionTest, TheHeadlessGameShowsItsBalancesAndSavesOnPause) {
  std::string pattern = (fs::temp_directory_path() / "game-session-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path dataDir = fs::path(pattern) / "data";
  ConfigurationLoad shipped = LoadConfiguration(IDLE_ASSETS_DIR "/configuration.json");
  ASSERT_TRUE(shipped.configuration) << shipped.error;
  const Configuration::General& general = shipped.configuration->general;
  Culture::SetCurrent("en-US");

  auto first = RunGame(dataDir,
                       "tick 1\nget GameManager.mainScreenCash\nget GameManager.idleCashText\n"
                       "call GameManager.SetCash 1400\npause\nprefs " + general.dataName + "\n");
  // Six commands give six answers, in order: the two texts are at 1 and 2, the stored record at 5.
  ASSERT_EQ(first.size(), 6u);
  for (const auto& answer : first) EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
  EXPECT_EQ(first[1]["value"], GameUtilities::Currencies::Convert(general.startCash));
  EXPECT_EQ(first[2]["value"], "0/s");
  // The answer holds the record as a string, so it needs a second parse.
  auto stored = nlohmann::json::parse(first[5]["value"].get<std::string>());
  EXPECT_EQ(stored["cash"].get<double>(), general.startCash + 1400);

  // The next run starts from what the last one saved.
  auto second = RunGame(dataDir, "tick 1\nget GameManager.mainScreenCash\nquit\n");
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[1]["value"], GameUtilities::Currencies::Convert(general.startCash + 1400));
  std::error_code ec;
  fs::remove_all(pattern, ec);
}

}  // namespace
