/*
 * Builds candidate paths from the program's folder and returns the first that exists on disk, the
 * installed layout before the build one. ExecutableDir supplies that folder, and its empty result
 * makes both searches give up at once.
 */
#include "app/InstallLayout.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string InstallLayout::ExecutableDir() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

std::string InstallLayout::FindAssets(const std::string& programDir, std::string& error) {
  if (programDir.empty()) {
    error = "cannot tell where the game is installed; pass --assets DIR";
    return {};
  }
  const fs::path candidates[] = {fs::path(programDir) / ".." / "share" / "idle-restaurant",
                                 fs::path(programDir) / "assets"};
  // With an error code, a path that cannot be examined counts as not found instead of throwing.
  std::error_code ec;
  // The result is tidied as text: /opt/bin/../share/idle-restaurant becomes
  // /opt/share/idle-restaurant.
  for (const fs::path& dir : candidates)
    if (fs::is_regular_file(dir / "configuration.json", ec)) return dir.lexically_normal().string();
  error = "cannot find the game's assets (looked in " + candidates[0].lexically_normal().string() + " and " +
          candidates[1].lexically_normal().string() + "); pass --assets DIR";
  return {};
}

std::string InstallLayout::FindTimeService(const std::string& programDir) {
  if (programDir.empty()) return {};
  const fs::path candidates[] = {fs::path(programDir) / "idle-restaurant-timeserver",
                                 fs::path(programDir) / "tools" / "TimeServer"};
  std::error_code ec;
  for (const fs::path& file : candidates)
    if (fs::is_regular_file(file, ec)) return file.string();
  return {};
}
