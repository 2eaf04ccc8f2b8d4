#pragma once
// The application's lifecycle as the game sees it: target frame rate, pause and resume, quit,
// opening outside pages, and where its data lives.

#include <atomic>
#include <string>
#include <vector>

class Application {
 public:
  static int targetFrameRate;
  static bool isHeadless;

  static bool isPaused() { return paused_; }
  // Window minimised or focus lost (true), restored (false); tells every component once per change.
  static void SetPaused(bool paused);
  // Tells every component the application quits (they save); the runner then stops.
  static void NotifyQuit();
  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  // Drops a pending quit; for a fresh run in the same process, such as the next test.
  static void CancelQuit() { quitRequested_ = false; }
  // The process's exit code once the run ends: 0, or what the game set because something it
  // could not recover from went wrong (a save that could not be written).
  static void SetExitCode(int code) { exitCode_ = code; }
  static int exitCode() { return exitCode_; }
  // SIGINT and SIGTERM ask the runner to quit after the current frame.
  static void InstallSignalHandlers();

  // Opens an http or https address with the system's handler (never through a shell). Any other
  // scheme is refused. Headless runs only record the address.
  static bool OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls() { return openedUrls_; }
  static bool IsWebAddress(const std::string& url);

  // Whether the game asks for its window full screen; the window runner applies a change between
  // frames and writes back what the window really is (the player may use the system's controls).
  static bool fullscreen;
  static void ToggleFullscreen() { fullscreen = !fullscreen; }

  // The data folder: preferences and the event log.
  static std::string persistentDataPath;

 private:
  static bool paused_;
  static int exitCode_;
  static std::atomic<bool> quitRequested_;
  static std::vector<std::string> openedUrls_;
};
