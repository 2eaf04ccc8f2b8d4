#pragma once
// Command-line options of idle-restaurant.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool help = false;
  bool headless = false;
  std::string dataDir;
  std::string assetsDir;  // empty: found from the program's own location
  std::string configPath;
  std::string settingsPath;
  std::optional<uint64_t> seed;
  std::string culture;
  std::string scene = "Loading";
  double dt = 1.0 / 60.0;
  bool dtGiven = false;  // --dt was on the command line: a window steps by it too
  int frames = -1;
  std::string screenshot;
  bool stats = false;
};

// False with a message for an unknown option or a bad value.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// The --help text, made from the same definitions as the parsing.
std::string UsageText();
// Every culture --culture accepts, as "en-US, en-GB, …".
std::string CultureList();
