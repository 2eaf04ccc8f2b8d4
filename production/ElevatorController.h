#pragma once
// The elevator, the second link of the chain. One trip: the cabin rides up past the floors in
// list order, loads from each kitchen's stock until full or every floor is visited, rides home
// to the restaurant level and unloads into the elevator stock, elevatorData.cash, which the
// waiters empty. Without a manager one trip per StartTransport; with one the trips never stop.
//
// GameManager sets elevatorData to the saved record and kitchenController to its own kitchen
// list (the same list object, so floors unlocked later are visited too), then calls Initialize.

#include <array>
#include <optional>
#include <vector>

#include "core/Database.h"
#include "core/GameProcess.h"
#include "managers/ManagedLocation.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"

class BoostController;
class ElevatorPopup;
class GameObject;
class Image;
class KitchenController;
class ManagerController;
class RectTransform;
class Text;
class Transform;

class ElevatorController : public Component, public ManagedLocation {
 public:
  // Scene references, set when the elevator is built.
  Text* cashText = nullptr;  // the elevator stock, as money
  Text* cabinText = nullptr;  // the cabin's load; "0" when empty
  Text* levelText = nullptr;
  Image* processFill = nullptr;  // progress of the current loading or unloading
  Transform* cabinPoint = nullptr;  // the cabin's home, where it unloads
  Transform* targetCabin = nullptr;  // the moving cabin
  GameObject* productFX = nullptr;  // shown while a waiter loads from the stock
  GameObject* progress = nullptr;  // the bar, shown only while loading or unloading
  std::array<GameObject*, 3> levelUp{};
  RectTransform* productFill = nullptr;  // the bar inside the cabin that grows with the load
  ElevatorPopup* elevatorPopup = nullptr;
  BoostController* boostController = nullptr;
  ManagerController* managerController = nullptr;
  GameObject* tutorial_3 = nullptr;
  GameObject* tutorial_4 = nullptr;

  ElevatorData* elevatorData = nullptr;  // the saved record itself (borrowed)
  ElevatorProperties elevatorProperties;
  std::vector<KitchenController*>* kitchenController = nullptr;  // GameManager's list (borrowed)
  int processCount = 0;  // waiters loading from the stock now
  bool transporting = false;  // a trip routine runs
  float movementSpeed = 0;  // world units per second of the current ride
  float transferDuration = 0;  // seconds of the current loading or unloading
  double cashAfterTransfer = 0;
  double cashBeforeTransfer = 0;
  double totalCashTransport = 0;  // the cabin's load

  static constexpr float kFullBarHeight = 116;  // canvas units of a full cabin bar
  static constexpr float kMinBarHeight = 30;  // any load shows at least this much

  void Initialize();
  // Starts a trip unless one runs or there is no floor.
  void StartTransport();
  // Changes the stock by a signed amount: + unloaded by the cabin, − taken by a waiter.
  void SetCash(double cash);
  // +1 when a waiter starts loading here, −1 when it has loaded.
  void Process(int value);
  // Sizes the cabin bar for a load fraction 0..1.
  void FillProduct(float value);
  // Empties the cabin.
  void RefreshTransportData();
  void Tutorial_3();
  // Applies the level ElevatorPopup has just raised.
  void Upgrade();
  void OnCashChange(double cash);
  void ShowManagerProfile();
  void ShowElevatorProperties();

  // Cabin capacity and loading rate now (the manager's boosts included).
  double Capacity() const;
  double LoadingRate() const;
  int KitchenCount() const { return kitchenController ? static_cast<int>(kitchenController->size()) : 0; }
  // World units of shaft the properties are measured with: one floor spacing per kitchen, at
  // least one.
  float ShaftLength() const;

  View ManagedView() const override;

  template <class B>
  static void Bind(B& b) {
    using E = ElevatorController;
    b.ReadyWhen([](const E& c) { return c.elevatorData != nullptr; },
                "its saved record is bound on the first frame (tick first)");
    b.Method("StartTransport", &E::StartTransport);
    b.Method("SetCash", &E::SetCash);
    b.Method("Process", &E::Process);
    b.Method("FillProduct", &E::FillProduct);
    b.Method("RefreshTransportData", &E::RefreshTransportData);
    b.Method("Tutorial_3", &E::Tutorial_3);
    b.Method("Upgrade", &E::Upgrade);
    b.Method("OnCashChange", &E::OnCashChange);
    b.Method("ShowManagerProfile", &E::ShowManagerProfile);
    b.Method("ShowElevatorProperties", &E::ShowElevatorProperties);
    b.Field("cashText", &E::cashText);
    b.Field("cabinText", &E::cabinText);
    b.Field("levelText", &E::levelText);
    b.Field("processFill", &E::processFill);
    b.Field("productFX", &E::productFX);
    b.Field("progress", &E::progress);
    b.Property("levelUp", [](const E& e) { return std::vector<GameObject*>(e.levelUp.begin(), e.levelUp.end()); });
    b.Property("productFillHeight", [](const E& e) { return e.ProductFillHeight(); });
    b.Field("boostController", &E::boostController);
    b.Field("managerController", &E::managerController);
    b.Field("tutorial_3", &E::tutorial_3);
    b.Field("tutorial_4", &E::tutorial_4);
    b.Property("elevatorData", [](const E& e) {
      return e.elevatorData ? std::optional<ElevatorData>(*e.elevatorData) : std::nullopt;
    });
    b.Field("elevatorProperties", &E::elevatorProperties);
    b.Property("kitchenController", [](const E& e) {
      return e.kitchenController ? *e.kitchenController : std::vector<KitchenController*>{};
    });
    b.Field("processCount", &E::processCount);
    b.Field("transporting", &E::transporting);
    b.Field("movementSpeed", &E::movementSpeed);
    b.Field("transferDuration", &E::transferDuration);
    b.Field("cashAfterTransfer", &E::cashAfterTransfer);
    b.Field("cashBeforeTransfer", &E::cashBeforeTransfer);
    b.Field("totalCashTransport", &E::totalCashTransport);
    b.Property("cabinPosition", [](const E& e) { return e.CabinPosition(); });
  }

  float ProductFillHeight() const;
  Vector3 CabinPosition() const;

 private:
  Routine Transporting();
  // One frame of the cabin's ride toward a world point; true once there. `yOnly` arrives on
  // the height alone (a floor stop), else on all three coordinates (home).
  bool RideToward(Vector3 target, bool yOnly);
  // A loading or unloading shown on the progress bar: Begin, then one Step a frame until it
  // answers false (the bar is hidden then).
  void BeginTransfer(double seconds);
  bool StepTransfer();
  float transferElapsed_ = 0;
  double KitchenStock(int floor) const;
  void ComputeProperties();
  // A bought floor lengthens the shaft.
  void OnKitchenUnlocked();
  bool subscribed_ = false;
  Subscription cashChange_;
  Subscription kitchenUnlocked_;
};
