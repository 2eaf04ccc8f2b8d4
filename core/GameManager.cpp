#include "core/GameManager.h"

#include <algorithm>
#include <string>

#include "core/DataManager.h"
#include "core/GameUtilities.h"
#include "core/Rounding.h"
#include "core/SaturatingMath.h"
#include "expansion/BarrierController.h"
#include "managers/BoostManager.h"
#include "managers/ManagerController.h"
#include "platform/Application.h"
#include "platform/Check.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"

namespace {

Database* DataManagerRecord() {
  DataManager* dataManager = DataManager::Instance();
  return dataManager ? &dataManager->database : nullptr;
}

}  // namespace

void GameManager::Awake() { Application::targetFrameRate = 60; }

void GameManager::Start() {
  database = DataManagerRecord();
  REQUIRE_OR_RETURN(database, "GameManager started outside a scene; there is no saved record to play");
  // Prices and pay of every location follow the restaurant being played.
  if (GameProcess* process = GameProcess::Instance()) process->restaurantIndex = database->targetRestaurant;
  ShowBalances();
  // The saved idle income is shown until the next IdleCashCompute; it is not recomputed here.
  if (Restaurant* current = CurrentRestaurant()) ShowIdleCash(current->idleCash);

  InitKitchen();
  InitElevator();
  InitRestaurant();
  InitManager();
  if (barrier) barrier->Initialize();
  if (boostManager) boostManager->Initialize();

  onCashChange.Invoke(database->cash);
}

KitchenController* GameManager::CreateFloor(int floor) {
  REQUIRE_OR_RETURN_VALUE(kitchenTemplate && kitchenContent, nullptr,
                          "GameManager has no kitchenTemplate or kitchenContent; no kitchen floor is built");
  GameObject* object = scene()->Instantiate(kitchenTemplate, kitchenContent->gameObject());
  object->SetSiblingIndex(1);
  object->transform()->localPosition = {0, floorDistance * static_cast<float>(floor), 0};
  auto* kitchen = object->GetComponent<KitchenController>();
  if (!kitchen) Log::Error("the kitchen template '", kitchenTemplate.name, "' carries no KitchenController");
  return kitchen;
}

void GameManager::InitKitchen() {
  kitchenController.clear();
  Restaurant* current = CurrentRestaurant();
  if (!current) return;
  for (KitchenData& record : current->kitchen) {
    KitchenController* kitchen = CreateFloor(static_cast<int>(kitchenController.size()));
    if (!kitchen) return;
    kitchen->kitchenData = &record;  // the saved record itself
    kitchen->Initialize();
    kitchenController.push_back(kitchen);
  }
}

void GameManager::InitElevator() {
  Restaurant* current = CurrentRestaurant();
  if (!elevator || !current) return;
  elevator->elevatorData = &current->elevator;
  elevator->kitchenController = &kitchenController;  // this very list: later floors are seen too
  elevator->Initialize();
}

void GameManager::InitRestaurant() {
  Restaurant* current = CurrentRestaurant();
  if (!restaurant || !current) return;
  restaurant->restaurantData = &current->restaurant;
  restaurant->Initialize();
}

void GameManager::InitManager() {
  Restaurant* current = CurrentRestaurant();
  if (!current) return;
  for (ManagerProfile& profile : current->profile) {
    if (!profile.assign) continue;
    ManagerController* post = nullptr;
    switch (profile.location) {
      case Location::Kitchen:
        if (profile.kitchenFloor >= 0 && profile.kitchenFloor < static_cast<int>(kitchenController.size()))
          post = kitchenController[profile.kitchenFloor]->managerController;
        break;
      case Location::Elevator: post = elevator ? elevator->managerController : nullptr; break;
      case Location::Restaurant: post = restaurant ? restaurant->managerController : nullptr; break;
    }
    if (!post) {
      Log::Error("an assigned manager has no post in this scene (", EnumName(profile.location), " floor ",
                 profile.kitchenFloor, "); it waits unassigned");
      continue;
    }
    post->managerProfile = &profile;
    post->ManagerAssign();
  }
}

Restaurant* GameManager::CurrentRestaurant() const {
  if (!database) return nullptr;
  int target = database->targetRestaurant;
  if (target < 0 || target >= static_cast<int>(database->restaurant.size())) return nullptr;
  return &database->restaurant[target];
}

void GameManager::ShowBalances() {
  std::string cash = GameUtilities::Currencies::Convert(database->cash);
  GameUtilities::String::ToText(mainScreenCash, cash);
  GameUtilities::String::ToText(shopScreenCash, cash);
  std::string diamond = std::to_string(database->diamond);
  GameUtilities::String::ToText(mainScreenDiamond, diamond);
  GameUtilities::String::ToText(shopScreenDiamond, diamond);
}

void GameManager::ShowIdleCash(double idleCash) {
  GameUtilities::String::ToText(idleCashText, GameUtilities::Currencies::Convert(idleCash) + "/s");
}

void GameManager::SetCash(double cash) {
  if (!database) database = DataManagerRecord();  // a caller that starts before this object
  if (!database) return;
  database->cash = SaturatingAdd(database->cash, cash);  // no lower bound: callers check before they spend
  std::string text = GameUtilities::Currencies::Convert(database->cash);
  GameUtilities::String::ToText(mainScreenCash, text);
  GameUtilities::String::ToText(shopScreenCash, text);
  onCashChange.Invoke(database->cash);
}

void GameManager::SetDiamond(int diamond) {
  if (!database) database = DataManagerRecord();
  if (!database) return;
  database->diamond = SaturatingAdd(database->diamond, diamond);  // rewards stop at the largest balance
  std::string text = std::to_string(database->diamond);
  GameUtilities::String::ToText(mainScreenDiamond, text);
  GameUtilities::String::ToText(shopScreenDiamond, text);
}

double GameManager::ComputeIdleCash(bool elevatorManaged, bool restaurantManaged,
                                    double managedKitchenExtraction,
                                    double elevatorTransportation,
                                    double restaurantTransportation) const {
  if (!elevatorManaged || !restaurantManaged || !configuration) return 0;
  double flow = std::min({managedKitchenExtraction, elevatorTransportation, restaurantTransportation});
  // Idle income is a share of what the counter would pay, so it carries the restaurant's factor.
  GameProcess* process = GameProcess::Instance();
  double income = process ? process->IncomeFactor() : 1.0;
  return RoundToEven(flow * income / 100.0 * configuration->general.idleCashRate);
}

void GameManager::StoreIdleCash(double idleCash) {
  if (!database) database = DataManagerRecord();
  if (Restaurant* current = CurrentRestaurant()) current->idleCash = idleCash;
  onIdleCashChange.Invoke(idleCash);
  ShowIdleCash(idleCash);
}

void GameManager::IdleCashCompute() {
  auto managed = [](const ManagerController* m) { return m && m->hasManager; };
  bool elevatorManaged = elevator && managed(elevator->managerController);
  bool restaurantManaged = restaurant && managed(restaurant->managerController);
  double kitchens = 0;
  for (const KitchenController* kitchen : kitchenController)
    if (managed(kitchen->managerController)) kitchens += kitchen->kitchenProperties.totalExtraction;
  StoreIdleCash(ComputeIdleCash(elevatorManaged, restaurantManaged, kitchens,
                                elevator ? elevator->elevatorProperties.transportation : 0,
                                restaurant ? restaurant->restaurantProperties.transportation : 0));
}

Bottleneck GameManager::FindBottleneck() const {
  double kitchens = 0;
  for (const KitchenController* kitchen : kitchenController)
    if (kitchen && kitchen->kitchenData) kitchens += kitchen->kitchenProperties.totalExtraction;
  return GameProcess::GetBottleneck(kitchens, elevator ? elevator->elevatorProperties.transportation : 0,
                                    restaurant ? restaurant->restaurantProperties.transportation : 0);
}

void GameManager::UnlockKitchen() {
  if (!database) database = DataManagerRecord();
  Restaurant* current = CurrentRestaurant();
  if (!current) return;
  KitchenController* kitchen = CreateFloor(static_cast<int>(kitchenController.size()));
  if (!kitchen) return;
  // While it initialises the new floor is in neither list; it works on this record meanwhile.
  KitchenData record{1, static_cast<int>(current->kitchen.size()), 0};
  kitchen->kitchenData = &record;
  kitchen->Initialize();
  kitchen->kitchenData = &current->kitchen.push_back(record);  // from now on the saved record itself
  kitchenController.push_back(kitchen);
  if (barrier) barrier->Refresh();
  if (kitchenController.size() == 1 && elevator && elevator->managerController &&
      elevator->managerController->hasManager)
    elevator->StartTransport();
  onKitchenUnlocked.Invoke();
}

std::vector<Component*> GameManager::KitchenComponents() const {
  return std::vector<Component*>(kitchenController.begin(), kitchenController.end());
}
Component* GameManager::ElevatorComponent() const { return elevator; }
Component* GameManager::RestaurantComponent() const { return restaurant; }
Component* GameManager::BarrierComponent() const { return barrier; }
Component* GameManager::BoostManagerComponent() const { return boostManager; }

bool GameManager::IsDoneTutorial(int index) {
  const Database* record = DataManagerRecord();
  return record && std::find(record->tutorialCompleted.begin(), record->tutorialCompleted.end(),
                             index) != record->tutorialCompleted.end();
}

void GameManager::TutorialDone(int index) {
  // No duplicate check: callers ask IsDoneTutorial first.
  if (Database* record = DataManagerRecord()) record->tutorialCompleted.push_back(index);
}
