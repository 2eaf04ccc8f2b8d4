#pragma once
// Scene content of the rewards and the store: the boost-item inventory, the offline-earnings
// popup, the free-diamond slot of the main screen and the shop with its product arrays.
//
// Wiring for whoever builds the Game scene:
//   - RegisterRewards() once at start-up (adds the classes to the registry).
//   - Build after the data manager, the service objects and GameManager, so the saved record is
//     read before these wake (the inventory makes its rows and the offline popup computes its
//     amount when they wake).
//   - The popups go on a screen canvas above the main screen (sortingOrder 100 or more), under the
//     dialogs: the shop asks for confirmation through Notification.
//   - BuildInventory: bind the main screen's inventory button to Inventory.Show with true; the
//     boost readouts of the inventory (BoostManager.inventoryEffective, inventoryRemaining) are
//     set here when the boost manager is given.
//   - BuildShop sets GameManager.shopScreenCash and shopScreenDiamond to the shop's own balance
//     texts (drop any placeholder that set them) and binds GameManager.tienda (set it first) to
//     ShopManager.ShowPopup with true; the shop makes tienda interactable when it starts.
//   - coinPool and coinTarget: the CoinItemPool that pays lump sums and the cash display the
//     coins fly to (the main screen's cash text). Without a pool the amount is credited at once.
//   - BuildFreeDiamonds takes the main screen's free-diamond slot and binds its two faces.

#include <vector>

#include "expansion/ShopManager.h"
#include "platform/Prefab.h"

class BoostManager;
class CoinItemPool;
class GameManager;
class GameObject;
class GetFreeCoin;
class Inventory;
class OfflinePopup;
class Button;
class RestaurantMap;
class Scene;
class Transform;
struct MainScreen;

// The classes of this content in the registry. Safe to call more than once.
void RegisterRewards();

Inventory* BuildInventory(Scene& scene, GameObject* canvas, BoostManager* boosts);
// One row of the inventory: icon, duration, count and the use button.
Prefab InventoryRowPrefab();

OfflinePopup* BuildOfflinePopup(Scene& scene, GameObject* canvas, CoinItemPool* coinPool, Transform* coinTarget);

// The component on its own object, bound to the main screen's free-diamond slot.
GetFreeCoin* BuildFreeDiamonds(Scene& scene, const MainScreen& screen);

// The map popup (hidden) on `canvas`, one row per configured restaurant, opened by mapButton.
void BuildRestaurantMap(Scene& scene, GameObject* canvas, RestaurantMap* map, Button* mapButton);

ShopManager* BuildShop(Scene& scene, GameObject* canvas, GameManager* game, CoinItemPool* coinPool,
                       Transform* coinTarget);

// What the shop sells, in button order; the labels are set by BuildShop.
std::vector<ShopManager::CoinProduct> ShopCoinProducts();
std::vector<ShopManager::BoostProduct> ShopBoostProducts();
