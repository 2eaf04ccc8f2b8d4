// The object pool and what it recycles: flying amounts with every delivery and bursts of cash
// pickups for lump sums. Once the queues hold enough copies, nothing new is ever created.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ProductionWorld.h"
#include "core/GameUtilities.h"

namespace production_test {
namespace {

using PoolTest = World;

GameObject* Marker(Scene& scene, const std::string& name) { return scene.CreateGameObject(name); }

TEST_F(PoolTest, QueuesAreFirstInFirstOutAndCreatedOnFirstUse) {
  StartWorld();
  Prefab prefab{"Thing", [](GameObject&) {}};
  ObjectPool::Prespawn(prefab, 2);
  EXPECT_EQ(ObjectPool::Available("Thing"), 2);
  ObjectPool::Prespawn(prefab, 5);  // the queue exists: nothing more
  EXPECT_EQ(ObjectPool::Created("Thing"), 2);

  GameObject* first = ObjectPool::Spawn(prefab, {1, 2, 0}, 30);
  GameObject* second = ObjectPool::Spawn(prefab, {0, 0, 0}, 0);
  GameObject* third = ObjectPool::Spawn(prefab, {0, 0, 0}, 0);  // the queue is empty: a new copy
  EXPECT_EQ(ObjectPool::Created("Thing"), 3);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->transform()->position(), (Vector3{1, 2, 0}));
  EXPECT_FLOAT_EQ(first->transform()->rotation(), 30);
  EXPECT_EQ(third->name, "Thing");

  ObjectPool::Despawn(second);
  ObjectPool::Despawn(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(ObjectPool::Spawn(prefab, {}, 0), second);  // the oldest comes back first
  EXPECT_EQ(ObjectPool::Spawn(prefab, {}, 0), first);

  // An object whose name has no queue yet makes one.
  GameObject* stray = Marker(*scene, "Stray");
  ObjectPool::Despawn(stray);
  EXPECT_EQ(ObjectPool::Available("Stray"), 1);
  EXPECT_FALSE(stray->activeSelf());
}

TEST_F(PoolTest, AFlyingAmountGoesBackAfterItsClipAndTheNextDeliveryReusesIt) {
  StartWorld([](Database& record) { AddKitchens(record, {0}); });
  Hall()->SetCash(40);
  GameObject* flying = Hall()->jumpCashPosition->gameObject()->GetChild(0);
  auto* jump = flying->GetComponent<JumpCash>();
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(jump->cashText->text, "80");
  EXPECT_EQ(flying->transform()->position(), Hall()->jumpCashPosition->position());
  float life = jump->anim->ClipLength();
  ASSERT_GT(life, 0);

  // Back on the first frame at which its clip length has passed.
  int frames = static_cast<int>(std::ceil(life / kDt));
  Run((frames - 1) * kDt);
  EXPECT_TRUE(flying->activeSelf());
  Run(kDt);
  EXPECT_FALSE(flying->activeSelf());
  EXPECT_EQ(ObjectPool::Available("TestJumpCash"), 1);

  Hall()->SetCash(7);
  EXPECT_EQ(Hall()->jumpCashPosition->gameObject()->childCount(), 1u);
  EXPECT_TRUE(flying->activeSelf());
  EXPECT_EQ(jump->cashText->text, "14");
  EXPECT_EQ(ObjectPool::Created("TestJumpCash"), 1);
}

TEST_F(PoolTest, AFlyingAmountWithoutAClipGoesBackAtOnce) {
  StartWorld();
  Prefab bare{"BareJump", [](GameObject& root) { root.AddComponent<JumpCash>(); }};
  GameObject* o = ObjectPool::Spawn(bare, {}, 0);
  o->GetComponent<JumpCash>()->Init(5);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(ObjectPool::Available("BareJump"), 1);
}

TEST_F(PoolTest, DeliveriesCreateNothingOnceThePoolHasWarmedUp) {
  config.restaurant.bonusWaiterLevel = {1, 1, 1};  // four waiters deliver close together
  config.kitchen.bonusTransporterLevel = {1, 1};
  StartWorld([](Database& record) { AddKitchens(record, {0, 0, 0}); });
  for (int floor = 0; floor < 3; ++floor) AssignManager(Kitchen(floor)->managerController, Location::Kitchen, floor);
  AssignManager(Elevator()->managerController, Location::Elevator);
  AssignManager(Hall()->managerController, Location::Restaurant);
  int deliveries = 0;
  Subscription counted = game->onCashChange.Subscribe([&](double) { ++deliveries; });

  Run(120);
  ASSERT_GT(deliveries, 10);
  size_t components = scene->componentCount();
  int created = ObjectPool::Created("TestJumpCash");
  int warm = deliveries;
  Run(600);
  EXPECT_GT(deliveries - warm, 100);
  EXPECT_EQ(scene->componentCount(), components);
  EXPECT_EQ(ObjectPool::Created("TestJumpCash"), created);
  EXPECT_LE(created, 4);  // never more than were out at once
}

// The restaurant keeps a flying amount per waiter in the pool, parented where amounts appear, so
// even the first deliveries of a run create nothing; a new waiter brings its own.
TEST_F(PoolTest, EveryWaiterHasAFlyingAmountReadyBeforeItsFirstDelivery) {
  config.restaurant.bonusWaiterLevel = {1, 1, 1};
  StartWorld([](Database& record) { AddKitchens(record, {0, 0}); });
  for (int floor = 0; floor < 2; ++floor) AssignManager(Kitchen(floor)->managerController, Location::Kitchen, floor);
  AssignManager(Elevator()->managerController, Location::Elevator);
  AssignManager(Hall()->managerController, Location::Restaurant);
  GameObject* spot = Hall()->jumpCashPosition->gameObject();
  ASSERT_EQ(Hall()->waiterController.size(), 4u);
  EXPECT_EQ(ObjectPool::Created("TestJumpCash"), 4);
  EXPECT_EQ(ObjectPool::Available("TestJumpCash"), 4);
  EXPECT_EQ(spot->childCount(), 4u);
  int deliveries = 0;
  Subscription counted = game->onCashChange.Subscribe([&](double) { ++deliveries; });
  size_t components = scene->componentCount();

  Run(60);
  EXPECT_GT(deliveries, 8);
  EXPECT_EQ(scene->componentCount(), components);
  EXPECT_EQ(ObjectPool::Created("TestJumpCash"), 4);
  EXPECT_EQ(spot->childCount(), 4u);

  Hall()->SetWaiter(5);
  EXPECT_EQ(ObjectPool::Created("TestJumpCash"), 5);
  EXPECT_EQ(spot->childCount(), 5u);
}

struct BurstCase {
  int itemCount;
  double cash;
  double credited;  // itemCount × the rounded share
};

class BurstTest : public World, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, TheRecordHasEveryCoinsRoundedShareAtOnceAndTheLandingsAddNothing) {
  const BurstCase& c = GetParam();
  StartWorld();
  GameObject* spawner = scene->CreateGameObject("Burst");
  spawner->transform()->localPosition = {0, 3, 0};
  auto* burst = spawner->AddComponent<CoinItemPool>();
  burst->coinTemplate = CoinPrefab();
  burst->itemCount = c.itemCount;
  burst->spawnDeltaTime = 0.25f;
  GameObject* target = Child(*scene->CreateGameObject("Target"), "Cash", {2, 6});
  TakeSounds();

  double before = data->database.cash;
  burst->Pool(target->transform(), c.cash);
  // Owned before the first coin lands, so a save or a crash during the flight keeps it.
  EXPECT_EQ(data->database.cash, before + c.credited);
  EXPECT_EQ(game->mainScreenCash->text, GameUtilities::Currencies::Convert(before + c.credited));
  Run(10);
  EXPECT_EQ(data->database.cash, before + c.credited);
  std::vector<std::string> sounds = TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Collect"), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Cash"), c.itemCount > 0 ? c.itemCount : 0);
  EXPECT_EQ(ObjectPool::Available("TestCoin"), ObjectPool::Created("TestCoin"));  // every coin is back
  EXPECT_EQ(burst->runningBursts(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shares, BurstTest,
                         ::testing::Values(BurstCase{3, 10, 9}, BurstCase{3, 11, 12}, BurstCase{2, 5, 4},
                                           BurstCase{1, 2.5, 2}, BurstCase{0, 10, 0}));

TEST_F(PoolTest, CoinsLeaveOneAfterAnotherAndAReusedCoinStartsAfresh) {
  StartWorld();
  GameObject* spawner = scene->CreateGameObject("Burst");
  auto* burst = spawner->AddComponent<CoinItemPool>();
  burst->coinTemplate = CoinPrefab();
  burst->itemCount = 3;
  burst->spawnDeltaTime = 0.5f;
  burst->randomRadius = 0.5f;
  // Far enough that the first coin is still flying when the third leaves.
  GameObject* target = scene->CreateGameObject("Target");
  target->transform()->localPosition = {0, 100, 0};

  burst->Pool(target->transform(), 30);
  EXPECT_EQ(ObjectPool::Created("TestCoin"), 1);  // the first leaves at once
  Run(0.375);
  EXPECT_EQ(ObjectPool::Created("TestCoin"), 1);
  Run(0.125);
  EXPECT_EQ(ObjectPool::Created("TestCoin"), 2);
  Run(0.5);
  EXPECT_EQ(ObjectPool::Created("TestCoin"), 3);
  // Each coin's first waypoint lies within the square around the spawner; the last is the target.
  for (size_t i = 0; i < spawner->childCount(); ++i) {
    auto* coin = spawner->GetChild(i)->GetComponent<CoinItem>();
    ASSERT_EQ(coin->path.size(), 2u);
    EXPECT_LE(std::abs(coin->path[0].x), 0.5f);
    EXPECT_LE(std::abs(coin->path[0].y), 0.5f);
    EXPECT_EQ(coin->path[1], (Vector3{0, 100, 0}));
    EXPECT_EQ(coin->cash, 10);
  }
  Run(10);
  ASSERT_EQ(ObjectPool::Available("TestCoin"), 3);

  // Reused: from the spawner, first waypoint first, the new share.
  target->transform()->localPosition = {1, -8, 0};
  burst->itemCount = 1;
  burst->Pool(target->transform(), 4);
  EXPECT_EQ(ObjectPool::Created("TestCoin"), 3);
  CoinItem* reused = nullptr;
  for (size_t i = 0; i < spawner->childCount(); ++i)
    if (spawner->GetChild(i)->activeSelf()) reused = spawner->GetChild(i)->GetComponent<CoinItem>();
  ASSERT_NE(reused, nullptr);
  EXPECT_EQ(reused->nodeIndex, 0);
  EXPECT_EQ(reused->cash, 4);
  EXPECT_TRUE(reused->movement);
  EXPECT_EQ(reused->transform()->position(), spawner->transform()->position());
  EXPECT_EQ(reused->path[1], (Vector3{1, -8, 0}));
}

TEST_F(PoolTest, AReturnedCoinForgetsItsFlight) {
  StartWorld();
  GameObject* o = ObjectPool::Spawn(CoinPrefab(), {}, 0);
  auto* coin = o->GetComponent<CoinItem>();
  coin->Init({{1, 1, 0}, {2, 2, 0}}, 5);
  coin->nodeIndex = 1;
  ObjectPool::Despawn(o);
  EXPECT_EQ(coin->cash, 0);
  EXPECT_EQ(coin->nodeIndex, 0);
  EXPECT_FALSE(coin->movement);
}

TEST_F(PoolTest, TheQueuesBelongToOneScene) {
  StartWorld();
  Prefab prefab{"Thing", [](GameObject&) {}};
  ObjectPool::Prespawn(prefab, 3);
  ASSERT_EQ(ObjectPool::Available("Thing"), 3);
  Scene other("Other");
  Scene::SetCurrent(&other);
  EXPECT_EQ(ObjectPool::Available("Thing"), 0);  // the other scene's copies are not handed out
  GameObject* fresh = ObjectPool::Spawn(prefab, {}, 0);
  EXPECT_EQ(fresh->scene(), &other);
  Scene::SetCurrent(scene.get());
}

}  // namespace
}  // namespace production_test
