#pragma once
// The part of GameManager's work that needs the folders above core/: building the kitchen floors,
// the elevator, the restaurant, their managers, the barrier and the boosts from the saved record,
// and reading the locations' live figures. GameManager holds its locations as pointers it never
// follows; the one implementation (scenes/TowerBuilder) sits on GameManager's object and does.

#include <vector>

#include "platform/Component.h"

class GameManager;
struct Restaurant;

class RestaurantBuilder : public Component {
 public:
  // What income is computed from; outputs in food per second.
  struct Figures {
    bool elevatorManaged = false;
    bool restaurantManaged = false;
    double managedKitchenExtraction = 0;  // the floors that have a manager
    double kitchenExtraction = 0;  // every floor that has its saved record
    double elevatorTransportation = 0;
    double restaurantTransportation = 0;
  };
  // GameManager's references as plain components, for the console.
  struct Components {
    std::vector<Component*> kitchens;
    Component* elevator = nullptr;
    Component* restaurant = nullptr;
    Component* barrier = nullptr;
    Component* boostManager = nullptr;
  };

  // The first frame's start-up, in order: a floor per saved kitchen (into game.kitchenController),
  // the elevator, the restaurant, the assigned managers, the barrier and the boosts. `current` is
  // null when the record has no current restaurant; the floor list is emptied all the same.
  virtual void Build(GameManager& game, Restaurant* current) = 0;
  // Adds the next floor with a new saved kitchen appended to `current`; false when the scene
  // lacks a part to build it from.
  virtual bool AddFloor(GameManager& game, Restaurant& current) = 0;
  virtual Figures Measure(const GameManager& game) const = 0;
  virtual Components Parts(const GameManager& game) const = 0;
};
