// The platformer demo under load, stepped at 60 frames a second without drawing: the shipped
// level with its enemies patrolling while the hero runs back and forth and fires the shotgun
// (21 ricocheting pellets every 0.4 s), so the physics world holds the level, the crates and
// the pellets in flight. Reports simulated seconds per wall-clock second, the
// bullets alive, and heap allocations per frame (pellets are created and destroyed objects,
// so this counts what a shot costs).
//
// BM_DemoLevel/0 only runs; /1 also holds the trigger.

#include <benchmark/benchmark.h>

#include <string>

#include "demo/Bullet.h"
#include "demo/Player.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/anim/SkeletonLibrary.h"
#include "scenes/DemoScene.h"
#include "bench/AllocationCounter.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kLeg = 90;  // frames run in one direction before turning

bool LoadDemo() {
  Log::SetQuiet(true);
  static const bool loaded = [] {
    if (!SkeletonLibrary::Shared().Load(IDLE_ASSETS_DIR "/animations.json").empty()) return false;
    RegisterDemo();
    return true;
  }();
  if (!loaded) return false;
  Input::Reset();
  Random::Seed(3);
  return SceneManager::LoadNow("Demo");
}

// Runs right, then left, turning every kLeg frames, so the hero stays near the start.
void Steer(long long frame) {
  const bool right = (frame / kLeg) % 2 == 0;
  Input::SetKey(KeyCode::RightArrow, right);
  Input::SetKey(KeyCode::LeftArrow, !right);
}

void BM_DemoLevel(benchmark::State& state) {
  const bool firing = state.range(0) != 0;
  if (!LoadDemo()) {
    state.SkipWithError("the Demo scene did not load");
    return;
  }
  Engine::Frame(kFrame);
  if (firing) {
    Input::SetKey(KeyCode::Alpha4, true);  // the shotgun
    Engine::Frame(kFrame);
    Input::SetKey(KeyCode::Alpha4, false);
    Input::SetMouseButton(0, true);
  }
  long long frame = 0;
  // Warm up until the bullets in flight have reached their steady number.
  for (; frame < 600; ++frame) {
    Steer(frame);
    Engine::Frame(kFrame);
  }
  long long frames = 0;
  size_t bulletsSeen = 0;
  const long long before = HeapAllocations();
  for (auto _ : state) {
    Steer(frame++);
    Engine::Frame(kFrame);
    ++frames;
    if (frames % 60 == 0) bulletsSeen = SceneManager::active()->FindObjectsOfType<Bullet>(false).size();
  }
  const long long allocated = HeapAllocations() - before;
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocated) / frames : 0;
  state.counters["bullets"] = static_cast<double>(bulletsSeen);
  state.counters["simulated_s_per_s"] = benchmark::Counter(frames * kFrame, benchmark::Counter::kIsRate);
  Input::Reset();
  SceneManager::Shutdown();
}
BENCHMARK(BM_DemoLevel)->Arg(0)->Arg(1)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
