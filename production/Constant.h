#pragma once
// Names and distances shared by the production chain.

#include <string>

struct Constant {
  // Animation state names of the kitchen figures.
  static const std::string idle;     // "Idle"
  static const std::string walking;  // "Walking"
  static const std::string collect;  // "Collect"
  static const std::string digging;  // "Digging"
  // World units between two kitchen floors; the elevator shaft is this long per floor.
  static constexpr float kitchenDistance = 2.0f;
};
