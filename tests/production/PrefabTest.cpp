// The game's own production prefabs in the tower of the Game scene: every reference the
// classes need is wired, every tap control runs the right operation, every picture and figure
// exists, and the chain runs end to end on their geometry.

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "ProductionWorld.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "scenes/ProductionPrefabs.h"
#include "scenes/TowerBuilder.h"
#include "scenes/TowerLayout.h"

namespace production_test {
namespace {

// Each test calls StartTower before it touches Kitchen, Elevator or Hall. The helpers below then
// inspect the built objects: two walk the buttons under a root and compare operation names, one
// checks a manager's place before anyone is hired.
class PrefabTest : public World {
 protected:
  // The tower as the Game scene lays it out: the hall on the street, floors above it.
  void StartTower(std::function<void(Database&)> beforeStart = {}) {
    // The configuration, the current scene and the record are set in this order before any
    // component is added, so code that reads them while the tower is built finds this test's
    // values. The object pool also keeps its queues per current scene.
    Configuration::SetLoaded(config);
    scene = std::make_unique<Scene>("Game");
    Scene::SetCurrent(scene.get());
    data = DataManager::Instance();
    // The record is filled before the game manager exists. No kitchen is built by hand here: the
    // floors that tests reach through Kitchen(n) come from the entries added in this callback.
    if (beforeStart) beforeStart(data->database);
    scene->CreateGameObject("Tracking")->AddComponent<Tracking>();
    game = CreateGameManager(*scene);
    AddBalanceTexts();
    boosts = scene->CreateGameObject("BoostManager")->AddComponent<BoostManager>();
    game->boostManager = boosts;
    GameObject* tower = scene->CreateGameObject("Tower");
    GameObject* kitchens = scene->CreateGameObject("KitchenContent", tower);
    auto* layout = kitchens->AddComponent<TowerLayout>();
    // Positions are centres, hence the halves. With a hall 4 high and floors 3 apart, the hall
    // would sit at 2 and reach up to 4, the first floor would be centred at 5.5 and the second at
    // 8.5.
    layout->firstFloorY = ProductionPrefabs::kHallHeight + GameManager::floorDistance / 2;
    scene->CreateGameObject("NextFloor", kitchens);
    game->kitchenContent = kitchens->transform();
    GameObject* hall = scene->CreateGameObject("Hall", tower);
    hall->transform()->localPosition = {ProductionPrefabs::kFloorX, ProductionPrefabs::kHallHeight / 2, 0};
    GameObject* shaft = scene->CreateGameObject("Shaft", tower);
    shaft->transform()->localPosition = {ProductionPrefabs::kShaftX, 0, 0};
    // C++ leaves the order of these two builder calls open, so neither may rely on the other
    // having run. References between the two locations have to be made in Connect, once both
    // exist.
    ProductionPrefabs::Connect(game, ProductionPrefabs::BuildElevator(*scene, shaft),
                               ProductionPrefabs::BuildRestaurant(*scene, hall));
    // One frame lets the new components start. The events logged up to then belong to the set-up
    // and are dropped, so a test sees only what it causes itself.
    scene->Step(kDt);
    events.clear();
  }

  // A multiset keeps repeats, so an operation bound to two buttons must be expected twice.
  // Inactive objects are searched as well, because the manager's ability button stays hidden until
  // a manager is assigned. A button with no binding adds nothing.
  static std::multiset<std::string> Operations(GameObject* root) {
    std::vector<Button*> buttons;
    root->GetComponentsInChildren(buttons, true);
    std::multiset<std::string> out;
    for (Button* button : buttons)
      for (const Button::Binding& binding : button->onClick) out.insert(binding.operation);
    return out;
  }

  // Returns the first match in search order, so for an operation bound twice, such as
  // ShowManagerProfile, the second button is never reached. The result is null when nothing binds
  // the operation, and callers dereference it directly.
  static Button* ButtonFor(GameObject* root, const std::string& operation) {
    std::vector<Button*> buttons;
    root->GetComponentsInChildren(buttons, true);
    for (Button* button : buttons)
      for (const Button::Binding& binding : button->onClick)
        if (binding.operation == operation) return button;
    return nullptr;
  }

  // Holds only while the place is vacant: assigning a manager swaps the two figures, as the chain
  // test checks, so call this before AssignManager.
  static void ExpectManagerSlot(const ManagerController* m, const BoostController* boost) {
    EXPECT_EQ(m->boostController, boost);
    // The casts bring pointers of different types into one list. A failure therefore doesn't say
    // which field was null; count along the list in the debugger.
    for (const void* field : {static_cast<const void*>(m->timeText), static_cast<const void*>(m->skillSprite),
                              static_cast<const void*>(m->activeButton), static_cast<const void*>(m->emptyManager),
                              static_cast<const void*>(m->targetManager), static_cast<const void*>(m->boostEffect),
                              static_cast<const void*>(m->skeletonGraphic)})
      EXPECT_NE(field, nullptr);
    EXPECT_TRUE(m->emptyManager->activeSelf());
    EXPECT_FALSE(m->targetManager->activeSelf());
    EXPECT_TRUE(m->activeButton->IsChildOf(m->targetManager));  // hidden along with the figure
  }
};

TEST_F(PrefabTest, EveryLocationIsWired) {
  StartTower([](Database& record) { AddKitchens(record, {0}); });
  KitchenController* k = Kitchen(0);
  for (const void* field :
       {static_cast<const void*>(k->cashText), static_cast<const void*>(k->levelText),
        static_cast<const void*>(k->floorText), static_cast<const void*>(k->kitchenGroup),
        static_cast<const void*>(k->exploitedPoint), static_cast<const void*>(k->gatheringPoint),
        static_cast<const void*>(k->tutorial_2), static_cast<const void*>(k->tutorial_5),
        static_cast<const void*>(k->CocineroBlanco), static_cast<const void*>(k->cocineroNegro),
        static_cast<const void*>(k->cocineraBlanco), static_cast<const void*>(k->cocineraNegro),
        static_cast<const void*>(k->levelUp[0]), static_cast<const void*>(k->levelUp[2])})
    EXPECT_NE(field, nullptr);
  ExpectManagerSlot(k->managerController, k->boostController);
  // ASSERT rather than EXPECT, since the next line indexes the first transporter and must not run
  // on an empty list.
  ASSERT_EQ(k->transporterController.size(), 1u);
  EXPECT_NE(k->transporterController[0]->animator, nullptr);

  ElevatorController* e = Elevator();
  for (const void* field :
       {static_cast<const void*>(e->cashText), static_cast<const void*>(e->cabinText),
        static_cast<const void*>(e->levelText), static_cast<const void*>(e->processFill),
        static_cast<const void*>(e->cabinPoint), static_cast<const void*>(e->targetCabin),
        static_cast<const void*>(e->productFX), static_cast<const void*>(e->progress),
        static_cast<const void*>(e->productFill), static_cast<const void*>(e->tutorial_3),
        static_cast<const void*>(e->levelUp[1])})
    EXPECT_NE(field, nullptr);
  ExpectManagerSlot(e->managerController, e->boostController);
  EXPECT_EQ(e->tutorial_4, Hall()->tutorial_4);  // one hand for step 4

  RestaurantController* r = Hall();
  EXPECT_EQ(r->elevatorController, e);
  EXPECT_EQ(r->gameManager, game);
  EXPECT_EQ(r->boostManager, boosts);
  EXPECT_TRUE(r->jumpCashTemplate);
  ExpectManagerSlot(r->managerController, r->boostController);
  ASSERT_EQ(r->waiterController.size(), 1u);
  EXPECT_NE(r->waiterController[0]->cashText, nullptr);
}

TEST_F(PrefabTest, TapControlsRunTheLocationsOperations) {
  StartTower([](Database& record) { AddKitchens(record, {0}); });
  // The comparison is exact in both directions: a missing binding fails, and so does an extra or
  // repeated one. A new button in a prefab needs its operation added here.
  EXPECT_EQ(Operations(Kitchen(0)->gameObject()),
            (std::multiset<std::string>{"StartWorking", "ShowKitchenProperties", "ShowManagerProfile",
                                        "ShowManagerProfile", "ManagerActivate"}));
  EXPECT_EQ(Operations(Elevator()->gameObject()),
            (std::multiset<std::string>{"StartTransport", "ShowElevatorProperties", "ShowManagerProfile",
                                        "ShowManagerProfile", "ManagerActivate"}));
  EXPECT_EQ(Operations(Hall()->gameObject()),
            (std::multiset<std::string>{"StartTransport", "ShowRestaurantProperties", "ShowManagerProfile",
                                        "ShowManagerProfile", "ManagerActivate"}));

  // No frame runs between a click and its check, so each operation has to change the state within
  // Click itself. No manager is assigned, which leaves the tap as the trigger.
  ASSERT_TRUE(ButtonFor(Kitchen(0)->gameObject(), "StartWorking")->Click());
  EXPECT_FALSE(Kitchen(0)->transporterController[0]->isIdle);
  ASSERT_TRUE(ButtonFor(Elevator()->gameObject(), "StartTransport")->Click());
  EXPECT_TRUE(Elevator()->transporting);
  ASSERT_TRUE(ButtonFor(Hall()->gameObject(), "StartTransport")->Click());
  EXPECT_FALSE(Hall()->waiterController[0]->isIdle);
}

TEST_F(PrefabTest, EveryPictureAndFigureExists) {
  StartTower([](Database& record) { AddKitchens(record, {0, 0}); });
  // Delivering cash takes a flying amount from the pool into the scene, which puts its pictures
  // within reach of the scan below.
  Hall()->SetCash(10);  // a flying amount too
  std::set<std::string> missing;
  // An empty sprite name means no picture and passes. Names are paths below the art folder without
  // the extension, and the set reports a picture used many times once.
  auto check = [&](const std::string& sprite) {
    if (!sprite.empty() && !std::filesystem::exists(std::string(IDLE_ASSETS_DIR) + "/art/" + sprite + ".svg"))
      missing.insert(sprite);
  };
  int figures = 0;
  scene->ForEachComponent([&](Component* c) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(c)) check(s->sprite);
    if (auto* i = dynamic_cast<Image*>(c)) check(i->sprite);
    if (auto* f = dynamic_cast<SkeletonAnimation*>(c)) {
      ++figures;
      EXPECT_NE(f->data(), nullptr) << f->skeleton;
    }
  });
  // The message is evaluated only when the expectation fails, so begin() is never dereferenced on
  // an empty set.
  EXPECT_TRUE(missing.empty()) << *missing.begin();
  // Keeps the test from passing on a scan that met hardly any figures.
  EXPECT_GT(figures, 10);
  // The chef's object name doubles as its skin name, so renaming either one alone breaks this.
  for (GameObject* chef : {Kitchen(0)->CocineroBlanco, Kitchen(0)->cocineroNegro})
    EXPECT_EQ(chef->GetComponent<SkeletonAnimation>()->CurrentSkin(), chef->name);
}

TEST_F(PrefabTest, TheChainRunsOnThePrefabsGeometry) {
  StartTower([](Database& record) { AddKitchens(record, {0, 0}); });
  // With a manager at every location the chain runs without a single tap.
  for (int floor = 0; floor < 2; ++floor) AssignManager(Kitchen(floor)->managerController, Location::Kitchen, floor);
  AssignManager(Elevator()->managerController, Location::Elevator);
  AssignManager(Hall()->managerController, Location::Restaurant);
  EXPECT_FALSE(Kitchen(0)->managerController->emptyManager->activeSelf());
  EXPECT_TRUE(Kitchen(0)->managerController->targetManager->activeSelf());

  // Floors stand one above the other, the cabin stops level with each and comes home.
  EXPECT_FLOAT_EQ(Kitchen(1)->transform()->position().y - Kitchen(0)->transform()->position().y,
                  GameManager::floorDistance);
  double before = data->database.cash;
  // Starting values outside the cabin's travel, so the first frame replaces both.
  float highest = -10, lowest = 100;
  // Steps 720 frames one by one instead of using Run, because the cabin's height must be sampled
  // on each of them to catch its extremes.
  for (int frame = 0; frame < 90 * 8; ++frame) {
    scene->Step(kDt);
    highest = std::max(highest, Elevator()->targetCabin->position().y);
    lowest = std::min(lowest, Elevator()->targetCabin->position().y);
  }
  // As these are extremes, overshooting the top floor fails just like stopping short of it, and so
  // does dipping below the home point.
  EXPECT_NEAR(highest, Kitchen(1)->transform()->position().y, 1e-3);
  EXPECT_NEAR(lowest, Elevator()->cabinPoint->position().y, 1e-3);
  EXPECT_GT(data->database.cash, before);
  // Copies are counted under the prefab's own name, and those set aside for waiters in advance
  // count too. This shows that the game's prefab is in use, not how many deliveries were made.
  EXPECT_GT(ObjectPool::Created("JumpCash"), 0);
}

}  // namespace
}  // namespace production_test
