/*
 * Builds the boost item list, the offline earnings popup, the shop and the restaurant map, and
 * binds the free-diamond controls the main screen already has. Each popup builder makes a root
 * stretched over the canvas, fills a card in a child popup, hands the finished parts to a
 * component and leaves the popup hidden. Buttons reach their component by operation name, with a
 * row index, section name or flag as argument, so those strings must match what the component
 * offers. The shop's product lists have to be set before its rows are built, because each row
 * stores its labels back in its product.
 */
#include "scenes/RewardsUi.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "expansion/GetFreeCoin.h"
#include "expansion/OfflinePopup.h"
#include "expansion/RestaurantMap.h"
#include "managers/BoostManager.h"
#include "managers/Inventory.h"
#include "managers/InventoryItem.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "scenes/CartoonUi.h"
#include "scenes/MainScreen.h"
#include "scenes/RowStack.h"

using UI = CartoonUi;

namespace {

// The last two hex digits are the opacity: 0xE6 is 230 of 255, so the pill's rim is about 90
// percent opaque.
constexpr Color kPillRim = Color::FromHex(0x3B2412E6);
constexpr Color kPillBody = Color::FromHex(0x6B4020D9);
constexpr Color kOrange = Color::FromHex(0xF5A623FF);
constexpr Color kOrangeLip = Color::FromHex(0xB8741AFF);
constexpr Color kPurple = Color::FromHex(0xA46BE0FF);
constexpr Color kPurpleLip = Color::FromHex(0x6D3FA6FF);

constexpr Vector2 kRowSize{420, 104};
// The step must stay above kRowSize.y or the rows would overlap: 114 - 104 leaves 10 units between
// them.
constexpr float kRowStep = 114;  // a row and the gap under it

// The cases cover the multipliers sold in ShopBoostProducts; another value gets the general boost
// icon.
std::string BoostIcon(int effective) {
  switch (effective) {
    case 2: return "ui/boost_x2";
    case 3: return "ui/boost_x3";
    case 5: return "ui/boost_x5";
    case 10: return "ui/boost_x10";
    default: return "ui/icon_boost";
  }
}

Image* Icon(Scene& scene, GameObject* parent, const std::string& sprite, Vector2 anchor, Vector2 position,
            float size) {
  return UI::Picture(UI::Element(scene, "Icon", parent, anchor, position, {size, size}), sprite);
}

// Left-aligned text whose box starts at `left` from the parent's left edge.
Text* LeftLabel(Scene& scene, const std::string& name, GameObject* parent, const std::string& content,
                float fontSize, Color color, float left, float y, Vector2 size) {
  // The label hangs on the middle of the parent's left edge and is placed by its centre, so half
  // the width is added: left 84 and width 110 give a centre at 139.
  Text* text = UI::Label(scene, name, parent, content, fontSize, color, {0, 0.5f}, {left + size.x / 2, y}, size);
  text->alignment = TextAlign::Left;
  return text;
}

// A dark rounded pill with an icon on its left end and an amount.
Text* AmountPill(Scene& scene, const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                 const std::string& icon) {
  // Corner radii of half the height make the ends round. At 48 high the rim's radius is 24; the
  // body, inset by 4, is 40 high with radius 20, so the rim keeps an even width.
  GameObject* pill = UI::Element(scene, name, parent, {0.5f, 1}, position, size);
  UI::Paint(pill, kPillRim, size.y / 2)->raycastTarget = false;
  UI::Paint(UI::Stretched(scene, "Body", pill, 4), kPillBody, size.y / 2 - 4)->raycastTarget = false;
  Icon(scene, pill, icon, {0, 0.5f}, {size.y / 2, 0}, size.y * 1.1f);
  // The text starts where the icon ends. On a 200 by 48 pill the icon is 52.8 wide around x 24 and
  // reaches 50.4, which is also 48 * 1.05; the text box is then 137.6 wide and leaves 12 free at
  // the right end.
  Text* amount = LeftLabel(scene, "Amount", pill, "0", size.y * 0.56f, Color::White(), size.y * 1.05f, 1,
                           {size.x - size.y * 1.05f - 12, size.y});
  amount->outline = true;
  return amount;
}

// A modal card on its own stretched object: the backdrop takes the taps behind it.
GameObject* ModalCard(Scene& scene, GameObject* root, Vector2 position, Vector2 size, const std::string& title,
                      GameObject*& popup) {
  // The card hangs under this child, not directly under root, so the popup can be hidden while a
  // component on root stays active. It goes back through the reference parameter because the
  // return value is the card.
  popup = UI::Stretched(scene, "Popup", root);
  UI::Backdrop(scene, popup);
  return UI::Card(scene, "Card", popup, position, size, UI::kLargeCard, title);
}

// A scrolling list inside a card; returns its content.
GameObject* ScrollList(Scene& scene, GameObject* card, Vector2 position, Vector2 size) {
  GameObject* list = UI::Element(scene, "List", card, {0.5f, 1}, position, size);
  // Catches the wheel and drags over the rows' pictures and the gaps between them, which take
  // no taps of their own; without it the list could not scroll to its last rows.
  UI::Paint(list, Color::FromHex(0x00000000));
  // Clips the rows to the list's box, since the content can be taller than the view.
  list->AddComponent<RectMask>();
  GameObject* content = scene.CreateGameObject("Content", list);
  auto* rect = content->AddComponent<RectTransform>();
  // The content takes the list's width and is pinned to its top edge by the pivot, so a larger
  // height grows downward and rows inside it sit at negative y. It starts one view high;
  // BuildShopProducts sets the height again once it knows where its last row ends.
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = {0, size.y};
  auto* scroll = list->AddComponent<ScrollRect>();
  scroll->content = rect;
  scroll->viewport = list->GetComponent<RectTransform>();
  return content;
}

// The diamond price on a green buy button.
Button* BuyButton(Scene& scene, GameObject* row, Component* target, const std::string& operation, int index,
                  Text*& priceLabel) {
  // The index travels as the operation's argument, so one method of the target serves every row of
  // a list. It has to be the product's position in that list.
  Button* buy = UI::ArtButton(scene, "BuyButton", row, "", "ui/button_green", {1, 0.5f}, {-80, 2}, {136, 58},
                              target, operation, {index});
  Icon(scene, buy->gameObject(), "ui/icon_diamond", {0, 0.5f}, {30, 3}, 34);
  priceLabel = UI::Label(scene, "Price", buy->gameObject(), "0", 28, Color::White(), {0.5f, 0.5f}, {16, 3},
                         {80, 40});
  return buy;
}

void BuildInventoryReadout(Scene& scene, GameObject* card, BoostManager* boosts) {
  GameObject* readout = UI::Element(scene, "Readout", card, {0.5f, 1}, {0, -150}, {410, 86});
  UI::Picture(readout, "ui/panel_inset");
  Icon(scene, readout, "ui/icon_boost", {0, 0.5f}, {46, 2}, 58);
  Text* effective = LeftLabel(scene, "Effective", readout, "x1", 40, UI::kGold, 84, 2, {110, 56});
  effective->outline = true;
  Icon(scene, readout, "ui/icon_clock", {0.5f, 0.5f}, {30, 2}, 40);
  Text* remaining = LeftLabel(scene, "Remaining", readout, "Unlimited", 26, UI::kInk, 260, 2, {140, 40});
  // Without a boost manager nobody receives these labels, and the readout keeps its starting
  // texts, x1 and Unlimited.
  if (boosts) {
    boosts->inventoryEffective = effective;
    boosts->inventoryRemaining = remaining;
  }
}

// Builds one row on the root object the prefab hands in. The icon, value and count start empty,
// and the InventoryItem on the same root keeps pointers to them. The Use button calls that
// component, so each row acts for itself.
void BuildInventoryRow(GameObject& root) {
  Scene& scene = *root.scene();
  root.AddComponent<RectTransform>()->sizeDelta = kRowSize;
  UI::Picture(&root, "ui/row_card");
  auto* row = root.AddComponent<InventoryItem>();
  row->itemIcon = Icon(scene, &root, "", {0, 0.5f}, {60, 3}, 80);
  row->itemValue = LeftLabel(scene, "Value", &root, "", 34, UI::kInk, 112, 18, {150, 44});
  row->itemCount = LeftLabel(scene, "Count", &root, "", 24, UI::kInk, 112, -22, {150, 32});
  UI::ArtButton(scene, "UseButton", &root, "Use", "ui/button_green", {1, 0.5f}, {-80, 2}, {136, 58}, row, "Use");
}

// Positions count down from the card's top edge: the amount box covers 352 to 424. The buttons and
// their hint hang on the bottom edge, and in the 600-high card the hint starts at 467, so the two
// groups stay apart.
void BuildOfflineAmount(Scene& scene, GameObject* card, OfflinePopup* offline) {
  UI::Label(scene, "Message", card, "While you were away, your restaurant earned", 24, UI::kInk, {0.5f, 1},
            {0, -318}, {400, 60});
  GameObject* amount = UI::Element(scene, "Amount", card, {0.5f, 1}, {0, -388}, {340, 72});
  UI::Picture(amount, "ui/panel_inset");
  Icon(scene, amount, "ui/icon_cash", {0, 0.5f}, {44, 2}, 60);
  offline->offlineCash = UI::Label(scene, "OfflineCash", amount, "0", 42, UI::kGold, {0.5f, 0.5f}, {28, 2},
                                   {250, 60});
}

// Collect passes 1 to Close, while the video button runs DoubleReward with no argument. Both are
// 190 wide and centred 106 to either side of the middle, which leaves 22 units between them.
void BuildOfflineButtons(Scene& scene, GameObject* card, OfflinePopup* offline) {
  // The plain collect pays the amount shown; the video pays twice as much.
  UI::ArtButton(scene, "CollectButton", card, "Collect", "ui/button_green", {0.5f, 0}, {-106, 62}, {190, 64},
                offline, "Close", {1});
  UI::Label(scene, "DoubleHint", card, "Watch a video: x2", 22, UI::kInk, {0.5f, 0}, {106, 118}, {200, 30});
  Button* video = UI::ArtButton(scene, "DoubleButton", card, "", "ui/button_blue", {0.5f, 0}, {106, 62},
                                {190, 64}, offline, "DoubleReward");
  Icon(scene, video->gameObject(), "ui/icon_video", {0, 0.5f}, {34, 4}, 44);
  offline->rewardedCash = UI::Label(scene, "RewardedCash", video->gameObject(), "0", 30, Color::White(),
                                    {0.5f, 0.5f}, {20, 4}, {120, 44});
}

void BuildShopBalances(Scene& scene, GameObject* card, GameManager* game) {
  Text* cash = AmountPill(scene, "CashPanel", card, {-110, -146}, {200, 48}, "ui/icon_cash");
  Text* diamond = AmountPill(scene, "DiamondPanel", card, {110, -146}, {200, 48}, "ui/icon_diamond");
  // The balance labels go to the game manager, not to the ShopManager. BuildShop reads
  // shopScreenCash as its default coin target, so this has to run before that choice is made.
  if (game) {
    game->shopScreenCash = cash;
    game->shopScreenDiamond = diamond;
  }
}

// A section's header, and the marker MoveToBoth scrolls to: the shop puts a marker 120 units
// above the view's top, so it stands 120 below the header's top edge.
float BuildShopSection(Scene& scene, GameObject* content, const std::string& name, const std::string& title,
                       float top) {
  // With top at -4 the 72-high ribbon is centred at -44 and covers -8 to -80, so the first row at
  // -88 starts 8 units under it.
  UI::Ribbon(scene, name + "Header", content, title, {0.5f, 1}, {0, top - 40}, {300, 72});
  // The tabs pass this same name to MoveToBoth, so a section and its tab have to be renamed
  // together. The ribbon's added suffix keeps the two elements apart.
  UI::Element(scene, name, content, {0.5f, 1}, {0, top - 120}, {1, 1});
  return top - 84;  // the first row's top
}

GameObject* ShopRow(Scene& scene, GameObject* content, const std::string& name, float top,
                    const std::string& icon) {
  // Rows are placed by their centre, so half the height is taken off: a top of -88 puts the centre
  // at -140.
  GameObject* row = UI::Element(scene, name, content, {0.5f, 1}, {0, top - kRowSize.y / 2}, kRowSize);
  UI::Picture(row, "ui/row_card");
  Icon(scene, row, icon, {0, 0.5f}, {60, 3}, 82);
  return row;
}

float BuildCoinRows(Scene& scene, GameObject* content, ShopManager* shop, float top) {
  const char* icons[] = {"ui/shop_cash_small", "ui/shop_cash_medium", "ui/shop_cash_large"};
  // Each round lowers top by one step, and the result is where a further row would start. Three
  // products from -88 start at -88, -202 and -316, and -430 is returned; an empty list returns top
  // unchanged.
  for (size_t i = 0; i < shop->coinProduct.size(); ++i, top -= kRowStep) {
    // A reference, not a copy: the labels and the button image must land in the shop's own list.
    // Replacing that list after the rows are built would lose them.
    ShopManager::CoinProduct& product = shop->coinProduct[i];
    // Products from the third on share the large picture, which keeps the lookup inside the three
    // icons.
    GameObject* row = ShopRow(scene, content, "CoinProduct" + std::to_string(i), top, icons[std::min<size_t>(i, 2)]);
    product.valueLabel = LeftLabel(scene, "Value", row, "", 34, UI::kInk, 114, 3, {160, 50});
    Button* buy = BuyButton(scene, row, shop, "BuyCoin", static_cast<int>(i), product.priceLabel);
    // The cast is unchecked and relies on the button's target graphic being an Image.
    product.buttonImage = static_cast<Image*>(buy->targetGraphic);
  }
  return top;
}

float BuildBoostRows(Scene& scene, GameObject* content, ShopManager* shop, float top) {
  for (size_t i = 0; i < shop->boostProduct.size(); ++i, top -= kRowStep) {
    ShopManager::BoostProduct& product = shop->boostProduct[i];
    GameObject* row = ShopRow(scene, content, "BoostProduct" + std::to_string(i), top, BoostIcon(product.value));
    product.valueLabel = LeftLabel(scene, "Value", row, "", 34, UI::kInk, 114, 16, {160, 44});
    // The multiplier is written once, here, as is the row's icon; changing product.value later
    // would update neither. The value label above starts empty and is kept in the product to be
    // filled in.
    LeftLabel(scene, "Effect", row, "x" + std::to_string(product.value) + " income", 22, UI::kInk, 114, -22,
              {160, 30});
    Button* buy = BuyButton(scene, row, shop, "BuyBoost", static_cast<int>(i), product.priceLabel);
    product.buttonImage = static_cast<Image*>(buy->targetGraphic);
  }
  return top;
}

void BuildShopProducts(Scene& scene, GameObject* card, ShopManager* shop) {
  UI::ChunkyButton(scene, "CashTab", card, "Cash", kOrange, kOrangeLip, {0.5f, 1}, {-100, -208}, {180, 50}, shop,
                   "MoveToBoth", {"CashSection"});
  UI::ChunkyButton(scene, "BoostTab", card, "Boosts", kPurple, kPurpleLip, {0.5f, 1}, {100, -208}, {180, 50}, shop,
                   "MoveToBoth", {"BoostSection"});
  Vector2 view{440, 486};
  // The list is placed by its centre, so half its height is taken off: it covers 246 to 732 below
  // the top of the 780-high card. The tabs end at 233, just above it.
  GameObject* content = ScrollList(scene, card, {0, -246 - view.y / 2}, view);
  // top carries the next free y through both sections: -88 for the first cash row, -430 after
  // three rows, -436 for the Boosts section and -520 for its first row.
  float top = BuildShopSection(scene, content, "CashSection", "Cash", -4);
  top = BuildCoinRows(scene, content, shop, top);
  top = BuildShopSection(scene, content, "BoostSection", "Boosts", top - 6);
  // Four boost rows bring top to -976, which makes the content 996 high. It can then scroll by 996
  // - 486 = 510, more than the 436 that bring the Boosts section to the top.
  top = BuildBoostRows(scene, content, shop, top);
  // Tall enough that the last section can still scroll to the top of the view.
  content->GetComponent<RectTransform>()->sizeDelta.y = std::max(-top + 20, view.y);
  shop->shopRectransform = content->GetComponent<RectTransform>();
}

}  // namespace

void RegisterRewards() {
  // The flag lasts for the whole run, so a repeated call returns before it adds the types again.
  static bool done = false;
  if (done) return;
  done = true;
  Registry& r = Registry::Instance();
  r.Add<Inventory>();
  r.Add<InventoryItem>();
  r.Add<OfflinePopup>();
  r.Add<GetFreeCoin>();
  r.Add<ShopManager>();
}

Prefab InventoryRowPrefab() { return Prefab{"InventoryItem", BuildInventoryRow}; }

Inventory* BuildInventory(Scene& scene, GameObject* canvas, BoostManager* boosts) {
  GameObject* root = UI::Stretched(scene, "Inventory", canvas);
  auto* inventory = root->AddComponent<Inventory>();
  GameObject* popup = nullptr;
  GameObject* card = ModalCard(scene, root, {0, 10}, {460, 660}, "Items", popup);
  // The backdrop is looked up by name among the popup's children, so this has to follow ModalCard.
  // A tap beside the card then does the same as the close button.
  popup->Find("Backdrop")->AddComponent<Button>()->BindClick(inventory, "Show", {false});
  UI::ArtButton(scene, "CloseButton", card, "", "ui/button_close", {1, 1}, {-40, -40}, {54, 54}, inventory, "Show",
                {false});
  BuildInventoryReadout(scene, card, boosts);
  // Shown behind the list, so the first row covers it.
  UI::Label(scene, "EmptyHint", card, "No boost items yet. Buy some in the shop!", 24, UI::kInk, {0.5f, 1},
            {0, -270}, {380, 70});
  GameObject* content = ScrollList(scene, card, {0, -420}, {kRowSize.x, 400});
  content->AddComponent<RowStack>();
  popup->SetActive(false);

  inventory->popup = popup;
  // Unlike the shop, no rows are built here: the component receives the row prefab and the content
  // object for them.
  inventory->itemSlot = InventoryRowPrefab();
  inventory->itemContent = content;
  // Keys and pictures repeat the cases of BoostIcon. A new multiplier has to be added in both
  // places to look the same in the shop and in this list.
  inventory->itemSprite = {{2, "ui/boost_x2"}, {3, "ui/boost_x3"}, {5, "ui/boost_x5"}, {10, "ui/boost_x10"}};
  return inventory;
}

OfflinePopup* BuildOfflinePopup(Scene& scene, GameObject* canvas, CoinItemPool* coinPool, Transform* coinTarget) {
  GameObject* root = UI::Stretched(scene, "OfflinePopup", canvas);
  auto* offline = root->AddComponent<OfflinePopup>();
  GameObject* popup = nullptr;
  GameObject* card = ModalCard(scene, root, {0, 20}, {460, 600}, "Welcome Back!", popup);
  UI::Picture(UI::Element(scene, "Moon", card, {0.5f, 1}, {0, -196}, {240, 192}), "ui/offline_moon");
  BuildOfflineAmount(scene, card, offline);
  BuildOfflineButtons(scene, card, offline);
  popup->SetActive(false);

  offline->popup = popup;
  // Pool and target are passed on as given; unlike BuildShop, no other target is chosen when
  // coinTarget is null.
  offline->coinItemPool = coinPool;
  offline->targetCoinLabel = coinTarget;
  return offline;
}

// The caller supplies the RestaurantMap, and neither it nor its config may be null. Only mapButton
// may be missing, in which case nothing here is bound to open the popup.
void BuildRestaurantMap(Scene& scene, GameObject* canvas, RestaurantMap* map, Button* mapButton) {
  GameObject* root = UI::Stretched(scene, "RestaurantMap", canvas);
  GameObject* popup = nullptr;
  GameObject* card = ModalCard(scene, root, {0, 10}, {460, 620}, "Restaurants", popup);
  popup->Find("Backdrop")->AddComponent<Button>()->BindClick(map, "Hide");
  UI::ArtButton(scene, "CloseButton", card, "", "ui/button_close", {1, 1}, {-40, -40}, {54, 54}, map, "Hide");
  // An empty city list still gives one row, for a configuration that has just the first
  // restaurant.
  const size_t count = std::max<size_t>(1, map->config->cities.size());
  for (size_t i = 0; i < count; ++i) {
    RestaurantMap::Row row;
    // Rows are 116 high and 128 apart, so 12 units stay free between them. The first is centred at
    // -130 and the fourth at -514, ending at 572 in the 620-high card.
    float y = -130 - 128.f * static_cast<float>(i);
    row.root = UI::Element(scene, "Row" + std::to_string(i), card, {0.5f, 1}, {0, y}, {400, 116});
    UI::Picture(row.root, "ui/panel_inset");
    row.name = UI::Label(scene, "Name", row.root, "", 26, UI::kInk, {0, 1}, {130, -24}, {240, 34});
    row.floors = UI::Label(scene, "Floors", row.root, "", 20, UI::kInk, {0, 0}, {90, 40}, {160, 28});
    row.idleCash = UI::Label(scene, "IdleCash", row.root, "", 20, UI::kGreenLip, {0, 0}, {210, 40}, {120, 28});
    // The Go button and the Here label share one spot, so showing both in a row would overlap
    // them. Travel receives the row's number, which is also the city's index.
    row.travel = UI::ArtButton(scene, "TravelButton", row.root, "Go", "ui/button_green", {1, 0.5f}, {-62, 0},
                               {100, 60}, map, "Travel", {static_cast<int>(i)});
    row.here = UI::Label(scene, "Here", row.root, "Here", 24, UI::kGreenLip, {1, 0.5f}, {-62, 0}, {100, 40})
                   ->gameObject();
    // Appending keeps entry i of rows in step with city i, provided rows was empty at the start; a
    // second call on the same map would add the rows again.
    map->rows.push_back(row);
  }
  popup->SetActive(false);
  map->popup = popup;
  map->mapButton = mapButton ? mapButton->gameObject() : nullptr;
  if (mapButton) mapButton->BindClick(map, "Show");
}

GetFreeCoin* BuildFreeDiamonds(Scene& scene, const MainScreen& screen) {
  // Its own object: the countdown routine stops whenever its object is hidden.
  auto* freeCoin = scene.CreateGameObject("GetFreeCoin")->AddComponent<GetFreeCoin>();
  freeCoin->freeCashButton = screen.freeCashButton;
  freeCoin->watchAdsButton = screen.watchAdsButton;
  freeCoin->watchAdsLabel = screen.watchAdsLabel;
  freeCoin->watchAdsRemaining = screen.watchAdsRemaining;
  // Without a marker the list keeps its default, so it never receives a null entry here.
  if (screen.freeNotification) freeCoin->notification = {screen.freeNotification};
  // An operation is bound only where the screen supplies the object and that object has a Button;
  // otherwise the control is passed over.
  if (Button* claim = screen.freeCashButton ? screen.freeCashButton->GetComponent<Button>() : nullptr)
    claim->BindClick(freeCoin, "GetFreeCash");
  if (Button* video = screen.watchAdsButton ? screen.watchAdsButton->GetComponent<Button>() : nullptr)
    video->BindClick(freeCoin, "WatchAdsFreeCash");
  // Neither face shows until the saved counters were checked against the time service, so a
  // claim already used today cannot be tapped while the answer is on its way.
  for (GameObject* face : {screen.freeCashButton, screen.watchAdsButton, screen.freeNotification})
    if (face) face->SetActive(false);
  if (screen.watchAdsRemaining) screen.watchAdsRemaining->gameObject()->SetActive(false);
  return freeCoin;
}

ShopManager* BuildShop(Scene& scene, GameObject* canvas, GameManager* game, CoinItemPool* coinPool,
                       Transform* coinTarget) {
  GameObject* root = UI::Stretched(scene, "Shop", canvas);
  auto* shop = root->AddComponent<ShopManager>();
  // Both lists must be filled before BuildShopProducts, which loops over them to make the rows;
  // filled later, the shop would show none.
  shop->coinProduct = ShopCoinProducts();
  shop->boostProduct = ShopBoostProducts();
  GameObject* popup = nullptr;
  GameObject* card = ModalCard(scene, root, {0, 0}, {480, 780}, "Shop", popup);
  popup->Find("Backdrop")->AddComponent<Button>()->BindClick(shop, "ShowPopup", {false});
  UI::ArtButton(scene, "CloseButton", card, "", "ui/button_close", {1, 1}, {-40, -40}, {54, 54}, shop, "ShowPopup",
                {false});
  BuildShopBalances(scene, card, game);
  BuildShopProducts(scene, card, shop);
  popup->SetActive(false);

  shop->targetPopup = popup;
  shop->gameManager = game;
  shop->coinItemPool = coinPool;
  // Without a target the coins fly to the shop's own cash balance.
  if (!coinTarget && game && game->shopScreenCash) coinTarget = game->shopScreenCash->transform();
  // The target stays null when none was given and there is no game to supply the balance label.
  shop->coinTargetLabel = coinTarget;
  // Passing true opens the popup, where the backdrop and close button pass false. Without a game
  // or its tienda button, nothing here opens the shop.
  if (game && game->tienda) game->tienda->BindClick(shop, "ShowPopup", {true});
  return shop;
}

// The order matters, since the position is BuyCoin's argument and picks the row's picture. Four
// units are 2 hours of idle income for 35 diamonds and twelve are 6 hours for 90, so the price per
// unit falls from 10 to 7.5.
std::vector<ShopManager::CoinProduct> ShopCoinProducts() {
  // value: instant-cash units (30 minutes of idle income each); price: diamonds.
  return {{1, 10}, {4, 35}, {12, 90}};
}

// The first entry is half an hour of double income for 10 diamonds, the last two hours of tenfold
// income for 120. BuyBoost receives the position, so reordering the list changes what an index
// buys.
std::vector<ShopManager::BoostProduct> ShopBoostProducts() {
  // time: seconds; value: income multiplier; price: diamonds.
  return {{1800, 2, 10}, {3600, 3, 25}, {3600, 5, 45}, {7200, 10, 120}};
}
