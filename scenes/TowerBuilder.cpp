/*
 * Connects a saved Restaurant to the live controllers of the scene. Build makes the kitchens
 * first, then starts the elevator, which receives the floor list, then the restaurant, and
 * attaches managers last, because their posts are looked up on those controllers. Controllers keep
 * pointers into the saved record instead of copies, so the record must outlive them and its
 * entries must keep their addresses. AddFloor repeats the kitchen step for one floor during play,
 * and Measure reads the results back.
 */
#include "scenes/TowerBuilder.h"

#include "core/GameManager.h"
#include "expansion/BarrierController.h"
#include "managers/BoostManager.h"
#include "managers/ManagerController.h"
#include "platform/Check.h"
#include "platform/EnumNames.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"

GameManager* CreateGameManager(Scene& scene) {
  GameObject* object = scene.CreateGameObject("GameManager");
  auto* game = object->AddComponent<GameManager>();
  object->AddComponent<TowerBuilder>();
  return game;
}

// With a null record no floor is made and no controller gets data, yet the barrier and the boosts
// still start.
void TowerBuilder::Build(GameManager& game, Restaurant* current) {
  game.kitchenController.clear();
  if (current) {
    InitKitchen(game, *current);
    InitElevator(game, *current);
    InitRestaurant(game, *current);
    InitManager(game, *current);
  }
  if (game.barrier) game.barrier->Initialize();
  if (game.boostManager) game.boostManager->Initialize();
}

KitchenController* TowerBuilder::CreateFloor(GameManager& game, int floor) {
  REQUIRE_OR_RETURN_VALUE(game.kitchenTemplate && game.kitchenContent, nullptr,
                          "GameManager has no kitchenTemplate or kitchenContent; no kitchen floor is built");
  GameObject* object = game.scene()->Instantiate(game.kitchenTemplate, game.kitchenContent->gameObject());
  // Index 1 keeps the container's first child in front and puts the newest floor ahead of the
  // older ones, the order TowerLayout reads floors in.
  object->SetSiblingIndex(1);
  object->transform()->localPosition = {0, GameManager::floorDistance * static_cast<float>(floor), 0};
  auto* kitchen = object->GetComponent<KitchenController>();
  if (!kitchen) Log::Error("the kitchen template '", game.kitchenTemplate.name, "' carries no KitchenController");
  return kitchen;
}

// A floor's number is the list size before it is appended, so the first is 0. The record is set
// before Initialize, and the floor joins the list only afterwards. One failed floor ends the loop,
// since the same template would serve the rest.
void TowerBuilder::InitKitchen(GameManager& game, Restaurant& current) {
  for (KitchenData& record : current.kitchen) {
    KitchenController* kitchen = CreateFloor(game, static_cast<int>(game.kitchenController.size()));
    if (!kitchen) return;
    kitchen->kitchenData = &record;  // the saved record itself
    kitchen->Initialize();
    game.kitchenController.push_back(kitchen);
  }
}

void TowerBuilder::InitElevator(GameManager& game, Restaurant& current) {
  ElevatorController* elevator = game.elevator;
  if (!elevator) return;
  elevator->elevatorData = &current.elevator;
  elevator->kitchenController = &game.kitchenController;  // this very list: later floors are seen too
  elevator->Initialize();
}

void TowerBuilder::InitRestaurant(GameManager& game, Restaurant& current) {
  RestaurantController* restaurant = game.restaurant;
  if (!restaurant) return;
  restaurant->restaurantData = &current.restaurant;
  restaurant->Initialize();
}

// Unassigned profiles are skipped. kitchenFloor is a zero-based index into the list InitKitchen
// filled: with three floors, 0 to 2 find a post, while 3 or -1 leaves it null and ends in the
// logged error.
void TowerBuilder::InitManager(GameManager& game, Restaurant& current) {
  for (ManagerProfile& profile : current.profile) {
    if (!profile.assign) continue;
    ManagerController* post = nullptr;
    switch (profile.location) {
      case Location::Kitchen:
        if (profile.kitchenFloor >= 0 && profile.kitchenFloor < static_cast<int>(game.kitchenController.size()))
          post = game.kitchenController[profile.kitchenFloor]->managerController;
        break;
      case Location::Elevator: post = game.elevator ? game.elevator->managerController : nullptr; break;
      case Location::Restaurant: post = game.restaurant ? game.restaurant->managerController : nullptr; break;
    }
    if (!post) {
      Log::Error("an assigned manager has no post in this scene (", EnumName(profile.location), " floor ",
                 profile.kitchenFloor, "); it waits unassigned");
      continue;
    }
    // ManagerAssign takes no argument, so the profile has to be in place before the call.
    post->managerProfile = &profile;
    post->ManagerAssign();
  }
}

// On failure both lists are left as they were and the result is false.
bool TowerBuilder::AddFloor(GameManager& game, Restaurant& current) {
  KitchenController* kitchen = CreateFloor(game, static_cast<int>(game.kitchenController.size()));
  if (!kitchen) return false;
  // While it initialises the new floor is in neither list; it works on this record meanwhile.
  KitchenData record{1, static_cast<int>(current.kitchen.size()), 0};
  kitchen->kitchenData = &record;
  kitchen->Initialize();
  // The local record dies with this call, so the pointer must move to the stored entry. Appending
  // after Initialize also carries over whatever initialising wrote to the record.
  kitchen->kitchenData = &current.kitchen.push_back(record);  // from now on the saved record itself
  game.kitchenController.push_back(kitchen);
  // Refreshed only once both lists hold the new floor.
  if (game.barrier) game.barrier->Refresh();
  ElevatorController* elevator = game.elevator;
  // Only the very first floor starts a managed elevator here; later floors reach it through the
  // shared list.
  if (game.kitchenController.size() == 1 && elevator && elevator->managerController &&
      elevator->managerController->hasManager)
    elevator->StartTransport();
  return true;
}

// The two kitchen sums differ: with floors extracting 10 and 5 and only the first managed,
// managedKitchenExtraction gains 10 and kitchenExtraction 15. Missing controllers count as
// unmanaged and zero.
RestaurantBuilder::Figures TowerBuilder::Measure(const GameManager& game) const {
  auto managed = [](const ManagerController* m) { return m && m->hasManager; };
  Figures figures;
  figures.elevatorManaged = game.elevator && managed(game.elevator->managerController);
  figures.restaurantManaged = game.restaurant && managed(game.restaurant->managerController);
  for (const KitchenController* kitchen : game.kitchenController) {
    if (!kitchen) continue;
    double extraction = kitchen->kitchenProperties.totalExtraction;
    if (managed(kitchen->managerController)) figures.managedKitchenExtraction += extraction;
    if (kitchen->kitchenData) figures.kitchenExtraction += extraction;
  }
  figures.elevatorTransportation = game.elevator ? game.elevator->elevatorProperties.transportation : 0;
  figures.restaurantTransportation = game.restaurant ? game.restaurant->restaurantProperties.transportation : 0;
  return figures;
}

// Filled by position, so the order must follow the fields of Components; absent parts go in as
// null.
RestaurantBuilder::Components TowerBuilder::Parts(const GameManager& game) const {
  return {std::vector<Component*>(game.kitchenController.begin(), game.kitchenController.end()), game.elevator,
          game.restaurant, game.barrier, game.boostManager};
}
