#pragma once
// Everything the game adds to the engine at start-up: its scenes, the classes bound in the
// registry, the console commands of its services, and its loaded assets.

#include <string>

// The game's name as players see it: the window, the loading screen, the roof's sign. The
// program, the package, the data folder and the saved record's key keep "idle-restaurant" so
// saves and installs from before the name keep working.
inline constexpr const char kGameTitle[] = "Spoonscraper";

struct LaunchOptions {
  std::string assetsDir;
  std::string configPath;    // empty: assets/configuration.json
  std::string settingsPath;  // empty: assets/settings.json
  bool headless = false;
};

// False with a message that names the problem (a bad configuration value, a missing asset).
bool RegisterGameContent(const LaunchOptions& options, std::string& error);
