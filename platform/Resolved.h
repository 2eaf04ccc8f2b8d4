#pragma once
// What a registry path names: a JSON value, one bound object, or a list of bound objects.

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Registry.h"

struct Resolved {
  Json value;
  Target target;
  std::vector<Target> list;
  bool isList = false;
  bool isObject() const { return target.type != nullptr; }
};
