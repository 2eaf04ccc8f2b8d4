#include "scenes/GameScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameProcess.h"
#include "managers/Inventory.h"
#include "managers/OverviewPopup.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "production/EarningsMeter.h"
#include "production/ObjectPool.h"
#include "production/ProductionBindings.h"
#include "production/RestaurantController.h"
#include "scenes/BottleneckGuide.h"
#include "scenes/CartoonUi.h"
#include "scenes/ClearOfBars.h"
#include "scenes/GameContent.h"
#include "scenes/DesktopKeys.h"
#include "scenes/MainScreen.h"
#include "scenes/ManagerPopupsUi.h"
#include "scenes/ManagersUi.h"
#include "scenes/ProductionPrefabs.h"
#include "scenes/RestaurantLook.h"
#include "scenes/RewardsUi.h"
#include "scenes/ServicesUi.h"
#include "scenes/TowerBuilder.h"
#include "scenes/TowerLayout.h"
#include "scenes/TowerScroll.h"
#include "scenes/UpgradePopupsUi.h"
#include "services/SettingPopup.h"

using UI = CartoonUi;

namespace {

// The tower in world units (100 art pixels a unit; the view is 5.4 units wide). Kitchens take the
// left 4.4 units, the elevator shaft the right 1.0; the hall stands on the street at y 0.
constexpr float kOrthographicSize = 4.8f;
constexpr float kPixelsPerUnit = Canvas::kScreenHeight / (2 * kOrthographicSize);
constexpr float kHallHeight = ProductionPrefabs::kHallHeight;
constexpr float kFloorWidth = 4.4f;
constexpr float kFloorX = ProductionPrefabs::kFloorX;  // centre of a kitchen floor and of the hall
constexpr float kShaftX = ProductionPrefabs::kShaftX;
constexpr float kShaftWidth = 1.0f;
constexpr float kStreetHeight = 1.4f;
constexpr float kRoofHeight = 1.7f;
// A floor's origin is the centre of its slot; the slot above the top floor holds the unlock panel
// and carries the roof on its top edge.
constexpr float kFirstFloorY = kHallHeight + GameManager::floorDistance / 2;

// Sorting orders of the scenery, below everything the production chain draws.
constexpr int kSceneryOrder = -100;
constexpr int kFacadeOrder = -90;

constexpr int kMainScreenOrder = 10;
constexpr int kPopupOrder = 100;  // game popups
constexpr int kDialogOrder = 200;  // messages and the rating prompt, over any popup

constexpr Color kRoad = Color::FromHex(0x56505CFF);

// The first restaurant's look; the restaurant being played dresses the tower when the scene starts.
Configuration::City FirstLook() {
  Configuration::City city;
  city.name = kGameTitle;
  city.look = {Color::FromHex(0x8ED6F5FF), Color::FromHex(0xB8614AFF), Color::FromHex(0x4A5868FF), "game/roof"};
  return city;
}

SpriteRenderer* Sprite(Scene& scene, const std::string& name, GameObject* parent, const std::string& sprite,
                       Vector2 position, Vector2 size, int sortingOrder, Color color = Color::White()) {
  GameObject* o = scene.CreateGameObject(name, parent);
  o->transform()->localPosition = {position.x, position.y, 0};
  auto* s = o->AddComponent<SpriteRenderer>();
  s->sprite = sprite;
  s->size = size;
  s->sortingOrder = sortingOrder;
  s->color = color;
  return s;
}

struct Tower {
  GameObject* root = nullptr;
  TowerLayout* layout = nullptr;
  GameObject* hall = nullptr;  // the restaurant's place at street level
  GameObject* shaft = nullptr;  // the elevator's place
  GameObject* nextFloor = nullptr;  // the slot of the unlock or barrier panel (sibling 0)
};

void BuildStreet(Scene& scene, GameObject* root) {
  Sprite(scene, "Street", root, "game/street", {0, -kStreetHeight / 2}, {Canvas::kScreenWidth / kPixelsPerUnit,
                                                                         kStreetHeight}, kSceneryOrder + 2);
  // The road runs on below the street picture, so a view pulled down never shows the sky there.
  Sprite(scene, "Ground", root, "", {0, -kStreetHeight - 2}, {8, 4}, kSceneryOrder + 1, kRoad);
}

// The restaurant's name on the roof's billboard, in the roof picture's own pixels.
Text* BuildBillboard(Scene& scene, GameObject* roof, const std::string& title) {
  GameObject* board = scene.CreateGameObject("Billboard", roof);
  board->transform()->localPosition = {-0.3f, 0.2f, 0};
  auto* canvas = board->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->worldScale = 1 / kPixelsPerUnit;
  canvas->worldSize = {236, 62};
  board->AddComponent<RectTransform>();
  Text* name = UI::Label(scene, "Name", board, title, 34, UI::kRibbon, {0.5f, 0.5f}, {0, 0}, {228, 58});
  name->outline = false;
  return name;
}

// The slot above the top floor: the unlock or barrier panel stands in it, the roof on top of it.
GameObject* BuildNextFloor(Scene& scene, GameObject* kitchenContent, RestaurantLook* look) {
  GameObject* slot = scene.CreateGameObject("NextFloor", kitchenContent);
  float half = GameManager::floorDistance / 2;
  SpriteRenderer* roof = Sprite(scene, "Roof", slot, look->fallback.look.roof, {0, half + kRoofHeight / 2},
                                {Canvas::kScreenWidth / kPixelsPerUnit, kRoofHeight}, kSceneryOrder + 5);
  look->roof = roof;
  look->billboard = BuildBillboard(scene, roof->gameObject(), look->fallback.name);
  return slot;
}

Tower BuildTower(Scene& scene, Camera* camera) {
  Tower tower;
  tower.root = scene.CreateGameObject("Tower");
  auto* look = tower.root->AddComponent<RestaurantLook>();
  look->fallback = FirstLook();
  look->sky = camera;
  const Configuration::Look& first = look->fallback.look;
  BuildStreet(scene, tower.root);
  SpriteRenderer* facade = Sprite(scene, "Facade", tower.root, "", {kFloorX, 0}, {kFloorWidth + 0.16f, 1},
                                  kFacadeOrder, first.facade);
  SpriteRenderer* shaftBack = Sprite(scene, "ShaftBack", tower.root, "", {kShaftX, 0}, {kShaftWidth - 0.08f, 1},
                                     kFacadeOrder, first.shaft);
  look->facade = facade;
  look->shaft = shaftBack;

  tower.hall = scene.CreateGameObject("Hall", tower.root);
  tower.hall->transform()->localPosition = {kFloorX, kHallHeight / 2, 0};
  tower.shaft = scene.CreateGameObject("Shaft", tower.root);
  tower.shaft->transform()->localPosition = {kShaftX, 0, 0};

  GameObject* kitchenContent = scene.CreateGameObject("KitchenContent", tower.root);
  tower.layout = kitchenContent->AddComponent<TowerLayout>();
  tower.layout->floorDistance = GameManager::floorDistance;
  tower.layout->firstFloorY = kFirstFloorY;
  tower.layout->roofHeight = GameManager::floorDistance / 2 + kRoofHeight;
  // Both columns run from the street to the top of the unlock slot.
  tower.layout->facade = facade;
  tower.layout->shaft = shaftBack;
  tower.layout->columnBottomY = 0;
  tower.layout->columnTopOffset = GameManager::floorDistance / 2;
  tower.nextFloor = BuildNextFloor(scene, kitchenContent, look);
  return tower;
}

Camera* BuildCamera(Scene& scene, TowerScroll*& scroll) {
  GameObject* o = scene.CreateGameObject("Main Camera");
  auto* camera = o->AddComponent<Camera>();
  camera->orthographicSize = kOrthographicSize;
  camera->background = FirstLook().look.sky;
  scroll = o->AddComponent<TowerScroll>();
  // Lowest: the bottom bar covers the road and leaves the pavement in view.
  float barUnits = MainScreen::kBottomBarHeight / kPixelsPerUnit;
  scroll->lowestY = -0.45f - barUnits + kOrthographicSize;
  // Highest: the roof top just clears the balances along the top.
  scroll->roofMargin = MainScreen::kTopBarHeight / kPixelsPerUnit + 0.1f;
  scroll->topBarUnits = MainScreen::kTopBarHeight / kPixelsPerUnit;
  scroll->bottomBarUnits = barUnits;
  scroll->uiSortingLimit = kMainScreenOrder;
  o->transform()->localPosition = {0, scroll->lowestY, -10};
  return camera;
}

void WireMainScreen(const MainScreen& screen, GameManager* game) {
  game->mainScreenCash = screen.cash;
  game->mainScreenDiamond = screen.diamond;
  game->idleCashText = screen.idleCash;
  game->tienda = screen.shop;
}

// Lump sums (offline earnings, bought cash) burst from the middle of the view and fly to the
// cash balance; the spawner rides with the camera so it is always in view.
CoinItemPool* BuildCoinBurst(Scene& scene, Camera* camera) {
  Vector3 at = camera->transform()->position();
  return ProductionPrefabs::BuildCoinBurst(scene, camera->gameObject(), {at.x, at.y, 0});
}

struct Chain {
  ElevatorController* elevator = nullptr;
  RestaurantController* restaurant = nullptr;
};

// Popups in the order they draw: the later over the earlier.
void BuildPopups(Scene& scene, const MainScreen& screen, GameManager* game, const Chain& chain, CoinItemPool* coins) {
  GameObject* popups = UI::ScreenCanvas(scene, "Popups", kPopupOrder);
  BoostManager* boosts = BuildBoostPopup(scene, popups);
  WireBoostReadout(scene, boosts, screen);
  game->boostManager = boosts;

  BuildKitchenPopup(scene, popups);
  BuildElevatorPopup(scene, popups, chain.elevator);
  BuildRestaurantPopup(scene, popups, chain.restaurant);
  BuildManagerPopup(scene, popups);
  OverviewPopup* overview = BuildOverviewPopup(scene, popups, chain.elevator, chain.restaurant);
  screen.overview->BindClick(overview, "Show");
  Inventory* inventory = BuildInventory(scene, popups, boosts);
  screen.inventory->BindClick(inventory, "Show", {true});

  Transform* coinTarget = screen.cashIcon->transform();
  BuildShop(scene, popups, game, coins, coinTarget);
  SettingPopup* settings = BuildSettingPopup(scene, popups);
  screen.settings->BindClick(settings, "Show", {true});
  // Welcome-back earnings open at start, over everything but the dialogs.
  BuildOfflinePopup(scene, popups, coins, coinTarget);
}

// Every class the scene's buttons and the console reach; each registration may run again.
void RegisterSceneClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterServices();
  RegisterProductionBindings();
  RegisterManagersUi();
  RegisterManagerPopupClasses();
  RegisterUpgradePopupClasses();
  RegisterRewards();
  Registry::Instance().Add<TowerLayout>();
  Registry::Instance().Add<TowerScroll>();
  Registry::Instance().Add<DesktopKeys>();
  Registry::Instance().Add<EarningsMeter>();
  Registry::Instance().Add<BottleneckGuide>();
}

}  // namespace

void BuildGameScene(Scene& scene) {
  RegisterSceneClasses();
  TowerScroll* scroll = nullptr;
  Camera* camera = BuildCamera(scene, scroll);
  // The record is read when the data manager wakes, before anything else asks for it.
  scene.CreateGameObject("DataManager")->AddComponent<DataManager>();
  // Every single instance the scene uses is built here; none is left to a lookup to create.
  scene.CreateGameObject("GameProcess")->AddComponent<GameProcess>();
  scene.CreateGameObject("ObjectPool")->AddComponent<ObjectPool>();
  BuildServiceObjects(scene);
  scene.CreateGameObject("DesktopKeys")->AddComponent<DesktopKeys>();
  GameObject* dialogs = UI::ScreenCanvas(scene, "Dialogs", kDialogOrder);
  Rating* rating = BuildRating(scene, dialogs);
  BuildNotification(scene, dialogs);
  GameManager* game = CreateGameManager(scene);

  Tower tower = BuildTower(scene, camera);
  scroll->tower = tower.layout;
  game->kitchenContent = tower.layout->transform();
  Chain chain{ProductionPrefabs::BuildElevator(scene, tower.shaft),
              ProductionPrefabs::BuildRestaurant(scene, tower.hall)};
  game->barrier = BuildBarrierPanel(scene, tower.nextFloor, {kFloorX, 0}, rating);
  RestaurantMap* map = BuildRestaurantOffer(scene, tower.nextFloor, {kFloorX, 0});

  MainScreen screen = MainScreen::Build(scene, kMainScreenOrder);
  WireMainScreen(screen, game);
  scroll->hallButton = screen.hall->gameObject();
  auto* meter = scene.CreateGameObject("EarningsMeter")->AddComponent<EarningsMeter>();
  meter->readout = screen.earnings;
  meter->delivered = chain.restaurant->onDelivered.Subscribe([m = ComponentRef<EarningsMeter>(meter)](double cash) {
    if (EarningsMeter* live = m.get()) live->Add(cash);
  });
  screen.hall->BindClick(scroll, "ScrollToHall");
  CoinItemPool* coins = BuildCoinBurst(scene, camera);
  BuildPopups(scene, screen, game, chain, coins);
  BuildRestaurantMap(scene, UI::ScreenCanvas(scene, "MapPopup", kPopupOrder), map, screen.map);
  BuildFreeDiamonds(scene, screen);
  // After the boosts exist: the restaurant pays deliveries through them.
  ProductionPrefabs::Connect(game, chain.elevator, chain.restaurant);
  auto* guide = scene.CreateGameObject("BottleneckGuide")->AddComponent<BottleneckGuide>();
  guide->game = game;
  guide->hand = UI::Element(scene, "GuideHand", screen.canvas, {0.5f, 0.5f}, {0, 0}, {46, 46});
  UI::Picture(guide->hand, "ui/hand_pointer")->raycastTarget = false;  // the tap belongs to the badge
  auto* clear = guide->hand->AddComponent<ClearOfBars>();
  clear->topBar = MainScreen::kTopBarHeight;
  clear->bottomBar = MainScreen::kBottomBarHeight;
  guide->hand->SetActive(false);
  // A bought floor comes into view with the panel for the next one.
  scroll->kitchenUnlocked = game->onKitchenUnlocked.Subscribe([view = ComponentRef<TowerScroll>(scroll)] {
    if (TowerScroll* s = view.get()) s->FollowRoof();
  });
}
