#include "core/GameManager.h"

#include <algorithm>
#include <string>

#include "core/DataManager.h"
#include "core/GameUtilities.h"
#include "core/Rounding.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace {

Database* DataManagerRecord() {
  DataManager* dataManager = DataManager::Instance();
  return dataManager ? &dataManager->database : nullptr;
}

}  // namespace

void GameManager::Awake() { Application::targetFrameRate = 60; }

void GameManager::Start() {
  database = DataManagerRecord();
  if (!database) {
    Log::Error("GameManager started outside a scene; there is no saved record to play");
    return;
  }
  ShowBalances();
  // The saved idle income is shown until the next IdleCashCompute; it is not recomputed here.
  if (Restaurant* current = CurrentRestaurant()) ShowIdleCash(current->idleCash);

  // TODO(production): InitKitchen — for each KitchenData of CurrentRestaurant()->kitchen, in
  // order: instantiate kitchenTemplate under kitchenContent, SetSiblingIndex(1), take its
  // KitchenController, set its kitchenData to the saved record itself, Initialize(), append it
  // to kitchenController.
  // TODO(production): InitElevator — elevator->elevatorData = &current->elevator;
  // elevator->kitchenController = &kitchenController (this very list); elevator->Initialize().
  // TODO(production): InitRestaurant — restaurant->restaurantData = &current->restaurant;
  // restaurant->Initialize().
  // TODO(managers): InitManager — for each profile with assign true, by location (Kitchen ->
  // kitchenController[kitchenFloor], Elevator -> elevator, Restaurant -> restaurant): set its
  // managerController.managerProfile to the profile and call ManagerAssign().
  // TODO(expansion, managers): barrier->Initialize(), then boostManager->Initialize().

  onCashChange.Invoke(database->cash);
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
  database->cash += cash;  // no lower bound: callers check before they spend
  std::string text = GameUtilities::Currencies::Convert(database->cash);
  GameUtilities::String::ToText(mainScreenCash, text);
  GameUtilities::String::ToText(shopScreenCash, text);
  onCashChange.Invoke(database->cash);
}

void GameManager::SetDiamond(int diamond) {
  if (!database) database = DataManagerRecord();
  if (!database) return;
  database->diamond += diamond;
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
  return RoundToEven(flow / 100.0 * configuration->general.idleCashRate);
}

void GameManager::StoreIdleCash(double idleCash) {
  if (!database) database = DataManagerRecord();
  if (Restaurant* current = CurrentRestaurant()) current->idleCash = idleCash;
  onIdleCashChange.Invoke(idleCash);
  ShowIdleCash(idleCash);
}

void GameManager::IdleCashCompute() {
  // TODO(production): gather the three stages once their classes exist:
  //   bool elevatorManaged = elevator->managerController->hasManager;
  //   bool restaurantManaged = restaurant->managerController->hasManager;
  //   double kitchens = sum of k->kitchenProperties.totalExtraction over the kitchens whose
  //                     managerController->hasManager;
  //   StoreIdleCash(ComputeIdleCash(elevatorManaged, restaurantManaged, kitchens,
  //                 elevator->elevatorProperties.transportation,
  //                 restaurant->restaurantProperties.transportation));
  Log::Warning("GameManager::IdleCashCompute is not wired to the production chain yet");
}

void GameManager::UnlockKitchen() {
  // TODO(production): add one floor —
  //   1. instantiate kitchenTemplate under kitchenContent, SetSiblingIndex(1), take its
  //      KitchenController;
  //   2. KitchenData{level 1, floor = CurrentRestaurant()->kitchen.size(), cash 0};
  //   3. set the kitchen's kitchenData to it and call Initialize();
  //   4. append the record to CurrentRestaurant()->kitchen, then the kitchen to
  //      kitchenController (after Initialize; the kitchen keeps a pointer to its record, so
  //      reserve or re-point when the vector grows);
  //   5. barrier->Refresh();
  //   6. if kitchenController.size() == 1 and the elevator has a manager: elevator->StartTransport().
  Log::Warning("GameManager::UnlockKitchen is not wired to the production chain yet");
}

bool GameManager::IsDoneTutorial(int index) {
  const Database* record = DataManagerRecord();
  return record && std::find(record->tutorialCompleted.begin(), record->tutorialCompleted.end(),
                             index) != record->tutorialCompleted.end();
}

void GameManager::TutorialDone(int index) {
  // No duplicate check: callers ask IsDoneTutorial first.
  if (Database* record = DataManagerRecord()) record->tutorialCompleted.push_back(index);
}
