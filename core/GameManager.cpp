/*
 * Works directly on the data manager's record: it adds to the balances, refreshes the texts that
 * show them and raises the events. Finding, building and measuring the locations is left to the
 * RestaurantBuilder component on the same object, which is looked up anew for each request. Start
 * fetches the record before anything else, and the methods that change a balance, store idle
 * income or unlock a kitchen fetch it themselves when called earlier. Idle income runs from the
 * builder's figures through ComputeIdleCash to StoreIdleCash.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <string>

#include "core/DataManager.h"
#include "core/GameUtilities.h"
#include "core/RestaurantBuilder.h"
#include "core/Rounding.h"
#include "core/SaturatingMath.h"
#include "platform/Application.h"
#include "platform/Check.h"
#include "platform/GameObject.h"

namespace {

// Gives null while no DataManager instance exists. The pointer leads into that object, so it is
// valid only as long as the DataManager lives.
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

  // GameProcess, if present, already has the restaurant index here, so prices it is asked for
  // during the build carry the right city's factor.
  BuildLocations();
  // Raised last, so a listener added during the build also receives the opening balance.
  onCashChange.Invoke(database->cash);
}

void GameManager::BuildLocations() {
  RestaurantBuilder* builder = Builder();
  // A manager of the balances alone, with nothing to build, needs no builder.
  REQUIRE_OR_RETURN(builder || !HasLocations(), "GameManager has locations to build but no RestaurantBuilder "
                                                "beside it; create it with CreateGameManager (scenes/TowerBuilder.h)");
  // The current restaurant may be null when the saved index is out of range; it is passed on as it
  // is.
  if (builder) builder->Build(*this, CurrentRestaurant());
}

RestaurantBuilder* GameManager::Builder() const { return GetComponent<RestaurantBuilder>(); }

// Saved kitchens count as well as controllers, because on the first frame a save can have floors
// for which no controller has been created yet.
bool GameManager::HasLocations() const {
  Restaurant* current = CurrentRestaurant();
  return (current && !current->kitchen.empty()) || !kitchenController.empty() || elevator || restaurant ||
         barrier || boostManager;
}

// The pointer leads into the restaurant vector, so don't keep it across anything that adds or
// removes restaurants.
Restaurant* GameManager::CurrentRestaurant() const {
  if (!database) return nullptr;
  int target = database->targetRestaurant;
  if (target < 0 || target >= static_cast<int>(database->restaurant.size())) return nullptr;
  return &database->restaurant[target];
}

// Only writes the texts and raises no event; Start raises onCashChange itself once building is
// done.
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

// Adds to the balance despite its name: SetCash(-50) on a balance of 200 leaves 150.
void GameManager::SetCash(double cash) {
  if (!database) database = DataManagerRecord();  // a caller that starts before this object
  if (!database) return;
  database->cash = SaturatingAdd(database->cash, cash);  // no lower bound: callers check before they spend
  std::string text = GameUtilities::Currencies::Convert(database->cash);
  GameUtilities::String::ToText(mainScreenCash, text);
  GameUtilities::String::ToText(shopScreenCash, text);
  // Comes after the record and both texts are updated, so a listener that reads either sees the
  // new balance.
  onCashChange.Invoke(database->cash);
}

// Adds like SetCash, but raises no event; code that shows diamonds elsewhere is not told of the
// change.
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
  // The slowest stage limits the flow. If no kitchen has a manager, the extraction passed in is 0
  // and so is the result.
  double flow = std::min({managedKitchenExtraction, elevatorTransportation, restaurantTransportation});
  // Idle income is a share of what the counter would pay, so it carries the restaurant's factor.
  GameProcess* process = GameProcess::Instance();
  double income = process ? process->IncomeFactor() : 1.0;
  // A flow of 200 with income factor 1.5 and rate 10 gives 200 * 1.5 / 100 * 10 = 30. Without a
  // GameProcess the factor is 1 and the result 20.
  return RoundToEven(flow * income / 100.0 * configuration->general.idleCashRate);
}

void GameManager::StoreIdleCash(double idleCash) {
  if (!database) database = DataManagerRecord();
  // Without a current restaurant nothing is saved, but the event and the text below still carry
  // the value. The save comes first so that listeners find it in the record.
  if (Restaurant* current = CurrentRestaurant()) current->idleCash = idleCash;
  onIdleCashChange.Invoke(idleCash);
  ShowIdleCash(idleCash);
}

void GameManager::IdleCashCompute() {
  RestaurantBuilder* builder = Builder();
  RestaurantBuilder::Figures figures = builder ? builder->Measure(*this) : RestaurantBuilder::Figures{};
  StoreIdleCash(ComputeIdleCash(figures.elevatorManaged, figures.restaurantManaged, figures.managedKitchenExtraction,
                                figures.elevatorTransportation, figures.restaurantTransportation));
}

// Passes the extraction of all kitchens, whereas IdleCashCompute passes that of the managed ones.
// The two can therefore be limited by different stages at the same moment.
Bottleneck GameManager::FindBottleneck() const {
  RestaurantBuilder* builder = Builder();
  RestaurantBuilder::Figures figures = builder ? builder->Measure(*this) : RestaurantBuilder::Figures{};
  return GameProcess::GetBottleneck(figures.kitchenExtraction, figures.elevatorTransportation,
                                    figures.restaurantTransportation);
}

// Takes no payment; the cash must already have been deducted by the caller.
void GameManager::UnlockKitchen() {
  if (!database) database = DataManagerRecord();
  Restaurant* current = CurrentRestaurant();
  if (!current) return;
  RestaurantBuilder* builder = Builder();
  REQUIRE_OR_RETURN(builder, "GameManager has no RestaurantBuilder beside it; no kitchen floor is built");
  // A false result ends the call before the event, so listeners hear only of floors the builder
  // reports as added.
  if (!builder->AddFloor(*this, *current)) return;
  onKitchenUnlocked.Invoke();
}

// The list is returned by value, so a floor added later does not appear in one obtained earlier.
std::vector<Component*> GameManager::KitchenComponents() const {
  RestaurantBuilder* builder = Builder();
  return builder ? builder->Parts(*this).kitchens : std::vector<Component*>{};
}
Component* GameManager::ElevatorComponent() const {
  RestaurantBuilder* builder = Builder();
  return builder ? builder->Parts(*this).elevator : nullptr;
}
Component* GameManager::RestaurantComponent() const {
  RestaurantBuilder* builder = Builder();
  return builder ? builder->Parts(*this).restaurant : nullptr;
}
Component* GameManager::BarrierComponent() const {
  RestaurantBuilder* builder = Builder();
  return builder ? builder->Parts(*this).barrier : nullptr;
}
Component* GameManager::BoostManagerComponent() const {
  RestaurantBuilder* builder = Builder();
  return builder ? builder->Parts(*this).boostManager : nullptr;
}

// Static, and it asks the data manager directly, so it works before any GameManager has started.
// Without a record each step counts as not done.
bool GameManager::IsDoneTutorial(int index) {
  const Database* record = DataManagerRecord();
  return record && std::find(record->tutorialCompleted.begin(), record->tutorialCompleted.end(),
                             index) != record->tutorialCompleted.end();
}

// Does nothing without a record. A step stored twice leaves two entries, and IsDoneTutorial still
// answers true.
void GameManager::TutorialDone(int index) {
  // No duplicate check: callers ask IsDoneTutorial first.
  if (Database* record = DataManagerRecord()) record->tutorialCompleted.push_back(index);
}
