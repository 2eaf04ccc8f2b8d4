/*
 * Builds the main screen's canvas and returns a MainScreen full of handles to the parts that
 * change or get wired later. Small helpers make the repeated pieces (amount pills, icon buttons,
 * caption plates), and one builder per screen area places them and stores their handles. The scene
 * builder then binds clicks and passes the handles to the game's own objects. Parts that start
 * hidden are still built here, so their handles are set from the start. Positions are offsets from
 * an anchor corner or edge to the element's centre.
 */
#include "scenes/MainScreen.h"

#include <string>

#include "core/Configuration.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/CartoonUi.h"

using UI = CartoonUi;

namespace {

// The last byte is alpha: pills are slightly see-through, the button colours below are opaque.
constexpr Color kPillRim = Color::FromHex(0x3B2412E6);
constexpr Color kPillBody = Color::FromHex(0x6B4020D9);
constexpr Color kPurple = Color::FromHex(0xA46BE0FF);
constexpr Color kPurpleLip = Color::FromHex(0x6D3FA6FF);
constexpr Color kOrange = Color::FromHex(0xF5A623FF);
constexpr Color kOrangeLip = Color::FromHex(0xB8741AFF);
constexpr Color kGrey = Color::FromHex(0x8E9AA6FF);
constexpr Color kGreyLip = Color::FromHex(0x5D6873FF);

Image* Icon(Scene& scene, GameObject* parent, const std::string& sprite, Vector2 anchor, Vector2 position,
            float size) {
  Image* icon = UI::Paint(UI::Element(scene, "Icon", parent, anchor, position, {size, size}), Color::White(), 0,
                          "ui/" + sprite);
  // An icon sits on top of a button or pill, so it must not take the tap meant for what lies under
  // it.
  icon->raycastTarget = false;
  return icon;
}

// A dark rounded pill with an icon on its left end and a left-aligned amount.
Text* AmountPill(Scene& scene, const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                 Vector2 size, const std::string& icon, float fontSize, Color textColor) {
  GameObject* pill = UI::Element(scene, name, parent, anchor, position, size);
  UI::Paint(pill, kPillRim, size.y / 2)->raycastTarget = false;
  // The body is inset by 4 and its corner radius is 4 smaller, which leaves an even rim all round.
  // A pill 66 high gets radii 33 and 29.
  UI::Paint(UI::Stretched(scene, "Body", pill, 4), kPillBody, size.y / 2 - 4)->raycastTarget = false;
  Icon(scene, pill, icon, {0, 0.5f}, {4, 0}, size.y * 1.2f);
  float textLeft = size.y * 0.75f;
  // The label is placed by its centre, so the offset is the left margin plus half the width. For
  // the 236 by 66 cash pill the text starts at 49.5, is 172.5 wide and is centred at 135.75,
  // ending 14 short of the right end.
  Text* amount = UI::Label(scene, "Amount", pill, "0", fontSize, textColor, {0, 0.5f},
                           {textLeft + (size.x - textLeft - 14) / 2, 1}, {size.x - textLeft - 14, size.y});
  amount->alignment = TextAlign::Left;
  amount->outline = true;
  return amount;
}

// A small caption at the right end of a pill, so two rates side by side say which is which.
void Caption(Scene& scene, GameObject* pill, const std::string& caption) {
  // Works only on a pill made by AmountPill, because it finds the text by the name "Amount".
  Text* label = UI::Label(scene, "Caption", pill, caption, 15, UI::kGold, {1, 0.5f}, {-34, 0}, {48, 22});
  label->outline = false;
  label->alignment = TextAlign::Right;
  // The amount gives the caption its room.
  if (auto* amount = pill->Find("Amount")->GetComponent<RectTransform>()) {
    // Narrowing by 52 and shifting left by half of that keeps the left edge still. In a 200 by 42
    // pill the amount spans 31.5 to 186 before and 31.5 to 134 after, clear of the caption, which
    // starts at 142.
    amount->sizeDelta.x -= 52;
    amount->anchoredPosition.x -= 26;
  }
}

// A chunky square button with an icon and an optional caption plate under it.
Button* IconButton(Scene& scene, const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                   Vector2 size, Color face, Color lip, const std::string& icon, const std::string& caption) {
  Button* button = UI::ChunkyButton(scene, name, parent, "", face, lip, anchor, position, size, nullptr, "");
  // Icon and caption hang on the button's "Face" child rather than its root, so they stay with the
  // face.
  GameObject* top = button->gameObject()->Find("Face");
  // A caption shrinks the icon and lifts it to make room. At height 100 the icon is 60 and raised
  // by 12; without a caption a button 88 high gets an icon of about 63 in the centre.
  float iconSize = size.y * (caption.empty() ? 0.72f : 0.6f);
  Icon(scene, top, icon, {0.5f, 0.5f}, {0, caption.empty() ? 0 : size.y * 0.12f}, iconSize);
  if (!caption.empty())
    UI::Label(scene, "Caption", top, caption, size.y * 0.22f, Color::White(), {0.5f, 0}, {0, size.y * 0.16f},
              {size.x - 8, size.y * 0.26f});
  return button;
}

// A dark caption plate under a round button.
GameObject* Plate(Scene& scene, GameObject* button) {
  // Centred 8 below the button's lower edge, the plate overlaps the button by 7 and hangs 23 under
  // it. Rows of buttons have to leave that space.
  GameObject* plate = UI::Element(scene, "Plate", button, {0.5f, 0}, {0, -8}, {104, 30});
  UI::Paint(plate, kPillRim, 15)->raycastTarget = false;
  return plate;
}

// Offsets are written as margin plus half the width: 44 + 118 puts the left edge of the 236 wide
// cash pill 44 from the screen's side. The two rate pills span 58 to 258 and 270 to 470, a gap of
// 12.
void BuildBalances(Scene& scene, GameObject* canvas, MainScreen& screen) {
  screen.cash = AmountPill(scene, "CashPanel", canvas, {0, 1}, {44 + 118, -54}, {236, 66}, "icon_cash", 38,
                           Color::White());
  // AmountPill returns the text, so the pill is its parent and the icon a sibling. The scene uses
  // this icon as the target for flying coins.
  screen.cashIcon = screen.cash->gameObject()->parent()->Find("Icon");
  screen.idleCash = AmountPill(scene, "IdleCashPanel", canvas, {0, 1}, {58 + 100, -114}, {200, 42}, "icon_idle", 24,
                               UI::kGold);
  // Two labelled rates under the cash: earned now, and what the managers earn while away.
  Caption(scene, screen.idleCash->gameObject()->parent(), "IDLE");
  screen.earnings = AmountPill(scene, "EarningsPanel", canvas, {0, 1}, {270 + 100, -114}, {200, 42},
                               "icon_cash", 24, Color::White());
  Caption(scene, screen.earnings->gameObject()->parent(), "NOW");
  screen.diamond = AmountPill(scene, "DiamondPanel", canvas, {1, 1}, {-24 - 93, -54}, {186, 66}, "icon_diamond", 38,
                              Color::White());
}

void BuildBoost(Scene& scene, GameObject* canvas, MainScreen& screen) {
  screen.boost = IconButton(scene, "BoostButton", canvas, {0, 1}, {24 + 44, -192}, {88, 88}, kPurple, kPurpleLip,
                            "icon_boost", "");
  GameObject* root = screen.boost->gameObject();
  GameObject* plate = Plate(scene, root);
  screen.boostRemaining =
      UI::Label(scene, "Remaining", plate, "BOOST", 20, Color::White(), {0.5f, 0.5f}, {0, 1}, {100, 28});
  // The badge is the multiplier's parent: the boosts show or hide it as a whole.
  GameObject* badge = UI::Element(scene, "EffectiveBadge", root, {1, 1}, {-2, -4}, {58, 34});
  UI::Paint(badge, UI::kRimDark, 17)->raycastTarget = false;
  UI::Paint(UI::Stretched(scene, "Body", badge, 3), UI::kGold, 14)->raycastTarget = false;
  screen.boostEffective = UI::Label(scene, "Effective", badge, "x1", 22, UI::kInk, {0.5f, 0.5f}, {0, 1}, {56, 30});
  // Hidden until a multiplier is in effect; the "x1" is only a starting text.
  badge->SetActive(false);
}

void BuildMapButton(Scene& scene, GameObject* canvas, MainScreen& screen) {
  screen.map = IconButton(scene, "MapButton", canvas, {0, 1}, {24 + 44, -318}, {88, 88}, UI::kBlue, UI::kBlueLip,
                          "icon_map", "");
  UI::Label(scene, "Caption", Plate(scene, screen.map->gameObject()), "MAP", 20, Color::White(), {0.5f, 0.5f},
            {0, 1}, {100, 28});
  // Hidden as built; the scene passes the button on to BuildRestaurantMap.
  screen.map->gameObject()->SetActive(false);
}

// Two buttons share one spot: the free one shows at first and the video one starts inactive. They
// are stored as game objects, not buttons, so that they can be switched on and off whole.
void BuildFreeDiamonds(Scene& scene, GameObject* canvas, MainScreen& screen) {
  screen.freeDiamonds = UI::Element(scene, "FreeDiamonds", canvas, {1, 1}, {-24 - 44, -192}, {88, 88});
  GameObject* slot = screen.freeDiamonds;
  Vector2 centre{0.5f, 0.5f};
  screen.freeCashButton = IconButton(scene, "FreeCashButton", slot, centre, {0, 0}, {88, 88}, UI::kGreen,
                                     UI::kGreenLip, "icon_diamond", "")->gameObject();
  UI::Label(scene, "Caption", Plate(scene, screen.freeCashButton), "FREE", 20, UI::kGold, centre, {0, 1}, {100, 28});

  screen.watchAdsButton = IconButton(scene, "WatchAdsButton", slot, centre, {0, 0}, {88, 88}, UI::kBlue,
                                     UI::kBlueLip, "icon_video", "")->gameObject();
  GameObject* plate = Plate(scene, screen.watchAdsButton);
  // Needs a loaded configuration. The text is made once, here, so a bonus of 5 reads "+5" for as
  // long as the label is left alone.
  std::string bonus = "+" + std::to_string(Configuration::Loaded().freeCash.diamondBonus);
  screen.watchAdsLabel =
      UI::Label(scene, "WatchAdsLabel", plate, bonus, 20, UI::kGold, centre, {0, 1}, {100, 28})->gameObject();
  // Shares the plate and position of the bonus label, so only one of the two should be active at a
  // time.
  screen.watchAdsRemaining = UI::Label(scene, "WatchAdsRemaining", plate, "", 20, Color::White(), centre, {0, 1},
                                       {100, 28});
  screen.watchAdsRemaining->gameObject()->SetActive(false);
  screen.watchAdsButton->SetActive(false);

  // A child of the slot rather than of either button, so the dot stays whichever button is
  // showing.
  screen.freeNotification = UI::Element(scene, "Notification", slot, {1, 1}, {-8, -8}, {28, 28});
  UI::Paint(screen.freeNotification, Color::White(), 14)->raycastTarget = false;
  UI::Paint(UI::Stretched(scene, "Dot", screen.freeNotification, 3), UI::kRed, 11)->raycastTarget = false;
}

void BuildBottomBar(Scene& scene, GameObject* canvas, MainScreen& screen) {
  GameObject* bar = scene.CreateGameObject("BottomBar", canvas);
  auto* rect = bar->AddComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 0};
  rect->pivot = {0.5f, 0};
  rect->anchoredPosition = {0, -30};  // the rounded lower corners sit below the screen edge
  // The anchors stretch the bar across the screen, so a width of 0 means no extra width. The added
  // 30 makes up for the part below the edge, leaving kBottomBarHeight in view.
  rect->sizeDelta = {0, MainScreen::kBottomBarHeight + 30};
  UI::Paint(bar, UI::kRimDark, 30);  // a raycast target: taps on the bar do not reach the tower
  UI::Paint(UI::Stretched(scene, "Body", bar, 6), UI::kRim, 26)->raycastTarget = false;

  Vector2 size{112, 100};
  // Four slots of 135 fill the 540 wide screen, with centres at 67.5, 202.5, 337.5 and 472.5;
  // buttons 112 wide leave 23 between them. The 30 cancels the bar's drop, so centres sit 64 above
  // the screen edge.
  auto at = [](int i) { return Vector2{67.5f + 135.f * static_cast<float>(i), 30 + 64}; };
  screen.shop = IconButton(scene, "ShopButton", bar, {0, 0}, at(0), size, kOrange, kOrangeLip, "icon_shop", "Shop");
  // Cannot be pressed as built; the scene hands this button to the game manager as tienda.
  screen.shop->interactable = false;
  screen.overview = IconButton(scene, "OverviewButton", bar, {0, 0}, at(1), size, UI::kBlue, UI::kBlueLip,
                               "icon_overview", "Overview");
  screen.inventory = IconButton(scene, "InventoryButton", bar, {0, 0}, at(2), size, kPurple, kPurpleLip,
                                "icon_inventory", "Items");
  screen.settings = IconButton(scene, "SettingsButton", bar, {0, 0}, at(3), size, kGrey, kGreyLip, "icon_settings",
                               "Settings");
}

}  // namespace

// The result holds plain handles to objects created in the scene, so copying it copies no UI, and
// the handles are of use only while that scene's objects exist.
MainScreen MainScreen::Build(Scene& scene, int sortingOrder) {
  MainScreen screen;
  screen.canvas = UI::ScreenCanvas(scene, "MainScreen", sortingOrder);
  BuildBalances(scene, screen.canvas, screen);
  BuildBoost(scene, screen.canvas, screen);
  BuildMapButton(scene, screen.canvas, screen);
  BuildFreeDiamonds(scene, screen.canvas, screen);
  BuildBottomBar(scene, screen.canvas, screen);
  // Between the boost and free-diamond buttons, where it covers no badge of the tower.
  screen.hall = IconButton(scene, "HallButton", screen.canvas, {0.5f, 1}, {0, -192}, {80, 80}, UI::kGreen,
                           UI::kGreenLip, "icon_restaurant", "Hall");
  // Hidden at first; the scene gives this object to TowerScroll as its hallButton and binds the
  // click to ScrollToHall.
  screen.hall->gameObject()->SetActive(false);
  return screen;
}
