/*
 * Holds the application's process-wide state and passes pause and quit notices to the current
 * scene, if there is one. Quit only raises a flag to be polled, while NotifyQuit does the actual
 * broadcast. OpenURL lets an address through to SDL only after IsWebAddress accepts it.
 */
#include "platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>

#include "platform/Log.h"
#include "platform/Scene.h"

int Application::targetFrameRate = 60;
bool Application::isHeadless = false;
bool Application::paused_ = false;
bool Application::fullscreen = false;
// Atomic because the signal handler sets it while other code may be running.
std::atomic<bool> Application::quitRequested_{false};
int Application::exitCode_ = 0;
std::vector<std::string> Application::openedUrls_;
std::string Application::persistentDataPath;

void Application::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (Scene* s = Scene::Current()) s->BroadcastApplicationPause(paused);
}

void Application::NotifyQuit() {
  if (Scene* s = Scene::Current()) s->BroadcastApplicationQuit();
}

extern "C" void IdleHandleQuitSignal(int) { Application::Quit(); }

void Application::InstallSignalHandlers() {
  std::signal(SIGINT, IdleHandleQuitSignal);
  std::signal(SIGTERM, IdleHandleQuitSignal);
}

bool Application::IsWebAddress(const std::string& url) {
  std::string lower(url.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  bool scheme = lower.starts_with("http://") || lower.starts_with("https://");
  bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x21 || c == 0x7F; });
  return scheme && clean && url.size() > (lower.starts_with("https") ? 8u : 7u);
}

bool Application::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warning("not opening \"", url, "\": only http and https addresses are opened");
    return false;
  }
  // Recorded before the headless return, so an address SDL then fails to open is listed too.
  openedUrls_.push_back(url);
  if (isHeadless) return true;
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("could not open ", url, ": ", SDL_GetError());
    return false;
  }
  return true;
}
