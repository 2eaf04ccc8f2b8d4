#pragma once
// The figures and legacy clips of the game, loaded once at start from assets/animations.json
// (tests may load their own). Components keep the records they use alive, so a later load never
// pulls data from under a playing figure.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/SkeletonData.h"

class SkeletonLibrary {
 public:
  static SkeletonLibrary& Shared();

  // Empty on success, else the file and the field at fault. On failure the previous content is
  // kept, so a bad edit never leaves the game without figures.
  std::string Load(const std::string& path);
  std::string LoadText(const std::string& text, const std::string& source);

  std::shared_ptr<const SkeletonData> Find(const std::string& figure) const;
  std::shared_ptr<const LegacyClipData> FindLegacyClip(const std::string& name) const;
  std::vector<std::string> FigureNames() const;
  void Clear();
  // Grows with every successful load, so users can retry names that were missing before.
  uint64_t generation() const { return generation_; }

  // Logs a warning the first time a key is seen in this run: an unknown clip asked for every
  // frame must not flood the log.
  static void WarnOnce(const std::string& key, const std::string& message);

 private:
  std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> figures_;
  std::map<std::string, std::shared_ptr<const LegacyClipData>, std::less<>> legacy_;
  uint64_t generation_ = 0;
};
