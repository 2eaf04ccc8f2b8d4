#pragma once
// The game in a desktop window: SDL events into Input, one engine frame per displayed frame at
// the target frame rate, the scene drawn on the 540 × 960 portrait canvas scaled into the window.
// The scene is loaded before the runner starts, or while it opens the window (awaitContent).

#include <chrono>
#include <functional>
#include <memory>
#include <string>

struct PreparedArt;

struct WindowOptions {
  int frames = -1;             // stop after this many frames; -1 runs until the window closes
  std::string screenshotPath;  // when set, the last frame is saved there as PNG
  std::string assetsDir;       // holds art/ with the SVG sprites
  std::string title;           // the window's title bar
  // The data folder's window.json, where the window's place and full-screen state are kept
  // between runs; empty keeps nothing (and a screenshot run never reads it).
  std::string placementPath;
  bool stats = false;  // print frame-time percentiles, CPU per frame and peak memory at exit
  double fixedStep = 0;  // seconds of game time a frame; 0 follows the clock
  // When main began: --stats says how long after it each step of the start came.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  // Called once the window is open with the physical pixels per canvas pixel it draws at.
  std::function<void(float pixelScale)> windowOpened;
  // Called once the window and its renderer are open, before the first frame: waits for the
  // scene that loads meanwhile and takes the art prepared for its first frame, if any. False
  // ends the run with code 1 (the caller says why).
  std::function<bool(std::unique_ptr<PreparedArt>& art)> awaitContent;
};

// 0 on a normal end; non-zero (with a message on stderr) when SDL cannot open the window.
int RunWindow(const WindowOptions& options);
