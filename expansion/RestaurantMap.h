#pragma once
// More restaurants once the tower is full. The roof of a restaurant with kitchen.maxFloor
// kitchens offers the next configured restaurant for cash; buying it appends a new restaurant
// record and travels there. The map lists the owned restaurants and travels between them. Only
// the current restaurant runs: the one left is stamped as at a pause, the record is stored, and
// the Game scene is built again from it, so the one arrived at catches up its offline earnings,
// barrier, boosts and manager timers from its own stamp exactly as after time away.

#include <string>
#include <vector>

#include "core/Configuration.h"
#include "platform/Component.h"
#include "platform/Event.h"

class Button;
class GameObject;
class Image;
class Text;
struct Database;

class RestaurantMap : public Component {
 public:
  // One line of the map, for the restaurant of the same index.
  struct Row {
    GameObject* root = nullptr;
    Text* name = nullptr;
    Text* floors = nullptr;  // "12/30 floors"
    Text* idleCash = nullptr;  // "1.5K/s"
    Button* travel = nullptr;  // hidden on the current restaurant's row
    GameObject* here = nullptr;  // "You are here" on the current restaurant's row
  };

  static inline RestaurantMap* instance = nullptr;

  const Configuration* config = &Configuration::Loaded();  // borrowed
  GameObject* popup = nullptr;  // the map card
  std::vector<Row> rows;  // as many as configured restaurants; the unowned ones are hidden
  GameObject* mapButton = nullptr;  // the main-screen button, shown once a second restaurant exists
  // The roof's offer of the next restaurant.
  GameObject* offer = nullptr;
  Text* offerName = nullptr;
  Text* offerPrice = nullptr;
  Image* offerButton = nullptr;
  std::string buttonEnableSprite;
  std::string buttonDisableSprite;
  bool opened = false;  // the restaurant being played was just bought (for the analytics event)

  void Awake() override;
  // Subscribes to the cash and floor events and shows the button and the offer.
  void Start() override;
  void OnDestroy() override;

  void Show();
  void Hide();
  // Redraws the rows, the map button and the roof offer from the record.
  void Refresh();

  // The configured entry after the owned restaurants, or null when every one is owned.
  const Configuration::City* NextCity() const;
  // Cash price of the next restaurant; 0 when there is none.
  double OpenPrice() const;
  // The current restaurant is full and a next one is configured.
  bool CanOpen() const;
  // Buys the next restaurant and travels there; nothing when it cannot be opened or afforded.
  void OpenRestaurant();
  // Leaves the current restaurant for the owned one at index; nothing for the current one or
  // an index outside the list.
  void Travel(int index);

  // The configured name of the restaurant at index ("Restaurant 4" past the list).
  std::string CityName(int index) const;

  template <class B>
  static void Bind(B& b) {
    using M = RestaurantMap;
    b.Method("Show", &M::Show);
    b.Method("Hide", &M::Hide);
    b.Method("Refresh", &M::Refresh);
    b.Method("OpenRestaurant", &M::OpenRestaurant);
    b.Method("Travel", &M::Travel);
    b.Method("CityName", &M::CityName);
    b.Property("openPrice", [](const M& m) { return m.OpenPrice(); });
    b.Property("canOpen", [](const M& m) { return m.CanOpen(); });
    b.Field("popup", &M::popup);
    b.Field("mapButton", &M::mapButton);
    b.Field("offer", &M::offer);
    b.Field("offerName", &M::offerName);
    b.Field("offerPrice", &M::offerPrice);
    b.Field("offerButton", &M::offerButton);
    b.Property("rowName", [](const M& m) { return m.Texts(&Row::name); });
    b.Property("rowFloors", [](const M& m) { return m.Texts(&Row::floors); });
    b.Property("rowIdleCash", [](const M& m) { return m.Texts(&Row::idleCash); });
  }

 private:
  Database* Record() const;
  // The texts of one column of the visible rows, for the console.
  std::vector<std::string> Texts(Text* Row::*column) const;
  void RefreshOffer(double cash);
  void Leave(int index, bool bought);
  bool subscribed_ = false;
  Subscription cashChange_;
  Subscription kitchenUnlocked_;
};
