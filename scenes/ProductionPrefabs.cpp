#include "scenes/ProductionPrefabs.h"

// Sections: helpers · manager slot · kitchen floor · cook and waiter · pickups · elevator ·
// restaurant · wiring.

#include <array>

#include "core/GameManager.h"
#include "managers/BoostController.h"
#include "managers/BoostManager.h"
#include "managers/ManagerController.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "production/CoinItem.h"
#include "production/CoinItemPool.h"
#include "production/ElevatorController.h"
#include "production/JumpCash.h"
#include "production/KitchenController.h"
#include "production/RandomChef.h"
#include "production/RestaurantController.h"
#include "production/TransporterController.h"
#include "production/WaiterController.h"
#include "scenes/CartoonUi.h"
#include "scenes/ClearOfBars.h"
#include "scenes/MainScreen.h"

using UI = CartoonUi;
using P = ProductionPrefabs;

namespace {

// ---- Helpers ----

constexpr float kCanvasScale = 0.01f;  // world units per canvas unit: one canvas unit per art pixel
constexpr float kFigureScale = 0.95f;
constexpr Color kBadge = Color::FromHex(0x3A2A1ACC);
constexpr Color kMoney = Color::FromHex(0xFFE066FF);

GameObject* Object(GameObject& parent, const std::string& name, Vector2 at) {
  GameObject* o = parent.scene()->CreateGameObject(name, &parent);
  o->transform()->localPosition = {at.x, at.y, 0};
  return o;
}

SpriteRenderer* Sprite(GameObject& parent, const std::string& name, const std::string& sprite, Vector2 at,
                       Vector2 size, int order) {
  auto* s = Object(parent, name, at)->AddComponent<SpriteRenderer>();
  s->sprite = sprite;
  s->size = size;
  s->sortingOrder = order;
  return s;
}

// A figure standing with its feet at `at`.
SkeletonAnimation* Figure(GameObject& parent, const std::string& name, const std::string& skeleton,
                          const std::string& skin, Vector2 at, const std::string& clip) {
  auto* figure = Object(parent, name, at)->AddComponent<SkeletonAnimation>();
  figure->skeleton = skeleton;
  figure->scale = {kFigureScale, kFigureScale};
  figure->sortingOrder = P::kFigureOrder;
  if (!skin.empty()) figure->SetSkin(skin);
  if (!clip.empty()) figure->SetAnimation(0, clip, true);
  return figure;
}

// A world canvas centred at `at`, `size` in canvas units.
GameObject* WorldCanvas(GameObject& parent, const std::string& name, Vector2 at, Vector2 size,
                        float scale = kCanvasScale, int order = P::kCanvasOrder) {
  GameObject* o = Object(parent, name, at);
  auto* canvas = o->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->worldScale = scale;
  canvas->worldSize = size;
  canvas->sortingOrder = order;
  o->AddComponent<RectTransform>();
  return o;
}

// A light amount with its dark pill behind it.
Text* Readout(Scene& scene, GameObject* canvas, const std::string& name, Vector2 at, Vector2 size) {
  GameObject* pill = UI::Element(scene, name, canvas, {0.5f, 0.5f}, at, size);
  UI::Picture(pill, "ui/hud_bar");
  return UI::Label(scene, "Text", pill, "0", size.y * 0.62f, kMoney, {0.5f, 0.5f}, {0, 1}, size);
}

// The upgrade button showing "Level \n<n>", with the three affordability arrows above it.
Text* LevelButton(Scene& scene, GameObject* canvas, Vector2 at, Component* target, const std::string& operation,
                  std::array<GameObject*, 3>& arrows) {
  Button* button = UI::ArtButton(scene, "Upgrade", canvas, "", "ui/button_orange", {0.5f, 0.5f}, at, {84, 52},
                                 target, operation);
  Text* level = UI::Label(scene, "Level", button->gameObject(), "Level \n1", 17, Color::White(), {0.5f, 0.5f},
                          {0, 2}, {80, 46});
  for (int i = 0; i < 3; ++i) {
    GameObject* arrow = UI::Element(scene, "LevelUp" + std::to_string(i), canvas, {0.5f, 0.5f},
                                    {at.x - 22 + 22.0f * i, at.y + 38}, {22, 22});
    UI::Picture(arrow, "ui/icon_upgrade");
    arrow->SetActive(false);
    arrows[i] = arrow;
  }
  return level;
}

// A round button that starts a location's work.
void TapButton(Scene& scene, GameObject* canvas, Vector2 at, const std::string& icon, Component* target,
               const std::string& operation) {
  Button* button = UI::ArtButton(scene, "Tap", canvas, "", "ui/button_green_square", {0.5f, 0.5f}, at, {54, 54},
                                 target, operation);
  UI::Picture(UI::Element(scene, "Icon", button->gameObject(), {0.5f, 0.5f}, {0, 3}, {36, 36}), icon);
}

// A pointing hand for a tutorial step, hidden until the step shows it. Its fingertip is 5 left
// of and 21 above its centre: place it so the tip lands inside the control it points at.
GameObject* Hint(Scene& scene, GameObject* canvas, const std::string& name, Vector2 at) {
  GameObject* hand = UI::Element(scene, name, canvas, {0.5f, 0.5f}, at, {46, 46});
  UI::Picture(hand, "ui/hand_pointer");
  auto* clear = hand->AddComponent<ClearOfBars>();
  clear->topBar = MainScreen::kTopBarHeight;
  clear->bottomBar = MainScreen::kBottomBarHeight;
  hand->SetActive(false);
  return hand;
}

// ---- Manager slot ----

// The location's manager: a hire button while nobody works here; once assigned, the figure (a tap
// opens the roster), its skill button while Ready, the countdown and the boost glow.
void ManagerSlot(GameObject& root, ManagerController* manager, BoostController* boost, Component* location,
                 Vector2 feet) {
  Scene& scene = *root.scene();
  manager->boostController = boost;

  GameObject* empty = WorldCanvas(root, "EmptyManager", {feet.x, feet.y + 0.45f}, {70, 70});
  Button* hire = UI::ArtButton(scene, "Hire", empty, "", "ui/button_blue_square", {0.5f, 0.5f}, {0, 0}, {56, 56},
                               location, "ShowManagerProfile");
  UI::Picture(UI::Element(scene, "Icon", hire->gameObject(), {0.5f, 0.5f}, {0, 3}, {38, 38}), "ui/icon_hire");
  manager->emptyManager = empty;

  GameObject* target = Object(root, "Manager", feet);
  manager->boostEffect = Sprite(*target, "BoostEffect", "game/sparkle", {0, 0.6f}, {1.1f, 1.1f},
                                P::kFigureOrder - 1)->gameObject();
  manager->boostEffect->SetActive(false);
  Sprite(*target, "Shadow", "game/shadow", {0, 0.02f}, {0.7f, 0.18f}, P::kFurnitureOrder + 1);
  manager->skeletonGraphic = Figure(*target, "Figure", "manager", "", {0, 0}, "Idle");

  GameObject* controls = WorldCanvas(*target, "Controls", {0, 0.75f}, {90, 170});
  auto* figureTap = UI::Element(scene, "FigureTap", controls, {0.5f, 0.5f}, {0, -20}, {70, 120})
                        ->AddComponent<Button>();
  UI::Paint(figureTap->gameObject(), Color::FromHex(0xFFFFFF00));  // invisible, but takes the tap
  figureTap->BindClick(location, "ShowManagerProfile");
  Button* skill = UI::ArtButton(scene, "Skill", controls, "", "ui/button_purple_square", {0.5f, 1}, {0, -22},
                                {42, 42}, manager, "ManagerActivate");
  manager->skillSprite = UI::Picture(UI::Element(scene, "Icon", skill->gameObject(), {0.5f, 0.5f}, {0, 2}, {30, 30}), "");
  manager->activeButton = skill->gameObject();
  manager->timeText = UI::Label(scene, "Time", controls, "", 18, Color::White(), {0.5f, 1}, {0, -22}, {90, 26});
  manager->targetManager = target;
  target->SetActive(false);
}

// ---- Kitchen floor ----

void BuildChefs(GameObject& root, KitchenController* k) {
  GameObject* stove = Object(root, "Chefs", {-1.9f, P::kFloorLine});
  GameObject** slots[] = {&k->CocineroBlanco, &k->cocineroNegro, &k->cocineraBlanco, &k->cocineraNegro};
  const char* skins[] = {"CocineroBlanco", "cocineroNegro", "cocineraBlanco", "cocineraNegro"};
  for (int i = 0; i < 4; ++i) {
    SkeletonAnimation* chef = Figure(*stove, skins[i], "chef", skins[i], {0, 0}, "");
    chef->gameObject()->AddComponent<RandomChef>()->animator = chef;
    *slots[i] = chef->gameObject();
  }
}

void BuildFloorCanvas(GameObject& root, KitchenController* k) {
  Scene& scene = *root.scene();
  // The canvas covers the room; its units are the art's pixels from the room's centre.
  GameObject* canvas = WorldCanvas(root, "FloorCanvas", {P::kFloorX, 0}, {440, 200});
  // Above the cooks' walk, clear of the manager's post and the stock readout.
  GameObject* badge = UI::Element(scene, "FloorBadge", canvas, {0.5f, 0.5f}, {0, 72}, {52, 52});
  UI::Paint(badge, kBadge, 26)->raycastTarget = false;
  k->floorText = UI::Label(scene, "Floor", badge, "1", 28, Color::White(), {0.5f, 0.5f}, {0, 1}, {52, 52});
  k->cashText = Readout(scene, canvas, "Stock", {158, 22}, {104, 32});
  k->levelText = LevelButton(scene, canvas, {-160, 50}, k, "ShowKitchenProperties", k->levelUp);
  TapButton(scene, canvas, {-64, 12}, "ui/icon_kitchen", k, "StartWorking");
  k->tutorial_2 = Hint(scene, canvas, "Tutorial2", {-44, -12});
}

void BuildKitchenFloor(GameObject& root) {
  auto* k = root.AddComponent<KitchenController>();
  k->boostController = root.AddComponent<BoostController>();
  k->managerController = root.AddComponent<ManagerController>();
  Sprite(root, "Room", "game/kitchen_floor", {P::kFloorX, 0}, {4.4f, 2.0f}, P::kRoomOrder);
  Sprite(root, "Shaft", "game/elevator_shaft", {P::kShaftX, 0}, {1.0f, 2.0f}, P::kRoomOrder);
  Sprite(root, "Pile", "game/food_pile", {1.28f, P::kFloorLine + 0.3f}, {0.77f, 0.59f}, P::kFurnitureOrder);
  BuildChefs(root, k);

  // The cooks walk between the prep table and the deposit pad beside the shaft; the pad leaves
  // room for five of them 0.2 apart before the shaft.
  GameObject* cooks = Object(root, "Cooks", {0, 0});
  k->kitchenGroup = cooks->transform();
  k->exploitedPoint = Object(*cooks, "PrepTable", {-0.6f, P::kFloorLine})->transform();
  k->gatheringPoint = Object(*cooks, "Deposit", {0.88f, P::kFloorLine})->transform();
  k->transporterTemplate = P::TransporterPrefab();

  ManagerSlot(root, k->managerController, k->boostController, k, {0.3f, P::kFloorLine});
  BuildFloorCanvas(root, k);
  // The step-5 hand points at the hire button.
  k->tutorial_5 = Hint(*root.scene(), root.Find("EmptyManager"), "Tutorial5", {22, -22});
}

// ---- Cook and waiter ----

template <class Worker>
void Looks(GameObject& root, Worker* worker, const std::string& skeleton, bool faceLeft) {
  GameObject** slots[] = {&worker->lila, &worker->moreno, &worker->rubio};
  const char* skins[] = {"lila", "moreno", "rubio"};
  for (int i = 0; i < 3; ++i) {
    SkeletonAnimation* figure = Figure(root, skins[i], skeleton, skins[i], {0, 0}, "Idle_01");
    figure->flipX = faceLeft;  // the first walk of a trip goes left
    *slots[i] = figure->gameObject();
  }
  Sprite(root, "Shadow", "game/shadow", {0, 0.02f}, {0.6f, 0.15f}, P::kFurnitureOrder + 1);
}

void BuildCook(GameObject& root) {
  auto* cook = root.AddComponent<TransporterController>();
  Looks(root, cook, "chef", true);
}

void BuildWaiter(GameObject& root) {
  auto* waiter = root.AddComponent<WaiterController>();
  // The counter is on the left and the elevator stock on the right: the first walk goes right.
  Looks(root, waiter, "waiter", false);
  GameObject* canvas = WorldCanvas(root, "Load", {0, 1.25f}, {110, 34});
  waiter->cashText = UI::Label(*root.scene(), "Amount", canvas, "", 24, kMoney, {0.5f, 0.5f}, {0, 0}, {110, 34});
  waiter->cashText->gameObject()->SetActive(false);
}

// ---- Pickups ----

void BuildJumpCash(GameObject& root) {
  auto* jump = root.AddComponent<JumpCash>();
  jump->anim = root.AddComponent<LegacyAnimation>();
  jump->anim->clip = "JumpCash";
  GameObject* canvas = WorldCanvas(root, "Canvas", {0, 0}, {180, 48}, kCanvasScale, P::kFlyingOrder);
  UI::Picture(UI::Element(*root.scene(), "Icon", canvas, {0.5f, 0.5f}, {-62, 0}, {34, 34}), "ui/icon_cash");
  jump->cashText = UI::Label(*root.scene(), "Amount", canvas, "", 30, kMoney, {0.5f, 0.5f}, {18, 0}, {130, 44});
  jump->cashText->alignment = TextAlign::Left;
}

void BuildCoin(GameObject& root) {
  root.AddComponent<CoinItem>()->movementSpeed = 4;
  auto* pulse = root.AddComponent<LegacyAnimation>();
  pulse->clip = "CoinPulse";
  auto* picture = root.AddComponent<SpriteRenderer>();
  picture->sprite = "game/coin";
  picture->size = {0.36f, 0.36f};
  picture->sortingOrder = P::kPickupOrder;
  picture->overScreen = true;  // it flies to the cash balance on the screen, over popups too
}

}  // namespace

Prefab ProductionPrefabs::KitchenFloorPrefab() { return {"KitchenFloor", BuildKitchenFloor}; }
Prefab ProductionPrefabs::TransporterPrefab() { return {"Transporter", BuildCook}; }
Prefab ProductionPrefabs::WaiterPrefab() { return {"Waiter", BuildWaiter}; }
Prefab ProductionPrefabs::JumpCashPrefab() { return {"JumpCash", BuildJumpCash}; }
Prefab ProductionPrefabs::CoinPrefab() { return {"CoinItem", BuildCoin}; }

// ---- Elevator ----

namespace {

// The moving cabin: its load on top, the load bar and the operator in its window, and the
// loading bar above it, so all of it rides along.
void BuildCabin(GameObject& cabin, ElevatorController* e) {
  Scene& scene = *cabin.scene();
  Sprite(cabin, "Body", "game/elevator_cabin", {0, 0}, {0.84f, 1.04f}, P::kCabinOrder);
  SkeletonAnimation* operatorFigure = Figure(cabin, "Operator", "operator", "", {-0.1f, -0.42f}, "Idle");
  operatorFigure->scale = {0.52f, 0.52f};
  operatorFigure->sortingOrder = P::kCabinOrder + 1;

  // The cabin's own canvas is scaled so the full load bar (116 units) spans the window's height.
  constexpr float scale = 0.5f / ElevatorController::kFullBarHeight;
  GameObject* canvas = WorldCanvas(cabin, "CabinCanvas", {0, 0}, {0.84f / scale, 1.04f / scale}, scale);
  // In these units the window spans x -65..65 and y -70..46, exactly the bar's full height.
  e->cabinText = UI::Label(scene, "Load", canvas, "0", 40, kMoney, {0.5f, 0.5f}, {0, 84}, {180, 52});
  GameObject* bar = UI::Element(scene, "Bar", canvas, {0.5f, 0.5f}, {50, -12}, {20, ElevatorController::kFullBarHeight});
  UI::Paint(bar, Color::FromHex(0x3A2A1A55), 6)->raycastTarget = false;
  GameObject* fill = UI::Element(scene, "Fill", bar, {0.5f, 0}, {0, 0}, {16, 0});
  fill->GetComponent<RectTransform>()->pivot = {0.5f, 0};
  UI::Paint(fill, UI::kGreen, 5)->raycastTarget = false;
  e->productFill = fill->GetComponent<RectTransform>();

  GameObject* progressCanvas = WorldCanvas(cabin, "ProgressCanvas", {0, 0.66f}, {96, 20});
  e->processFill = UI::ProgressBar(scene, "Progress", progressCanvas, {0.5f, 0.5f}, {0, 0}, {92, 16});
  e->progress = progressCanvas;
  e->progress->SetActive(false);

  // The cabin itself is the elevator's tap control.
  GameObject* tapCanvas = WorldCanvas(cabin, "TapCanvas", {0, 0}, {84, 104});
  auto* tap = UI::Stretched(scene, "Tap", tapCanvas)->AddComponent<Button>();
  UI::Paint(tap->gameObject(), Color::FromHex(0xFFFFFF00));  // invisible, but takes the tap
  tap->BindClick(e, "StartTransport");
  e->tutorial_3 = Hint(scene, tapCanvas, "Tutorial3", {34, -30});
}

void BuildElevatorControls(GameObject& root, ElevatorController* e) {
  Scene& scene = *root.scene();
  // Over the shaft's foot, above the cabin's home.
  GameObject* canvas = WorldCanvas(root, "ShaftCanvas", {0, 1.2f}, {100, 240});
  e->levelText = LevelButton(scene, canvas, {0, 70}, e, "ShowElevatorProperties", e->levelUp);

  // The elevator stock waits on the hall floor beside the shaft door, where waiters load.
  float line = P::kHallHeight / 2 + P::kHallLine;
  constexpr float stockX = -0.9f;  // clear of the shaft, which starts 0.5 left of its centre
  Sprite(root, "Stock", "game/food_pile", {stockX, line + 0.3f}, {0.77f, 0.59f}, P::kFurnitureOrder);
  // High enough that a loading waiter's head stays under the readout.
  GameObject* stock = WorldCanvas(root, "StockCanvas", {stockX, line + 1.15f}, {90, 34});
  e->cashText = Readout(scene, stock, "Stock", {0, 0}, {84, 30});
  GameObject* fx = Object(root, "ProductFX", {stockX, line + 0.55f});
  Sprite(*fx, "Sparkle", "game/sparkle", {-0.25f, 0.1f}, {0.3f, 0.3f}, P::kFigureOrder + 2);
  Sprite(*fx, "Sparkle2", "game/sparkle", {0.28f, 0.25f}, {0.22f, 0.22f}, P::kFigureOrder + 2);
  fx->SetActive(false);
  e->productFX = fx;
}

}  // namespace

ElevatorController* ProductionPrefabs::BuildElevator(Scene& scene, GameObject* shaft) {
  GameObject* root = scene.CreateGameObject("Elevator", shaft);
  scene.HoldActivation();  // wake the parts only once they are wired
  auto* e = root->AddComponent<ElevatorController>();
  e->boostController = root->AddComponent<BoostController>();
  e->managerController = root->AddComponent<ManagerController>();
  Sprite(*root, "ShaftFoot", "game/elevator_shaft_base", {0, kHallHeight / 2}, {1.0f, kHallHeight}, kRoomOrder);
  e->cabinPoint = Object(*root, "CabinHome", {0, kCabinHomeY})->transform();
  GameObject* cabin = Object(*root, "Cabin", {0, kCabinHomeY});
  e->targetCabin = cabin->transform();
  BuildCabin(*cabin, e);
  BuildElevatorControls(*root, e);
  // The elevator's manager stands in the hall beside its stock, apart from the restaurant's.
  ManagerSlot(*root, e->managerController, e->boostController, e, {-1.6f, kHallHeight / 2 + kHallLine});
  scene.ReleaseActivation();
  return e;
}

// ---- Restaurant ----

RestaurantController* ProductionPrefabs::BuildRestaurant(Scene& scene, GameObject* hall) {
  GameObject* root = scene.CreateGameObject("Restaurant", hall);
  scene.HoldActivation();
  auto* r = root->AddComponent<RestaurantController>();
  r->boostController = root->AddComponent<BoostController>();
  r->managerController = root->AddComponent<ManagerController>();
  Sprite(*root, "Front", "game/restaurant_front", {0, 0}, {4.4f, kHallHeight}, kRoomOrder);
  Sprite(*root, "Counter", "game/restaurant_counter", {-1.31f, kHallLine + 0.52f}, {1.5f, 1.04f}, kFurnitureOrder);

  // Waiters rest in a line from the counter's end leftwards and load at the elevator stock.
  GameObject* waiters = Object(*root, "Waiters", {0, 0});
  r->restaurantGroup = waiters->transform();
  r->gatheringPoint = Object(*waiters, "Counter", {-0.4f, kHallLine})->transform();
  r->exploitedPoint = Object(*waiters, "ElevatorStock", {1.45f, kHallLine})->transform();
  r->jumpCashPosition = Object(*root, "JumpCash", {-0.6f, 0.1f})->transform();
  r->waiterTemplate = WaiterPrefab();
  r->jumpCashTemplate = JumpCashPrefab();

  GameObject* canvas = WorldCanvas(*root, "HallCanvas", {0, 0}, {440, 240});
  r->levelText = LevelButton(scene, canvas, {-160, 66}, r, "ShowRestaurantProperties", r->levelUp);
  TapButton(scene, canvas, {-86, 40}, "ui/icon_restaurant", r, "StartTransport");  // beside the level button
  r->tutorial_4 = Hint(scene, canvas, "Tutorial4", {-66, 6});
  ManagerSlot(*root, r->managerController, r->boostController, r, {-0.1f, kHallLine});
  scene.ReleaseActivation();
  return r;
}

CoinItemPool* ProductionPrefabs::BuildCoinBurst(Scene& scene, GameObject* parent, Vector3 position) {
  GameObject* root = scene.CreateGameObject("CoinItemPool", parent);
  root->transform()->SetPosition(position);
  auto* burst = root->AddComponent<CoinItemPool>();
  burst->coinTemplate = CoinPrefab();
  burst->coinParent = root->transform();
  return burst;
}

// ---- Wiring ----

void ProductionPrefabs::Connect(GameManager* game, ElevatorController* elevator, RestaurantController* restaurant) {
  if (game) {
    game->kitchenTemplate = KitchenFloorPrefab();
    game->elevator = elevator;
    game->restaurant = restaurant;
  }
  if (restaurant) {
    restaurant->elevatorController = elevator;
    restaurant->gameManager = game;
    if (game) restaurant->boostManager = game->boostManager;
  }
  // One hand for step 4: the elevator shows it when food arrives, the restaurant's tap hides it.
  if (elevator && restaurant) elevator->tutorial_4 = restaurant->tutorial_4;
}
