/*
 * Picks the configured city for the saved restaurant index and puts its colours, roof picture and
 * name on those scene references that are set.
 */
#include "scenes/RestaurantLook.h"

#include <algorithm>

#include "core/DataManager.h"
#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Text.h"

void RestaurantLook::Start() { Apply(Current()); }

const Configuration::City& RestaurantLook::Current() const {
  const DataManager* data = DataManager::Instance();
  if (!config || config->cities.empty() || !data) return fallback;
  int last = static_cast<int>(config->cities.size()) - 1;
  // The index is held inside the list: with three cities, 7 gives entry 2 and -1 gives entry 0.
  // The empty check above keeps last from being -1.
  return config->cities[static_cast<size_t>(std::clamp(data->database.targetRestaurant, 0, last))];
}

void RestaurantLook::Apply(const Configuration::City& city) {
  if (sky) sky->background = city.look.sky;
  if (facade) facade->color = city.look.facade;
  if (shaft) shaft->color = city.look.shaft;
  if (roof) roof->sprite = city.look.roof;
  if (billboard) {
    billboard->text = city.name;
    billboard->fontSize = city.name.size() > 12 ? 28 : 34;  // a long name still fits the board
  }
}
