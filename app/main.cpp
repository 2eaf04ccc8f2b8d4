// idle-restaurant: the game in a window, or headless with a console on standard input.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <future>
#include <thread>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/InstallLayout.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "platform/Application.h"
#include "platform/Culture.h"
#include "platform/Excerpt.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/TimeServiceLauncher.h"
#include "platform/WindowPlacement.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SvgCache.h"
#include "scenes/GameContent.h"
#include "services/Settings.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

static std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/idle-restaurant";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/idle-restaurant";
  return "idle-restaurant-data";
}

// Two copies on one data folder would each overwrite the other's progress, so the folder is
// held with a lock on DIR/.lock for the whole run. The descriptor is never closed: the system
// releases the lock when the process ends, however it ends.
static bool LockDataDir(const std::string& dataDir, std::string& error) {
  std::string path = (fs::path(dataDir) / ".lock").string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  int e = errno;
  if (e == EWOULDBLOCK) {
    ::close(fd);
    error = "another copy of the game is already using " + dataDir;
    return false;
  }
  // A file system without locks must not keep the game from starting.
  Log::Warning("cannot lock ", path, " (", std::strerror(e), "); another copy could overwrite this one's progress");
  return true;
}

// What the first frame needs: tuning, figures, bindings, the time service and the first scene.
// 0, or the exit code with the reason in error.
static int LoadContent(const Options& options, const LaunchOptions& launch, TimeServiceLauncher& timeService,
                       std::string& error) {
  if (!RegisterGameContent(launch, error)) return 1;
  if (!options.headless)
    timeService.StartIfNeeded(Settings::Current().timeServiceHost,
                              InstallLayout::FindTimeService(InstallLayout::ExecutableDir()));
  if (!SceneManager::Has(options.scene)) {
    error = "there is no scene '" + std::string(Excerpt(options.scene)) + "' (see --help)";
    return 2;
  }
  // The window plays through the sound card; headless runs keep the silent recording device.
  SceneManager::LoadNow(options.scene);
  return 0;
}

int main(int argc, char** argv) {
  auto started = std::chrono::steady_clock::now();
  // The GL driver frees and takes back tens of megabytes of buffers every present; left to the
  // defaults, the C library hands them back to the system each time and faults them in again.
  // Large blocks come from the heap instead, and the heap keeps what it has.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // One heap for every thread. Workers (the content loader, the art rasterisers) would each get
  // a heap of their own, which keeps what they freed where the frame thread and the driver
  // cannot reuse it: a few megabytes more at the peak. They allocate little at once in play, so
  // sharing the heap's lock costs nothing measurable.
  mallopt(M_ARENA_MAX, 1);
  Options options;
  std::string error;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << "idle-restaurant: " << error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  Application::isHeadless = options.headless;
  Application::InstallSignalHandlers();

  Culture::InitFromEnvironment();
  if (!options.culture.empty() && !Culture::SetCurrent(options.culture)) {
    std::cerr << "idle-restaurant: unknown culture '" << Excerpt(options.culture) << "' (one of: " << CultureList() << ")\n";
    return 2;
  }
  if (options.seed) Random::Seed(*options.seed);

  std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << "idle-restaurant: cannot create the data folder " << dataDir << ": " << ec.message() << "\n";
    return 1;
  }
  if (!LockDataDir(dataDir, error)) {
    std::cerr << "idle-restaurant: " << error << "\n";
    return 1;
  }
  Application::persistentDataPath = dataDir;
  auto prefs = PreferenceStore::Open((fs::path(dataDir) / "preferences.sqlite").string(), &error);
  if (!prefs) {
    std::cerr << "idle-restaurant: " << error << "\n";
    return 1;
  }
  PreferenceStore::SetCurrent(prefs.get());

  LaunchOptions launch;
  launch.assetsDir = options.assetsDir;
  if (launch.assetsDir.empty()) launch.assetsDir = InstallLayout::FindAssets(InstallLayout::ExecutableDir(), error);
  if (launch.assetsDir.empty()) {
    std::cerr << "idle-restaurant: " << error << "\n";
    return 1;
  }
  launch.configPath = options.configPath;
  launch.settingsPath = options.settingsPath;
  launch.headless = options.headless;
  // A window started from the desktop menu has no script to start the time service beside it.
  TimeServiceLauncher timeService;
  error.clear();
  int code = 0;
  if (options.headless) {
    code = LoadContent(options, launch, timeService, error);
    if (code == 0) code = RunHeadless(std::cin, std::cout, options.dt);
  } else {
    WindowOptions window;
    window.frames = options.frames;
    window.started = started;
    if (options.dtGiven) window.fixedStep = options.dt;
    window.stats = options.stats;
    window.screenshotPath = options.screenshot;
    window.assetsDir = launch.assetsDir;
    window.title = kGameTitle;
    window.placementPath = (fs::path(dataDir) / WindowPlacement::kFileName).string();
    if (options.scene == "Demo") window.title = std::string(kGameTitle) + ": Platformer Demo";
    // The content loads while the window and its renderer open, which take the graphics driver
    // most of the start; nothing else touches the game until the runner waits for it.
    // With the scene built and the window's size known, the art of the first frame is
    // rasterised there too.
    int contentCode = 0;
    std::promise<float> opened;
    std::future<float> pixelScale = opened.get_future();
    bool told = false;
    window.windowOpened = [&](float scale) {
      opened.set_value(scale);
      told = true;
    };
    std::unique_ptr<PreparedArt> art;
    std::thread content([&] {
      contentCode = LoadContent(options, launch, timeService, error);
      float scale = pixelScale.get();
      if (contentCode == 0 && scale > 0 && Scene::Current()) {
        int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 8);
        art = Renderer::PrepareArt(*Scene::Current(), launch.assetsDir, scale, threads);
      }
    });
    window.awaitContent = [&](std::unique_ptr<PreparedArt>& prepared) {
      content.join();
      prepared = std::move(art);
      return contentCode == 0;
    };
    code = RunWindow(window);
    if (!told) opened.set_value(0);  // the window failed before it opened
    if (content.joinable()) content.join();  // or before it waited
    if (contentCode != 0) code = contentCode;
  }
  if (!error.empty() && code != 0) std::cerr << "idle-restaurant: " << error << "\n";
  SceneManager::Shutdown();
  AudioPlayer::Instance().Shutdown();
  HttpClient::Shared().Stop();
  PreferenceStore::SetCurrent(nullptr);
  return code != 0 ? code : Application::exitCode();
}
