/*
 * Reads, writes and adapts the remembered window geometry. Load accepts only a complete record and
 * otherwise returns nothing, Save goes through a second file beside the real one, and FitTo works
 * on a copy, so the stored placement itself stays unchanged.
 */
#include "platform/WindowPlacement.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Json.h"

namespace fs = std::filesystem;

namespace {
// std::clamp with a bound pair that may cross on a tiny display: the lower bound wins.
int Within(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }
}  // namespace

std::optional<WindowPlacement> WindowPlacement::Load(const std::string& path, std::string& error) {
  error.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  Json j = Json::parse(text.str(), nullptr, false);
  auto whole = [&](const char* key) { return j.contains(key) && j[key].is_number_integer(); };
  // Parsing does not throw here; bad text gives a discarded value, which must be ruled out before
  // the key lookups.
  if (j.is_discarded() || !j.is_object() || !whole("x") || !whole("y") || !whole("width") || !whole("height") ||
      !j.contains("fullscreen") || !j["fullscreen"].is_boolean()) {
    error = path + " is not a window placement (x, y, width, height, fullscreen); the window opens at its default place";
    return std::nullopt;
  }
  WindowPlacement p;
  p.window = {j["x"].get<int>(), j["y"].get<int>(), j["width"].get<int>(), j["height"].get<int>()};
  p.fullscreen = j["fullscreen"].get<bool>();
  return p;
}

bool WindowPlacement::Save(const std::string& path, std::string& error) const {
  Json j;
  j["x"] = window.x;
  j["y"] = window.y;
  j["width"] = window.w;
  j["height"] = window.h;
  j["fullscreen"] = fullscreen;
  std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << j.dump() << "\n";
    // Flushing shows a failed write while the old file is still untouched, and the end of the
    // block closes the stream before the rename.
    if (!out.flush()) {
      error = "cannot write " + temporary;
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) error = "cannot replace " + path + ": " + ec.message();
  return !ec;
}

WindowPlacement WindowPlacement::FitTo(const std::vector<PixelRect>& displays, int minWidth, int minHeight) const {
  WindowPlacement p = *this;
  if (displays.empty()) return p;
  PixelRect& w = p.window;
  // The display under the top edge, where the title bar is: near its left end, middle or right end.
  const PixelRect* on = nullptr;
  for (int px : {w.x + w.w / 2, w.x + 20, w.x + w.w - 20})
    for (const PixelRect& d : displays)
      if (!on && d.Contains(px, w.y)) on = &d;
  const PixelRect& d = on ? *on : displays.front();
  // The lower bound is capped by the display's size, since std::clamp needs its bounds in order.
  w.w = std::clamp(w.w, std::min(minWidth, d.w), d.w);
  w.h = std::clamp(w.h, std::min(minHeight, d.h), d.h);
  if (!on) {
    w.x = d.x + (d.w - w.w) / 2;
    w.y = d.y + (d.h - w.h) / 2;
  }
  // Half the minimum width stays on the display at either side: display 0 to 1920, width 800 and
  // minimum 400 allow x from -600 to 1720.
  w.x = Within(w.x, d.x - w.w + minWidth / 2, d.x + d.w - minWidth / 2);
  w.y = Within(w.y, d.y, d.y + d.h - minHeight / 2);
  return p;
}
