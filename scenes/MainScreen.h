#pragma once
// The main screen: the overlay that stays over the tower. Balances and the idle income along the
// top, the boost readout and the free-diamond slot under them, and the shop, overview,
// inventory and settings buttons along the bottom. Build makes the elements; the Game scene
// hands them to the classes that write or open them.

class Button;
class GameObject;
class Scene;
class Text;

struct MainScreen {
  GameObject* canvas = nullptr;
  Text* cash = nullptr;
  Text* diamond = nullptr;
  Text* idleCash = nullptr;
  Text* earnings = nullptr;  // what deliveries earn per second now, boosts included
  GameObject* cashIcon = nullptr;  // where bought and offline cash flies to

  // Tapping the boost control opens the boost popup; the multiplier badge (the parent object of
  // boostEffective) is shown only while income is boosted.
  Button* boost = nullptr;
  Text* boostEffective = nullptr;
  Text* boostRemaining = nullptr;

  // One slot, two faces: the day's free claim, or a video once the claim is used.
  GameObject* freeDiamonds = nullptr;
  GameObject* freeCashButton = nullptr;
  GameObject* watchAdsButton = nullptr;
  GameObject* watchAdsLabel = nullptr;
  Text* watchAdsRemaining = nullptr;
  GameObject* freeNotification = nullptr;  // attention marker while the free claim waits

  Button* shop = nullptr;  // not interactable until the shop has started
  Button* overview = nullptr;
  Button* inventory = nullptr;
  Button* settings = nullptr;
  // In the top bar's middle, shown by the tower scroll while the hall is out of view.
  Button* hall = nullptr;
  // Under the boost control; opens the restaurant map once a second restaurant exists.
  Button* map = nullptr;

  // The screen canvas with every element, unbound.
  static MainScreen Build(Scene& scene, int sortingOrder);
  // Canvas units the balances take at the top and the button bar at the bottom: the camera keeps
  // the street and the roof between them.
  static constexpr float kTopBarHeight = 190;
  static constexpr float kBottomBarHeight = 128;
};
