/*
 * Builds the boost popup and the panels that stand in the tower's next free slot: the kitchen
 * unlock, the barrier in its three states and the offer of a new restaurant. The popup lies on a
 * screen canvas, the slot panels on world canvases that move with the slot. Each builder adds the
 * controller first, since buttons need it as their target, then stores the widgets in its fields
 * and leaves the starting state shown or hidden. From there the controllers do the switching.
 * BuildBoostPopup has to come before WireBoostReadout, which connects its result to the main
 * screen.
 */
#include "scenes/ManagersUi.h"

#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "expansion/BarrierController.h"
#include "expansion/RestaurantMap.h"
#include "managers/BoostController.h"
#include "managers/BoostManager.h"
#include "managers/ManagerController.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/CartoonUi.h"
#include "scenes/MainScreen.h"
#include "scenes/SlotRow.h"

using UI = CartoonUi;

namespace {

// World canvases use the art's own pixels: 100 canvas units to a world unit.
constexpr float kWorldScale = 0.01f;
// The f matters: in integers 74 / 520 would be 0.
constexpr UI::CardArt kBoostCard{"ui/popup_card_green", 74.f / 520};
constexpr Vector2 kCentre{0.5f, 0.5f};

// Position is in the parent's world units but size is in canvas units: {440, 200} at a scale of
// 0.01 covers 4.4 by 2 world units.
GameObject* WorldCanvas(Scene& scene, const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
  GameObject* o = scene.CreateGameObject(name, parent);
  o->transform()->localPosition = {position.x, position.y, 0};
  auto* canvas = o->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->worldScale = kWorldScale;
  canvas->worldSize = size;
  o->AddComponent<RectTransform>();
  return o;
}

// A button whose face is an art picture, with an icon and a text beside it; returns the text.
struct PriceButton {
  Button* button = nullptr;
  // The button's own target graphic, handed out so a controller can swap its sprite between
  // enabled and disabled.
  Image* face = nullptr;
  Text* text = nullptr;
};

PriceButton MakePriceButton(Scene& scene, const std::string& name, GameObject* parent, const std::string& sprite,
                            const std::string& icon, Vector2 anchor, Vector2 position, Vector2 size,
                            Component* target, const std::string& operation) {
  PriceButton b;
  b.button = UI::ArtButton(scene, name, parent, "", sprite, anchor, position, size, target, operation);
  b.face = static_cast<Image*>(b.button->targetGraphic);
  GameObject* root = b.button->gameObject();
  float iconSize = size.y * 0.62f;
  UI::Picture(UI::Element(scene, "Icon", root, {0, 0.5f}, {12 + iconSize / 2, size.y * 0.05f}, {iconSize, iconSize}),
              icon);
  // The shift and the width work together: the text box starts 9 units after the icon and ends 9
  // before the right edge, whatever the size. For {180, 60} that is 58.2 to 171, so change both
  // terms or neither.
  b.text = UI::Label(scene, "Price", root, "", size.y * 0.42f, Color::White(), kCentre,
                     {iconSize / 2 + 6, size.y * 0.05f}, {size.x - iconSize - 30, size.y * 0.7f});
  return b;
}

// ---- Boost popup ----

// The store of video seconds: what it holds now over what one more video would make of it.
void BuildBoostBars(Scene& scene, GameObject* card, BoostManager* boosts) {
  GameObject* frame = UI::Element(scene, "BoostBar", card, {0.5f, 1}, {0, -262}, {360, 36});
  UI::Picture(frame, "ui/progress_frame");
  // The order decides what is seen: the current fill is created last and covers the next one, so
  // the blue part that sticks out is what one more video adds. Each tuple carries the address of
  // the field that receives its fill.
  for (auto [name, sprite, slot] : {std::tuple{"NextFill", "ui/progress_fill_blue", &boosts->nextBoostFill},
                                    std::tuple{"CurrentFill", "ui/progress_fill_purple", &boosts->currentBoostFill}}) {
    Image* fill = UI::Picture(UI::Stretched(scene, name, frame, 4.5f), sprite);
    // Horizontal filling is what lets fillAmount set the length; both bars stay empty until the
    // boost manager writes an amount.
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    *slot = fill;
  }
}

// One slot of a running boost item: its multiplier's icon in its second child, or its "x4" when
// the multiplier has no icon.
void BuildBoostSlot(GameObject& root) {
  Scene& scene = *root.scene();
  root.AddComponent<RectTransform>()->sizeDelta = {76, 76};
  UI::Paint(&root, UI::kTrack, 14);
  // Inset by 3, so the darker root shows as a border. This must stay the first child and the icon
  // the second, because the icon is looked up by its place.
  UI::Paint(UI::Stretched(scene, "Frame", &root, 3), UI::kCream, 12)->raycastTarget = false;
  UI::Picture(UI::Stretched(scene, "Icon", &root, 6), "");
  UI::Label(scene, "Multiplier", &root, "", 28, UI::kInk, kCentre, {0, 0}, {70, 40})->gameObject()->SetActive(false);
  // A slot starts hidden and is shown when a running item takes it.
  root.SetActive(false);
}

// The slots of the running boost items, three to begin with; the row grows by one slot for each
// further multiplier that runs at once, and the slots shrink to fit.
void BuildBoostSlots(Scene& scene, GameObject* card, BoostManager* boosts) {
  GameObject* panel = UI::Element(scene, "ActiveBoosts", card, {0.5f, 1}, {0, -372}, {360, 130});
  UI::Picture(panel, "ui/panel_inset");
  UI::Label(scene, "Title", panel, "Boosts in force", 22, UI::kInk, {0.5f, 1}, {0, -18}, {320, 28});
  // Three slots of 76 take 228 of the 340 units and four take 304; a fifth would need 380, which
  // is where shrinking becomes necessary.
  GameObject* slots = UI::Element(scene, "Slots", panel, {0.5f, 0}, {0, 46}, {340, 80});
  slots->AddComponent<SlotRow>();
  // The prefab and the row are kept so the manager can add slots after the first three.
  boosts->boostItemSlot = Prefab{"BoostSlot", BuildBoostSlot};
  boosts->boostItemContent = slots;
  // The list holds the image on each slot's root, its background, and not the icon, which sits in
  // a child.
  for (int i = 0; i < 3; ++i)
    boosts->boostItem.push_back(scene.Instantiate(boosts->boostItemSlot, slots)->GetComponent<Image>());
  boosts->enablePanel = panel;
  // Lies on the same rectangle as the panel of slots, so one of the two must be hidden at a time.
  // The slot panel is the one left active here.
  GameObject* none = UI::Element(scene, "NoBoost", card, {0.5f, 1}, {0, -372}, {360, 130});
  UI::Label(scene, "Text", none, "No boost running", 24, UI::kInk, kCentre, {0, 0}, {320, 40});
  none->SetActive(false);
  boosts->disablePanel = none;
}

}  // namespace

// Needed before these classes' operations are bound by name; repeated calls return at the flag.
void RegisterManagersUi() {
  static bool done = false;
  if (done) return;
  done = true;
  Registry& registry = Registry::Instance();
  registry.Add<BoostController>();
  registry.Add<ManagerController>();
  registry.Add<BoostManager>();
  registry.Add<BarrierController>();
  registry.Add<RestaurantMap>();
  registry.Add<SlotRow>();
}

// The manager gets an object of its own outside the popup, so it stays active while the popup is
// hidden.
BoostManager* BuildBoostPopup(Scene& scene, GameObject* canvas) {
  auto* boosts = scene.CreateGameObject("BoostManager")->AddComponent<BoostManager>();
  // Pairs each icon with its multiplier. One that is missing here, such as 4, is shown as text in
  // its slot.
  boosts->spriteBoost = {{"ui/boost_x2", 2}, {"ui/boost_x3", 3}, {"ui/boost_x5", 5}, {"ui/boost_x10", 10}};

  GameObject* popup = UI::Stretched(scene, "BoostPopup", canvas);
  // ShowPopup takes the wanted state: false closes, here and on the close button, and true opens
  // from the main screen.
  UI::Backdrop(scene, popup)->gameObject()->AddComponent<Button>()->BindClick(boosts, "ShowPopup", {false});
  GameObject* card = UI::Card(scene, "Card", popup, {0, 10}, {460, 560}, kBoostCard, "Boost");
  UI::ArtButton(scene, "CloseButton", card, "", "ui/button_close", {1, 1}, {-40, -40}, {54, 54}, boosts,
                "ShowPopup", {false});
  GameObject* rocket = UI::Element(scene, "Rocket", card, {0.5f, 1}, {0, -150}, {110, 110});
  // At 160 the rays reach 25 units past the 110 rocket on each side; they are created first so
  // they stay behind it.
  UI::Picture(UI::Element(scene, "Rays", rocket, kCentre, {0, 0}, {160, 160}), "ui/rays");
  UI::Picture(UI::Stretched(scene, "Icon", rocket), "ui/icon_boost");
  boosts->boostDescription =
      UI::Label(scene, "Description", card, "", 26, UI::kInk, {0.5f, 1}, {0, -222}, {400, 36});
  BuildBoostBars(scene, card, boosts);
  BuildBoostSlots(scene, card, boosts);
  PriceButton video = MakePriceButton(scene, "WatchButton", card, "ui/button_blue", "ui/icon_video", {0.5f, 0},
                                      {0, 62}, {260, 76}, boosts, "WatchAdBoost");
  video.text->text = "Watch";
  popup->SetActive(false);
  boosts->targetPopup = popup;
  return boosts;
}

// A screen without a boost control still gets its two texts connected, but no glow or sparkle is
// made, so those two fields keep their earlier values.
void WireBoostReadout(Scene& scene, BoostManager* boosts, const MainScreen& screen) {
  boosts->mainScreenEffective = screen.boostEffective;
  boosts->mainScreenRemaining = screen.boostRemaining;
  if (!screen.boost) return;
  screen.boost->BindClick(boosts, "ShowPopup", {true});
  GameObject* root = screen.boost->gameObject();
  // The glow and sparkle become children of the boost button, so they move and hide with it. Both
  // start off: the glow by disabling its image, the sparkle by deactivating its object.
  boosts->boostBorder = UI::Picture(UI::Element(scene, "BoostGlow", root, kCentre, {0, 0}, {124, 124}), "ui/glow_ring");
  boosts->boostBorder->SetEnabled(false);
  boosts->boostVFX = UI::Element(scene, "BoostSparkle", root, {0, 1}, {10, -10}, {34, 34});
  UI::Picture(boosts->boostVFX, "game/sparkle");
  boosts->boostVFX->SetActive(false);
}

// ---- Unlock and barrier panels ----

namespace {

// The content is centred on 0.75 of the width, 330 of 440 units, which leaves the left side to the
// panel's picture. Reads the controller's enabled sprite, so that has to be set before the call.
void BuildUnlockPanel(Scene& scene, GameObject* panel, BarrierController* barrier) {
  UI::Picture(panel, "game/unlock_panel");
  UI::Label(scene, "Title", panel, "New kitchen", 24, Color::White(), {0.75f, 1}, {0, -28}, {200, 32});
  PriceButton cash = MakePriceButton(scene, "CashButton", panel, barrier->general.buttonEnableSprite, "ui/icon_cash",
                                     {0.75f, 0.5f}, {0, 8}, {180, 60}, barrier, "UnlockKitchenWithCoin");
  barrier->enable.unlockCashButton = cash.face;
  barrier->enable.kitchenPriceCashText = cash.text;
  PriceButton diamond = MakePriceButton(scene, "DiamondButton", panel, "ui/button_purple", "ui/icon_diamond",
                                        {0.75f, 0}, {0, 40}, {180, 52}, barrier, "UnlockKitchenWithDiamond");
  barrier->enable.kitchenPriceDiamondText = diamond.text;
  barrier->enable.unlockButtonDiamond = diamond.button->gameObject();
  // Hidden at first; the controller has the object and decides when paying with diamonds is
  // offered.
  diamond.button->gameObject()->SetActive(false);
  // Shares the cash button's anchor. Its top is at -30 + 30 = 0, which is 8 below that button's
  // centre, so the fingertip lands on the button.
  GameObject* hand = UI::Element(scene, "Tutorial1", panel, {0.75f, 0.5f}, {74, -30}, {60, 60});
  UI::Picture(hand, "ui/hand_pointer");
  hand->SetActive(false);
  barrier->tutorial_1 = hand;
}

// The first of three contents stacked in the barrier panel, and the one left active; the other two
// hide themselves at the end of their builders.
void BuildLockedContent(Scene& scene, GameObject* panel, BarrierController* barrier) {
  GameObject* content = UI::Stretched(scene, "Locked", panel);
  UI::Label(scene, "Title", content, "Remove the barrier", 22, Color::White(), {0.5f, 1}, {0, -20}, {300, 30});
  // What paying starts, read before paying: "Removal takes" over the duration.
  UI::Label(scene, "DurationCaption", content, "Removal takes", 20, Color::White(), {0.2f, 0}, {0, 80}, {170, 28});
  GameObject* time = UI::Element(scene, "Duration", content, {0.2f, 0}, {0, 36}, {150, 48});
  UI::Paint(time, UI::kShadow, 20);
  UI::Picture(UI::Element(scene, "Icon", time, {0, 0.5f}, {24, 0}, {36, 36}), "ui/icon_clock");
  barrier->locked.processTimeText =
      UI::Label(scene, "Text", time, "", 22, Color::White(), kCentre, {18, 0}, {100, 40});
  PriceButton start = MakePriceButton(scene, "StartButton", content, barrier->general.buttonEnableSprite,
                                      "ui/icon_cash", {0.75f, 0}, {0, 36}, {180, 56}, barrier, "StartProcess");
  barrier->locked.unlockButtonImage = start.face;
  barrier->locked.barrierPriceText = start.text;
  barrier->locked.lockedContent = content;
}

void BuildProcessContent(Scene& scene, GameObject* panel, BarrierController* barrier) {
  GameObject* content = UI::Stretched(scene, "Process", panel);
  Image* fill = UI::ProgressBar(scene, "Progress", content, {0.5f, 1}, {0, -24}, {300, 32});
  fill->sprite = "ui/progress_fill_orange";
  // Starts full, so the bar does not look empty before the controller writes its first value.
  fill->fillAmount = 1;
  barrier->process.processFillBar = fill;
  // ProgressBar returns the fill, so the text is hung on the fill's parent: it centres on the
  // whole bar and is drawn over the fill.
  barrier->process.remainingText =
      UI::Label(scene, "Remaining", fill->gameObject()->parent(), "", 22, Color::White(), kCentre, {0, 0}, {280, 30});
  PriceButton video = MakePriceButton(scene, "VideoButton", content, "ui/button_blue", "ui/icon_video",
                                      {0.25f, 0}, {0, 36}, {170, 56}, barrier, "ReduceProcess");
  // This button's text tells the time a video takes off, not a price.
  barrier->process.reduceTimeText = video.text;
  PriceButton diamond = MakePriceButton(scene, "DiamondButton", content, "ui/button_purple", "ui/icon_diamond",
                                        {0.75f, 0}, {0, 36}, {170, 56}, barrier, "UnlockBarrierWithDiamond");
  barrier->process.diamondText = diamond.text;
  content->SetActive(false);
  barrier->process.processContent = content;
}

// The whole panel is one button: the picture covers it, takes the taps and is the target graphic.
// Created last, it lies over the other two contents.
void BuildUnlockedElement(Scene& scene, GameObject* panel, BarrierController* barrier) {
  GameObject* open = UI::Stretched(scene, "Unlocked", panel);
  auto* button = open->AddComponent<Button>();
  button->targetGraphic = UI::Paint(open, Color::White(), 0, "game/barrier_open");
  button->BindClick(barrier, "UnlockBarrierFinal");
  UI::Label(scene, "Text", open, "Tap to clear!", 30, UI::kGold, {0.5f, 1}, {0, -30}, {300, 40});
  open->SetActive(false);
  barrier->unlocked = open;
}

}  // namespace

// The component sits on the slot itself and what it hides is a panel under the canvas, so the
// component stays active while there is no offer. The sprites are set first because the cash
// button reads one as it is made.
RestaurantMap* BuildRestaurantOffer(Scene& scene, GameObject* slot, Vector2 roomCentre) {
  auto* map = slot->AddComponent<RestaurantMap>();
  map->buttonEnableSprite = "ui/button_green";
  map->buttonDisableSprite = "ui/button_grey";
  GameObject* canvas = WorldCanvas(scene, "RestaurantOffer", slot, roomCentre, {440, 200});
  GameObject* offer = UI::Stretched(scene, "OfferPanel", canvas);
  UI::Picture(offer, "game/unlock_panel");
  UI::Label(scene, "Title", offer, "New restaurant", 24, Color::White(), {0.75f, 1}, {0, -28}, {210, 32});
  map->offerName = UI::Label(scene, "Name", offer, "", 20, UI::kGold, {0.75f, 1}, {0, -60}, {210, 28});
  PriceButton cash = MakePriceButton(scene, "CashButton", offer, map->buttonEnableSprite, "ui/icon_cash",
                                     {0.75f, 0}, {0, 50}, {190, 62}, map, "OpenRestaurant");
  map->offerButton = cash.face;
  map->offerPrice = cash.text;
  offer->SetActive(false);
  map->offer = offer;
  return map;
}

// The sprites must be set before the panels are built, since the cash and start buttons copy their
// first look from them. The rating is only passed on to the controller.
BarrierController* BuildBarrierPanel(Scene& scene, GameObject* slot, Vector2 roomCentre, Rating* rating) {
  auto* barrier = slot->AddComponent<BarrierController>();
  barrier->rating = rating;
  barrier->general.buttonEnableSprite = "ui/button_green";
  barrier->general.buttonDisableSprite = "ui/button_grey";
  GameObject* canvas = WorldCanvas(scene, "NextFloorPanel", slot, roomCentre, {440, 200});

  GameObject* unlock = UI::Stretched(scene, "UnlockPanel", canvas);
  BuildUnlockPanel(scene, unlock, barrier);
  // Mind the names: barrierEnabled holds the unlock panel, and barrierDisable the panel of the
  // standing barrier. The unlock panel starts shown and the other hidden, so exactly one is
  // visible until the controller chooses.
  barrier->general.barrierEnabled = unlock;

  GameObject* standing = UI::Stretched(scene, "BarrierPanel", canvas);
  UI::Picture(standing, "game/barrier_panel");
  BuildLockedContent(scene, standing, barrier);
  BuildProcessContent(scene, standing, barrier);
  BuildUnlockedElement(scene, standing, barrier);
  standing->SetActive(false);
  barrier->general.barrierDisable = standing;
  return barrier;
}
