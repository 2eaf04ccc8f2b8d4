#pragma once
// Everything the game adds to the engine at start-up: its scenes, the classes bound in the
// registry, the console commands of its services, and its loaded assets.

#include <string>

struct LaunchOptions {
  std::string assetsDir;
  std::string configPath;    // empty: assets/configuration.json
  std::string settingsPath;  // empty: assets/settings.json
  bool headless = false;
};

// False with a message that names the problem (a bad configuration value, a missing asset).
bool RegisterGameContent(const LaunchOptions& options, std::string& error);
