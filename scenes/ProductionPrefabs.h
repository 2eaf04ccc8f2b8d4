#pragma once
// The production chain's scene content: the kitchen floor template with its chefs, cooks,
// texts, arrows and buttons; the elevator with its cabin and operator; the restaurant hall with
// its counter and waiters; the pooled flying amount and cash pickups.
//
// World layout, in world units (100 art pixels a unit), matching the tower of the Game scene:
// a floor's origin is the centre of its slot, the room 4.4 wide centred at x -0.5 with the
// elevator shaft 1.0 wide at x 2.2 on its right; the hall's origin is the centre of the 4.4 × 2.4
// street-level room; the elevator's origin is the foot of the shaft (x 2.2, street level).
// Cooks walk the plank line 0.52 below a floor's origin; waiters walk the hall line 0.94 below
// the hall's origin; the cabin's origin is its centre and it stops at a floor's origin.
//
// Every location carries its own BoostController and ManagerController (with the manager
// figure, the hire placeholder and the skill button), so a manager can be assigned to it.

#include <string>

#include "platform/Math.h"
#include "platform/Prefab.h"

class CoinItemPool;
class ElevatorController;
class GameManager;
class GameObject;
class RestaurantController;
class Scene;

struct ProductionPrefabs {
  // Where things stand, in the local units described above.
  static constexpr float kFloorX = -0.5f;  // centre of a room (floors and hall)
  static constexpr float kShaftX = 2.2f;  // centre of the shaft, from a floor's origin
  static constexpr float kFloorLine = -0.52f;  // cooks' feet, from a floor's origin
  static constexpr float kHallLine = -0.94f;  // waiters' feet, from the hall's origin
  static constexpr float kHallHeight = 2.4f;
  static constexpr float kCabinHomeY = 0.78f;  // the cabin's home, above the street

  // Sorting orders: rooms under furniture under figures under the moving cabin and pickups.
  static constexpr int kRoomOrder = -80;
  static constexpr int kFurnitureOrder = -60;
  static constexpr int kFigureOrder = 0;
  static constexpr int kCabinOrder = 20;
  static constexpr int kPickupOrder = 60;
  // World canvases of the chain (all world canvases draw after every sprite).
  static constexpr int kCanvasOrder = 10;
  static constexpr int kFlyingOrder = 40;

  // GameManager.kitchenTemplate: one floor with its KitchenController.
  static Prefab KitchenFloorPrefab();
  // KitchenController.transporterTemplate: a cook with its three looks.
  static Prefab TransporterPrefab();
  // RestaurantController.waiterTemplate.
  static Prefab WaiterPrefab();
  // RestaurantController.jumpCashTemplate: the amount that pops up with every delivery.
  static Prefab JumpCashPrefab();
  // CoinItemPool.coinTemplate: one flying cash pickup.
  static Prefab CoinPrefab();

  // The elevator under the shaft's foot (`shaft`: the object at x 2.2, street level).
  static ElevatorController* BuildElevator(Scene& scene, GameObject* shaft);
  // The restaurant hall under `hall` (the object at the centre of the street-level room).
  static RestaurantController* BuildRestaurant(Scene& scene, GameObject* hall);
  // A burst spawner for lump sums (offline earnings, shop cash) at a world point.
  static CoinItemPool* BuildCoinBurst(Scene& scene, GameObject* parent, Vector3 position);

  // The references across the three: GameManager's template, elevator and restaurant, the
  // restaurant's elevator and central objects, and the step-4 hint the elevator shows and the
  // restaurant hides (one object).
  static void Connect(GameManager* game, ElevatorController* elevator, RestaurantController* restaurant);
};
