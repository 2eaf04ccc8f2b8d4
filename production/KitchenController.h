#pragma once
// One kitchen floor, the first link of the production chain. Its cooks (TransporterController)
// pile cooked food into the floor's stock, kitchenData.cash, which waits until the elevator
// takes it. Shows the floor number, level and stock, up to three arrows for the levels the
// balance buys, one chef figure chosen by floor, and drives tutorial steps 2 and 5.
//
// GameManager creates every floor: it sets kitchenData to the saved record itself, then calls
// Initialize. Floors are never destroyed and never unsubscribe from onCashChange.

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
class GameObject;
class ManagerController;
class Text;
class Transform;
class TransporterController;

class KitchenController : public Component, public ManagedLocation {
 public:
  // Scene references, set when the floor is built.
  Text* cashText = nullptr;  // the stock, as money
  Text* levelText = nullptr;  // "Level \n" and the level
  Text* floorText = nullptr;  // the 1-based floor number
  std::array<GameObject*, 3> levelUp{};  // shown when 1, 10 and 50 levels are affordable
  Prefab transporterTemplate;  // one cook
  Transform* kitchenGroup = nullptr;  // parent of the cooks
  Transform* exploitedPoint = nullptr;  // the cooking spot
  Transform* gatheringPoint = nullptr;  // the deposit spot; cooks line up from here
  BoostController* boostController = nullptr;  // the same object the manager writes
  ManagerController* managerController = nullptr;
  GameObject* tutorial_2 = nullptr;
  GameObject* tutorial_5 = nullptr;
  GameObject* CocineroBlanco = nullptr;  // floors 0 to 3
  GameObject* cocineroNegro = nullptr;  // floors 9 to 13
  GameObject* cocineraBlanco = nullptr;  // floors 4 to 8
  GameObject* cocineraNegro = nullptr;  // floors 14 and up

  KitchenData* kitchenData = nullptr;  // the saved record itself (borrowed)
  KitchenProperties kitchenProperties;
  float distance = 0;  // world units from the deposit spot to the cooking spot
  std::vector<TransporterController*> transporterController;

  // Makes the floor live from kitchenData.
  void Initialize();
  // Creates cooks up to `count`; cooks are never removed.
  void SetTransporter(int count);
  // Sends every idle cook to work (the floor's tap, or its manager).
  void StartWorking();
  // Changes the stock by a signed amount: + from the cooks, − when the elevator takes food.
  void SetCash(double cash);
  // Applies the level KitchenPopup has just raised.
  void Upgrade();
  void OnCashChange(double cash);
  void ShowManagerProfile();
  void ShowKitchenProperties();
  void Tutorial_5();

  // The chef figure that floor index `floor` shows (0-based).
  GameObject* ChefFor(int floor) const;

  View ManagedView() const override;

  template <class B>
  static void Bind(B& b) {
    using K = KitchenController;
    b.ReadyWhen([](const K& c) { return c.kitchenData != nullptr; },
                "its saved record is not bound yet");
    b.Method("StartWorking", &K::StartWorking);
    b.Method("SetTransporter", &K::SetTransporter);
    b.Method("SetCash", &K::SetCash);
    b.Method("Upgrade", &K::Upgrade);
    b.Method("OnCashChange", &K::OnCashChange);
    b.Method("ShowManagerProfile", &K::ShowManagerProfile);
    b.Method("ShowKitchenProperties", &K::ShowKitchenProperties);
    b.Method("Tutorial_5", &K::Tutorial_5);
    b.Field("cashText", &K::cashText);
    b.Field("levelText", &K::levelText);
    b.Field("floorText", &K::floorText);
    b.Property("levelUp", [](const K& k) { return std::vector<GameObject*>(k.levelUp.begin(), k.levelUp.end()); });
    b.Field("boostController", &K::boostController);
    b.Field("managerController", &K::managerController);
    b.Field("tutorial_2", &K::tutorial_2);
    b.Field("tutorial_5", &K::tutorial_5);
    b.Field("CocineroBlanco", &K::CocineroBlanco);
    b.Field("cocineroNegro", &K::cocineroNegro);
    b.Field("cocineraBlanco", &K::cocineraBlanco);
    b.Field("cocineraNegro", &K::cocineraNegro);
    b.Property("kitchenData", [](const K& k) {
      return k.kitchenData ? std::optional<KitchenData>(*k.kitchenData) : std::nullopt;
    });
    b.Field("kitchenProperties", &K::kitchenProperties);
    b.Field("distance", &K::distance);
    b.Field("transporterController", &K::transporterController);
  }

 private:
  bool subscribed_ = false;
  Subscription cashChange_;
};
