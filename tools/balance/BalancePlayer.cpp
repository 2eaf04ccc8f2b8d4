/*
 * Plays the real game headless, one scripted action at a time, and records the result in a
 * BalanceRun. BalanceGame sets up the process-wide state a session needs (data folder,
 * preferences, clock, random seed, scene) and takes it down again, so one game has to end before
 * the next starts. BalancePlayer then finds the parts it presses, and Play runs breaks, actions
 * through Act and frames through Frame until the floor or time goal is met. Act works through the
 * game's own controllers and popups, while BalancePlan supplies the choice. Two clocks run: time_
 * includes breaks, played_ does not.
 */
#include "tools/balance/BalancePlayer.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "expansion/BarrierController.h"
#include "expansion/OfflinePopup.h"
#include "managers/ManagerController.h"
#include "managers/ManagerPopup.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "production/ElevatorController.h"
#include "production/ElevatorPopup.h"
#include "production/KitchenController.h"
#include "production/KitchenPopup.h"
#include "production/RestaurantController.h"
#include "production/RestaurantPopup.h"
#include "production/TransporterController.h"
#include "production/WaiterController.h"
#include "scenes/GameContent.h"

namespace fs = std::filesystem;

namespace {

constexpr double kIncomeWindow = 60;  // seconds of play the income is measured over
constexpr double kWorthTapping = 0.02;  // share of the kitchens' output below which a floor is left alone

Restaurant* Current() {
  DataManager* data = DataManager::Instance();
  if (!data || data->database.restaurant.empty()) return nullptr;
  return &data->database.restaurant[data->database.targetRestaurant];
}

bool Managed(const ManagerController* m) { return m && m->hasManager; }

template <class T>
T* FindInScene() {
  Scene* scene = Scene::Current();
  return scene ? scene->FindObjectOfType<T>(true) : nullptr;
}

}  // namespace

bool BalanceGame::RegisterOnce(const std::string& assetsDir, const std::string& configPath, std::string& error) {
  // Set after success alone, so a failed registration can be tried again. Once it has succeeded,
  // later calls return true and ignore their paths.
  static bool registered = false;
  if (registered) return true;
  Application::isHeadless = true;
  LaunchOptions launch;
  launch.assetsDir = assetsDir;
  launch.configPath = configPath;
  launch.headless = true;
  if (!RegisterGameContent(launch, error)) return false;
  registered = true;
  return true;
}

std::unique_ptr<BalanceGame> BalanceGame::Start(unsigned seed, std::string& error) {
  std::unique_ptr<BalanceGame> game(new BalanceGame());
  std::string pattern = (fs::temp_directory_path() / "balance-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary data folder";
    return nullptr;
  }
  game->dataDir_ = pattern;
  Application::persistentDataPath = game->dataDir_;
  game->prefs_ = PreferenceStore::Open((fs::path(game->dataDir_) / "preferences.sqlite").string(), &error);
  if (!game->prefs_) return nullptr;
  PreferenceStore::SetCurrent(game->prefs_.get());
  Culture::SetCurrent("en-US");
  // The clock, the seed and the empty data folder are in place before the scene loads, so its
  // objects start from the same state for the same seed.
  Clock::SetFixed(Clock::TimePoint(std::chrono::seconds(1767225600)));  // 2026-01-01 00:00 UTC
  Random::Seed(seed);
  if (!SceneManager::LoadNow("Game")) {
    error = "the Game scene did not load";
    return nullptr;
  }
  return game;
}

BalanceGame::~BalanceGame() {
  // The order matters: the scene goes first while the clock, preferences and data path still
  // exist, the shared preference pointer is cleared before its store is destroyed, and the folder
  // is deleted last, after the store that lives in it is gone. Early returns in Start after the
  // game object is made run through here too, with a game that is partly set up.
  SceneManager::Shutdown();
  Application::SetPaused(false);
  Clock::Reset();
  PreferenceStore::SetCurrent(nullptr);
  prefs_.reset();
  Application::persistentDataPath.clear();
  std::error_code ec;
  fs::remove_all(dataDir_, ec);
}

BalancePlayer::BalancePlayer(const Configuration& configuration, BalanceOptions options)
    : configuration_(configuration), options_(std::move(options)) {}

bool BalancePlayer::Find(std::string& error) {
  game_ = FindInScene<GameManager>();
  barrier_ = FindInScene<BarrierController>();
  kitchenPopup_ = FindInScene<KitchenPopup>();
  elevatorPopup_ = FindInScene<ElevatorPopup>();
  restaurantPopup_ = FindInScene<RestaurantPopup>();
  managerPopup_ = FindInScene<ManagerPopup>();
  offlinePopup_ = FindInScene<OfflinePopup>();
  // Act, Tap and Buy use these pointers without checking them again, so a missing part has to end
  // the run here.
  if (game_ && game_->elevator && game_->restaurant && barrier_ && kitchenPopup_ && elevatorPopup_ &&
      restaurantPopup_ && managerPopup_ && offlinePopup_ && Current())
    return true;
  error = "the Game scene lacks a part the player taps (the game manager, a popup or the barrier)";
  return false;
}

BalanceDistances BalancePlayer::Distances() const {
  BalanceDistances d;
  // The first kitchen's distance stands for every floor; what is not found stays 0.
  if (game_ && !game_->kitchenController.empty()) d.kitchen = game_->kitchenController[0]->distance;
  RestaurantController* hall = game_ ? game_->restaurant : nullptr;
  if (hall && hall->gatheringPoint && hall->exploitedPoint)
    d.restaurant = Vector3::Distance(hall->gatheringPoint->position(), hall->exploitedPoint->position());
  return d;
}

double BalancePlayer::Cash() const {
  DataManager* data = DataManager::Instance();
  return data ? data->database.cash : 0;
}

int BalancePlayer::Floors() const { return game_ ? static_cast<int>(game_->kitchenController.size()) : 0; }

double BalancePlayer::Income() const {
  // The window grows with the samples held, so early averages are not diluted: three samples of 10
  // seconds earning 50, 70 and 60 give 180 / 30 = 6 per second. With no sample yet the income is
  // 0, and Choose then considers just what is affordable.
  double window = options_.sampleInterval * static_cast<double>(earned_.size());
  double sum = std::accumulate(earned_.begin(), earned_.end(), 0.0);
  return window > 0 ? sum / window : 0;
}

bool BalancePlayer::Play(BalanceRun& run, std::string& error) {
  // Two frames so every scene object has started.
  for (int i = 0; i < 2; ++i) Engine::Frame(options_.dt);
  if (!Find(error)) return false;
  while (Floors() < options_.liveFloors && played_ < options_.livePlayedLimit) {
    if (nextBreak_ < options_.breaks.size() && played_ >= options_.breaks[nextBreak_].afterPlayed) {
      TakeBreak(options_.breaks[nextBreak_++], run);
      continue;
    }
    if (played_ >= nextAction_) {
      // An action is charged by its taps: at an interval of 0.5 seconds, a three-level upgrade
      // takes 2 + 3 taps and delays the next action by 2.5 seconds. Frames go on meanwhile.
      nextAction_ += options_.actionInterval * Act(run);
    }
    Frame(run);
  }
  CloseWait(run);
  Sample(run);
  return true;
}

void BalancePlayer::Frame(BalanceRun& run) {
  // Purchases happen in Act, outside these two cash readings, so their cost does not eat into the
  // earnings.
  double before = Cash();
  Engine::Frame(options_.dt);
  Clock::Advance(options_.dt);
  double earned = std::max(Cash() - before, 0.0);
  // Offline coins are a lump sum, not the restaurant's income.
  double offline = std::min(earned, offlinePending_);
  offlinePending_ -= offline;
  earnedNow_ += earned - offline;
  time_ += options_.dt;
  played_ += options_.dt;
  if (played_ >= nextSample_) {
    Sample(run);
    nextSample_ += options_.sampleInterval;
  }
}

void BalancePlayer::Sample(BalanceRun& run) {
  earned_.push_back(earnedNow_);
  earnedNow_ = 0;
  // At a sampleInterval of 10 this keeps 6 samples; the minimum of 1 covers intervals longer than
  // the window. One value is added per call, so removing one is enough.
  size_t keep = static_cast<size_t>(std::max(1.0, kIncomeWindow / options_.sampleInterval));
  if (earned_.size() > keep) earned_.erase(earned_.begin());
  BalanceSample s;
  s.time = time_, s.played = played_, s.cash = Cash(), s.income = Income(), s.floors = Floors();
  s.nothingToBuy = waitFrom_.has_value();
  if (Restaurant* restaurant = Current()) {
    BalancePlan plan(configuration_, Distances(), options_.tapShare);
    s.capacity = plan.WorkedCapacity(plan.View(*restaurant));
  }
  run.samples.push_back(s);
}

int BalancePlayer::Act(BalanceRun& run) {
  Restaurant* restaurant = Current();
  if (!restaurant) return 1;
  // A waiting offline amount is collected first, then a removed barrier is cleared.
  if (offlinePopup_->offlineCashGain > 0 && offlinePopup_->popup && offlinePopup_->popup->activeSelf()) {
    // Both values are taken before Close so that the part credited at once can be told from the
    // part still to come: a gain of 100 with 40 credited leaves 60 pending.
    double gain = offlinePopup_->offlineCashGain;
    double before = Cash();
    run.events.push_back({time_, played_, "offline income " + GameUtilities::Currencies::Convert(gain)});
    offlinePopup_->Close(1);
    // Whatever the coins have not credited yet arrives over the next frames.
    offlinePending_ += std::max(gain - (Cash() - before), 0.0);
    return 1;
  }
  // An unlocked barrier keeps Candidates from offering a floor, so it is cleared before anything
  // is planned.
  if (restaurant->barrier.state == BarrierState::Unlocked) {
    barrier_->UnlockBarrierFinal();
    run.events.push_back({time_, played_, "barrier cleared"});
    return 1;
  }

  BalancePlan plan(configuration_, Distances(), options_.tapShare);
  std::vector<Candidate> candidates = plan.Candidates(*restaurant);
  std::optional<double> lift = BalancePlan::CheapestLift(candidates);
  TrackWait(!lift || *lift > Cash(), run);

  // One thing per action: a purchase when one is due and the last action was a tap, else a tap.
  std::optional<Candidate> choice = BalancePlan::Choose(candidates, Cash(), Income());
  bool canBuy = choice && choice->price <= Cash();
  if (canBuy && lastWasTap_) {
    lastWasTap_ = false;
    Buy(*choice, run);
    return Taps(*choice);
  }
  // Reached when no purchase is due or the last action was not a tap. If nothing can be tapped, an
  // affordable purchase is made after all instead of wasting the action.
  lastWasTap_ = Tap();
  if (lastWasTap_ || !canBuy) return 1;
  Buy(*choice, run);
  return Taps(*choice);
}

int BalancePlayer::Taps(const Candidate& c) {
  switch (c.kind) {
    case PurchaseKind::Floor:
    case PurchaseKind::Barrier: return 1;  // the button on the roof panel
    case PurchaseKind::Hire: return 3;  // open the roster, hire, close
    default: return 2 + c.steps;  // open the popup, press once per level, close
  }
}

bool BalancePlayer::Tap() {
  RestaurantController* hall = game_->restaurant;
  ElevatorController* elevator = game_->elevator;
  // The stages are tried from the counter back to the kitchens, so what is already cooked moves on
  // before more is made. A managed post is passed over.
  if (!Managed(hall->managerController) && elevator->elevatorData && elevator->elevatorData->cash > 0 &&
      std::all_of(hall->waiterController.begin(), hall->waiterController.end(),
                  [](const WaiterController* w) { return w->isIdle; })) {
    hall->StartTransport();
    return true;
  }
  double stock = 0;
  for (KitchenController* k : game_->kitchenController) stock += k->kitchenData ? k->kitchenData->cash : 0;
  if (!Managed(elevator->managerController) && !elevator->transporting && stock > 0) {
    elevator->StartTransport();
    return true;
  }
  // Managed floors count in this total too. If all floors together make 100, an unmanaged one
  // making 1.5 falls below the 2 percent line and is left alone, while one making 2.5 can be
  // tapped.
  double kitchens = 0;
  for (KitchenController* k : game_->kitchenController)
    kitchens += k->kitchenProperties.totalExtraction * k->kitchenProperties.transporter;
  for (KitchenController* k : game_->kitchenController) {
    if (Managed(k->managerController)) continue;
    // Nobody keeps tapping a floor that cooks a crumb of what the others cook.
    if (k->kitchenProperties.totalExtraction * k->kitchenProperties.transporter < kWorthTapping * kitchens) continue;
    if (std::all_of(k->transporterController.begin(), k->transporterController.end(),
                    [](const TransporterController* t) { return t->isIdle; })) {
      k->StartWorking();
      return true;
    }
  }
  return false;
}

bool BalancePlayer::Buy(const Candidate& c, BalanceRun& run) {
  double before = Cash();
  int floorsBefore = Floors();
  std::string what;
  switch (c.kind) {
    case PurchaseKind::Floor:
      barrier_->UnlockKitchenWithCoin();
      break;
    case PurchaseKind::Barrier:
      barrier_->StartProcess();
      what = "barrier removal started";
      break;
    case PurchaseKind::KitchenLevel:
      kitchenPopup_->Show(game_->kitchenController[c.floor]);
      // The step is set to 1 so that the number of Upgrade calls matches the number of levels the
      // candidate was priced for.
      kitchenPopup_->SelectUpgradeStep(1);
      for (int i = 0; i < c.steps; ++i) kitchenPopup_->Upgrade();
      kitchenPopup_->Close();
      break;
    case PurchaseKind::ElevatorLevel:
      elevatorPopup_->Show();
      elevatorPopup_->SelectUpgradeStep(1);
      for (int i = 0; i < c.steps; ++i) elevatorPopup_->Upgrade();
      elevatorPopup_->Close();
      break;
    case PurchaseKind::RestaurantLevel:
      restaurantPopup_->Show();
      restaurantPopup_->SelectUpgradeStep(1);
      for (int i = 0; i < c.steps; ++i) restaurantPopup_->Upgrade();
      restaurantPopup_->Close();
      break;
    case PurchaseKind::Hire:
      if (c.location == Location::Kitchen) managerPopup_->Show(game_->kitchenController[c.floor]);
      if (c.location == Location::Elevator) managerPopup_->Show(game_->elevator);
      if (c.location == Location::Restaurant) managerPopup_->Show(game_->restaurant);
      managerPopup_->HireManager(false);
      managerPopup_->Close();
      what = std::string("hired a manager for the ") +
             (c.location == Location::Kitchen      ? "kitchen on floor " + std::to_string(c.floor + 1)
              : c.location == Location::Elevator ? std::string("elevator")
                                                 : std::string("restaurant"));
      if (run.firstManager < 0) run.firstManager = played_;
      break;
  }
  // Success is read from the cash, not from the calls above. The text stays empty for floors and
  // levels, so they add no event.
  bool paid = Cash() < before;
  if (paid && !what.empty()) run.events.push_back({time_, played_, what});
  if (Floors() > floorsBefore) {
    BalanceFloor f;
    f.floor = Floors(), f.time = time_, f.played = played_, f.cash = before, f.price = before - Cash();
    f.income = Income(), f.longestWait = floorWaitLongest_, f.wait = floorWait_;
    run.floors.push_back(f);
    floorWaitLongest_ = floorWait_ = 0;
  }
  return paid;
}

void BalancePlayer::TrackWait(bool nothingToBuy, BalanceRun& run) {
  if (nothingToBuy && !waitFrom_) waitFrom_ = played_;
  if (!nothingToBuy) CloseWait(run);
}

void BalancePlayer::CloseWait(BalanceRun& run) {
  if (!waitFrom_) return;
  double length = played_ - *waitFrom_;
  if (length > 0) run.waits.push_back({*waitFrom_, length, false});
  // These totals change when a wait closes, so one that spans a floor purchase is credited whole
  // to the next floor.
  floorWaitLongest_ = std::max(floorWaitLongest_, length);
  floorWait_ += length;
  waitFrom_.reset();
}

void BalancePlayer::TakeBreak(const BalanceBreak& pause, BalanceRun& run) {
  // Time away is not play: a stretch with nothing to buy ends when the player leaves.
  CloseWait(run);
  run.events.push_back({time_, played_, "break of " + std::to_string(static_cast<int>(pause.length)) + " s"});
  Application::SetPaused(true);
  // The clock jumps between pausing and resuming, so the whole break passes while the game is
  // paused. No frame runs, and played_ stands still.
  Clock::Advance(pause.length);
  time_ += pause.length;
  Application::SetPaused(false);
  // The player comes back to the offline popup; the next action collects it.
  nextAction_ = played_ + options_.actionInterval;
}
