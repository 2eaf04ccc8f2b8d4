/*
 * Reads a JSON text into two maps, figures and legacy clips by name, and hands out their records
 * as shared pointers to const. Load passes a file's text to LoadText, which fills two local maps
 * and moves them into place only when everything has parsed. That step and Clear both raise the
 * generation number, so a caller can tell that an earlier lookup may now give another answer.
 */
#include "platform/anim/SkeletonLibrary.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Json.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/anim/SkeletonParser.h"

SkeletonLibrary& SkeletonLibrary::Shared() {
  static SkeletonLibrary library;
  return library;
}

std::string SkeletonLibrary::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return path + ": cannot be read";
  std::ostringstream text;
  text << file.rdbuf();
  return LoadText(text.str(), path);
}

// Stops at the first fault and puts the source before the field's path. Both sections are
// optional: a text without "legacy" parses and leaves no legacy clips.
std::string SkeletonLibrary::LoadText(const std::string& text, const std::string& source) {
  std::string reason;
  std::optional<Json> parsed = JsonText::Parse(text, reason);
  if (!parsed) return source + ": is not valid JSON (" + reason + ")";
  Json root = std::move(*parsed);
  if (!root.is_object()) return source + ": must hold an object with \"figures\" and \"legacy\"";

  std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> figures;
  std::map<std::string, std::shared_ptr<const LegacyClipData>, std::less<>> legacy;
  std::string error;
  if (auto it = root.find("figures"); it != root.end()) {
    if (!it->is_object()) return source + ": figures: must be an object of figures by name";
    for (const auto& [name, json] : it->items()) {
      auto figure = std::make_shared<SkeletonData>();
      figure->name = name;
      if (!SkeletonParser::ParseFigure(json, "figures." + name, *figure, error)) return source + ": " + error;
      figures[name] = std::move(figure);
    }
  }
  if (auto it = root.find("legacy"); it != root.end()) {
    if (!it->is_object()) return source + ": legacy: must be an object of clips by name";
    for (const auto& [name, json] : it->items()) {
      auto clip = std::make_shared<LegacyClipData>();
      clip->name = name;
      if (!SkeletonParser::ParseLegacyClip(json, "legacy." + name, *clip, error)) return source + ": " + error;
      legacy[name] = std::move(clip);
    }
  }
  // Nothing after this point can reject the text. Replacing the maps drops only the library's own
  // hold on the old records; whoever still has a pointer keeps its figure.
  figures_ = std::move(figures);
  legacy_ = std::move(legacy);
  ++generation_;
  return {};
}

std::shared_ptr<const SkeletonData> SkeletonLibrary::Find(const std::string& figure) const {
  auto it = figures_.find(figure);
  return it == figures_.end() ? nullptr : it->second;
}

std::shared_ptr<const LegacyClipData> SkeletonLibrary::FindLegacyClip(const std::string& name) const {
  auto it = legacy_.find(name);
  return it == legacy_.end() ? nullptr : it->second;
}

// The map keeps its keys sorted, so the names come out in that order.
std::vector<std::string> SkeletonLibrary::FigureNames() const {
  std::vector<std::string> names;
  for (const auto& [name, figure] : figures_) names.push_back(name);
  return names;
}

void SkeletonLibrary::Clear() {
  figures_.clear();
  legacy_.clear();
  ++generation_;
}

void SkeletonLibrary::WarnOnce(const std::string& key, const std::string& message) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> seen;
  {
    // The lock guards the set alone and is released before the message is logged.
    std::lock_guard<std::mutex> lock(mutex);
    if (!seen.insert(key).second) return;
  }
  Log::Warning(message);
}
