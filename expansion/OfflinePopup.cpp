/*
 * Turns time spent away into a single cash offer. Show works out the amount from the saved record
 * of the current restaurant, keeps it in offlineCashGain and opens the popup. The offer ends in
 * Close, called either directly or by DoubleReward with factor 2 once a video was watched. Close
 * pays from offlineCashGain and then zeroes it, so that one field ties the offer to its payment.
 */
#include "expansion/OfflinePopup.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "production/CoinItemPool.h"
#include "services/AdsControl.h"
#include "services/Notification.h"
#include "services/SoundManager.h"
#include "services/Tracking.h"

namespace {

Restaurant* CurrentRestaurant() {
  DataManager* data = DataManager::Instance();
  if (!data) return nullptr;
  Database& record = data->database;
  int target = record.targetRestaurant;
  // An index outside the list gives null, so Show needs a single test before it uses the
  // restaurant.
  if (target < 0 || target >= static_cast<int>(record.restaurant.size())) return nullptr;
  return &record.restaurant[target];
}

}  // namespace

void OfflinePopup::OnApplicationPause(bool paused) {
  if (!paused) Show();
}

double OfflinePopup::OfflineAmount(const Restaurant& restaurant, int away, const Configuration& configuration) {
  const Configuration::General& general = configuration.general;
  if (away == 0 || restaurant.idleCash == 0 || away < general.minOfflineTime) return 0;
  int seconds = std::min(away, general.maxOfflineTime);
  double offlineFactor = configuration.boost.offlineBoostEffective;
  int itemSum = 0;
  // Item multipliers add up among themselves and only then multiply the rest. With idleCash 10,
  // 600 counted seconds, an offline factor of 0.5, items of 2 and 3 and a video factor of 2, the
  // result is 10 * 600 * 0.5 * 5 * 2 = 30000.
  for (const Boost& boost : restaurant.boost.boosts) itemSum += boost.effective;
  // Without items the sum is 0, which would wipe out the earnings, so it counts as 1.
  double itemFactor = itemSum != 0 ? itemSum : 1;
  double boostFactor = restaurant.boost.boostRemaining != 0 ? configuration.boost.boostIncomeEffective : 1;
  return restaurant.idleCash * seconds * offlineFactor * itemFactor * boostFactor;
}

void OfflinePopup::Show() {
  Restaurant* restaurant = CurrentRestaurant();
  if (!restaurant || !config) return;
  int away = GameUtilities::DateTime::Offline(restaurant->dateTime);
  double gain = OfflineAmount(*restaurant, away, *config);
  if (gain == 0) return;  // nothing earned: the popup and any amount still waiting stay as they are
  offlineCashGain = gain;
  GameUtilities::String::ToText(offlineCash, GameUtilities::Currencies::Convert(offlineCashGain));
  GameUtilities::String::ToText(rewardedCash, GameUtilities::Currencies::Convert(2 * offlineCashGain));
  if (popup) popup->SetActive(true);
}

void OfflinePopup::DoubleReward() {
  AdsControl* ads = AdsControl::Instance();
  if (!ads || !ads->GetRewardAvailable()) {
    if (Notification::instance) Notification::instance->Warning("No available video at the moment.");
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("Notification");
    return;
  }
  // The outcome arrives later, when this component may be gone; the callback goes through the
  // reference instead of a raw this.
  ComponentRef<OfflinePopup> self(this);
  // A skipped or failed video doubles nothing; the popup stays open so the earnings can still be
  // collected once.
  ads->PlayDelegateRewardVideo([self](bool watched) {
    OfflinePopup* popup = self.get();
    if (!watched || !popup) return;
    // The amount is read now, not when the video started; if it was collected meanwhile, this pays
    // 2 * 0.
    popup->Close(2);
    if (Tracking::instance) Tracking::instance->Ads_Impress("reward", "DoubleOfflineCoin");
  });
}

void OfflinePopup::Close(int factor) {
  double cash = offlineCashGain * factor;
  if (coinItemPool) {
    coinItemPool->Pool(targetCoinLabel, cash);
  } else if (cash != 0) {
    // Without coins to fly the amount still reaches the balance.
    Log::Warning("OfflinePopup has no coin pool; paying the offline earnings directly");
    if (GameManager* game = GameManager::Instance()) game->SetCash(cash);
  }
  if (popup) popup->SetActive(false);
  // Must follow the payment, which reads the field; clearing it is what keeps a second press from
  // paying again.
  offlineCashGain = 0;
}
