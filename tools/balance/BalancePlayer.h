#pragma once
// The balance report's scripted player in the live game: it steps the loaded "Game" scene
// headless, frame by frame, and acts at a human pace through the operations the screen's
// buttons call: it taps idle posts until managers take over, buys what lifts income most per
// cash (floors, upgrades, hires), removes barriers, and after each break collects the offline
// income. It records floors, cash, income and the stretches with nothing worth buying.

#include <memory>
#include <optional>
#include <string>

#include "core/Configuration.h"
#include "tools/balance/BalancePlan.h"
#include "tools/balance/BalanceRun.h"

class BarrierController;
class ElevatorController;
class ElevatorPopup;
class GameManager;
class KitchenController;
class KitchenPopup;
class ManagerPopup;
class OfflinePopup;
class PreferenceStore;
class RestaurantController;
class RestaurantPopup;

// The process set up as the game sets itself up headless, with a fresh data folder, a frozen
// clock and seeded draws, and the "Game" scene loaded. Ends the scene when destroyed.
class BalanceGame {
 public:
  // Registers the game's content once per process, reading the tuning from `configPath`.
  static bool RegisterOnce(const std::string& assetsDir, const std::string& configPath, std::string& error);
  // A new game in a new temporary data folder; null with `error` set when it cannot start.
  static std::unique_ptr<BalanceGame> Start(unsigned seed, std::string& error);
  ~BalanceGame();

 private:
  BalanceGame() = default;
  std::string dataDir_;
  std::unique_ptr<PreferenceStore> prefs_;
};

class BalancePlayer {
 public:
  BalancePlayer(const Configuration& configuration, BalanceOptions options);

  // Plays the current scene until liveFloors floors or livePlayedLimit; false when the scene
  // lacks a part the player needs.
  bool Play(BalanceRun& run, std::string& error);

  // Where play stopped, for the extrapolation.
  double Time() const { return time_; }
  double Played() const { return played_; }
  // The scene's walking distances; only while the scene that was played still runs.
  BalanceDistances Distances() const;

 private:
  bool Find(std::string& error);
  void Frame(BalanceRun& run);
  // One step of the player; the taps it took, each taking actionInterval.
  int Act(BalanceRun& run);
  static int Taps(const Candidate& candidate);
  bool Tap();
  bool Buy(const Candidate& candidate, BalanceRun& run);
  void TakeBreak(const BalanceBreak& pause, BalanceRun& run);
  void TrackWait(bool nothingToBuy, BalanceRun& run);
  void CloseWait(BalanceRun& run);
  void Sample(BalanceRun& run);
  double Cash() const;
  double Income() const;  // cash per second over the last minute
  int Floors() const;

  const Configuration& configuration_;
  BalanceOptions options_;
  GameManager* game_ = nullptr;
  BarrierController* barrier_ = nullptr;
  KitchenPopup* kitchenPopup_ = nullptr;
  ElevatorPopup* elevatorPopup_ = nullptr;
  RestaurantPopup* restaurantPopup_ = nullptr;
  ManagerPopup* managerPopup_ = nullptr;
  OfflinePopup* offlinePopup_ = nullptr;

  double time_ = 0;
  double played_ = 0;
  double nextAction_ = 0;
  double nextSample_ = 0;
  size_t nextBreak_ = 0;
  bool lastWasTap_ = false;
  double offlinePending_ = 0;  // collected offline cash still flying in; not income
  std::vector<double> earned_;  // cash earned per sample interval, the last minute's worth
  double earnedNow_ = 0;
  std::optional<double> waitFrom_;  // played seconds when nothing to buy began
  double floorWaitLongest_ = 0;
  double floorWait_ = 0;
};
