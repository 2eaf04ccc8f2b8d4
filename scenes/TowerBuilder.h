#pragma once
// The Game scene's RestaurantBuilder: builds GameManager's kitchen floors from the saved record,
// hands the elevator and the restaurant their records, re-attaches the assigned managers, and
// starts the barrier and the boosts; later it adds bought floors and reads the live figures
// income is computed from. It sits on GameManager's own object.

#include "core/RestaurantBuilder.h"

class GameManager;
class KitchenController;
class Scene;

class TowerBuilder : public RestaurantBuilder {
 public:
  void Build(GameManager& game, Restaurant* current) override;
  bool AddFloor(GameManager& game, Restaurant& current) override;
  Figures Measure(const GameManager& game) const override;
  Components Parts(const GameManager& game) const override;

 private:
  static void InitKitchen(GameManager& game, Restaurant& current);
  static void InitElevator(GameManager& game, Restaurant& current);
  static void InitRestaurant(GameManager& game, Restaurant& current);
  static void InitManager(GameManager& game, Restaurant& current);
  // A new floor from kitchenTemplate under kitchenContent, directly after the container's first
  // child, placed floorDistance above the floor below it. Null when the scene lacks a part.
  static KitchenController* CreateFloor(GameManager& game, int floor);
};

// A new object "GameManager" carrying GameManager and its TowerBuilder: how the Game scene, and
// every test or benchmark that plays a restaurant, makes one.
GameManager* CreateGameManager(Scene& scene);
