/*
 * Works out from the kitchen count and the saved barrier record which roof panel applies, and
 * carries out the purchases behind its buttons. The record moves from Locked to Process to
 * Unlocked and back to Locked, and nextBarrierFloor advances when a removal completes. Cash
 * purchases take effect at once, while diamond purchases and videos finish in callbacks that check
 * the state again. Initialize must bind the record first; until then the purchase and redraw
 * methods return without effect. Refresh turns the state into visible panels and starts the
 * countdown coroutine.
 */
#include "expansion/BarrierController.h"

#include <algorithm>
#include <cmath>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "platform/Check.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsControl.h"
#include "services/Notification.h"
#include "services/Rating.h"
#include "services/SoundManager.h"
#include "services/Tracking.h"

namespace {

void Warn(const std::string& text) {
  if (Notification::instance) Notification::instance->Warning(text);
  if (SoundManager* sound = SoundManager::Instance()) sound->Play("Notification");
}

}  // namespace

// ---- Numbers of the next step ----

Database* BarrierController::Record() const {
  // Prefers the database the game manager points to and falls back to the data manager's own, so
  // callers get null only when neither can be reached.
  GameManager* game = GameManager::Instance();
  if (game && game->database) return game->database;
  DataManager* data = DataManager::Instance();
  return data ? &data->database : nullptr;
}

int BarrierController::KitchenCount() const {
  GameManager* game = GameManager::Instance();
  return game ? static_cast<int>(game->kitchenController.size()) : 0;
}

double BarrierController::KitchenPrice() const { return GameProcess::Instance()->GetFloorPrice(KitchenCount()); }

int BarrierController::KitchenDiamondPrice(double idleCash) const {
  return GameProcess::Instance()->GetFloorPrice(KitchenCount(), idleCash);
}

// The barrier price follows the kitchen price: with a factor of 4, a next kitchen costing 1000
// makes the barrier cost 250.
double BarrierController::BarrierPrice() const {
  return KitchenPrice() / static_cast<double>(config->kitchen.unlockBarrierFactor);
}

// With a barrierStep of 5, 5 kitchens give 5 / 5 - 1 = index 0 and 10 kitchens give index 1. An
// index outside the table is logged and replaced by the nearest end of the table. The fallback for
// an empty table is static, so the returned reference outlives the call.
const Configuration::Barrier& BarrierController::Entry(int kitchenCount) const {
  static const Configuration::Barrier none{};
  int step = config->kitchen.barrierStep;
  int index = step > 0 ? kitchenCount / step - 1 : -1;
  if (index < 0 || index >= static_cast<int>(config->barrier.size())) {
    Log::Error("configuration: no barrier entry ", index, " for ", kitchenCount,
               " kitchens; add one barrier entry per barrierStep kitchens below maxFloor");
    return config->barrier.empty() ? none : config->barrier[index < 0 ? 0 : config->barrier.size() - 1];
  }
  return config->barrier[index];
}

// The price falls with the time left and is rounded up: 100 of 300 seconds left at a full price of
// 10 gives 3.33, so 4 diamonds. A duration of 0 makes the result 0 instead of dividing by zero.
int BarrierController::DiamondsToFinish(int remaining, int duration, int diamondToUnlock) {
  float percent = duration > 0 ? static_cast<float>(remaining) / static_cast<float>(duration) : 0.0f;
  return static_cast<int>(std::ceil(percent * static_cast<float>(diamondToUnlock)));
}

// Sales stop when the count reaches nextBarrierFloor, and also while a removed barrier waits for
// its clearing tap. With nextBarrierFloor at 5, a fifth kitchen can be bought at 4 kitchens, but a
// sixth cannot be bought at 5 until the barrier is gone.
bool BarrierController::UnlockCondition() const {
  if (!barrierData) return false;
  int k = KitchenCount();
  return barrierData->state != BarrierState::Unlocked && k < config->kitchen.maxFloor &&
         k != barrierData->nextBarrierFloor;
}

// A balance equal to the price counts as enough, in line with the cash purchases, which refuse
// only when cash is below the price.
void BarrierController::Face(Image* button, double price, double cash) const {
  if (button) button->sprite = price <= cash ? general.buttonEnableSprite : general.buttonDisableSprite;
}

// ---- Start-up and redraw ----

void BarrierController::Initialize() {
  GameManager* game = GameManager::Instance();
  Database* record = Record();
  REQUIRE_OR_RETURN(game && record && !record->restaurant.empty(),
                    "BarrierController::Initialize without a saved restaurant; the barrier stays hidden");
  // Keeps a repeated Initialize from subscribing again.
  if (!subscribed_) {
    // The barrier lives as long as the scene, as the manager's events do.
    cashChange_ = game->onCashChange.Subscribe([this](double cash) { OnCashChange(cash); });
    idleCashChange_ = game->onIdleCashChange.Subscribe([this](double idleCash) { OnIdleCashChange(idleCash); });
    subscribed_ = true;
  }
  // A saved index outside the list is pulled into range; the check above ensures at least one
  // restaurant, so the upper bound is never negative.
  targetRestaurant = std::clamp(record->targetRestaurant, 0, static_cast<int>(record->restaurant.size()) - 1);
  // This points into the restaurant list, so it is valid only while that element stays in place.
  barrierData = &record->restaurant[targetRestaurant].barrier;
  // The time away comes off before the redraw, so a countdown started by Refresh begins from the
  // reduced value.
  OfflineTimeCalculate();
  Refresh();
  bool stepOneDone = GameManager::IsDoneTutorial(1);
  Show(tutorial_1, !stepOneDone);
  if (!stepOneDone && Tracking::instance) Tracking::instance->Tutorial_Start("Step1");
}

void BarrierController::Refresh() {
  if (!barrierData) return;
  const Database* record = Record();
  int k = KitchenCount();
  bool below = k < config->kitchen.maxFloor;
  // Below maxFloor exactly one of the two panels is shown; at maxFloor both are hidden, because
  // UnlockCondition is false there as well.
  bool unlock = UnlockCondition();
  Show(general.barrierEnabled, unlock);
  Show(general.barrierDisable, below && !unlock);
  if (unlock) {
    Write(enable.kitchenPriceCashText, GameUtilities::Currencies::Convert(KitchenPrice()));
    Face(enable.unlockCashButton, KitchenPrice(), record->cash);
    double idleCash = record->restaurant[targetRestaurant].idleCash;
    Show(enable.unlockButtonDiamond, idleCash > 0);
    if (idleCash > 0) Write(enable.kitchenPriceDiamondText, std::to_string(KitchenDiamondPrice(idleCash)));
    return;
  }
  if (!below) return;
  switch (barrierData->state) {
    case BarrierState::Locked:
      Show(process.processContent, false);
      Show(unlocked, false);
      Show(locked.lockedContent, true);
      Write(locked.barrierPriceText, GameUtilities::Currencies::Convert(BarrierPrice()));
      Write(locked.processTimeText, GameUtilities::DateTime::Convert(Entry(k).unlockDuration));
      Face(locked.unlockButtonImage, BarrierPrice(), record->cash);
      break;
    case BarrierState::Process:
      Show(locked.lockedContent, false);
      Show(unlocked, false);
      Show(process.processContent, true);
      Write(process.reduceTimeText, "-" + GameUtilities::DateTime::Convert(Entry(k).reduceProcessTime));
      // Refresh can run many times during one removal; without this check each redraw would add
      // another countdown, and together they would use up the seconds too fast.
      if (!processRunning) processing = StartCoroutine(Processing());
      break;
    case BarrierState::Unlocked:
      Show(locked.lockedContent, false);
      Show(process.processContent, false);
      Show(unlocked, true);
      break;
  }
}

// ---- Buying the next kitchen ----

void BarrierController::UnlockKitchenWithCoin() {
  Database* record = Record();
  if (!record || !UnlockCondition()) return;  // only what the unlock panel offers
  // The price is read before UnlockKitchen, because it depends on the kitchen count, which the
  // purchase is meant to raise.
  double price = KitchenPrice();
  if (record->cash < price) return;  // the button's face already shows it
  GameManager* game = GameManager::Instance();
  game->UnlockKitchen();
  game->SetCash(-price);
  if (!GameManager::IsDoneTutorial(1)) {
    GameManager::TutorialDone(1);
    Show(tutorial_1, false);
    if (Tracking::instance) Tracking::instance->Tutorial_Done("Step1");
  }
}

void BarrierController::UnlockKitchenWithDiamond() {
  Database* record = Record();
  if (!record || !UnlockCondition()) return;
  // This quote is handed to the dialog's callback, so the player pays the number shown even if
  // idle cash changes before the answer.
  int diamonds = KitchenDiamondPrice(record->restaurant[targetRestaurant].idleCash);
  if (record->diamond < diamonds) {
    Warn("Not Enough Diamond");
    return;
  }
  if (!Notification::instance) {
    Log::Warning("no confirmation dialog in the scene; the kitchen is not bought");
    return;
  }
  // The callback may run after this component is gone; the reference then yields null and nothing
  // is bought.
  ComponentRef<BarrierController> self(this);
  Notification::instance->Confirm(
      [self, diamonds] {
        if (BarrierController* barrier = self.get()) barrier->BuyKitchenWithDiamonds(diamonds);
      },
      "Do you want to unlock kitchen for <color=#00B5FFFF>" + std::to_string(diamonds) + "</color> diamond?");
}

void BarrierController::BuyKitchenWithDiamonds(int diamonds) {
  Database* record = Record();
  // The dialog may be answered after the offer changed; sell only what is still offered.
  if (!record || !UnlockCondition() || record->diamond < diamonds) return;
  GameManager* game = GameManager::Instance();
  game->UnlockKitchen();
  game->SetDiamond(-diamonds);
}

// ---- Removing a barrier ----

void BarrierController::StartProcess() {
  Database* record = Record();
  if (!record || !barrierData || barrierData->state != BarrierState::Locked || UnlockCondition() ||
      KitchenCount() >= config->kitchen.maxFloor)
    return;  // no barrier stands
  double price = BarrierPrice();
  if (record->cash < price) return;
  GameManager::Instance()->SetCash(-price);
  // Time and state are both set before Refresh, which starts the countdown on seeing Process; a
  // leftover remaining time of 0 would end the removal on the countdown's first pass.
  barrierData->unlockRemaining = Entry(KitchenCount()).unlockDuration;
  barrierData->state = BarrierState::Process;
  Refresh();
}

// Makes one pass per waiting interval until less than one second remains. The total and the
// diamond price are read once, but the remaining time is read from the record on each pass, so a
// video or time away shortens a countdown already running. The bar shows the share still left: 30
// of 120 seconds gives 0.25.
Routine BarrierController::Processing() {
  processRunning = true;
  const int total = Entry(KitchenCount()).unlockDuration;
  const int diamondToUnlock = Entry(KitchenCount()).diamondToUnlock;
  for (;;) {
    if (!barrierData) co_return;
    int remaining = barrierData->unlockRemaining;
    if (remaining < 1) {
      ProcessDone();
      co_return;
    }
    float percent = total > 0 ? static_cast<float>(remaining) / static_cast<float>(total) : 0.0f;
    Write(process.remainingText, GameUtilities::DateTime::Convert(remaining));
    Write(process.diamondText, std::to_string(DiamondsToFinish(remaining, total, diamondToUnlock)));
    if (process.processFillBar) process.processFillBar->fillAmount = percent;
    // The decrement follows the texts, so a removal with 3 seconds left shows 3, 2 and 1, and the
    // pass after that finishes it.
    if (barrierData->unlockRemaining > 0) --barrierData->unlockRemaining;
    co_await waiting;
  }
}

void BarrierController::ReduceProcess() {
  if (!barrierData || barrierData->state != BarrierState::Process) return;
  AdsControl* ads = AdsControl::Instance();
  if (!ads || !ads->GetRewardAvailable()) {
    Warn("No available video at the moment.");
    return;
  }
  ComponentRef<BarrierController> self(this);
  ads->PlayDelegateRewardVideo([self](bool watched) {
    if (!watched) return;  // a skipped or failed video shortens nothing
    if (BarrierController* barrier = self.get()) barrier->RewardVideo();
  });
}

void BarrierController::RewardVideo() {
  // The countdown may have finished the removal while the video played; it is not finished twice.
  if (barrierData && barrierData->state == BarrierState::Process) {
    int reduce = Entry(KitchenCount()).reduceProcessTime;
    // A video worth more than the time left stops at 0: 40 seconds left minus 60 gives 0, which
    // completes the removal below.
    barrierData->unlockRemaining = std::max(0, barrierData->unlockRemaining - reduce);
    Write(process.remainingText, GameUtilities::DateTime::Convert(barrierData->unlockRemaining));
    if (barrierData->unlockRemaining == 0) {
      // The countdown has to stop before the removal is completed here. Its next pass would
      // otherwise find 0 seconds left and call ProcessDone again, moving nextBarrierFloor a second
      // step.
      StopCoroutine(processing);
      ProcessDone();
    }
  }
  // A watched video is reported even when the removal had already ended and nothing was shortened.
  if (Tracking::instance) Tracking::instance->Ads_Impress("reward", "ReduceBarrierProcess");
}

void BarrierController::UnlockBarrierWithDiamond() {
  Database* record = Record();
  if (!record || !barrierData || barrierData->state != BarrierState::Process) return;
  const Configuration::Barrier& entry = Entry(KitchenCount());
  // The quote is fixed when the dialog opens; the charge does not drop with the seconds that pass
  // before the answer.
  int diamonds = DiamondsToFinish(barrierData->unlockRemaining, entry.unlockDuration, entry.diamondToUnlock);
  if (record->diamond < diamonds) {
    Warn("Not Enough Diamond");
    return;
  }
  if (!Notification::instance) {
    Log::Warning("no confirmation dialog in the scene; the barrier is not removed");
    return;
  }
  ComponentRef<BarrierController> self(this);
  Notification::instance->Confirm(
      [self, diamonds] {
        if (BarrierController* barrier = self.get()) barrier->FinishWithDiamonds(diamonds);
      },
      "Do you want to remove barrier for <color=#00B5FFFF>" + std::to_string(diamonds) + "</color> diamond?");
}

void BarrierController::FinishWithDiamonds(int diamonds) {
  // The countdown may have ended while the dialog was open; nothing is charged then.
  if (!barrierData || barrierData->state != BarrierState::Process) return;
  GameManager::Instance()->SetDiamond(-diamonds);
  StopCoroutine(processing);
  ProcessDone();
}

// Common end of a removal, whether by countdown, video or diamonds. It does not check for the
// Process state, so callers must see to it that it runs once per removal. With a step of 5,
// nextBarrierFloor goes from 5 to 10, which lets sales resume after the clearing tap. Clearing
// processRunning allows the next removal to start its own countdown.
void BarrierController::ProcessDone() {
  if (!barrierData) return;
  barrierData->nextBarrierFloor += config->kitchen.barrierStep;
  barrierData->state = BarrierState::Unlocked;
  processRunning = false;
  Refresh();
}

void BarrierController::UnlockBarrierFinal() {
  if (!barrierData || barrierData->state != BarrierState::Unlocked) return;
  // Back in Locked, no new barrier appears yet: nextBarrierFloor has already moved on, so
  // UnlockCondition holds below maxFloor and Refresh shows the unlock panel.
  barrierData->state = BarrierState::Locked;
  Show(unlocked, false);
  Refresh();
  // With a step of 5 this matches when nextBarrierFloor is 10, which is the first barrier cleared
  // if the record began at 5.
  if (barrierData->nextBarrierFloor == 2 * config->kitchen.barrierStep && rating) rating->Show(true);
}

// ---- Events and time away ----

void BarrierController::OnCashChange(double cash) {
  // A cash change alters only what is affordable, not the prices, so just the button face of the
  // panel in use is updated.
  if (!barrierData) return;
  if (UnlockCondition()) {
    Face(enable.unlockCashButton, KitchenPrice(), cash);
  } else if (KitchenCount() < config->kitchen.maxFloor && barrierData->state == BarrierState::Locked) {
    Face(locked.unlockButtonImage, BarrierPrice(), cash);
  }
}

void BarrierController::OnIdleCashChange(double idleCash) {
  if (!UnlockCondition()) return;
  Show(enable.unlockButtonDiamond, idleCash > 0);
  if (idleCash > 0) Write(enable.kitchenPriceDiamondText, std::to_string(KitchenDiamondPrice(idleCash)));
}

void BarrierController::OfflineTimeCalculate() {
  Database* record = Record();
  if (!barrierData || !record || barrierData->state != BarrierState::Process) return;
  // A clock set back counts as no time away rather than lengthening the removal.
  int away = std::max(0, GameUtilities::DateTime::Offline(record->restaurant[targetRestaurant].dateTime));
  // With 90 seconds left, 30 away leaves 60 and 200 away leaves 0, which the countdown then turns
  // into a finished removal. The saved moment is not moved here, so a second call against the same
  // moment subtracts the absence again.
  barrierData->unlockRemaining = away <= barrierData->unlockRemaining ? barrierData->unlockRemaining - away : 0;
}

void BarrierController::OnApplicationPause(bool paused) {
  // A countdown that is still running needs no restart, as its next pass reads the reduced time.
  if (!paused && barrierData) OfflineTimeCalculate();
}

void BarrierController::OnDisable() {
  // Deactivation stopped the countdown; the next redraw starts it again.
  processRunning = false;
}
