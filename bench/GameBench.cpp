// The whole headless game on the maximal tower: the Game scene as the game builds it (every
// screen, popup and service object, the figures from assets/animations.json), loaded from a
// saved record with every floor at a high level and a manager at every post, stepped at 60
// frames a second without drawing, as `idle-restaurant --headless` runs it.
//
// BM_HeadlessTower/N has N kitchen floors: the time per frame is the cost of a frame, and its
// growth from 1 to 30 floors is the cost of a floor. Counters: simulated seconds per wall
// second, heap allocations per frame after two minutes of warm-up, scene components.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Configuration.h"
#include "core/Database.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioPlayer.h"
#include "scenes/GameContent.h"
#include "tests/support/MaximalTower.h"
#include "bench/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60;

// The game's start-up once per program: configuration, figures, bindings, scenes.
bool RegisterOnce(std::string& error) {
  static bool done = false;
  static std::string problem;
  if (!done) {
    done = true;
    Log::SetQuiet(true);
    Application::isHeadless = true;
    Culture::SetCurrent("en-US");
    AudioPlayer::Instance().UseSilentDevice();
    LaunchOptions launch;
    launch.assetsDir = IDLE_ASSETS_DIR;
    launch.headless = true;
    if (!RegisterGameContent(launch, problem) && problem.empty()) problem = "the game content did not register";
  }
  error = problem;
  return problem.empty();
}

// A data folder holding the record, and the Game scene loaded from it.
class HeadlessGame {
 public:
  explicit HeadlessGame(int floors) {
    if (!RegisterOnce(error)) return;
    std::string pattern = (fs::temp_directory_path() / "game-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      error = "cannot make a temporary data folder";
      return;
    }
    dataDir_ = pattern;
    Application::persistentDataPath = dataDir_.string();
    store_ = PreferenceStore::Open((dataDir_ / "preferences.sqlite").string(), &error);
    if (!store_) return;
    PreferenceStore::SetCurrent(store_.get());
    const Configuration& config = Configuration::Loaded();
    store_->SetString(config.general.dataName, ToJsonText(test_support::MaximalRecord(config, floors)));
    Clock::SetFixed(Clock::TimePoint(std::chrono::seconds(1767225600)));
    Random::Seed(7);
    SceneManager::LoadNow("Game");
  }
  ~HeadlessGame() {
    SceneManager::Shutdown();
    Clock::Reset();
    PreferenceStore::SetCurrent(nullptr);
    store_.reset();
    std::error_code ec;
    if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
  }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Engine::Frame(kFrame);
  }

  std::string error;

 private:
  fs::path dataDir_;
  std::unique_ptr<PreferenceStore> store_;
};

void BM_HeadlessTower(benchmark::State& state) {
  HeadlessGame game(static_cast<int>(state.range(0)));
  if (!game.error.empty()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  // Two minutes of play fill every pool and list before anything is measured.
  HeadlessGame::Frames(120 * 60);
  long long before = HeapAllocations();
  for (auto _ : state) Engine::Frame(kFrame);
  double frames = static_cast<double>(state.iterations());
  state.counters["simulated_s_per_s"] = benchmark::Counter(frames * kFrame, benchmark::Counter::kIsRate);
  state.counters["allocations_per_frame"] = static_cast<double>(HeapAllocations() - before) / frames;
  state.counters["components"] = static_cast<double>(Scene::Current()->componentCount());
}
// The same ten minutes of play in every run: how busy the tower is changes from minute to minute,
// so a count of frames chosen from timing would compare different stretches of play.
BENCHMARK(BM_HeadlessTower)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond)->Iterations(10 * 60 * 60);

}  // namespace

BENCHMARK_MAIN();
