#pragma once
// The restaurant hall, the last link of the chain and the only place where food becomes cash.
// Its waiters carry food from the elevator stock to the counter; each delivery is credited to
// the balance multiplied by the income boost (BoostManager.totalEffective) and shown as a
// flying amount from the object pool. Without a manager one trip per waiter per start; with one
// the waiters never stop.
//
// GameManager sets restaurantData to the saved record, then calls Initialize.

#include <array>
#include <optional>
#include <vector>

#include "core/Database.h"
#include "core/GameProcess.h"
#include "managers/ManagedLocation.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Prefab.h"

class BoostController;
class BoostManager;
class ElevatorController;
class GameManager;
class GameObject;
class ManagerController;
class RestaurantPopup;
class Text;
class Transform;
class WaiterController;

class RestaurantController : public Component, public ManagedLocation {
 public:
  // Scene references, set when the hall is built.
  Text* levelText = nullptr;
  std::array<GameObject*, 3> levelUp{};
  Prefab waiterTemplate;
  Prefab jumpCashTemplate;  // the flying amount (JumpCash), taken from the pool
  Transform* gatheringPoint = nullptr;  // the counter; waiters line up from here
  Transform* exploitedPoint = nullptr;  // where waiters load at the elevator stock
  Transform* restaurantGroup = nullptr;  // parent of the waiters
  Transform* jumpCashPosition = nullptr;  // where flying amounts appear, and their parent
  GameManager* gameManager = nullptr;  // GameManager::Instance() when unset
  BoostManager* boostManager = nullptr;  // BoostManager::instance when unset
  BoostController* boostController = nullptr;
  ManagerController* managerController = nullptr;
  ElevatorController* elevatorController = nullptr;
  // Raised with each delivery's credited cash (boosts included), for the earnings readout.
  Event<double> onDelivered;
  RestaurantPopup* restaurantPopup = nullptr;
  GameObject* tutorial_4 = nullptr;

  RestaurantData* restaurantData = nullptr;  // the saved record itself (borrowed)
  RestaurantProperties restaurantProperties;
  std::vector<WaiterController*> waiterController;

  void Initialize();
  // Creates waiters up to `count`; waiters are never removed.
  void SetWaiter(int count);
  // Sends every idle waiter out (the hall's tap, or its manager) and completes step 4.
  void StartTransport();
  // A delivery: credits totalEffective × cash and shows the flying amount.
  void SetCash(double cash);
  // Applies the level RestaurantPopup has just raised.
  void Upgrade();
  void OnCashChange(double cash);
  void ShowManagerProfile();
  void ShowRestaurantProperties();

  // The income multiplier applied to deliveries now; 1 without a BoostManager.
  int TotalEffective() const;

  View ManagedView() const override;

  template <class B>
  static void Bind(B& b) {
    using R = RestaurantController;
    b.ReadyWhen([](const R& c) { return c.restaurantData != nullptr; },
                "its saved record is bound on the first frame (tick first)");
    b.Method("StartTransport", &R::StartTransport);
    b.Method("SetWaiter", &R::SetWaiter);
    b.Method("SetCash", &R::SetCash);
    b.Method("Upgrade", &R::Upgrade);
    b.Method("OnCashChange", &R::OnCashChange);
    b.Method("ShowManagerProfile", &R::ShowManagerProfile);
    b.Method("ShowRestaurantProperties", &R::ShowRestaurantProperties);
    b.Field("levelText", &R::levelText);
    b.Property("levelUp", [](const R& r) { return std::vector<GameObject*>(r.levelUp.begin(), r.levelUp.end()); });
    b.Field("boostController", &R::boostController);
    b.Field("managerController", &R::managerController);
    b.Field("elevatorController", &R::elevatorController);
    b.Field("tutorial_4", &R::tutorial_4);
    b.Property("restaurantData", [](const R& r) {
      return r.restaurantData ? std::optional<RestaurantData>(*r.restaurantData) : std::nullopt;
    });
    b.Field("restaurantProperties", &R::restaurantProperties);
    b.Field("waiterController", &R::waiterController);
  }

 private:
  GameManager* Game() const;
  float Distance() const;
  bool subscribed_ = false;
  Subscription cashChange_;
};
