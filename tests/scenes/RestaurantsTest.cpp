// Later restaurants: the full tower's offer, buying one, travelling on the map and the catch-up
// of the restaurant travelled back to.

#include <fstream>
#include <sstream>

#include "core/DataManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "expansion/BarrierController.h"
#include "expansion/OfflinePopup.h"
#include "expansion/RestaurantMap.h"
#include "platform/ui/Text.h"
#include "production/RestaurantController.h"
#include "tests/scenes/GameSceneFixture.h"

namespace scenes_test {
namespace {

class RestaurantsTest : public GameSceneTest {
 protected:
  static const Configuration& Config() { return Configuration::Loaded(); }

  // A restaurant with `kitchens` floors at level 1, stamped now.
  static Restaurant Building(int kitchens) {
    Restaurant restaurant(Config());
    for (int k = 0; k < kitchens; ++k) restaurant.kitchen.push_back(KitchenData{1, k, 0});
    // Gives the next multiple of the step above the floor count. With a step of 5, 3 floors give 5
    // and 5 floors give 10, so a tower standing exactly on a multiple waits for the one after it.
    int step = Config().kitchen.barrierStep;
    restaurant.barrier.nextBarrierFloor = (kitchens / step + 1) * step;
    return restaurant;
  }

  // Has to run before StartGame, which is when the scene reads the record.
  void Store(const Database& record) { ASSERT_TRUE(prefs->SetString(Key(), ToJsonText(record))); }

  static RestaurantMap* Map() { return Scene::Current()->FindObjectOfType<RestaurantMap>(); }
  static Database& Live() { return DataManager::Instance()->database; }

  // Sets the clock to a new fixed time, so it stands still again afterwards; running frames does
  // not move it.
  static void MoveClock(int seconds) {
    Clock::SetFixed(Clock::Now() + std::chrono::seconds(seconds));
  }

  std::string EventLogText() const {
    std::ifstream file(dataDir / "events.jsonl");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(RestaurantsTest, OnlyAFullTowerOffersTheNextRestaurantAndOnlyEnoughCashBuysIt) {
  const double price = Config().cities.at(1).price;
  struct Case {
    int kitchens;
    double cash;
    bool offered;
    bool bought;
  };
  const int full = Config().kitchen.maxFloor;
  // Each case changes one condition: one floor too few with twice the price, a full tower 1
  // percent short, and a full tower with exactly the price, which is enough.
  for (const Case& c : {Case{full - 1, price * 2, false, false}, Case{full, price * 0.99, true, false},
                        Case{full, price, true, true}}) {
    SCOPED_TRACE(std::to_string(c.kitchens) + " kitchens, cash " + std::to_string(c.cash));
    Database record(Config());
    record.restaurant[0] = Building(c.kitchens);
    record.cash = c.cash;
    Store(record);
    StartGame();
    RestaurantMap* map = Map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->offer->activeSelf(), c.offered);
    EXPECT_FALSE(map->mapButton->activeSelf()) << "one restaurant needs no map";
    if (c.offered) { EXPECT_EQ(map->offerName->text, Config().cities[1].name); }
    // Called even where the offer is hidden, so the purchase itself has to refuse and not merely
    // its button.
    map->OpenRestaurant();
    Frames(2);
    EXPECT_EQ(Live().restaurant.size(), c.bought ? 2u : 1u);
    // Ends this scene so that the next case loads its own record from the store.
    SceneManager::Shutdown();
  }
}

TEST_F(RestaurantsTest, BuyingTheNextRestaurantStartsANewBuildingThereAndThePlayerKeepsTheRest) {
  const double price = Config().cities.at(1).price;
  Database record(Config());
  record.restaurant[0] = Building(Config().kitchen.maxFloor);
  record.cash = price * 1.5;  // a few units would be lost in the price's rounding
  record.diamond = 77;
  record.item.push_back(Item{600, 3, 2});
  record.soundSetting = {true, false};
  record.tutorialCompleted = {1, 2, 3, 4, 5, 6};
  Store(record);
  StartGame();
  Map()->OpenRestaurant();
  Frames(3);

  Database& now = Live();
  // The purchase adds a second entry to the same record. Cash, diamonds, items, sound and tutorial
  // belong to the player and carry over, while floors, managers and boosts belong to each
  // building.
  ASSERT_EQ(now.restaurant.size(), 2u);
  EXPECT_EQ(now.targetRestaurant, 1);
  // Written as the same subtraction the purchase makes, so both sides round alike and can be
  // compared exactly.
  EXPECT_EQ(now.cash, price * 1.5 - price);
  EXPECT_EQ(now.diamond, 77);
  EXPECT_EQ(now.item, record.item);
  EXPECT_EQ(now.soundSetting, record.soundSetting);
  EXPECT_EQ(now.tutorialCompleted, record.tutorialCompleted);
  EXPECT_EQ(now.restaurant[0].kitchen.size(), static_cast<size_t>(Config().kitchen.maxFloor));
  // The new building is a new game's.
  Restaurant fresh(Config());
  const Restaurant& opened = now.restaurant[1];
  EXPECT_TRUE(opened.kitchen.empty());
  EXPECT_TRUE(opened.profile.empty());
  EXPECT_EQ(opened.elevator, fresh.elevator);
  EXPECT_EQ(opened.restaurant, fresh.restaurant);
  EXPECT_EQ(opened.barrier, fresh.barrier);
  EXPECT_EQ(opened.boost, fresh.boost);
  // The scene was built for it: no floors, its prices, its name on the roof, and the map.
  GameManager* game = Scene::Current()->FindObjectOfType<GameManager>();
  // Looked up after the purchase, because the scene has been built again for the new restaurant
  // and objects from the earlier one no longer count.
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->kitchenController.empty());
  EXPECT_EQ(GameProcess::Instance()->restaurantIndex, 1);
  EXPECT_TRUE(Map()->mapButton->activeSelf());
  GameObject* tower = Scene::Current()->Find("Tower");
  ASSERT_NE(tower, nullptr);
  GameObject* billboard = tower->Find("KitchenContent/NextFloor/Roof/Billboard/Name");
  ASSERT_NE(billboard, nullptr);
  EXPECT_EQ(billboard->GetComponent<Text>()->text, Config().cities[1].name);
  EXPECT_EQ(Stored().targetRestaurant, 1) << "the opening is stored at once";
  EXPECT_NE(EventLogText().find("restaurant_travel"), std::string::npos);
}

TEST_F(RestaurantsTest, TravellingBackCatchesUpTheRestaurantLeftFromTheMomentItWasLeft) {
  Database record(Config());
  // Two floors short of full, with idle income, a barrier under way and a running boost, so the
  // time away has something to change in each part.
  Restaurant first = Building(Config().kitchen.maxFloor - 2);
  first.idleCash = 100;
  first.barrier.state = BarrierState::Process;
  first.barrier.unlockRemaining = 5000;
  first.boost.boostRemaining = 7200;
  first.boost.boosts.push_back(Boost{10800, 2, 9000});
  record.restaurant[0] = first;
  record.restaurant.push_back(Building(3));
  record.targetRestaurant = 1;
  Store(record);
  StartGame();
  // A copy of the text, kept to compare with the stamp after an hour of saves.
  const std::string left = Live().restaurant[0].dateTime;

  // An hour in the second restaurant, saved many times over: the first one's stamp stays.
  for (int minute = 0; minute < 60; ++minute) {
    // Sixty moves of 60 seconds make the hour of 3600 seconds used below. The 130 frames after
    // each are a little over two seconds of frame time in which the game can save.
    MoveClock(60);
    Frames(130);
  }
  EXPECT_EQ(Stored().restaurant[0].dateTime, left);
  EXPECT_EQ(Live().restaurant[0], first) << "the restaurant away does not run";

  Map()->Travel(0);
  Frames(3);
  ASSERT_EQ(Live().targetRestaurant, 0);
  // Copied, not referenced, since the live record is replaced when the scene is started again
  // further down.
  const Restaurant back = Live().restaurant[0];
  auto* offline = Scene::Current()->FindObjectOfType<OfflinePopup>();
  ASSERT_NE(offline, nullptr);
  EXPECT_TRUE(offline->popup->activeSelf());
  const double earned = offline->offlineCashGain;
  EXPECT_EQ(earned, OfflinePopup::OfflineAmount(first, 3600, Config()));
  // An hour takes 5000 seconds down to 1400 at normal speed, well below the limit of 2000, so the
  // check leaves room and fails if the time away was not counted.
  EXPECT_LT(back.barrier.unlockRemaining, 5000 - 3000);
  // The second restaurant now waits stamped with the moment it was left.
  EXPECT_EQ(Stored().restaurant[1].dateTime, GameUtilities::DateTime::Now());
  SceneManager::Shutdown();

  // The same restaurant left an hour ago and started again after the time away.
  Database away(Config());
  // This record still carries the stamp from before the hour, and the clock has kept its new time,
  // so an ordinary start sees the same absence. Travelling back and starting again must give the
  // same barrier, boost and earnings.
  away.restaurant[0] = first;
  Store(away);
  StartGame();
  Frames(1);
  EXPECT_EQ(Live().restaurant[0].barrier, back.barrier);
  EXPECT_EQ(Live().restaurant[0].boost, back.boost);
  EXPECT_EQ(Scene::Current()->FindObjectOfType<OfflinePopup>()->offlineCashGain, earned);
}

// Both cases hold the same two restaurants and differ just in which one is being played, so the
// difference in pay comes from that choice.
TEST_F(RestaurantsTest, ASecondRestaurantPaysItsIncomeFactorForTheSameFood) {
  const Configuration::City& second = Config().cities.at(1);
  struct Case {
    int target;
    double factor;
  };
  for (Case c : {Case{0, 1}, Case{1, second.incomeFactor}}) {
    SCOPED_TRACE(c.target);
    Database record(Config());
    record.restaurant.push_back(Building(0));
    record.targetRestaurant = c.target;
    Store(record);
    GameManager* game = StartGame();
    ASSERT_NE(game, nullptr);
    auto* counter = Scene::Current()->FindObjectOfType<RestaurantController>();
    ASSERT_NE(counter, nullptr);
    double before = Live().cash;
    counter->SetCash(100);
    // The amount handed in is multiplied by the city's factor: with a factor of 3, 100 at the
    // counter would raise the balance by 300.
    EXPECT_EQ(Live().cash - before, 100 * c.factor);
    // Idle income, and so offline and instant cash, is a share of what the counter pays.
    double rate = Config().general.idleCashRate / 100.0;
    // Of the three stage incomes the smallest, 1000, sets the result. With a factor of 3 and a
    // rate of 10 percent it would be 300.
    EXPECT_EQ(game->ComputeIdleCash(true, true, 1000, 2000, 3000), 1000 * c.factor * rate);
    SceneManager::Shutdown();
  }
}

TEST_F(RestaurantsTest, ASaveOfTodayLoadsAndPlaysAsBefore) {
  // Stamped with the frozen present, so no time away is credited and the balance stays as written.
  const std::string stamp = GameUtilities::DateTime::Now();
  const std::string today =
      R"({"cash":2500.0,"diamond":31,"targetRestaurant":0,)"
      R"("item":[{"duration":600,"effective":2,"itemCount":1}],)"
      R"("freeCashData":{"free":true,"watchAds":0,"lastTimeWatchAd":")" + stamp + R"(","lastTimeGetFree":")" + stamp + R"("},)"
      R"("soundSetting":{"sound":false,"music":true},)"
      R"("restaurant":[{"idleCash":0.0,"dateTime":")" + stamp + R"(",)"
      R"("boost":{"boostRemaining":0,"boosts":[]},)"
      R"("barrier":{"state":0,"unlockRemaining":0,"nextBarrierFloor":5},)"
      R"("elevator":{"level":3,"cash":0.0},"restaurant":{"level":2},)"
      R"("kitchen":[{"level":4,"floor":0,"cash":0.0},{"level":1,"floor":1,"cash":0.0}],)"
      R"("profile":[],)"
      R"("kitchenRecruitment":0,"elevatorRecruitment":0,"restaurantRecruitment":0}],)"
      R"("tutorialCompleted":[1,2,3]})";
  ASSERT_TRUE(prefs->SetString(Key(), today));
  GameManager* game = StartGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->kitchenController.size(), 2u);
  // The first restaurant has factors of exactly 1, so prices and income in an existing save do not
  // change.
  EXPECT_EQ(GameProcess::Instance()->PriceFactor(), 1);
  EXPECT_EQ(GameProcess::Instance()->IncomeFactor(), 1);
  EXPECT_FALSE(Map()->mapButton->activeSelf());
  EXPECT_FALSE(Map()->offer->activeSelf());
  GameObject* billboard = Scene::Current()->Find("Tower")->Find("KitchenContent/NextFloor/Roof/Billboard/Name");
  ASSERT_NE(billboard, nullptr);
  EXPECT_EQ(billboard->GetComponent<Text>()->text, Config().cities[0].name);
  // Saved again, it is the same text: nothing was added or moved.
  ASSERT_TRUE(DataManager::Instance()->SaveDatabase());
  EXPECT_EQ(prefs->GetString(Key()), today);
}

}  // namespace
}  // namespace scenes_test
