#pragma once
// Earnings while away: when the game starts and whenever it resumes, the restaurant's idle
// income over the time since the last save (at least minOfflineTime, at most maxOfflineTime
// seconds, times the offline, item and video-boost factors) is offered in a popup and paid out
// as flying coins; a rewarded video doubles it.

#include "core/Configuration.h"
#include "core/Database.h"
#include "platform/Component.h"

class CoinItemPool;
class GameObject;
class Text;
class Transform;

class OfflinePopup : public Component {
 public:
  Text* offlineCash = nullptr;  // the earned amount
  Text* rewardedCash = nullptr;  // twice that, offered for a video
  GameObject* popup = nullptr;
  const Configuration* config = &Configuration::Loaded();  // borrowed
  CoinItemPool* coinItemPool = nullptr;  // pays the amount out as flying coins
  Transform* targetCoinLabel = nullptr;  // where the coins fly to (the cash display)
  double offlineCashGain = 0;  // waiting to be collected; 0 when nothing waits

  void Awake() override { Show(); }
  void OnApplicationPause(bool paused) override;

  // Computes the amount since the last save and opens the popup, or does nothing.
  void Show();
  // A rewarded video, then twice the amount.
  void DoubleReward();
  // Pays offlineCashGain × factor and closes; a second call before the next Show pays 0.
  void Close(int factor);

  // What an absence of `away` seconds earns in `restaurant`; 0 when it earns nothing.
  static double OfflineAmount(const Restaurant& restaurant, int away, const Configuration& configuration);

  template <class B>
  static void Bind(B& b) {
    b.Method("Show", &OfflinePopup::Show);
    b.Method("DoubleReward", &OfflinePopup::DoubleReward).WhileShown(&OfflinePopup::popup);
    b.Method("Close", &OfflinePopup::Close);
    b.Field("offlineCash", &OfflinePopup::offlineCash);
    b.Field("rewardedCash", &OfflinePopup::rewardedCash);
    b.Field("popup", &OfflinePopup::popup);
    b.Field("offlineCashGain", &OfflinePopup::offlineCashGain);
  }
};
