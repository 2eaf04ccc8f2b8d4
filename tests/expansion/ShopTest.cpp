// The shop: labels from the instant-cash unit, purchases with too few and exactly enough
// diamonds, the confirmation, scrolling to a section and the built shop's wiring.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RewardsWorld.h"
#include "expansion/ShopManager.h"
#include "managers/Inventory.h"
#include "platform/Console.h"
#include "platform/EngineBindings.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/RewardsUi.h"

namespace {

using rewards_test::RewardsWorld;

// The fixture wires a shop by hand with one cash product and one boost product, so index 0 is the
// one valid index in both lists and the amounts in the tests can be worked out from Start.
class ShopTest : public RewardsWorld {
 protected:
  // Instant cash: 100 seconds of idle income, 500 without any.
  void Start() {
    StartWorld();
    // The shop gets its products, popup and game references between holding and releasing
    // activation, so it is fully wired before its first frame.
    world->HoldActivation();
    inventory = world->CreateGameObject("Inventory")->AddComponent<Inventory>();
    inventory->itemSlot = InventoryRowPrefab();
    inventory->itemContent = world->CreateGameObject("Rows");
    GameObject* root = world->CreateGameObject("Shop");
    shop = root->AddComponent<ShopManager>();
    // Five units of instant cash for 10 diamonds. A unit is 100 seconds of idle income, or 500
    // when there is none, so without income the product is worth 5 * 500 = 2500.
    shop->coinProduct = {{5, 10, Label("CoinPrice"), Label("CoinValue")}};
    // A boost of 1800 seconds with factor 2 for 15 diamonds.
    shop->boostProduct = {{1800, 2, 15, Label("BoostPrice"), Label("BoostValue")}};
    shop->targetPopup = world->CreateGameObject("ShopPopup", root);
    shop->targetPopup->SetActive(false);
    shop->gameManager = game;
    shop->coinItemPool = coins;
    shop->coinTargetLabel = coinTarget;
    game->tienda = world->CreateGameObject("ShopButton")->AddComponent<Button>();
    // Starts disabled so that a test can see the shop itself enable it.
    game->tienda->interactable = false;
    world->ReleaseActivation();
    Frame();  // the shop's first frame
    // Empties the sound list, so each test sees only the sounds of its own actions.
    TakeSounds();
  }

  Text* Label(const char* name) { return world->CreateGameObject(name)->AddComponent<Text>(); }
  // The dialog's callback is set while a question waits for an answer, which tells a confirmation
  // from a plain warning.
  bool Pending() const { return static_cast<bool>(notification->done); }

  Inventory* inventory = nullptr;
  ShopManager* shop = nullptr;
};

TEST_F(ShopTest, LabelsFollowTheInstantCashUnit) {
  struct Case {
    double idleCash;
    const char* value;
  };
  // An income of 10 gives a unit of 10 * 100 = 1000 and a label of 5 * 1000 = 5K. With no income
  // the base of 500 applies and the label is 2.5K.
  for (Case c : {Case{10, "5K"}, Case{0, "2.5K"}}) {
    SCOPED_TRACE(c.idleCash);
    // Each case needs a fresh world. TearDown must come first, since SetUp makes a new scene only
    // when the old one is gone; the framework's own TearDown then closes the last case.
    TearDown();
    SetUp();
    Start();
    Current().idleCash = c.idleCash;
    // The income was changed after the shop had filled its labels, so they have to be computed
    // again.
    shop->LoadDefaultCoinProductPrice();
    EXPECT_EQ(shop->coinProduct[0].valueLabel->text, c.value);
    EXPECT_EQ(shop->coinProduct[0].priceLabel->text, "10");
  }
  EXPECT_EQ(shop->boostProduct[0].valueLabel->text, "+30m");
  EXPECT_EQ(shop->boostProduct[0].priceLabel->text, "15");
  EXPECT_TRUE(game->tienda->interactable) << "the shop opens once it has started";
}

TEST_F(ShopTest, OpeningRefreshesTheCashLabels) {
  Start();
  EXPECT_EQ(shop->coinProduct[0].valueLabel->text, "2.5K");
  // 30 * 100 * 5 = 15000. Nothing but ShowPopup runs after this change, so the new label proves
  // that opening recomputes it.
  Current().idleCash = 30;
  shop->ShowPopup(true);
  EXPECT_TRUE(shop->targetPopup->activeSelf());
  EXPECT_EQ(shop->coinProduct[0].valueLabel->text, "15K");
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Popup"});
  shop->ShowPopup(false);
  EXPECT_FALSE(shop->targetPopup->activeSelf());
}

TEST_F(ShopTest, TooFewDiamondsWarnAndChangeNothing) {
  Start();
  // One diamond short of the cash product and six short of the boost.
  Record().diamond = 9;
  for (bool boost : {false, true}) {
    SCOPED_TRACE(boost ? "boost" : "cash");
    if (boost)
      shop->BuyBoost(0);
    else
      shop->BuyCoin(0);
    // This text could be left over from the cash pass. The sound list is emptied in each pass, so
    // the sound is what shows that the boost warned too.
    EXPECT_EQ(notification->warning->text, "Not Enough Diamond");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Notification"});
    EXPECT_FALSE(Pending());
    EXPECT_EQ(Record().diamond, 9);
  }
  EXPECT_TRUE(Record().item.empty());
}

TEST_F(ShopTest, CashWithExactlyEnoughPaysTheUnitOfTheConfirmation) {
  Start();
  Record().diamond = 10;
  Current().idleCash = 10;
  shop->BuyCoin(0);
  ASSERT_TRUE(Pending());
  EXPECT_EQ(notification->confirm->text, "Do you want to buy this item or <color=#00B5FFFF>10</color> diamond ?");
  EXPECT_EQ(Record().diamond, 10) << "nothing is paid before the confirmation";

  // The unit was 1000 when the question was asked and is 2000 when it is answered. The payout must
  // use the later one: 5 * 2000 = 10000, not 5000.
  Current().idleCash = 20;  // the income grew while the dialog was open
  double cash = Record().cash;
  TakeSounds();
  notification->Apply();
  // The cash travels as coins from the pool, so frames must run before the balance is complete.
  Run(1);
  EXPECT_EQ(Record().diamond, 0);
  EXPECT_DOUBLE_EQ(Record().cash, cash + 5 * 2000);
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"Collect", "Purchased", "Cash"}));
}

TEST_F(ShopTest, CancellingTheConfirmationBuysNothing) {
  Start();
  // Enough for both products together, so only the cancelling can be what stops the purchases.
  Record().diamond = 100;
  double cash = Record().cash;
  shop->BuyCoin(0);
  notification->Cancel();
  shop->BuyBoost(0);
  notification->Cancel();
  // Gives a wrongly started payout time to land before the balance is checked.
  Run(1);
  EXPECT_EQ(Record().diamond, 100);
  EXPECT_DOUBLE_EQ(Record().cash, cash);
  EXPECT_TRUE(Record().item.empty());
}

TEST_F(ShopTest, BoostWithExactlyEnoughAddsOneItem) {
  Start();
  Record().diamond = 15;
  shop->BuyBoost(0);
  EXPECT_EQ(notification->confirm->text, "Do you want to buy this item for <color=#00B5FFFF>15</color> diamond ?");
  TakeSounds();
  notification->Apply();
  EXPECT_EQ(Record().diamond, 0);
  ASSERT_EQ(Record().item.size(), 1u);
  EXPECT_EQ(Record().item[0], (Item{1800, 2, 1}));
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Purchased"});

  // The first purchase left no diamonds. The second buys the same duration and factor, which must
  // raise the count of the existing entry instead of adding another.
  Record().diamond = 15;
  shop->BuyBoost(0);
  notification->Apply();
  ASSERT_EQ(Record().item.size(), 1u) << "the same boost stacks";
  EXPECT_EQ(Record().item[0].itemCount, 2);
}

TEST_F(ShopTest, UnknownProductsAreIgnored) {
  Start();
  // Both indices lie just outside the one-product lists. The starting 50 diamonds would cover
  // either price, so a lack of diamonds cannot hide a missing range check.
  for (int index : {-1, 1}) {
    shop->BuyCoin(index);
    shop->BuyBoost(index);
  }
  EXPECT_FALSE(Pending());
  EXPECT_EQ(Record().diamond, 50);
}

TEST_F(ShopTest, MoveToBothBringsASectionToTheTop) {
  Start();
  GameObject* content = world->CreateGameObject("Content");
  shop->shopRectransform = content->AddComponent<RectTransform>();
  // The starting height must not matter: from 35 and later from 0, a section at -400 brings the
  // content to 280. The x of 7 is kept.
  shop->shopRectransform->anchoredPosition = {7, 35};
  GameObject* section = world->CreateGameObject("BoostSection", content);
  section->AddComponent<RectTransform>()->anchoredPosition = {0, -400};

  shop->MoveToBoth(section->GetComponent<RectTransform>());
  EXPECT_EQ(shop->shopRectransform->anchoredPosition, (Vector2{7, 280}));
  shop->shopRectransform->anchoredPosition = {7, 0};
  shop->MoveToSection("BoostSection");
  EXPECT_EQ(shop->shopRectransform->anchoredPosition, (Vector2{7, 280}));
  // An unknown name must leave the content where the last move put it.
  shop->MoveToSection("Missing");
  EXPECT_EQ(shop->shopRectransform->anchoredPosition, (Vector2{7, 280}));
}

TEST_F(ShopTest, ConsoleReachesTheShopAndTheInventory) {
  RegisterEngineBindings();
  RegisterRewards();
  Start();
  Console console(kDt);
  EXPECT_EQ(console.Handle("get ShopManager.coinProduct"),
            R"({"ok":true,"value":[{"value":5,"price":10,"priceLabel":"10","valueLabel":"2.5K"}]})");
  // The arguments are duration, factor and count, as the next reply shows.
  EXPECT_EQ(console.Handle("call Inventory.AddItemOf 1800 2 3"), R"({"ok":true,"value":null})");
  EXPECT_EQ(console.Handle("get Inventory.items"),
            R"({"ok":true,"value":[{"duration":1800,"effective":2,"itemCount":3}]})");
  EXPECT_EQ(console.Handle("get InventoryItem[0].itemCount"), R"({"ok":true,"value":"Left: 3"})");
  // The shop's products are bought from its open popup, as a tap would.
  EXPECT_EQ(console.Handle("call ShopManager.BuyBoost 0"),
            R"x({"ok":false,"error":"ShopManager.BuyBoost is not ready: its panel 'ShopPopup' is hidden (open it first)"})x");
  // A refused call must not have opened the confirmation behind the error.
  EXPECT_FALSE(Pending());
  EXPECT_EQ(console.Handle("call ShopManager.ShowPopup true"), R"({"ok":true,"value":null})");
  EXPECT_EQ(console.Handle("call ShopManager.BuyBoost 0"), R"({"ok":true,"value":null})");
  EXPECT_TRUE(Pending());
}

TEST_F(ShopTest, BuiltShopIsWiredToTheGame) {
  StartWorld();
  RegisterRewards();
  game->tienda = world->CreateGameObject("ShopButton")->AddComponent<Button>();
  game->tienda->interactable = false;
  GameObject* canvas = world->CreateGameObject("Popups");
  world->HoldActivation();
  ShopManager* built = BuildShop(*world, canvas, game, coins, coinTarget);
  world->ReleaseActivation();
  Frame();
  EXPECT_EQ(ShopManager::instance, built);
  EXPECT_TRUE(game->tienda->interactable);
  ASSERT_TRUE(game->shopScreenDiamond);
  EXPECT_TRUE(game->shopScreenDiamond->gameObject()->IsChildOf(canvas));

  ASSERT_TRUE(game->tienda->Click());
  EXPECT_TRUE(built->targetPopup->activeSelf());
  // The argument is a change and not a new total: 0 keeps the starting 50 and brings the label up
  // to date.
  game->SetDiamond(0);
  EXPECT_EQ(game->shopScreenDiamond->text, "50");
  // Plenty of diamonds, so that a press leads to the question and not to the warning.
  Record().diamond = 1000;

  // Every product row's buy button asks for its own price.
  std::vector<Button*> buttons;
  built->targetPopup->GetComponentsInChildren(buttons);
  int asked = 0;
  for (Button* b : buttons) {
    if (b->gameObject()->name != "BuyButton") continue;
    // Closes the question left by the previous button, so each press starts without an open
    // dialog.
    notification->Cancel();
    ASSERT_TRUE(b->Click());
    std::string price = b->gameObject()->Find("Price")->GetComponent<Text>()->text;
    // The bracket before the price and the tag after it make the whole number match, so a price of
    // 10 is not found in 100.
    EXPECT_NE(notification->confirm->text.find(">" + price + "</color>"), std::string::npos) << price;
    ++asked;
  }
  // Catches a product row without a buy button, which the loop alone would pass over.
  EXPECT_EQ(asked, static_cast<int>(built->coinProduct.size() + built->boostProduct.size()));
  EXPECT_GE(built->coinProduct.size(), 3u);
  EXPECT_GE(built->boostProduct.size(), 3u);
}

// In the built shop, a buy button the diamonds cannot pay looks so, and still answers a press.
TEST_F(ShopTest, BuyButtonsTheDiamondsCannotPayLookUnaffordableAndStillWarn) {
  StartWorld();
  RegisterRewards();
  game->tienda = world->CreateGameObject("ShopButton")->AddComponent<Button>();
  GameObject* canvas = world->CreateGameObject("Popups");
  world->HoldActivation();
  ShopManager* built = BuildShop(*world, canvas, game, coins, coinTarget);
  world->ReleaseActivation();
  Frame();
  built->ShowPopup(true);
  ASSERT_FALSE(built->coinProduct.empty());
  const ShopManager::CoinProduct& product = built->coinProduct.front();
  // The two sides of the limit: one diamond short, then exactly the price.
  for (int diamonds : {product.price - 1, product.price}) {
    SCOPED_TRACE(diamonds);
    Record().diamond = diamonds;
    // The button's sprite follows the balance when a frame runs, not when the record is written.
    Frame();
    bool affordable = diamonds >= product.price;
    ASSERT_NE(product.buttonImage, nullptr);
    EXPECT_EQ(product.buttonImage->sprite, affordable ? built->affordableSprite : built->unaffordableSprite);
    auto* buy = product.buttonImage->GetComponent<Button>();
    // The button must stay interactable even when unaffordable, or the press could not produce the
    // warning.
    EXPECT_TRUE(buy->interactable);
    // Clears both dialogs, so the popup state checked below comes from this pass's press.
    notification->Cancel();
    notification->HideWarning();
    ASSERT_TRUE(buy->Click());
    EXPECT_EQ(notification->warningPopup->activeSelf(), !affordable);
    if (!affordable) { EXPECT_EQ(notification->warning->text, "Not Enough Diamond"); }
  }
}

}  // namespace
