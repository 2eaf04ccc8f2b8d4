/*
 * Combines item boosts and the video boost of the current restaurant into totalEffective and
 * counts both down. Initialize must come first: it points boostData at the saved boosts, takes off
 * the time away and computes the factor. Adding a boost or coming back from a pause leads to
 * TotalEffectiveCompute, which redraws the screen, chooses totalRemaining and starts the Boosting
 * countdown if none is running. Boosting lowers the saved counters step by step and, when
 * totalRemaining reaches 0, drops ended items and calls TotalEffectiveCompute again.
 */
#include "managers/BoostManager.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/SaturatingMath.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "platform/Check.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsControl.h"
#include "services/Notification.h"
#include "services/SoundManager.h"
#include "services/Tracking.h"

namespace {

Restaurant* CurrentRestaurant() {
  GameManager* game = GameManager::Instance();
  // The GameManager's record is preferred; the DataManager's is used when there is no GameManager
  // or it has no record set.
  Database* record = game ? game->database : nullptr;
  if (!record) {
    DataManager* data = DataManager::Instance();
    record = data ? &data->database : nullptr;
  }
  if (!record) return nullptr;
  int target = record->targetRestaurant;
  if (target < 0 || target >= static_cast<int>(record->restaurant.size())) return nullptr;
  return &record->restaurant[target];
}

void Fill(Image* image, double fraction) {
  // The bar for the next video can be asked for more than a full bar, so the fraction is clamped
  // here.
  if (image) image->fillAmount = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

void PlaySound(const char* name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}

}  // namespace

void BoostManager::Awake() {
  // The first one created serves; a later one removes itself.
  if (instance && instance != this) {
    scene()->Destroy(gameObject());
    return;
  }
  instance = this;
  // Deliveries before Initialize still pay the permanent factor, never nothing.
  if (configuration) totalEffective = std::max(1, Tuning().onlineBoostEffective);
}

void BoostManager::OnDisable() {
  // Deactivation stopped the countdown; the next recompute starts a new one.
  boosting = false;
}

void BoostManager::OnDestroy() {
  // A duplicate removed in Awake also ends up here and must not clear the pointer to the one that
  // serves.
  if (instance == this) instance = nullptr;
}

void BoostManager::OnApplicationPause(bool paused) {
  // The countdown stood still during the pause; the save made at pausing stamped dateTime.
  if (paused || !boostData) return;
  // The time away comes off first, because the recompute builds the factor from whatever is still
  // running.
  OfflineTimeCalculate();
  TotalEffectiveCompute();
}

void BoostManager::Initialize() {
  Restaurant* current = CurrentRestaurant();
  REQUIRE_OR_RETURN(current && configuration,
                    "BoostManager::Initialize without a saved restaurant or configuration; no boosts run");
  // Points into the saved record instead of copying it, so each counted second is already in the
  // data that the next save writes.
  boostData = &current->boost;
  OfflineTimeCalculate();
  TotalEffectiveCompute();
  // Needed even when no boost runs: the countdown refreshes this text only while it is counting.
  AdBoostPopupDisplay();
}

// Takes the same absence off every boost: after 100 seconds away, a video boost with 60 left drops
// to 0 and an item with 250 left keeps 150. The stamp is not moved here, so this should run once
// per stamp, or the same absence is taken off twice.
void BoostManager::OfflineTimeCalculate() {
  Restaurant* current = CurrentRestaurant();
  if (!boostData || !current) return;
  // A clock set back counts as no time away rather than lengthening the boosts.
  int elapsed = std::max(0, GameUtilities::DateTime::Offline(current->dateTime));
  boostData->boostRemaining = std::max(0, boostData->boostRemaining - elapsed);
  for (Boost& boost : boostData->boosts)
    boost.remaining = boost.remaining > elapsed ? boost.remaining - elapsed : 0;
  RemoveEnded();
  // The time to the next change is shorter by the same amount; the recompute finds what is left.
  totalRemaining = std::max(0, totalRemaining - elapsed);
}

// Needs boostData set, which both callers check.
void BoostManager::RemoveEnded() {
  auto& boosts = boostData->boosts;
  // Erasing returns the position of the following element, so the loop steps forward only when it
  // keeps one.
  for (auto it = boosts.begin(); it != boosts.end();) it = it->remaining <= 0 ? boosts.erase(it) : it + 1;
}

void BoostManager::TotalEffectiveCompute() {
  if (!boostData || !configuration) return;
  int itemSum = 0;
  for (const Boost& boost : boostData->boosts) itemSum += boost.effective;
  // Items add up, then multiply the other factors: items of 2 and 3, an online factor of 1 and a
  // video factor of 2 give (2 + 3) * 1 * 2 = 10. With no items the factor is 1, so income does not
  // fall to 0.
  int itemFactor = itemSum == 0 ? 1 : itemSum;
  ShowSlots();
  int onlineFactor = Tuning().onlineBoostEffective;
  int videoFactor = boostData->boostRemaining >= 1 ? Tuning().boostIncomeEffective : 1;
  bool videoRuns = boostData->boostRemaining > 0;
  if (boostBorder) boostBorder->SetEnabled(videoRuns);
  Show(boostVFX, videoRuns);
  totalEffective = itemFactor * onlineFactor * videoFactor;

  // At x1 there is nothing to announce, so the label's whole parent is hidden, not just the text.
  if (mainScreenEffective) Show(mainScreenEffective->gameObject()->parent(), totalEffective > 1);
  std::string factorText = "x" + std::to_string(totalEffective);
  Write(inventoryEffective, factorText);
  Write(mainScreenEffective, factorText);

  // While items run, the countdown aims at the earliest end, since the factor changes there. Items
  // with 50 and 200 seconds and a video boost with 120 give 50; after that, 150 and 70 are left
  // and the video boost sets the next 70.
  if (!boostData->boosts.empty()) {
    totalRemaining = boostData->boosts.front().remaining;
    for (const Boost& boost : boostData->boosts) totalRemaining = std::min(totalRemaining, boost.remaining);
  }
  // With no item time to follow, the video boost alone sets the countdown. If that is 0 too,
  // nothing is counting and the labels return to their resting texts.
  if (totalRemaining < 1) {
    totalRemaining = boostData->boostRemaining;
    if (totalRemaining == 0) {
      Write(mainScreenRemaining, "BOOST");
      Write(inventoryRemaining, "Unlimited");
    }
  } else if (boostData->boostRemaining >= 1 && boostData->boostRemaining < totalRemaining) {
    totalRemaining = boostData->boostRemaining;
  }
  // Two countdowns at once would use up the boosts at double speed. One already running reads the
  // totalRemaining chosen above on its next pass.
  if (totalRemaining > 0 && !boosting) StartCoroutine(Boosting());
  Show(enablePanel, true);
  Show(disablePanel, false);
}

void BoostManager::ShowSlots() {
  const auto& boosts = boostData->boosts;
  // Every running multiplier gets a slot; slots are added, never removed, and hidden when idle.
  while (boostItem.size() < boosts.size() && boostItemSlot && boostItemContent) {
    GameObject* made = scene()->Instantiate(boostItemSlot, boostItemContent);
    Image* slot = made ? made->GetComponent<Image>() : nullptr;
    // Without the break the slot list would never grow and the loop would keep instantiating.
    if (!slot) {
      Log::Error("BoostManager's boostItemSlot builds no Image at its root; boosts beyond the slots go unshown");
      break;
    }
    boostItem.push_back(slot);
  }
  for (size_t i = 0; i < boostItem.size(); ++i) {
    Image* slot = boostItem[i];
    if (!slot) continue;
    // Slot i shows boost i, so when a boost ends the later ones move down a slot; that is why icon
    // and label are set again on each call.
    bool shown = i < boosts.size();
    slot->gameObject()->SetActive(shown);
    if (!shown) continue;
    // Pictures are matched by multiplier. One without a picture shows its text instead, such as
    // "x4".
    auto entry = std::find_if(spriteBoost.begin(), spriteBoost.end(),
                              [&](const SpriteBoost& s) { return s.effective == boosts[i].effective; });
    bool hasIcon = entry != spriteBoost.end();
    // The icon keeps the size authored with the slot; pictures are vector art. A slot reused for
    // another multiplier must not keep the old one's icon.
    if (slot->gameObject()->childCount() >= 2)
      if (Image* icon = slot->gameObject()->GetChild(1)->GetComponent<Image>()) icon->sprite = hasIcon ? entry->sprite : "";
    if (Text* label = slot->gameObject()->GetComponentInChildren<Text>(true)) {
      Write(label, "x" + std::to_string(boosts[i].effective));
      label->gameObject()->SetActive(!hasIcon);
    }
  }
}

// Each pass takes a second off before waiting it out. From totalRemaining 3 the labels show the
// times for 2, 1 and 0, with a wait after each, so the last second is still enjoyed in full before
// the boost goes.
Routine BoostManager::Boosting() {
  boosting = true;
  for (;;) {
    if (totalRemaining < 1 || !boostData) {
      // Clearing the flag lets a later recompute start a new countdown.
      boosting = false;
      co_return;
    }
    // The video boost may already be at 0 while items keep the countdown going, so it is kept from
    // turning negative.
    if (boostData->boostRemaining >= 1) --boostData->boostRemaining;
    for (Boost& boost : boostData->boosts) --boost.remaining;
    --totalRemaining;
    AdBoostPopupDisplay();
    std::string left = GameUtilities::DateTime::Convert(totalRemaining);
    Write(inventoryRemaining, left);
    Write(mainScreenRemaining, left);
    co_await waitForSeconds;
    if (totalRemaining == 0 && boostData) {
      // Ended items must go first, or the recompute would still count their multipliers and find 0
      // seconds as the earliest end.
      RemoveEnded();
      TotalEffectiveCompute();  // still marked running, so no second countdown starts
    }
  }
}

void BoostManager::AdBoostPopupDisplay() {
  if (!boostData || !configuration) return;
  const Configuration::Boost& tuning = Tuning();
  // Offers no more than the room left under the maximum. With a maximum of 7200, a duration of
  // 1800 and 6000 remaining, it promises 1200, which is what RewardVideo then adds.
  int offer = std::min(tuning.boostIncomeMaxDuration - boostData->boostRemaining, tuning.boostIncomeDuration);
  // The text is rebuilt on every countdown step, so it is assembled in a member string that can
  // reuse its storage.
  offerText_.assign("<color=#009FD6FF>x");
  offerText_ += std::to_string(tuning.boostIncomeEffective);
  offerText_ += " income</color> for additional ";
  offerText_ += GameUtilities::DateTime::Convert(offer);
  Write(boostDescription, offerText_);
  double max = tuning.boostIncomeMaxDuration;
  // Shows where the bar would stand after one more video: with 3600 of 7200 left and a duration of
  // 1800, this bar is at 0.75 and the current one at 0.5. A maximum of 0 gives empty bars instead
  // of a division by zero.
  Fill(nextBoostFill, max > 0 ? (tuning.boostIncomeDuration + boostData->boostRemaining) / max : 0);
  Fill(currentBoostFill, max > 0 ? boostData->boostRemaining / max : 0);
}

void BoostManager::WatchAdBoost() {
  AdsControl* ads = AdsControl::Instance();
  if (!ads || !ads->GetRewardAvailable()) {
    if (Notification::instance) Notification::instance->Warning("No available video at the moment.");
    PlaySound("Notification");
    return;
  }
  // The manager may be gone when a late outcome arrives.
  ComponentRef<BoostManager> self(this);
  ads->PlayDelegateRewardVideo([self](bool watched) {
    if (!watched) return;  // a skipped or failed video adds no boost
    if (BoostManager* manager = self.get()) manager->RewardVideo();
  });
  // Records that a video was requested; RewardVideo records separately that one was watched.
  if (Tracking::instance) Tracking::instance->UI_Interaction("BoostPopup", "WatchAdsBoost");
}

void BoostManager::RewardVideo() {
  if (!boostData) return;
  // The saturating sum cannot overflow before the maximum is applied.
  boostData->boostRemaining = std::min(SaturatingAdd(boostData->boostRemaining, Tuning().boostIncomeDuration),
                                       Tuning().boostIncomeMaxDuration);
  TotalEffectiveCompute();
  // Called directly so that the popup shows the added time at once, without waiting for the next
  // countdown step.
  AdBoostPopupDisplay();
  if (Tracking::instance) Tracking::instance->Ads_Impress("reward", "BoostIncome");
}

void BoostManager::AddBoostItem(Boost boost) {
  if (!boostData) {
    Log::Warning("a boost item was used before BoostManager::Initialize; ignored");
    return;
  }
  // Using the same multiplier again extends its time rather than raising the factor: x2 with 100
  // seconds left plus another x2 of 300 becomes one x2 with 400. A different multiplier gets its
  // own entry and adds to the sum.
  auto same = std::find_if(boostData->boosts.begin(), boostData->boosts.end(),
                           [&](const Boost& b) { return b.effective == boost.effective; });
  if (same != boostData->boosts.end()) {
    same->remaining = SaturatingAdd(same->remaining, boost.remaining);
  } else {
    boostData->boosts.push_back(boost);
  }
  TotalEffectiveCompute();
}

void BoostManager::AddBoostItemOf(int duration, int effective, int remaining) {
  AddBoostItem(Boost{duration, effective, remaining});
}

void BoostManager::ShowPopup(bool value) {
  if (value) PlaySound("Popup");
  Show(targetPopup, value);
  if (!value && Tracking::instance) Tracking::instance->UI_Interaction("BoostPopup", "ClosePopup");
}
