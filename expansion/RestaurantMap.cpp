/*
 * Draws the map and the roof offer from the saved record, and changes restaurants by storing a new
 * targetRestaurant and loading the scene again. After Start, a cash change redraws just the offer,
 * while an unlocked kitchen redraws the rows as well. OpenRestaurant and Travel check their own
 * conditions and then both go through Leave, which does the saving, retargeting and loading in a
 * fixed order. The count of owned restaurants also serves as the index of the next city to buy.
 */
#include "expansion/RestaurantMap.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/Loading.h"
#include "services/SoundManager.h"
#include "services/Tracking.h"

void RestaurantMap::Awake() { instance = this; }

void RestaurantMap::OnDestroy() {
  // Another map may already have registered itself; its pointer must survive the end of this one.
  if (instance == this) instance = nullptr;
}

void RestaurantMap::Start() {
  GameManager* game = GameManager::Instance();
  // The flag keeps a repeated Start from subscribing twice. Without a GameManager it stays false,
  // so a later Start can still subscribe.
  if (game && !subscribed_) {
    cashChange_ = game->onCashChange.Subscribe([this](double cash) { RefreshOffer(cash); });
    kitchenUnlocked_ = game->onKitchenUnlocked.Subscribe([this] { Refresh(); });
    subscribed_ = true;
  }
  ::Show(popup, false);
  Refresh();
}

Database* RestaurantMap::Record() const {
  DataManager* data = DataManager::Instance();
  return data ? &data->database : nullptr;
}

std::string RestaurantMap::CityName(int index) const {
  if (config && index >= 0 && index < static_cast<int>(config->cities.size()))
    return config->cities[static_cast<size_t>(index)].name;
  return "Restaurant " + std::to_string(index + 1);
}

const Configuration::City* RestaurantMap::NextCity() const {
  const Database* record = Record();
  if (!record || !config) return nullptr;
  // Cities are bought in list order: with 2 restaurants owned, the next is cities[2], the third
  // entry.
  size_t owned = record->restaurant.size();
  return owned < config->cities.size() ? &config->cities[owned] : nullptr;
}

double RestaurantMap::OpenPrice() const {
  const Configuration::City* next = NextCity();
  // A price of 0 would look affordable, which is why OpenRestaurant asks CanOpen before it reads
  // this.
  return next ? next->price : 0;
}

bool RestaurantMap::CanOpen() const {
  const Database* record = Record();
  // NextCity is also null without a config, so passing this test is what allows config to be used
  // below.
  if (!record || !NextCity()) return false;
  int target = record->targetRestaurant;
  if (target < 0 || target >= static_cast<int>(record->restaurant.size())) return false;
  return static_cast<int>(record->restaurant[target].kitchen.size()) >= config->kitchen.maxFloor;
}

void RestaurantMap::Show() {
  // A cash change does not redraw the rows, so their income and floor counts are brought up to
  // date before the card appears.
  Refresh();
  ::Show(popup, true);
  SoundManager::Instance()->Play("Popup");
  if (Tracking::instance) Tracking::instance->UI_Interaction("RestaurantMap", "Show");
}

void RestaurantMap::Hide() {
  ::Show(popup, false);
  if (Tracking::instance) Tracking::instance->UI_Interaction("RestaurantMap", "ClosePopup");
}

void RestaurantMap::Refresh() {
  const Database* record = Record();
  if (!record) return;
  int owned = static_cast<int>(record->restaurant.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    // Rows past the owned count have no record behind them; they are hidden and skipped before the
    // list is indexed.
    bool visible = static_cast<int>(i) < owned;
    ::Show(row.root, visible);
    if (!visible) continue;
    const Restaurant& restaurant = record->restaurant[i];
    bool current = static_cast<int>(i) == record->targetRestaurant;
    Write(row.name, CityName(static_cast<int>(i)));
    Write(row.floors, std::to_string(restaurant.kitchen.size()) + "/" + std::to_string(config->kitchen.maxFloor) +
                          " floors");
    Write(row.idleCash, GameUtilities::Currencies::Convert(restaurant.idleCash) + "/s");
    ::Show(row.travel ? row.travel->gameObject() : nullptr, !current);
    ::Show(row.here, current);
  }
  ::Show(mapButton, owned > 1);
  RefreshOffer(record->cash);
}

void RestaurantMap::RefreshOffer(double cash) {
  bool open = CanOpen();
  ::Show(offer, open);
  if (!open) return;
  // Not null here, because CanOpen has just required a next city.
  const Configuration::City* next = NextCity();
  Write(offerName, next->name);
  Write(offerPrice, GameUtilities::Currencies::Convert(next->price));
  // Cash equal to the price is enough, matching the test in OpenRestaurant.
  if (offerButton) offerButton->sprite = cash >= next->price ? buttonEnableSprite : buttonDisableSprite;
}

void RestaurantMap::OpenRestaurant() {
  Database* record = Record();
  GameManager* game = GameManager::Instance();
  if (!record || !game || !CanOpen()) return;
  // Read before the new record is appended; afterwards NextCity would already mean the city after
  // this one.
  double price = OpenPrice();
  if (record->cash < price) return;  // the button face already says so
  // SetCash is given the change, not the new balance. Paying before Leave puts the lower balance
  // into the record that gets stored.
  game->SetCash(-price);
  // A new game's building; cash, diamonds, items and settings belong to the player and stay.
  record->restaurant.emplace_back(*config);
  // The new restaurant is the last one: with one owned before, the list now holds 2 and the index
  // is 1.
  Leave(static_cast<int>(record->restaurant.size()) - 1, true);
}

void RestaurantMap::Travel(int index) {
  const Database* record = Record();
  if (!record || index < 0 || index >= static_cast<int>(record->restaurant.size())) return;
  // Choosing the restaurant already being played just closes the map, with no save and no scene
  // load.
  if (index == record->targetRestaurant) {
    Hide();
    return;
  }
  Leave(index, false);
}

void RestaurantMap::Leave(int index, bool bought) {
  DataManager* data = DataManager::Instance();
  if (!data) return;
  Database& record = data->database;
  // Kept because targetRestaurant is overwritten before the tracking and log calls need the old
  // index.
  int from = record.targetRestaurant;
  // The one left is stamped and stored as at a pause; the one arrived at keeps the stamp it was
  // left with, so its catch-ups measure the whole time it stood still.
  data->SaveDatabase();
  // Has to sit between the two writes: set earlier, the stamp would land on the restaurant arrived
  // at and erase its time away; set later, the stored record would still point to the old one.
  record.targetRestaurant = index;
  data->StoreAsIs();
  if (Tracking::instance) Tracking::instance->Restaurant_Travel(CityName(from), CityName(index), bought);
  Log::Info("travelling from restaurant ", from, " to ", index);
  // Building the scene again reads the stored record and starts it as after time away.
  if (!SceneManager::LoadScene(Loading::kGameScene)) Log::Error("there is no Game scene to travel to");
}

// The member pointer picks the column, so one loop serves names, floors and incomes. Hidden rows
// are left out, since Refresh does not fill them.
std::vector<std::string> RestaurantMap::Texts(Text* Row::*column) const {
  std::vector<std::string> texts;
  for (const Row& row : rows)
    if (row.root && row.root->activeSelf() && row.*column) texts.push_back((row.*column)->text);
  return texts;
}
