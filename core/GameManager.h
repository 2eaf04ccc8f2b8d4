#pragma once
// The central object of the game scene: takes the saved record, builds the restaurant from it on
// its first frame, and is the only writer of the two balances. Every cash change raises
// onCashChange with the new balance; every idle-income change raises onIdleCashChange.
//
// The locations live in folders above core/, so the building and the reading of them is done by
// the RestaurantBuilder on the same object (added with GameManager by scenes/TowerBuilder.h);
// this class only holds them.

#include <string>
#include <vector>

#include "core/Configuration.h"
#include "core/Database.h"
#include "core/GameProcess.h"
#include "platform/Event.h"
#include "platform/Prefab.h"
#include "platform/Singleton.h"

class BarrierController;
class BoostManager;
class Button;
class ElevatorController;
class KitchenController;
class RestaurantBuilder;
class RestaurantController;
class Text;
class Transform;

class GameManager : public Singleton<GameManager> {
 public:
  // Scene references, set when the scene is built.
  Text* idleCashText = nullptr;
  Text* mainScreenCash = nullptr;
  Text* shopScreenCash = nullptr;
  Text* mainScreenDiamond = nullptr;
  Text* shopScreenDiamond = nullptr;
  Prefab kitchenTemplate;  // one kitchen floor, carrying a KitchenController
  Transform* kitchenContent = nullptr;  // kitchen floors are created under it
  BarrierController* barrier = nullptr;
  BoostManager* boostManager = nullptr;
  const Configuration* configuration = &Configuration::Loaded();  // borrowed
  static constexpr float floorDistance = 2.0f;  // world units between two kitchen floors
  // Set on the first frame: DataManager's record itself, not a copy.
  Database* database = nullptr;
  // Kitchen floors in floor order; the elevator is handed this very list.
  std::vector<KitchenController*> kitchenController;
  ElevatorController* elevator = nullptr;
  RestaurantController* restaurant = nullptr;
  Event<double> onCashChange;  // the new cash balance
  Event<double> onIdleCashChange;  // the new idle income per second
  Event<> onKitchenUnlocked;  // a floor was bought (not raised for the floors a save brings)
  Button* tienda = nullptr;  // the main-screen shop button

  void Awake() override;
  void Start() override;

  // Signed changes of the balances; callers check affordability before spending.
  void SetCash(double cash);
  void SetDiamond(int diamond);
  // Recomputes the idle income per second from the managed locations and stores it.
  void IdleCashCompute();
  // The stage that limits income now, from the live figures of every floor, the elevator and the
  // restaurant, managed or not; the overview's kitchen total comes from here too.
  Bottleneck FindBottleneck() const;
  // Adds the next kitchen floor (the barrier calls it after the floor was paid).
  void UnlockKitchen();

  // Tutorial steps of the data manager's record.
  static bool IsDoneTutorial(int index);
  static void TutorialDone(int index);

  // The idle income of the bottleneck of the three stages, a share idleCashRate (%) of it,
  // rounded ties to even; 0 unless both the elevator and the restaurant have a manager.
  // managedKitchenExtraction is the total extraction of the kitchens that have a manager.
  double ComputeIdleCash(bool elevatorManaged, bool restaurantManaged,
                         double managedKitchenExtraction, double elevatorTransportation,
                         double restaurantTransportation) const;
  // Stores an idle income in the current restaurant, raises onIdleCashChange and shows it.
  void StoreIdleCash(double idleCash);

  // The references above as plain components (null or empty without the builder), for code that
  // sees only this header: the console, and managers/ through its ManagedLocation.
  std::vector<Component*> KitchenComponents() const;
  Component* ElevatorComponent() const;
  Component* RestaurantComponent() const;
  Component* BarrierComponent() const;
  Component* BoostManagerComponent() const;

  template <class B>
  static void Bind(B& b) {
    b.Method("SetCash", &GameManager::SetCash);
    b.Method("SetDiamond", &GameManager::SetDiamond);
    b.Method("IdleCashCompute", &GameManager::IdleCashCompute);
    b.Method("UnlockKitchen", &GameManager::UnlockKitchen);
    b.Method("FindBottleneck", &GameManager::FindBottleneck);
    b.Static("IsDoneTutorial", &GameManager::IsDoneTutorial);
    b.Static("TutorialDone", &GameManager::TutorialDone);
    b.Field("idleCashText", &GameManager::idleCashText);
    b.Field("mainScreenCash", &GameManager::mainScreenCash);
    b.Field("shopScreenCash", &GameManager::shopScreenCash);
    b.Field("mainScreenDiamond", &GameManager::mainScreenDiamond);
    b.Field("shopScreenDiamond", &GameManager::shopScreenDiamond);
    b.Field("tienda", &GameManager::tienda);
    // Scene objects go out as components, so the console can walk into them
    // ("GameManager.kitchenController[0].kitchenData").
    b.Property("kitchenController", [](const GameManager& m) { return m.KitchenComponents(); });
    b.Property("elevator", [](const GameManager& m) { return m.ElevatorComponent(); });
    b.Property("restaurant", [](const GameManager& m) { return m.RestaurantComponent(); });
    b.Property("barrier", [](const GameManager& m) { return m.BarrierComponent(); });
    b.Property("boostManager", [](const GameManager& m) { return m.BoostManagerComponent(); });
    // By reference: reading the whole record should not copy it.
    b.Property("database", [](const GameManager& m) -> const Database& {
      static const Database none{};
      return m.database ? *m.database : none;
    });
    b.Property("configuration", [](const GameManager& m) -> const Configuration& {
      static const Configuration none{};
      return m.configuration ? *m.configuration : none;
    });
  }

 private:
  Restaurant* CurrentRestaurant() const;
  void ShowBalances();
  void ShowIdleCash(double idleCash);
  void BuildLocations();
  RestaurantBuilder* Builder() const;
  // Something the builder would build or read: a saved floor or a location reference.
  bool HasLocations() const;
};
