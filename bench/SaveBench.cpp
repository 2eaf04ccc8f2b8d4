// What a save of a maximal tower costs the main thread: the synchronous save that pause and quit
// make (serialise and commit to disk), and the autosave that runs while the game plays (serialise
// and hand over; the commit happens on the writer's thread).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Configuration.h"
#include "core/DataManager.h"
#include "platform/Culture.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"

namespace {

// Every floor the configuration allows, each kitchen at a high level, and a long roster.
Database MaximalTower() {
  Database d;
  d.cash = 9.87654321e30;
  d.diamond = 12000;
  for (int i = 0; i < 20; ++i) d.item.push_back({600 * (i + 1), 2 + i % 3, 99});
  Restaurant r;
  r.dateTime = "12/18/2026 9:10:15 AM";
  for (int i = 0; i < 10; ++i) r.boost.boosts.push_back({3600, 2 + i, 1200});
  r.elevator = {400, 1.5e20};
  r.restaurant = {400};
  for (int f = 0; f < 30; ++f) r.kitchen.push_back({400, f, 1.2345678e18 * (f + 1)});
  for (int p = 0; p < 300; ++p)
    r.profile.push_back({p < 32, 1e15 * p, p % 30, 120, "12/18/2026 9:00:00 AM",
                         static_cast<Location>(p % 3), static_cast<ManagerSkill>(p % 6),
                         ManagerState::Cooldown, static_cast<Experience>(p % 4)});
  d.restaurant.push_back(std::move(r));
  d.tutorialCompleted = {1, 2, 3, 4, 5, 6};
  return d;
}

// A data manager on a real preference file, holding the maximal tower.
struct SaveWorld {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("bench-save-" + std::to_string(::getpid()) + ".db");
  std::unique_ptr<PreferenceStore> store;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>("Game");
  DataManager* data = nullptr;

  SaveWorld() {
    Log::SetQuiet(true);
    Culture::SetCurrent("en-US");
    std::string error;
    store = PreferenceStore::Open(path.string(), &error);
    PreferenceStore::SetCurrent(store.get());
    Scene::SetCurrent(scene.get());
    data = scene->CreateGameObject("DataManager")->AddComponent<DataManager>();
    data->database = MaximalTower();
  }
  ~SaveWorld() {
    scene.reset();
    Scene::SetCurrent(nullptr);
    PreferenceStore::SetCurrent(nullptr);
    store.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
  }
};

void BM_SaveDatabaseOnTheMainThread(benchmark::State& state) {
  SaveWorld world;
  for (auto _ : state) benchmark::DoNotOptimize(world.data->SaveDatabase());
  state.counters["bytes"] = static_cast<double>(ToJsonText(world.data->database).size());
}
BENCHMARK(BM_SaveDatabaseOnTheMainThread)->Unit(benchmark::kMicrosecond);

void BM_AutoSaveOnTheMainThread(benchmark::State& state) {
  SaveWorld world;
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.data->AutoSave());
    // One write at a time: the next autosave waits for this one, outside the measured time.
    state.PauseTiming();
    while (world.data->AutosaveInFlight()) usleep(100);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AutoSaveOnTheMainThread)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
