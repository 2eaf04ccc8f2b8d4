#pragma once
// Where the game's files are, found from the running program's own location, so one build runs
// from the build folder and from any install prefix (bin/idle-restaurant with
// share/idle-restaurant/ beside bin/), and nothing needs a path compiled in.

#include <string>

class InstallLayout {
 public:
  // The folder holding the running program, or empty when the system cannot say.
  static std::string ExecutableDir();
  // The assets folder for a program in programDir: PREFIX/share/idle-restaurant when installed,
  // else the build folder's assets link. Empty, with the places looked at in error, when neither
  // holds configuration.json.
  static std::string FindAssets(const std::string& programDir, std::string& error);
  // The time service program beside the game: bin/idle-restaurant-timeserver when installed,
  // tools/TimeServer in a build. Empty when there is none.
  static std::string FindTimeService(const std::string& programDir);
};
