#pragma once
// Sells the next kitchen floor of the current restaurant. Two panels stand on the roof above the
// newest floor: the unlock panel buys the next kitchen for cash (or diamonds once the restaurant
// earns idle income); after every barrierStep kitchens the barrier panel takes its place. A
// barrier is removed by paying cash, which starts a timed removal (one step a second) that
// videos shorten and diamonds finish; one more tap clears a removed barrier. A running removal
// survives restarts: the seconds since the last save are subtracted at start and on resume.

#include <string>

#include "core/Configuration.h"
#include "core/Database.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"

class GameObject;
class Image;
class Rating;
class Text;

class BarrierController : public Component {
 public:
  struct General {
    GameObject* barrierEnabled = nullptr;  // the unlock panel
    GameObject* barrierDisable = nullptr;  // the barrier panel
    std::string buttonEnableSprite;  // face of an affordable button
    std::string buttonDisableSprite;  // face of a button the balance does not reach
  };
  struct Enable {
    Image* unlockCashButton = nullptr;
    Text* kitchenPriceCashText = nullptr;
    Text* kitchenPriceDiamondText = nullptr;
    GameObject* unlockButtonDiamond = nullptr;
  };
  struct Locked {
    Text* processTimeText = nullptr;  // length of the removal
    Text* barrierPriceText = nullptr;
    Image* unlockButtonImage = nullptr;  // the start button
    GameObject* lockedContent = nullptr;
  };
  struct Process {
    Text* diamondText = nullptr;  // diamonds that finish the removal now
    Text* remainingText = nullptr;
    Text* reduceTimeText = nullptr;  // seconds one video takes off
    Image* processFillBar = nullptr;  // empties as the removal advances
    GameObject* processContent = nullptr;
  };

  bool processRunning = false;  // the countdown routine runs
  int targetRestaurant = 0;
  RoutineHandle processing;
  WaitForSeconds waiting{1.0};
  BarrierData* barrierData = nullptr;  // the current restaurant's record (borrowed)
  General general;
  Enable enable;
  Locked locked;
  Process process;
  Rating* rating = nullptr;
  GameObject* unlocked = nullptr;  // says the barrier is removed; a tap clears it
  const Configuration* config = &Configuration::Loaded();  // borrowed
  GameObject* tutorial_1 = nullptr;  // pointer of tutorial step 1

  void OnApplicationPause(bool paused) override;
  void OnDisable() override;

  // Start-up, after the kitchens are built: subscribes to the cash events, binds the record,
  // subtracts the time away and redraws.
  void Initialize();
  // Redraws both panels for the current kitchen count; starts the countdown when needed.
  void Refresh();
  void UnlockKitchenWithCoin();
  void UnlockKitchenWithDiamond();
  void StartProcess();
  void ReduceProcess();
  void UnlockBarrierWithDiamond();
  void UnlockBarrierFinal();
  void OnCashChange(double cash);
  void OnIdleCashChange(double idleCash);
  void ProcessDone();
  void OfflineTimeCalculate();

  // Numbers of the next step, for the current kitchen count K.
  int KitchenCount() const;
  double KitchenPrice() const;
  int KitchenDiamondPrice(double idleCash) const;
  double BarrierPrice() const;
  // The barrier table entry of the barrier standing at K kitchens.
  const Configuration::Barrier& Entry(int kitchenCount) const;
  // Diamonds that finish a removal with `remaining` of `duration` seconds left.
  static int DiamondsToFinish(int remaining, int duration, int diamondToUnlock);
  bool UnlockCondition() const;

  template <class B>
  static void Bind(B& b) {
    using C = BarrierController;
    b.ReadyWhen([](const C& c) { return c.barrierData != nullptr; },
                "its saved barrier is bound on the first frame (tick first)");
    b.Method("Initialize", &C::Initialize).StartUpOnly();
    b.Method("OnIdleCashChange", &C::OnIdleCashChange);  // a second catch-up would count the time away twice
    b.Method("Refresh", &C::Refresh);
    b.Method("UnlockKitchenWithCoin", &C::UnlockKitchenWithCoin);
    b.Method("UnlockKitchenWithDiamond", &C::UnlockKitchenWithDiamond);
    b.Method("StartProcess", &C::StartProcess);
    b.Method("ReduceProcess", &C::ReduceProcess);
    b.Method("UnlockBarrierWithDiamond", &C::UnlockBarrierWithDiamond);
    b.Method("UnlockBarrierFinal", &C::UnlockBarrierFinal);
    b.Method("OfflineTimeCalculate", &C::OfflineTimeCalculate);
    b.Field("processRunning", &C::processRunning);
    b.Field("targetRestaurant", &C::targetRestaurant);
    b.Property("barrierData", [](const C& c) { return c.barrierData ? *c.barrierData : BarrierData{}; });
    b.Property("kitchenPrice", [](const C& c) { return c.KitchenPrice(); });
    b.Property("barrierPrice", [](const C& c) { return c.BarrierPrice(); });
    b.Field("unlocked", &C::unlocked);
    b.Field("tutorial_1", &C::tutorial_1);
    b.Property("barrierEnabled", [](const C& c) { return c.general.barrierEnabled; });
    b.Property("barrierDisable", [](const C& c) { return c.general.barrierDisable; });
    b.Property("unlockCashButton", [](const C& c) { return c.enable.unlockCashButton; });
    b.Property("kitchenPriceCashText", [](const C& c) { return c.enable.kitchenPriceCashText; });
    b.Property("kitchenPriceDiamondText", [](const C& c) { return c.enable.kitchenPriceDiamondText; });
    b.Property("unlockButtonDiamond", [](const C& c) { return c.enable.unlockButtonDiamond; });
    b.Property("processTimeText", [](const C& c) { return c.locked.processTimeText; });
    b.Property("barrierPriceText", [](const C& c) { return c.locked.barrierPriceText; });
    b.Property("unlockButtonImage", [](const C& c) { return c.locked.unlockButtonImage; });
    b.Property("lockedContent", [](const C& c) { return c.locked.lockedContent; });
    b.Property("diamondText", [](const C& c) { return c.process.diamondText; });
    b.Property("remainingText", [](const C& c) { return c.process.remainingText; });
    b.Property("reduceTimeText", [](const C& c) { return c.process.reduceTimeText; });
    b.Property("processFillBar", [](const C& c) { return c.process.processFillBar; });
    b.Property("processContent", [](const C& c) { return c.process.processContent; });
  }

 private:
  Routine Processing();
  void RewardVideo();
  void FinishWithDiamonds(int diamonds);
  void BuyKitchenWithDiamonds(int diamonds);
  Database* Record() const;
  void Face(Image* button, double price, double cash) const;
  bool subscribed_ = false;
  Subscription cashChange_;
  Subscription idleCashChange_;
};
