// The production chain at full size: every floor unlocked at a high level (five cooks a floor,
// five waiters), a manager at every post, all workers cycling, stepped at 60 frames a second
// without drawing. Reports simulated seconds per wall-clock second and heap allocations per
// frame once the pools and lists have filled; and the allocations of one delivery and of one
// burst of cash pickups.
//
// BM_MaximalRestaurant/1 animates the figures from assets/animations.json; /0 runs the same
// chain with no figure data (the pickups keep their clips), which separates the animation
// layer's own costs from the chain's.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/Configuration.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "managers/BoostManager.h"
#include "managers/ManagerController.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/anim/SkeletonLibrary.h"
#include "platform/ui/Text.h"
#include "production/CoinItemPool.h"
#include "production/ElevatorController.h"
#include "production/JumpCash.h"
#include "production/KitchenController.h"
#include "production/ObjectPool.h"
#include "production/RestaurantController.h"
#include "scenes/ProductionPrefabs.h"
#include "bench/AllocationCounter.h"
#include "scenes/TowerBuilder.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// The shipped tuning, a preference store in a temporary file, and a tower built from the game's
// own prefabs with a record of every floor at a high level and every manager assigned.
class Tower {
 public:
  explicit Tower(bool figures) {
    Log::SetQuiet(true);
    Culture::SetCurrent("en-US");
    ConfigurationLoad load = LoadConfiguration(IDLE_ASSETS_DIR "/configuration.json");
    if (!load.configuration) {
      error = load.error;
      return;
    }
    Configuration::SetLoaded(*load.configuration);
    if (!LoadAnimations(figures)) return;
    path = std::filesystem::temp_directory_path() / ("production-bench-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    store = PreferenceStore::Open(path.string(), &error);
    if (!store) return;
    PreferenceStore::SetCurrent(store.get());
    Scene::SetCurrent(&scene);
    Build();
  }
  ~Tower() {
    Scene::SetCurrent(nullptr);
    PreferenceStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove(path);
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) scene.Step(kFrame);
  }

  std::string error;
  Scene scene{"Game"};
  GameManager* game = nullptr;

 private:
  // The pickups' clips always; the figures' only when asked for.
  bool LoadAnimations(bool figures) {
    std::ifstream in(IDLE_ASSETS_DIR "/animations.json");
    nlohmann::json animations = nlohmann::json::parse(in, nullptr, false);
    if (animations.is_discarded()) {
      error = "assets/animations.json is not readable JSON";
      return false;
    }
    if (!figures) animations["figures"] = nlohmann::json::object();
    SkeletonLibrary::Shared().Clear();
    error = SkeletonLibrary::Shared().LoadText(animations.dump(), "animations.json");
    return error.empty();
  }

  void Fill(Database& record) {
    const Configuration& config = Configuration::Loaded();
    Restaurant& current = record.restaurant[0];
    for (int floor = 0; floor < config.kitchen.maxFloor; ++floor) {
      current.kitchen.push_back({250, floor, 0});
      current.profile.push_back({true, 0, floor, 0, "", Location::Kitchen});
    }
    current.elevator.level = 400;
    current.restaurant.level = 250;
    current.profile.push_back({true, 0, 0, 0, "", Location::Elevator});
    current.profile.push_back({true, 0, 0, 0, "", Location::Restaurant});
    record.cash = 1e15;
    for (int step = 1; step <= 6; ++step) record.tutorialCompleted.push_back(step);
  }

  void Build() {
    DataManager* data = DataManager::Instance();
    Fill(data->database);
    game = CreateGameManager(scene);
    for (Text** text : {&game->idleCashText, &game->mainScreenCash, &game->shopScreenCash, &game->mainScreenDiamond,
                        &game->shopScreenDiamond})
      *text = scene.CreateGameObject("Balance", game->gameObject())->AddComponent<Text>();
    game->boostManager = scene.CreateGameObject("BoostManager")->AddComponent<BoostManager>();
    GameObject* tower = scene.CreateGameObject("Tower");
    GameObject* kitchens = scene.CreateGameObject("KitchenContent", tower);
    kitchens->transform()->localPosition = {0, ProductionPrefabs::kHallHeight + GameManager::floorDistance / 2, 0};
    scene.CreateGameObject("Roof", kitchens);
    game->kitchenContent = kitchens->transform();
    GameObject* hall = scene.CreateGameObject("Hall", tower);
    hall->transform()->localPosition = {ProductionPrefabs::kFloorX, ProductionPrefabs::kHallHeight / 2, 0};
    GameObject* shaft = scene.CreateGameObject("Shaft", tower);
    shaft->transform()->localPosition = {ProductionPrefabs::kShaftX, 0, 0};
    ElevatorController* elevator = ProductionPrefabs::BuildElevator(scene, shaft);
    RestaurantController* restaurant = ProductionPrefabs::BuildRestaurant(scene, hall);
    ProductionPrefabs::Connect(game, elevator, restaurant);
    scene.Step(kFrame);
  }

  std::filesystem::path path;
  std::unique_ptr<PreferenceStore> store;
};

void BM_MaximalRestaurant(benchmark::State& state) {
  Tower restaurant(state.range(0) != 0);
  if (!restaurant.error.empty()) {
    state.SkipWithError(restaurant.error.c_str());
    return;
  }
  // Two minutes of play fill every pool and list before anything is measured.
  restaurant.Step(120 * 60);
  long long before = HeapAllocations();
  for (auto _ : state) restaurant.scene.Step(kFrame);
  double frames = static_cast<double>(state.iterations());
  state.counters["simulated_s_per_s"] = benchmark::Counter(frames * kFrame, benchmark::Counter::kIsRate);
  state.counters["allocations_per_frame"] = static_cast<double>(HeapAllocations() - before) / frames;
  state.counters["floors"] = static_cast<double>(restaurant.game->kitchenController.size());
  state.counters["components"] = static_cast<double>(restaurant.scene.componentCount());
}
BENCHMARK(BM_MaximalRestaurant)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3);

// One delivery: the credit, every location's affordability refresh, the balance texts and a
// flying amount from the pool (returned at once so the next delivery reuses it).
void BM_Delivery(benchmark::State& state) {
  Tower restaurant(false);
  if (!restaurant.error.empty()) {
    state.SkipWithError(restaurant.error.c_str());
    return;
  }
  RestaurantController* hall = restaurant.game->restaurant;
  auto deliver = [hall] {
    hall->SetCash(125);
    GameObject* flying = hall->jumpCashPosition->gameObject()->GetChild(0);
    flying->GetComponent<JumpCash>()->DestroySelf(0);
  };
  for (int i = 0; i < 100; ++i) deliver();
  long long before = HeapAllocations();
  for (auto _ : state) deliver();
  state.counters["allocations_per_delivery"] =
      static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Delivery);

// One burst of ten pickups from the first to the last credit.
void BM_CoinBurst(benchmark::State& state) {
  Tower restaurant(false);
  if (!restaurant.error.empty()) {
    state.SkipWithError(restaurant.error.c_str());
    return;
  }
  CoinItemPool* burst = ProductionPrefabs::BuildCoinBurst(restaurant.scene, nullptr, {0, 3, 0});
  GameObject* target = restaurant.scene.CreateGameObject("Target");
  target->transform()->localPosition = {1, 9, 0};
  const std::string& name = burst->coinTemplate.name;
  auto run = [&] {
    burst->Pool(target->transform(), 1000);
    while (burst->runningBursts() > 0 || ObjectPool::Available(name) < ObjectPool::Created(name))
      restaurant.scene.Step(kFrame);
  };
  // The chain runs on meanwhile; its own pools fill during the warm-up too.
  restaurant.Step(120 * 60);
  for (int i = 0; i < 5; ++i) run();
  long long before = HeapAllocations();
  for (auto _ : state) run();
  state.counters["allocations_per_burst"] =
      static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CoinBurst)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
