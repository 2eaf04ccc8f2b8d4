#pragma once
// Scene content of the income boosts and the barrier: the boost popup, the main screen's boost
// control, and the unlock and barrier panels that stand in the slot above the newest floor. Each
// builder returns the component it made, with its scene references wired and its buttons bound.
// (A location's manager figure and skill button are built with the location's own prefab.)
//
// What the Game scene does with them:
//   RegisterManagersUi();                                   // once, with the other registrations
//   BoostManager* boosts = BuildBoostPopup(scene, popups);  // popups: screen canvas, order >= 100
//   WireBoostReadout(scene, boosts, mainScreen);
//   game->boostManager = boosts;
//   game->barrier = BuildBarrierPanel(scene, tower.nextFloor, {kFloorX, 0}, rating);

#include <string>

#include "platform/Math.h"

class BarrierController;
class BoostManager;
class GameObject;
class Rating;
class RestaurantMap;
class Scene;
struct MainScreen;

// Adds ManagerController, BoostController, BoostManager and BarrierController to the registry.
// Safe to call more than once.
void RegisterManagersUi();

// The BoostManager on its own object, and its popup (hidden) on `canvas`: the video offer with
// its two fill bars, the slots of the running boost items and the video button.
BoostManager* BuildBoostPopup(Scene& scene, GameObject* canvas);

// The main screen's boost control opens the popup and shows the multiplier and the time to its
// next change; a glow ring marks a running video boost.
void WireBoostReadout(Scene& scene, BoostManager* boosts, const MainScreen& screen);

// Both panels of the next floor on a world canvas in `slot` (the tower's slot above the top
// floor, which must stay active), centred at `roomCentre` of the slot, one floor in size. The
// rating prompt is shown when the first barrier is cleared; it may be null.
BarrierController* BuildBarrierPanel(Scene& scene, GameObject* slot, Vector2 roomCentre, Rating* rating);

// The roof's offer of the next restaurant, on its own world canvas in the same slot, and the
// RestaurantMap that runs it and the map; shown only while the tower is full.
RestaurantMap* BuildRestaurantOffer(Scene& scene, GameObject* slot, Vector2 roomCentre);
