#pragma once
// Free diamonds in one slot of the main screen: a claim once a calendar day, then rewarded
// videos that each pay, up to watchAdLimited in a row, followed by a cooldown of cooldownPerAds
// seconds. At start and on every resume the saved moments are compared with the time from the
// time service (a new day is a different day of month or month; the year is not compared).
// The day's claim is stamped with the service's time whenever one is known (the last answer plus
// the monotonic time since), so a device clock moved ahead cannot make it look a day old; the
// video limit's moment and the visible countdown use the device clock.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Configuration.h"
#include "core/Database.h"
#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/Routine.h"

class GameObject;
class Text;

class GetFreeCoin : public Component {
 public:
  bool cooldown = false;  // the countdown routine runs
  RoutineHandle cooldowing;  // the countdown routine, to stop it
  std::optional<LocalDateTime> currentTime;  // network time of the last successful request, local
  FreeCoinData* freeCoinData = nullptr;  // the saved record (borrowed)
  WaitForSeconds waitForSeconds{1.0};  // reused by the countdown
  const Configuration* config = &Configuration::Loaded();  // borrowed
  Text* watchAdsRemaining = nullptr;  // the countdown
  GameObject* watchAdsLabel = nullptr;  // shown while videos are still available
  GameObject* freeCashButton = nullptr;
  GameObject* watchAdsButton = nullptr;
  std::vector<GameObject*> notification;  // attention markers while the free claim waits

  static constexpr const char* kTimePath = "/index.php?index=get_time";

  // Binds the saved record and asks the time service.
  void Awake() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

  // Starts the request for the network time; its routine ends with FreeCashValidate.
  void StartInitialize();
  // Shows the right button and starts the countdown when the video limit was reached.
  void FreeCashValidate();
  // The day's free claim.
  void GetFreeCash();
  // A rewarded video, then diamonds.
  void WatchAdsFreeCash();

  // The address asked for the time: the time service host from the settings.
  static std::string TimeUrl();
  // Seconds since 1970 UTC from a reply body in the device culture's number form; nullopt for
  // anything else (text, an empty body, a moment outside the calendar).
  static std::optional<double> ParseTimeReply(std::string_view body);
  // Whether a claim made at `lastClaim` is from another day than `now`: day of month or month
  // differ. The year is not compared.
  static bool IsNewDay(const LocalDateTime& lastClaim, const LocalDateTime& now);

  template <class B>
  static void Bind(B& b) {
    b.ReadyWhen([](const GetFreeCoin& c) { return c.freeCoinData != nullptr; },
                "its saved counters are bound on the first frame (tick first)");
    b.Method("Initialize", &GetFreeCoin::StartInitialize);
    b.Method("FreeCashValidate", &GetFreeCoin::FreeCashValidate);
    b.Method("GetFreeCash", &GetFreeCoin::GetFreeCash);
    b.Method("WatchAdsFreeCash", &GetFreeCoin::WatchAdsFreeCash);
    b.Field("cooldown", &GetFreeCoin::cooldown);
    b.Property("currentTime", [](const GetFreeCoin& g) { return g.CurrentTimeText(); });
    b.Property("freeCoinData", [](const GetFreeCoin& g) { return g.freeCoinData ? *g.freeCoinData : FreeCoinData{}; });
    b.Field("watchAdsRemaining", &GetFreeCoin::watchAdsRemaining);
    b.Field("watchAdsLabel", &GetFreeCoin::watchAdsLabel);
    b.Field("freeCashButton", &GetFreeCoin::freeCashButton);
    b.Field("watchAdsButton", &GetFreeCoin::watchAdsButton);
  }

 private:
  Routine Initialize();
  Routine Cooldown();
  void ApplyNetworkTime(const LocalDateTime& now);
  // Now as the network tells it (the last fetched time plus the monotonic time since), or the
  // device clock before any answer.
  LocalDateTime ClaimMoment() const;
  void RewardVideo();
  void Reward();
  const Configuration::FreeCash& Tuning() const { return config->freeCash; }
  // Empty before the first successful request.
  std::string CurrentTimeText() const;
  double currentTimeFetched_ = 0;  // Clock::SteadySeconds when currentTime was fetched
};
