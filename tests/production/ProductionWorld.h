/*
 * Sets up a whole small restaurant in memory for each test and drives it frame by frame. SetUp
 * opens the store, pins the clock, installs the recording analytics and registers the bindings; a
 * test may then edit `config`, after which StartWorld publishes it, loads the record, builds the
 * scene from the prefab functions and runs one frame. From then on Run and RunUntil move game
 * time, and the accessors and Take functions read the outcome. Analytics, configuration, clock and
 * current scene are shared by the whole process, so SetUp and TearDown set and clear them around
 * each test.
 */
#pragma once
// A small restaurant for the production tests, built from plain test prefabs with round numbers:
//
//   floor i        at y = 2i; deposit spot at x 0, cooking spot at x 3 (3 units apart)
//   elevator cabin home at (-1, -2), below floor 0
//   restaurant     at y = -2; loading spot at x 0, counter at x 4
//
// With the fixture configuration a cook walks 1.5 units/s (2 s each way), cooks 100 in 4 s; the
// cabin holds 200, rides 2 units/s and loads 100/s; a waiter carries 50, walks 2 units/s and
// loads or serves 50/s. Frames are 1/8 s, exact in binary, so every time below is exact.
// The preference store lives in a temporary file; analytics events and sounds are recorded.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreBindings.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "managers/BoostController.h"
#include "managers/BoostManager.h"
#include "managers/ManagerController.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/EngineBindings.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Prefab.h"
#include "platform/Scene.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonLibrary.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "production/CoinItem.h"
#include "production/CoinItemPool.h"
#include "production/ElevatorController.h"
#include "production/JumpCash.h"
#include "production/KitchenController.h"
#include "production/ObjectPool.h"
#include "production/ProductionBindings.h"
#include "production/RestaurantController.h"
#include "production/TransporterController.h"
#include "production/WaiterController.h"
#include "scenes/TowerBuilder.h"
#include "services/AnalyticsService.h"
#include "services/Tracking.h"
#include "tests/support/TestPreferences.h"

namespace production_test {

// Remembers tutorial events as "Step2 start" / "Step2 done", other events by name.
class RecordingAnalytics : public AnalyticsService {
 public:
  // Not owned. It has to be set before the first LogEvent, which writes through it, and the list
  // has to outlive this service.
  std::vector<std::string>* events = nullptr;
  // Answers inside the call itself, so a test needs no extra frames for the dependency check.
  void CheckDependencies(std::function<void(DependencyStatus)> done) override { done(DependencyStatus::Available); }
  void SetCollectionEnabled(bool) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void LogEvent(const std::string& name, const Json& parameters) override {
    if (name != "tutorial") {
      events->push_back(name);
      return;
    }
    // Only the value "completed" gives a "done" entry; another value, or none, is written as a
    // start. The action_name "Step2" with "completed" becomes "Step2 done".
    bool done = parameters.value("value", std::string()) == "completed";
    events->push_back(parameters.value("action_name", std::string()) + (done ? " done" : " start"));
  }
};

inline GameObject* Child(GameObject& parent, const std::string& name, Vector3 local = {}) {
  // The object is created in the parent's own scene, and `local` is measured from the parent: {3,
  // 0} under a group at y = 4 stands at (3, 4).
  GameObject* o = parent.scene()->CreateGameObject(name, &parent);
  o->transform()->localPosition = local;
  return o;
}

inline Text* TextOn(GameObject& parent, const std::string& name) {
  return Child(parent, name)->AddComponent<Text>();
}

// Three figures with the named skeleton, one per skin the workers choose from.
template <class Worker>
void Figures(GameObject& root, Worker* worker, const std::string& skeleton) {
  // Addresses of the worker's own fields, in the same order as `skins`. Entry i of one list
  // belongs to entry i of the other, so a reordering has to touch both.
  GameObject** slots[] = {&worker->lila, &worker->moreno, &worker->rubio};
  const char* skins[] = {"lila", "moreno", "rubio"};
  for (int i = 0; i < 3; ++i) {
    GameObject* figure = Child(root, skins[i]);
    auto* animation = figure->AddComponent<SkeletonAnimation>();
    animation->skeleton = skeleton;
    animation->SetSkin(skins[i]);
    *slots[i] = figure;
  }
}

// The prefab carries a builder, not a finished object: each run adds new components to the root it
// is given and wires their fields, so two cooks share no figures.
inline Prefab CookPrefab() {
  return {"TestCook", [](GameObject& root) {
            auto* cook = root.AddComponent<TransporterController>();
            Figures(root, cook, "chef");
          }};
}

inline Prefab WaiterPrefab() {
  return {"TestWaiter", [](GameObject& root) {
            auto* waiter = root.AddComponent<WaiterController>();
            Figures(root, waiter, "waiter");
            waiter->cashText = TextOn(root, "Load");
            // The text starts hidden, so a new waiter shows no amount until something switches it
            // on.
            waiter->cashText->gameObject()->SetActive(false);
          }};
}

inline Prefab JumpCashPrefab() {
  return {"TestJumpCash", [](GameObject& root) {
            auto* jump = root.AddComponent<JumpCash>();
            jump->cashText = TextOn(root, "Amount");
            jump->anim = root.AddComponent<LegacyAnimation>();
            jump->anim->clip = "JumpCash";
          }};
}

inline Prefab CoinPrefab() {
  return {"TestCoin", [](GameObject& root) { root.AddComponent<CoinItem>()->movementSpeed = 4; }};
}

inline Prefab KitchenPrefab() {
  return {"TestKitchen", [](GameObject& root) {
            auto* k = root.AddComponent<KitchenController>();
            GameObject* group = Child(root, "Group");
            k->kitchenGroup = group->transform();
            // Both points hang under the same group at the same height, so the distance between
            // them, and with it the walking time, does not depend on the floor the kitchen is
            // placed on.
            k->gatheringPoint = Child(*group, "Deposit", {0, 0})->transform();
            k->exploitedPoint = Child(*group, "Stove", {3, 0})->transform();
            k->boostController = root.AddComponent<BoostController>();
            k->managerController = root.AddComponent<ManagerController>();
            // The kitchen and its manager controller point at one BoostController, so a value
            // changed there is seen by both. The elevator and the restaurant are wired the same
            // way.
            k->managerController->boostController = k->boostController;
            k->cashText = TextOn(root, "Stock");
            k->levelText = TextOn(root, "Level");
            k->floorText = TextOn(root, "Floor");
            for (int i = 0; i < 3; ++i) k->levelUp[i] = Child(root, "Arrow" + std::to_string(i));
            k->tutorial_2 = Child(root, "Tutorial2");
            k->tutorial_5 = Child(root, "Tutorial5");
            k->CocineroBlanco = Child(root, "CocineroBlanco");
            k->cocineroNegro = Child(root, "cocineroNegro");
            k->cocineraBlanco = Child(root, "cocineraBlanco");
            k->cocineraNegro = Child(root, "cocineraNegro");
            k->transporterTemplate = CookPrefab();
          }};
}

class World : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.125;

  // Tests change `config` before calling StartWorld.
  Configuration config = [] {
    Configuration c;
    c.general.dataName = "ProductionTest";
    c.general.startCash = 1000;
    c.general.startDiamond = 10;
    c.general.idleCashRate = 50;
    c.boost = {600, 2, 1800, 2, 2};  // online factor 2: every delivery pays double
    c.kitchen.maxLevel = 100;
    c.kitchen.maxFloor = 30;
    c.kitchen.barrierStep = 5;
    c.kitchen.baseUnlockPrice = 100;
    c.kitchen.minSuperCashUnlock = 1;
    c.kitchen.maxSuperCashUnlock = 100;
    c.kitchen.baseCookingTime = 4;
    c.kitchen.baseWalkingSpeed = 1.5f;
    c.kitchen.hireManagerFactor = 2;
    c.kitchen.unlockPriceFactor = 1;
    c.kitchen.upgradePriceFactor = 10;
    c.kitchen.upgradeBonusFactor = 0;
    c.kitchen.unlockBarrierFactor = 2;
    c.kitchen.transporterCapacityFactor = 1;
    // A level and the diamonds paid for reaching it: level 10 pays 5.
    c.kitchen.bonus = {{10, 5}};
    c.elevator.maxLevel = 100;
    c.elevator.baseUpgradePrice = 100;
    c.elevator.loadFactor = 100;  // load 200
    c.elevator.baseLoadingTime = 2;  // 100 per second
    c.elevator.baseMovementSpeed = 2;
    c.elevator.hireManagerFactor = 2;
    c.elevator.upgradePriceFactor = 10;
    c.elevator.bonus = {{10, 5}};
    c.restaurant.maxLevel = 100;
    c.restaurant.baseUpgradePrice = 100;
    c.restaurant.baseLoadingTime = 1;  // 50 per second
    c.restaurant.baseWalkingSpeed = 2;
    c.restaurant.loadFactor = 50;  // 50 per waiter
    c.restaurant.hireManagerFactor = 2;
    c.restaurant.upgradePriceFactor = 10;
    c.restaurant.bonus = {{10, 5}};
    c.skillEffective = {{2, 30, 60, ManagerSkill::WalkingSpeed, Experience::Junior},
                        {2, 30, 60, ManagerSkill::LoadingSpeed, Experience::Junior}};
    return c;
  }();

  // A constant moment, so code that reads Clock gets the same answer on each run. It is counted in
  // UTC, so the machine's time zone plays no part.
  static Clock::TimePoint Moment() {
    using namespace std::chrono;
    return sys_days{year{2026} / July / 15} + hours{10};
  }

  // A failed ASSERT leaves SetUp early and gtest skips the test body, but TearDown still runs. It
  // therefore has to cope with a store that was never opened and a scene that was never built.
  void SetUp() override {
    store = test_support::OpenTestPreferences("production", path);
    ASSERT_TRUE(store);
    Culture::SetCurrent("en-US");
    Clock::SetFixed(Moment());
    ASSERT_EQ(SkeletonLibrary::Shared().Load(std::string(IDLE_ASSETS_DIR) + "/animations.json"), "");
    auto analytics = std::make_unique<RecordingAnalytics>();
    // The list is attached before the recorder is moved into the service, since the local pointer
    // is empty afterwards.
    analytics->events = &events;
    AnalyticsService::SetCurrent(std::move(analytics));
    // The audio player is one instance for the whole process; taking its list here drops sounds
    // left over from an earlier test.
    AudioPlayer::Instance().TakePlayed();
    // Buttons and the console reach the chain through the registry; adding again is harmless.
    RegisterEngineBindings();
    RegisterCoreBindings();
    RegisterProductionBindings();
  }

  void TearDown() override {
    // The scene goes first, so its objects are destroyed while the analytics, the store, the
    // configuration and the clock are still in place.
    scene.reset();
    Scene::SetCurrent(nullptr);
    // The recorder holds a raw pointer to this fixture's `events`, so it has to be detached before
    // the fixture is destroyed.
    AnalyticsService::SetCurrent(nullptr);
    test_support::CloseTestPreferences(store, path);
    Configuration::SetLoaded(Configuration{});
    Clock::Reset();
  }

  // The scene up to its first frame; `beforeStart` may change the loaded record first.
  void StartWorld(std::function<void(Database&)> beforeStart = {}) {
    // Published before the data manager is asked for and before any component exists, so whatever
    // reads the loaded configuration from here on finds the test's values.
    Configuration::SetLoaded(config);
    scene = std::make_unique<Scene>("Game");
    Scene::SetCurrent(scene.get());
    data = DataManager::Instance();
    // The record is changed while the scene is still empty. Kitchens, cash or tutorial steps added
    // here are therefore already present when the game components are created and run their first
    // frame.
    if (beforeStart) beforeStart(data->database);
    scene->CreateGameObject("Tracking")->AddComponent<Tracking>();
    game = CreateGameManager(*scene);
    AddBalanceTexts();
    boosts = scene->CreateGameObject("BoostManager")->AddComponent<BoostManager>();
    // The game and the restaurant get the same BoostManager, so both work with one set of boosts.
    game->boostManager = boosts;

    GameObject* kitchens = scene->CreateGameObject("Kitchens");
    scene->CreateGameObject("Roof", kitchens);
    game->kitchenContent = kitchens->transform();
    game->kitchenTemplate = KitchenPrefab();
    game->elevator = BuildElevator();
    game->restaurant = BuildRestaurant();
    game->restaurant->elevatorController = game->elevator;
    game->restaurant->boostManager = boosts;
    // The fields above are all filled before this step, so code that runs in the first frame finds
    // its references set. One frame, 0.125 s, has already passed when the test takes over.
    scene->Step(kDt);
    // Drops the events of the startup, so a test sees just those it causes. Sounds are not dropped
    // here and stay until TakeSounds.
    events.clear();
  }

  void AddBalanceTexts() {
    // Loops over the addresses of the five fields, so each gets a text object of its own, although
    // they all carry the same name.
    for (Text** text : {&game->idleCashText, &game->mainScreenCash, &game->shopScreenCash, &game->mainScreenDiamond,
                        &game->shopScreenDiamond})
      *text = TextOn(*game->gameObject(), "Balance");
  }

  ElevatorController* BuildElevator() {
    GameObject* root = scene->CreateGameObject("Elevator");
    auto* e = root->AddComponent<ElevatorController>();
    // Home and cabin are separate objects that start at the same place, so the cabin can move
    // while the home point keeps its position.
    e->cabinPoint = Child(*root, "Home", {-1, -2})->transform();
    e->targetCabin = Child(*root, "Cabin", {-1, -2})->transform();
    e->boostController = root->AddComponent<BoostController>();
    e->managerController = root->AddComponent<ManagerController>();
    e->managerController->boostController = e->boostController;
    e->cashText = TextOn(*root, "Stock");
    e->cabinText = TextOn(*root, "CabinLoad");
    e->levelText = TextOn(*root, "Level");
    e->progress = Child(*root, "Progress");
    e->progress->SetActive(false);
    // The fill is a child of the progress object, so it is hidden and shown together with it.
    e->processFill = Child(*e->progress, "Fill")->AddComponent<Image>();
    e->productFX = Child(*root, "ProductFX");
    e->productFill = Child(*root, "CabinBar")->AddComponent<RectTransform>();
    for (int i = 0; i < 3; ++i) e->levelUp[i] = Child(*root, "Arrow" + std::to_string(i));
    e->tutorial_3 = Child(*root, "Tutorial3");
    e->tutorial_4 = Child(*root, "Tutorial4");
    return e;
  }

  RestaurantController* BuildRestaurant() {
    GameObject* root = scene->CreateGameObject("Restaurant");
    // The children are placed relative to this root: the pickup at local (0, 0) stands at (0, -2),
    // the counter at (4, -2) and the jump cash point, local (2, 1), at (2, -1), halfway between
    // them.
    root->transform()->localPosition = {0, -2, 0};
    auto* r = root->AddComponent<RestaurantController>();
    GameObject* group = Child(*root, "Waiters");
    r->restaurantGroup = group->transform();
    r->exploitedPoint = Child(*group, "Pickup", {0, 0})->transform();
    r->gatheringPoint = Child(*group, "Counter", {4, 0})->transform();
    r->jumpCashPosition = Child(*root, "JumpCash", {2, 1})->transform();
    r->boostController = root->AddComponent<BoostController>();
    r->managerController = root->AddComponent<ManagerController>();
    r->managerController->boostController = r->boostController;
    r->levelText = TextOn(*root, "Level");
    for (int i = 0; i < 3; ++i) r->levelUp[i] = Child(*root, "Arrow" + std::to_string(i));
    r->tutorial_4 = Child(*root, "Tutorial4");
    r->waiterTemplate = WaiterPrefab();
    r->jumpCashTemplate = JumpCashPrefab();
    return r;
  }

  // Runs whole frames for `seconds` of game time.
  void Run(double seconds) {
    // Rounds to the nearest whole frame: 1 s is 8 frames, 0.3 s is 2.4 and runs 2, and 0.05 s runs
    // none.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) scene->Step(kDt);
  }
  // Runs frames until `done` holds (checked after every frame); the game time it took, or -1.
  double RunUntil(const std::function<bool()>& done, double limit = 600) {
    // The condition is not tested before the first step, so the smallest answer is 0.125 even if
    // it held already. The default limit of 600 s allows 4800 frames; the small margin keeps the
    // last frame when the limit was computed with a rounding error.
    for (double t = kDt; t <= limit + 1e-9; t += kDt) {
      scene->Step(kDt);
      if (done()) return t;
    }
    // No success can return this, as times start at one frame. A test has to compare the result,
    // since running out of time does not fail it here.
    return -1;
  }

  // Adds a saved kitchen record before the first frame.
  static void AddKitchens(Database& record, std::vector<double> stocks) {
    for (double stock : stocks) {
      auto& kitchens = record.restaurant[0].kitchen;
      // Each record starts at level 1, and its floor is the number of kitchens already stored:
      // stocks {5, 7} in an empty list become floor 0 with 5 and floor 1 with 7. Floors stay
      // consecutive if the list was not empty.
      kitchens.push_back(KitchenData{1, static_cast<int>(kitchens.size()), stock});
    }
  }
  static void Complete(Database& record, std::vector<int> steps) {
    for (int step : steps) record.tutorialCompleted.push_back(step);
  }

  // Hires and assigns a manager at a post, as the roster would.
  void AssignManager(ManagerController* post, Location location, int floor = 0,
                     ManagerSkill skill = ManagerSkill::UpgradeCost) {
    // The default skill, UpgradeCost, has no entry in the fixture's `skillEffective`, which lists
    // WalkingSpeed and LoadingSpeed. A test that needs one of those has to pass it.
    ManagerProfile profile;
    profile.assign = true;
    profile.location = location;
    profile.kitchenFloor = floor;
    profile.skill = skill;
    // The post keeps the address of the record stored in the restaurant, not of the local
    // `profile`, which is gone on return. The pointer has to be set before ManagerAssign is
    // called.
    post->managerProfile = &Current().profile.push_back(profile);
    post->ManagerAssign();
  }

  // Valid only after StartWorld, which sets `data` and `game`; the accessors below rely on them
  // too. Kitchen(i) uses at(), so a floor that does not exist throws instead of reading past the
  // end.
  Restaurant& Current() { return data->database.restaurant[0]; }
  KitchenController* Kitchen(int i) { return game->kitchenController.at(i); }
  ElevatorController* Elevator() { return game->elevator; }
  RestaurantController* Hall() { return game->restaurant; }
  // Hands over the list and leaves it empty, so a second call returns just what was recorded in
  // between.
  std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
  std::vector<std::string> TakeSounds() { return AudioPlayer::Instance().TakePlayed(); }

  std::filesystem::path path;
  std::unique_ptr<PreferenceStore> store;
  std::unique_ptr<Scene> scene;
  // These three are plain pointers, null until StartWorld. `game` and `boosts` live in the scene
  // and must not be used after TearDown resets it.
  DataManager* data = nullptr;
  GameManager* game = nullptr;
  BoostManager* boosts = nullptr;
  std::vector<std::string> events;
};

}  // namespace production_test
