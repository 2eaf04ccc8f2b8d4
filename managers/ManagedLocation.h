#pragma once
// What a location that a manager works at offers the roster and the overview: its kind, its
// manager post and its live figures. The kitchen floors, the elevator and the restaurant
// implement it, so managers/ reads them without naming them. The implementers are scene
// components, and the two conversions below go between the two views of one object.

#include "core/Database.h"

class Component;
class ManagerController;

class ManagedLocation {
 public:
  // The location as it stands now.
  struct View {
    Location location = Location::Kitchen;
    ManagerController* controller = nullptr;  // its post; null until the scene sets it
    bool saved = false;  // its saved record is bound (floor and level below are read from it)
    int floor = 0;  // a kitchen's floor from 0; 0 for the elevator and the restaurant
    int level = 0;
    double output = 0;  // food per second: a kitchen's totalExtraction, else its transportation
  };
  virtual View ManagedView() const = 0;

  // Null for null, or for a component that is no location.
  static Component* AsComponent(const ManagedLocation* location);
  static ManagedLocation* Of(Component* component);

 protected:
  ~ManagedLocation() = default;
};
