#pragma once
// Where the game's window was: its windowed position and size (screen pixels) and whether it was
// full screen, kept as window.json in the data folder so the next start opens it the same way.

#include <optional>
#include <string>
#include <vector>

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct WindowPlacement {
  PixelRect window;  // the windowed geometry, also kept while full screen
  bool fullscreen = false;

  static constexpr const char* kFileName = "window.json";

  // Nullopt when the file is missing (error empty) or damaged (error says how).
  static std::optional<WindowPlacement> Load(const std::string& path, std::string& error);
  // Written whole through a temporary file, so a crash leaves the old file or the new one.
  bool Save(const std::string& path, std::string& error) const;
  // The placement moved onto today's displays (usable areas): at least minimum in size, no
  // larger than the display it is on, and with its top edge on a display so it can be dragged.
  // A window left on a display that is gone comes back centred on the first one.
  WindowPlacement FitTo(const std::vector<PixelRect>& displays, int minWidth, int minHeight) const;
};
