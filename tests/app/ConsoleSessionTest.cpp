/*
 * Runs the built binary as a separate process and checks its command line and its console protocol
 * from outside. RunSession feeds a script of commands to a headless game and returns the answers,
 * dropping error output; RunGame gives the game no input, gathers both outputs and hands back the
 * wait status. Tests on sessions mostly pick answers by position, so a command added to a script
 * shifts the expectations that follow it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/Culture.h"

namespace fs = std::filesystem;

namespace {

// Runs the built game headless with a script on standard input and returns its answer lines.
std::vector<std::string> RunSession(const std::string& args, const std::string& script) {
  // The process id keeps test programs running at the same time apart. Within one program the name
  // repeats, and the removal at the end gives the next session an empty data directory.
  fs::path dir = fs::temp_directory_path() / ("idle-console-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path in = dir / "script.txt";
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the shell opens it.
  std::ofstream(in) << script;
  std::string cmd = std::string(IDLE_BINARY) + " --headless --data-dir " + (dir / "data").string() + " " + args +
                    " < " + in.string() + " 2>/dev/null";
  std::vector<std::string> lines;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[65536];
    // An answer of up to 65534 characters and its newline fit one read; a longer one would arrive
    // as several entries and upset the line counts.
    while (fgets(buf, sizeof buf, p)) {
      std::string l(buf);
      if (!l.empty() && l.back() == '\n') l.pop_back();
      lines.push_back(l);
    }
    // Waits for the game to exit, so the directory is not removed while it is still in use.
    pclose(p);
  }
  fs::remove_all(dir);
  return lines;
}

TEST(ConsoleSessionTest, EveryCommandAnswersOneJsonLine) {
  auto lines = RunSession("--scene Smoke", "tick 1\n# a comment\n\nget SmokeCounter.taps\nnonsense\ncall SmokeCounter.Tap\n"
                                           "get SmokeCounter.tapsText\nquit\ntick 1\n");
  // The six are tick, get, nonsense, call, get and quit: the comment and the blank line get no
  // answer, and a refused command still gets one.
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
  // Each name is looked for as a plain substring, which leaves the order and layout of the help
  // text free.
  for (const char* option : {"--headless", "--data-dir", "--assets", "--config", "--settings", "--seed", "--culture",
                             "--scene", "--dt", "--frames", "--screenshot"})
    EXPECT_NE(out.find(option), std::string::npos) << option;
}

// Runs the built game with args and returns its status; out gets standard output and errors.
int RunGame(const std::string& args, std::string& out) {
  // Input from /dev/null means a game that wrongly accepts its options meets the end of input
  // instead of waiting for commands. Errors are merged into the output because the tests look for
  // messages in them.
  std::string cmd = std::string(IDLE_BINARY) + " " + args + " </dev/null 2>&1";
  // Stays -1 when the command could not be started. Otherwise it is the raw wait status, to be
  // unpacked with WIFEXITED and WEXITSTATUS; only 0 can be compared directly, as a normal exit
  // with code 0.
  int status = -1;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    status = pclose(p);
  }
  return status;
}

TEST(ConsoleSessionTest, BadOptionsStopWithAMessage) {
  struct Case {
    const char* args;
    const char* message;
  };
  // The numbers sit just outside the ranges: 4294967297 is 2^32 + 1 and would turn into 1 if cut
  // to 32 bits, and 2147483648 is one above the largest int. The quotes in '' are for the shell,
  // which passes on an empty argument; without them the next option would be taken as the value.
  for (auto c : {Case{"--dt fast", "--dt needs seconds"},
                 Case{"--frames 4294967297", "--frames needs a whole number from 0 to 2147483647, got '4294967297'"},
                 Case{"--frames 2147483648", "--frames needs a whole number from 0 to 2147483647"},
                 Case{"--frames -1", "--frames needs a whole number"},
                 Case{"--seed 99999999999999999999", "--seed needs a whole number from 0 to 18446744073709551615"},
                 Case{"--seed -1", "--seed needs a whole number"},
                 Case{"--data-dir ''", "--data-dir needs a value, got an empty one"},
                 Case{"--config ''", "--config needs a value, got an empty one"},
                 Case{"--settings ''", "--settings needs a value, got an empty one"},
                 Case{"--assets ''", "--assets needs a value, got an empty one"},
                 Case{"--sed 4", "unknown option '--sed' (see --help)"},
                 Case{"Smoke", "unknown option 'Smoke' (see --help)"}}) {
    std::string out;
    int status = RunGame(std::string(c.args) + " --headless --scene Smoke", out);
    // The exit code below has a meaning only after a normal exit, hence the assertion first.
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.args << ": " << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.args << ": " << out;
  }
  std::string out;
  // --help makes the game print and exit, so the largest frame count is parsed but not played.
  EXPECT_EQ(RunGame("--frames 2147483647 --seed 18446744073709551615 --help", out), 0) << "the limits themselves fit";
}

// The entries of a list such as "a, b, c." or "a | b | c", with line breaks as spaces.
std::set<std::string> Entries(std::string text, const std::string& separator) {
  // A wrapped list then splits like one on a single line: "a,\n  b.\n" becomes "a,   b" after
  // trimming, and the spaces left in front of b are erased below, giving {a, b}.
  for (char& ch : text)
    if (ch == '\n') ch = ' ';
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  std::set<std::string> out;
  for (size_t start = 0;;) {
    size_t end = text.find(separator, start);
    std::string entry = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    entry.erase(0, entry.find_first_not_of(' '));
    // A set, so neither the order of the commands nor a repeated one affects the comparison.
    out.insert(entry);
    // Checked after the insert, so the last entry is kept and a text without a separator yields
    // one entry.
    if (end == std::string::npos) return out;
    start = end + separator.size();
  }
}

TEST(ConsoleSessionTest, UsageTextAndConsoleHelpListTheSameCommands) {
  std::string usage;
  ASSERT_EQ(RunGame("--help", usage), 0);
  const std::string heading = "Console commands (headless): ";
  size_t at = usage.find(heading);
  ASSERT_NE(at, std::string::npos) << usage;
  auto lines = RunSession("--scene Smoke", "help\n");
  ASSERT_EQ(lines.size(), 1u);
  auto help = nlohmann::json::parse(lines[0]);
  ASSERT_TRUE(help["ok"].get<bool>()) << lines[0];
  // Everything after the heading counts as the list, so the commands must remain the last part of
  // the usage text.
  EXPECT_EQ(Entries(usage.substr(at + heading.size()), ", "), Entries(help["value"].get<std::string>(), " | "));
}

TEST(ConsoleSessionTest, BrokenAndOversizedArgumentsAreRefusedAndTheSessionGoesOn) {
  // The byte C3 opens a two-byte UTF-8 character, but 28 cannot continue one, so the argument is
  // malformed text. The diamond amount is well formed but too large for 32 bits.
  auto lines = RunSession("--scene Game", "tick 1\ncall GameManager.SetCash \xC3\x28\n"
                                          "call GameManager.SetDiamond 99999999999\nquit\n");
  ASSERT_EQ(lines.size(), 4u);
  // Comes before the parsing because an answer that repeated the malformed bytes would not be
  // valid JSON, and parse would throw.
  for (const auto& l : lines) ASSERT_TRUE(nlohmann::json::accept(l)) << l;
  auto cash = nlohmann::json::parse(lines[1]);
  EXPECT_FALSE(cash["ok"].get<bool>());
  EXPECT_NE(cash["error"].get<std::string>().find("argument 1: expected a number"), std::string::npos) << lines[1];
  auto diamond = nlohmann::json::parse(lines[2]);
  EXPECT_FALSE(diamond["ok"].get<bool>());
  EXPECT_NE(diamond["error"].get<std::string>().find("expected a whole number from -2147483648 to 2147483647"),
            std::string::npos)
      << lines[2];
  // The answer to quit shows that the session outlived both refusals.
  EXPECT_EQ(lines[3], R"({"ok":true,"value":null})");
}

TEST(ConsoleSessionTest, HelpAndTheCultureErrorListEveryAcceptedCulture) {
  std::string help;
  ASSERT_EQ(RunGame("--help", help), 0);
  std::string refused;
  int status = RunGame("--culture xx-XX --headless --scene Smoke", refused);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2) << refused;
  EXPECT_NE(refused.find("unknown culture 'xx-XX'"), std::string::npos) << refused;
  // The names come from the Culture code built into this test, so a culture added there must show
  // up in both texts.
  for (const std::string& culture : Culture::Names()) {
    EXPECT_NE(help.find(culture), std::string::npos) << culture;
    EXPECT_NE(refused.find(culture), std::string::npos) << culture;
  }
}

TEST(ConsoleSessionTest, TheRunningGameRefusesCallsThatWouldCorruptOrDoNothing) {
  struct Step {
    const char* line;
    bool ok;
    const char* text;  // the value, or the start of the error
  };
  // All steps run in one session and in this order, so each sees the state left by those before
  // it.
  const Step steps[] = {
      {"tick 1", true, "60"},
      // The cash price of floor 3, then with an idle income its diamond price (a whole number).
      {"call GameProcess.GetFloorPrice 3", true, "1350.0"},
      {"call GameProcess.GetFloorPrice 3 250", true, "10"},
      {"call GameProcess.GetFloorPrice 3 0.001", true, "300"},
      // Replacing the record under the live objects would leave them pointing at freed records.
      {"call DataManager.LoadDatabase", false, "DataManager.LoadDatabase is a start-up step"},
      {"call BoostManager.Initialize", false, "BoostManager.Initialize is a start-up step"},
      // Buttons of a closed popup do nothing, so the console says so instead of ok.
      {"call KitchenPopup.Upgrade", false, "KitchenPopup.Upgrade is not ready: "},
      {"call BoostManager.WatchAdBoost", false, "BoostManager.WatchAdBoost is not ready: "},
      {"record", true, ""},
  };
  std::string script;
  for (const Step& step : steps) script += std::string(step.line) + "\n";
  auto lines = RunSession("--scene Game", script);
  // One answer per step; the loop relies on this when it uses one index for both lists.
  ASSERT_EQ(lines.size(), std::size(steps));
  for (size_t i = 0; i < lines.size(); ++i) {
    auto answer = nlohmann::json::parse(lines[i]);
    ASSERT_EQ(answer["ok"].get<bool>(), steps[i].ok) << steps[i].line << " → " << lines[i];
    // dump gives the JSON form, which is why the price is expected as 1350.0.
    std::string text = steps[i].ok ? answer["value"].dump() : answer["error"].get<std::string>();
    // An empty text on a successful step leaves its value unchecked here; the record is examined
    // after the loop.
    if (steps[i].ok && *steps[i].text == 0) continue;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind(steps[i].text, 0), 0u) << steps[i].line << " → " << lines[i];
  }
  // The record the objects play on is still the one that was loaded: still valid JSON.
  auto record = nlohmann::json::parse(nlohmann::json::parse(lines.back())["value"].get<std::string>());
  // The record arrives as JSON text inside a JSON answer, hence the two parses. No step opens
  // another restaurant, so there is still one.
  EXPECT_EQ(record["restaurant"].size(), 1u);
}

}  // namespace

namespace {

TEST(ConsoleSessionTest, TheOpeningAndTheMapAreReachedAndTravelIsItsOwnEvent) {
  std::string script = "tick 1\ncall GameManager.SetCash 1e30\n";
  // Thirty purchases, paid from the huge cash amount set before, lead up to the offer of the next
  // restaurant.
  for (int floor = 0; floor < 30; ++floor) script += "call GameManager.UnlockKitchen\n";
  script +=
      "get RestaurantMap.canOpen\nget RestaurantMap.offerName\nevents\ncall RestaurantMap.OpenRestaurant\ntick 1\n"
      "get DataManager.database.targetRestaurant\ncall RestaurantMap.Show\nget RestaurantMap.rowName\n"
      "call RestaurantMap.Travel 0\ntick 1\nget GameProcess.restaurantIndex\nevents\n";
  auto lines = RunSession("--scene Game", script);
  // Two opening commands, thirty unlocks and twelve commands after them, with one answer each.
  ASSERT_EQ(lines.size(), 2u + 30u + 12u);
  // Counts from the end, 1 being the last answer, so the number of unlocks does not move these
  // positions: 12 is canOpen, 7 the target restaurant and 2 the index after travelling back.
  auto value = [&](size_t fromEnd) { return nlohmann::json::parse(lines[lines.size() - fromEnd])["value"]; };
  EXPECT_EQ(value(12), true);
  EXPECT_EQ(value(11), "Harbour Grill");
  EXPECT_EQ(value(7), 1);
  EXPECT_EQ(value(5), nlohmann::json::array({"Spoonscraper", "Harbour Grill"}));
  EXPECT_EQ(value(2), 0);
  std::vector<std::string> travels;
  for (const auto& event : value(1))
    if (event["name"] == "restaurant_travel")
      travels.push_back(event["parameters"]["value"].get<std::string>() + ">" +
                        event["parameters"]["action_name"].get<std::string>());
  // Opening the second restaurant logs a move as well, so the trip out and the trip back both
  // appear, in that order, each written as origin>destination.
  EXPECT_EQ(travels, (std::vector<std::string>{"Spoonscraper>Harbour Grill", "Harbour Grill>Spoonscraper"}));
}

}  // namespace
