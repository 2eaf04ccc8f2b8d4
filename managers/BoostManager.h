#pragma once
// Income boosts: one whole-number multiplier, totalEffective, that the restaurant applies to every
// delivery. It is the product of three sources: the sum of the running boost items (1 when none),
// the permanent online factor, and the video boost (its factor while video seconds are stored).
// The timed sources count down together, one step a second; time spent away (before a start or
// during a pause) is subtracted from the saved remaining times. Also drives the boost popup and
// the boost readouts of the main screen and the inventory.

#include <string>
#include <vector>

#include "core/Configuration.h"
#include "core/Database.h"
#include "platform/Component.h"
#include "platform/Prefab.h"
#include "platform/Routine.h"

class GameObject;
class Image;
class Text;

class BoostManager : public Component {
 public:
  // The icon of a boost item's multiplier.
  struct SpriteBoost {
    std::string sprite;
    int effective = 0;
  };

  // The live instance; nullptr when the scene has none.
  static inline BoostManager* instance = nullptr;

  bool boosting = false;  // the countdown routine runs
  int totalRemaining = 0;  // seconds until the next timed source ends; 0 when none runs
  int totalEffective = 1;  // the income multiplier
  BoostData* boostData = nullptr;  // the current restaurant's record (borrowed)
  const Configuration* configuration = &Configuration::Loaded();  // borrowed
  Image* boostBorder = nullptr;  // enabled while a video boost runs
  Image* nextBoostFill = nullptr;  // the store after one more video
  Image* currentBoostFill = nullptr;  // the store now
  std::vector<Image*> boostItem;  // one slot per running item; its second child shows the icon
  // Builds one more slot when more multipliers run than there are slots; it is placed in
  // boostItemContent. Its root carries the Image; a Text inside names a multiplier without icon.
  Prefab boostItemSlot;
  GameObject* boostItemContent = nullptr;
  std::vector<SpriteBoost> spriteBoost;
  Text* boostDescription = nullptr;
  Text* inventoryEffective = nullptr;
  Text* inventoryRemaining = nullptr;
  Text* mainScreenEffective = nullptr;  // its parent object is shown while the total is above 1
  Text* mainScreenRemaining = nullptr;
  GameObject* boostVFX = nullptr;
  GameObject* targetPopup = nullptr;
  GameObject* enablePanel = nullptr;
  GameObject* disablePanel = nullptr;
  WaitForSeconds waitForSeconds{1.0};

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Takes the saved boosts, subtracts the time away and starts the countdown (start-up).
  void Initialize();
  // Recomputes the multiplier, the time to the next change and every readout.
  void TotalEffectiveCompute();
  // A boost item used from the inventory; one of an equal multiplier is lengthened instead.
  void AddBoostItem(Boost boost);
  // The boost popup's video control.
  void WatchAdBoost();
  void ShowPopup(bool value);
  void AdBoostPopupDisplay();
  // Subtracts the seconds since the last save from every timed boost.
  void OfflineTimeCalculate();

  template <class B>
  static void Bind(B& b) {
    b.ReadyWhen([](const BoostManager& c) { return c.boostData != nullptr; },
                "its saved boosts are bound on the first frame (tick first)");
    b.Method("Initialize", &BoostManager::Initialize).StartUpOnly();  // a second catch-up would count the time away twice
    b.Method("TotalEffectiveCompute", &BoostManager::TotalEffectiveCompute);
    b.Method("WatchAdBoost", &BoostManager::WatchAdBoost).WhileShown(&BoostManager::targetPopup);
    b.Method("ShowPopup", &BoostManager::ShowPopup);
    b.Method("AdBoostPopupDisplay", &BoostManager::AdBoostPopupDisplay);
    b.Method("OfflineTimeCalculate", &BoostManager::OfflineTimeCalculate);
    // The console adds an item by its numbers: duration, multiplier, seconds left.
    b.Method("AddBoostItemOf", &BoostManager::AddBoostItemOf);
    b.Method("AddBoostItem", &BoostManager::AddBoostItemOf);
    b.Field("boosting", &BoostManager::boosting);
    b.Field("totalRemaining", &BoostManager::totalRemaining);
    b.Field("totalEffective", &BoostManager::totalEffective);
    b.Property("boostData", [](const BoostManager& m) { return m.boostData ? *m.boostData : BoostData{}; });
    b.Field("boostBorder", &BoostManager::boostBorder);
    b.Field("nextBoostFill", &BoostManager::nextBoostFill);
    b.Field("currentBoostFill", &BoostManager::currentBoostFill);
    b.Field("boostDescription", &BoostManager::boostDescription);
    b.Field("inventoryEffective", &BoostManager::inventoryEffective);
    b.Field("inventoryRemaining", &BoostManager::inventoryRemaining);
    b.Field("mainScreenEffective", &BoostManager::mainScreenEffective);
    b.Field("mainScreenRemaining", &BoostManager::mainScreenRemaining);
    b.Field("boostVFX", &BoostManager::boostVFX);
    b.Field("targetPopup", &BoostManager::targetPopup);
    b.Field("enablePanel", &BoostManager::enablePanel);
    b.Field("disablePanel", &BoostManager::disablePanel);
  }

 private:
  Routine Boosting();
  void AddBoostItemOf(int duration, int effective, int remaining);
  void ShowSlots();
  void RemoveEnded();
  void RewardVideo();
  const Configuration::Boost& Tuning() const { return configuration->boost; }

  // The offer's text, rewritten every second of a boost in storage it keeps.
  std::string offerText_ = std::string(96, ' ');
};
