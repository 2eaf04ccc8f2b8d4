/*
 * Assembles the manager roster, sell dialog and overview element by element, and stores pointers
 * to the widgets in the fields of the popup components that fill and switch them. Each popup's
 * component sits on a root that stays active; what opens and closes is a panel below it, hidden
 * once its card is filled. Rows come from builder functions wrapped in prefabs, so a row's buttons
 * are bound to its own item. Both popup builders hold scene activation while they work, so
 * components wake with their fields set. Operations are named by strings the compiler cannot
 * check: renaming one means changing it here too.
 */
#include "scenes/ManagerPopupsUi.h"

#include <string>

#include <nlohmann/json.hpp>

#include "managers/ManagerItem.h"
#include "managers/ManagerPopup.h"
#include "managers/OverviewItem.h"
#include "managers/OverviewPopup.h"
#include "managers/SellManagerPopup.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "scenes/CartoonUi.h"
#include "scenes/RowStack.h"

using UI = CartoonUi;

namespace {

// Both row kinds are 420 wide, narrower than the 430 and 440 wide areas that hold them. The header
// quotes these sizes, so change them together.
constexpr Vector2 kRowSize{420, 120};
constexpr Vector2 kOverviewRowSize{420, 118};
constexpr Color kGain = Color::FromHex(0x3A8A2AFF);
constexpr Color kFaded = Color::FromHex(0x8A7A6AFF);

// Returns the text it was given, so it can wrap the call that creates it. The text then starts at
// the left edge of its box: a box centred at x 186 and 150 wide starts at 111.
Text* Left(Text* text) {
  text->alignment = TextAlign::Left;
  return text;
}

// For values that a component writes later: the text starts empty.
Text* Label(Scene& scene, const char* name, GameObject* parent, float fontSize, Color color, Vector2 anchor,
            Vector2 position, Vector2 size) {
  return UI::Label(scene, name, parent, "", fontSize, color, anchor, position, size);
}

// Content that grows downward from the top of its parent, its shown rows stacked.
RectTransform* StackedContent(Scene& scene, GameObject* parent) {
  GameObject* content = scene.CreateGameObject("Content", parent);
  auto* rect = content->AddComponent<RectTransform>();
  // Anchored along the parent's whole top edge with the pivot on that edge, so added height
  // extends downward and the first row stays in place. With these anchors a sizeDelta of 0 means
  // exactly the parent's width, and no height yet.
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = {0, 0};
  content->AddComponent<RowStack>();
  return rect;
}

// A clipped list that scrolls by drag and wheel; returns its content.
RectTransform* ScrollingList(Scene& scene, GameObject* card, const char* name, Vector2 position, Vector2 size) {
  GameObject* viewport = UI::Element(scene, name, card, {0.5f, 1}, position, size);
  UI::Paint(viewport, Color::FromHex(0x00000000));  // catches the drags between rows
  viewport->AddComponent<RectMask>();
  // The content has to be a child of the viewport, since the mask clips what lies below its own
  // object.
  RectTransform* content = StackedContent(scene, viewport);
  auto* scroll = viewport->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->viewport = viewport->GetComponent<RectTransform>();
  return content;
}

// Sits at the right edge of a row: centre 50 in and 88 wide leaves a margin of 6. Callers pass y
// 24 and -24, which with a height of 40 leaves 8 units between the two buttons.
void SmallButton(Scene& scene, GameObject* layout, const char* name, const char* caption, const char* sprite, float y,
                 Component* target, const char* operation) {
  UI::ArtButton(scene, name, layout, caption, sprite, {1, 0.5f}, {-50, y}, {88, 40}, target, operation);
}

// An avatar on a cream tile; returns the avatar picture.
Image* AvatarTile(Scene& scene, GameObject* parent, Vector2 anchor, Vector2 position, float size) {
  GameObject* frame = UI::Element(scene, "AvatarFrame", parent, anchor, position, {size, size});
  // Not a raycast target, so a drag that starts on the portrait goes to the row behind it.
  UI::Paint(frame, UI::kCream, size * 0.2f)->raycastTarget = false;
  return UI::Picture(UI::Stretched(scene, "Avatar", frame, 4), "");
}

// Runs on the bare root of each new row, so it adds the RectTransform itself. The item is added
// before the buttons because they need it as their click target.
void BuildManagerRow(GameObject& root) {
  Scene& scene = *root.scene();
  root.AddComponent<RectTransform>()->sizeDelta = kRowSize;
  UI::Paint(&root, Color::White(), 0, "ui/row_card");  // a raycast target, so drags on it scroll the list
  auto* item = root.AddComponent<ManagerItem>();
  item->avatarImage = AvatarTile(scene, &root, {0, 0.5f}, {58, 0}, 92);
  item->experienceText = Left(Label(scene, "Experience", &root, 24, UI::kInk, {0, 0.5f}, {186, 30}, {150, 30}));
  item->skillImage = UI::Picture(UI::Element(scene, "Skill", &root, {0, 0.5f}, {134, -16}, {44, 44}), "");
  item->effectiveText = Left(Label(scene, "Effective", &root, 18, UI::kInk, {0, 0.5f}, {247, -4}, {166, 26}));
  item->durationText = Left(Label(scene, "Duration", &root, 17, UI::kInk, {0, 0.5f}, {247, -30}, {166, 24}));

  // Two sets of buttons share the right edge. Both are left active here, so the item has to show
  // one and hide the other when it is given a manager.
  GameObject* assigned = UI::Stretched(scene, "AssignedLayout", &root);
  SmallButton(scene, assigned, "UnassignButton", "Unassign", "ui/button_red", 24, item, "Unassign");
  SmallButton(scene, assigned, "ActivateButton", "Boost", "ui/button_green", -24, item, "Activate");
  // Shown for a manager without a post: this is the layout with Assign and Sell, while the other
  // one holds Unassign and Boost.
  GameObject* unassigned = UI::Stretched(scene, "UnassignLayout", &root);
  SmallButton(scene, unassigned, "AssignButton", "Assign", "ui/button_green", 24, item, "Assign");
  SmallButton(scene, unassigned, "SellButton", "Sell", "ui/button_orange", -24, item, "Sell");
  item->assignedLayout = assigned;
  item->unassignLayout = unassigned;
}

// A red tag on what limits income now: upgrading it raises income, upgrading anything else does not.
GameObject* LimitMark(Scene& scene, GameObject* parent, Vector2 anchor, Vector2 position) {
  GameObject* mark = UI::Element(scene, "LimitMark", parent, anchor, position, {132, 28});
  UI::Paint(mark, UI::kRed, 14)->raycastTarget = false;
  UI::Label(scene, "Caption", mark, "LIMITS INCOME", 15, Color::White(), {0.5f, 0.5f}, {0, 0}, {124, 24})->outline = false;
  // Hidden until the component that holds the pointer finds that its part is the limit.
  mark->SetActive(false);
  return mark;
}

// Title, floor and limit mark sit on the root and stay through both states; the two layouts below
// them hold what differs between a post with a manager and one without.
void BuildOverviewRow(GameObject& root) {
  Scene& scene = *root.scene();
  root.AddComponent<RectTransform>()->sizeDelta = kOverviewRowSize;
  UI::Paint(&root, Color::White(), 0, "ui/row_card");
  auto* item = root.AddComponent<OverviewItem>();
  item->title = Left(Label(scene, "Title", &root, 22, UI::kInk, {0, 1}, {154, -22}, {280, 30}));
  item->floorText = UI::Label(scene, "Floor", &root, "", 20, UI::kRimDark, {1, 1}, {-74, -22}, {124, 28});
  item->floorText->alignment = TextAlign::Right;
  item->floorText->outline = false;
  // Takes the same corner as the floor text: both end 12 units from the right edge, and the mark,
  // 132 wide against 124, covers the text when shown. It is created later so that it draws on top.
  item->limitMark = LimitMark(scene, &root, {1, 1}, {-78, -22});

  GameObject* assigned = UI::Stretched(scene, "AssignLayout", &root);
  item->avatarImage = AvatarTile(scene, assigned, {0, 0.5f}, {50, -12}, 72);
  item->experience = Left(Label(scene, "Experience", assigned, 20, UI::kInk, {0, 0.5f}, {150, 2}, {112, 28}));
  item->performance = Left(Label(scene, "Performance", assigned, 20, kGain, {0, 0.5f}, {150, -26}, {112, 28}));
  item->effective = Left(Label(scene, "Effective", assigned, 16, UI::kInk, {0, 0.5f}, {280, 2}, {140, 26}));
  item->duration = Left(Label(scene, "Duration", assigned, 16, UI::kInk, {0, 0.5f}, {280, -26}, {140, 24}));
  // The skill picture is itself the button. It is made with Paint because it must take taps, and
  // being the target graphic it also shows the pressed state.
  GameObject* skill = UI::Element(scene, "Skill", assigned, {1, 0.5f}, {-36, -8}, {56, 56});
  item->skillImage = UI::Paint(skill, Color::White());
  auto* activate = skill->AddComponent<Button>();
  activate->targetGraphic = item->skillImage;
  activate->BindClick(item, "ManagerActivate");

  GameObject* unassigned = UI::Stretched(scene, "UnassignLayout", &root);
  // An alpha of 0x80, about half, makes the icon read as an empty place and not as a manager.
  UI::Picture(UI::Element(scene, "Icon", unassigned, {0, 0.5f}, {50, -12}, {64, 64}), "ui/icon_manager")->color =
      Color::FromHex(0xFFFFFF80);
  Left(UI::Label(scene, "Hint", unassigned, "No manager yet", 22, kFaded, {0, 0.5f}, {214, -12}, {240, 30}));
  item->assignLayout = assigned;
  item->unassignLayout = unassigned;
}

// The panel of a modal popup: a backdrop that runs `dismiss` and a card; starts hidden.
GameObject* ModalCard(Scene& scene, GameObject* root, Component* target, const char* dismiss, Vector2 position,
                      Vector2 size, const std::string& title, GameObject*& panel) {
  // The panel goes back through the last parameter and the card as the result. The panel is still
  // active at this point: each caller fills the card, then hides the panel and stores it in its
  // component.
  panel = UI::Stretched(scene, "Popup", root);
  // Tapping outside the card runs the same operation as the close button. The backdrop is created
  // first so that the card lies over it.
  UI::Backdrop(scene, panel)->gameObject()->AddComponent<Button>()->BindClick(target, dismiss);
  GameObject* card = UI::Card(scene, "Card", panel, position, size, UI::kLargeCard, title);
  UI::ArtButton(scene, "CloseButton", card, "", "ui/button_close", {1, 1}, {-36, -36}, {56, 56}, target, dismiss);
  return card;
}

// Both buttons run HireManager and differ in the argument: false hires for cash, true through a
// video. The popup must already exist, since its enableSprite gives the cash button its first
// look.
void BuildHireControls(Scene& scene, GameObject* card, ManagerPopup* popup) {
  Button* hire = UI::ArtButton(scene, "HireButton", card, "", popup->enableSprite, {0.5f, 0}, {-112, 62}, {212, 80},
                               popup, "HireManager", {false});
  // The face is kept so the popup can change its sprite. The cast is unchecked and relies on
  // ArtButton using an Image as its target graphic.
  popup->hireManagerButton = static_cast<Image*>(hire->targetGraphic);
  GameObject* face = hire->gameObject();
  UI::Label(scene, "Caption", face, "Hire", 22, Color::White(), {0.5f, 0.5f}, {0, 18}, {180, 28});
  UI::Picture(UI::Element(scene, "Coin", face, {0.5f, 0.5f}, {-58, -8}, {30, 30}), "ui/icon_cash");
  popup->managerPriceText = UI::Label(scene, "Price", face, "0", 28, Color::White(), {0.5f, 0.5f}, {14, -8}, {130, 34});

  Button* video = UI::ArtButton(scene, "HireSpecialButton", card, "", "ui/button_purple", {0.5f, 0}, {112, 62},
                                {212, 80}, popup, "HireManager", {true});
  GameObject* special = video->gameObject();
  UI::Picture(UI::Element(scene, "Video", special, {0.5f, 0.5f}, {-66, 4}, {42, 42}), "ui/icon_video");
  UI::Label(scene, "Caption", special, "Free Hire", 22, Color::White(), {0.5f, 0.5f}, {20, 16}, {140, 28});
  UI::Label(scene, "Note", special, "Senior or better", 15, Color::White(), {0.5f, 0.5f}, {20, -10}, {140, 22});
  popup->hireSpecialButton = special;

  // Over the cash hire control: a note above it and a hand whose fingertip (the top of its art)
  // points up at it. Nothing in it takes taps.
  GameObject* hint = UI::Element(scene, "Tutorial_6", card, {0.5f, 0}, {-112, 62}, {212, 80});
  // The hint has the same anchor, position and size as the cash button, so offsets in it count
  // from that button's centre. The note's lower edge is at 64 - 17 = 47, 7 above the button's top
  // at 40; the fingertip is at -44 + 31 = -13, on the button. Move the button and the hint
  // together.
  GameObject* note = UI::Element(scene, "Note", hint, {0.5f, 0.5f}, {10, 64}, {250, 34});
  UI::Paint(note, UI::kRibbon, 17)->raycastTarget = false;
  UI::Label(scene, "Hint", note, "Hire your first manager!", 19, Color::White(), {0.5f, 0.5f}, {0, 0}, {240, 30});
  UI::Picture(UI::Element(scene, "Hand", hint, {0.5f, 0.5f}, {46, -44}, {62, 62}), "ui/hand_pointer");
  popup->tutorial_6 = hint;
}

// The dialog gets its own root on the canvas, beside the roster's and not inside its panel, so
// hiding the roster's panel does not hide it. It holds no activation itself: BuildManagerPopup
// calls it within its own hold.
SellManagerPopup* BuildSellDialog(Scene& scene, GameObject* canvas) {
  GameObject* root = UI::Stretched(scene, "SellManagerPopup", canvas);
  auto* dialog = root->AddComponent<SellManagerPopup>();
  GameObject* panel = nullptr;
  // As wide as the roster, so the title clears the close button.
  GameObject* card = ModalCard(scene, root, dialog, "Cancel", {0, 20}, {480, 560}, "Sell Manager", panel);
  // Two columns: portrait and experience are centred on x -100, the skill with its effect and
  // duration on x 96.
  dialog->avatarImage = AvatarTile(scene, card, {0.5f, 1}, {-100, -176}, 136);
  dialog->experience = Label(scene, "Experience", card, 28, UI::kInk, {0.5f, 1}, {-100, -266}, {190, 36});
  dialog->skillIamge = UI::Picture(UI::Element(scene, "Skill", card, {0.5f, 1}, {96, -142}, {64, 64}), "");
  dialog->effective = Label(scene, "Effective", card, 21, UI::kInk, {0.5f, 1}, {96, -200}, {200, 30});
  dialog->duration = Label(scene, "Duration", card, 19, UI::kInk, {0.5f, 1}, {96, -234}, {200, 28});

  GameObject* value = UI::Element(scene, "Value", card, {0.5f, 1}, {0, -326}, {360, 58});
  UI::Paint(value, UI::kTrack, 16)->raycastTarget = false;
  Left(UI::Label(scene, "Caption", value, "Value", 24, UI::kInk, {0, 0.5f}, {80, 0}, {130, 34}));
  UI::Picture(UI::Element(scene, "Coin", value, {1, 0.5f}, {-150, 0}, {34, 34}), "ui/icon_cash");
  dialog->price = Left(Label(scene, "Price", value, 28, UI::kInk, {1, 0.5f}, {-64, 0}, {130, 36}));
  UI::Label(scene, "Hint", card, "Sell now for half the value, or watch a video for all of it.", 20, UI::kInk,
            {0.5f, 1}, {0, -400}, {380, 56});

  // Both buttons run Sell; the argument is false for half the value and true for the full value
  // after a video.
  UI::ArtButton(scene, "SellHalfButton", card, "Sell 50%", "ui/button_orange", {0.5f, 0}, {-100, 62}, {180, 64},
                dialog, "Sell", {false});
  Button* full = UI::ArtButton(scene, "SellFullButton", card, "", "ui/button_purple", {0.5f, 0}, {100, 62},
                               {180, 64}, dialog, "Sell", {true});
  UI::Picture(UI::Element(scene, "Video", full->gameObject(), {0.5f, 0.5f}, {-58, 3}, {36, 36}), "ui/icon_video");
  UI::Label(scene, "Caption", full->gameObject(), "Sell 100%", 24, Color::White(), {0.5f, 0.5f}, {18, 3},
            {120, 30});
  panel->SetActive(false);
  dialog->popup = panel;
  return dialog;
}

}  // namespace

// The flag makes further calls do nothing, so each class is added once however many callers ask.
void RegisterManagerPopupClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  Registry& registry = Registry::Instance();
  registry.Add<ManagerPopup>();
  registry.Add<ManagerItem>();
  registry.Add<SellManagerPopup>();
  registry.Add<OverviewPopup>();
  registry.Add<OverviewItem>();
  registry.Add<RowStack>();
}

// A prefab here is a name and a builder function, so nothing is created until a row is
// instantiated.
Prefab ManagerItemPrefab() { return Prefab{"ManagerItem", BuildManagerRow}; }

Prefab OverviewItemPrefab() { return Prefab{"OverviewItem", BuildOverviewRow}; }

// Everything between the hold and the release must run through: an early return would leave the
// scene's activation held.
ManagerPopup* BuildManagerPopup(Scene& scene, GameObject* canvas) {
  // The roster reads its fields when it wakes, so they are all set first.
  scene.HoldActivation();
  GameObject* root = UI::Stretched(scene, "ManagerPopup", canvas);
  auto* popup = root->AddComponent<ManagerPopup>();
  GameObject* panel = nullptr;
  GameObject* card = ModalCard(scene, root, popup, "Close", {0, 0}, {480, 800}, "Managers", panel);
  Left(UI::Label(scene, "AssignedCaption", card, "Assigned", 24, UI::kInk, {0.5f, 1}, {0, -140}, {420, 30}));
  // The post on the same line, so the player knows which floor the roster is for.
  popup->postText = UI::Label(scene, "Post", card, "", 24, UI::kRimDark, {0.5f, 1}, {60, -140}, {300, 30});
  popup->postText->alignment = TextAlign::Right;
  popup->postText->outline = false;
  // A plain area without scrolling: at 132 high it has room for one row of 120.
  GameObject* assigned = UI::Element(scene, "Assigned", card, {0.5f, 1}, {0, -228}, {430, 132});
  // Seen only while no row covers it.
  UI::Label(scene, "Empty", assigned, "No manager assigned", 22, kFaded, {0.5f, 0.5f}, {0, 0}, {400, 30});
  popup->assignContent = StackedContent(scene, assigned);
  Left(UI::Label(scene, "AvailableCaption", card, "Available", 24, UI::kInk, {0.5f, 1}, {0, -316}, {420, 30}));
  // The list is 330 high, so it shows at most two whole rows of 120 and part of a third, a sign
  // that there is more to scroll to.
  popup->unassignContent = ScrollingList(scene, card, "Unassigned", {0, -498}, {440, 330});
  BuildHireControls(scene, card, popup);
  panel->SetActive(false);
  popup->targetPopup = panel;
  popup->managerItem = ManagerItemPrefab();
  // Built before the release, so the roster already has its dialog when it wakes.
  popup->sellManager = BuildSellDialog(scene, canvas);
  scene.ReleaseActivation();
  return popup;
}

// Both controllers are stored without being used here, so null is accepted and the fields can be
// set later.
OverviewPopup* BuildOverviewPopup(Scene& scene, GameObject* canvas, ElevatorController* elevator,
                                  RestaurantController* restaurant) {
  scene.HoldActivation();
  GameObject* root = UI::Stretched(scene, "OverviewPopup", canvas);
  auto* overview = root->AddComponent<OverviewPopup>();
  GameObject* panel = nullptr;
  GameObject* card = ModalCard(scene, root, overview, "Close", {0, 0}, {480, 820}, "Overview", panel);

  GameObject* total = UI::Element(scene, "Total", card, {0.5f, 1}, {0, -158}, {420, 56});
  UI::Paint(total, UI::kTrack, 16)->raycastTarget = false;
  UI::Picture(UI::Element(scene, "Coin", total, {0, 0.5f}, {34, 0}, {36, 36}), "ui/icon_cash");
  Left(UI::Label(scene, "Caption", total, "Kitchens", 24, UI::kInk, {0, 0.5f}, {130, 0}, {150, 32}));
  overview->totalExtractionText = UI::Label(scene, "TotalExtraction", total, "0/s", 28, kGain, {1, 0.5f}, {-90, 0},
                                            {170, 36});
  overview->totalExtractionText->alignment = TextAlign::Right;
  // Centred 4 above the strip's top edge, the mark reaches 10 units into it and ends just where
  // the box of the total begins: 28 - 18 = 10.
  overview->kitchenLimitMark = LimitMark(scene, total, {1, 1}, {-78, 4});
  // From 198 to 698 below the card's top, this fits between the total strip, which ends at 186,
  // and the button, which starts at 722. Four rows of 118 fit in its 500 units.
  overview->overviewContent = ScrollingList(scene, card, "Locations", {0, -448}, {440, 500});

  Button* all = UI::ArtButton(scene, "ActivateAllButton", card, "", overview->enableSprite, {0.5f, 0}, {0, 58},
                              {252, 80}, overview, "ActiveAllManager");
  // Kept so the overview can change the button's look, as the roster does with its hire button.
  overview->activateButton = static_cast<Image*>(all->targetGraphic);
  UI::Picture(UI::Element(scene, "Boost", all->gameObject(), {0.5f, 0.5f}, {-76, 4}, {44, 44}), "ui/icon_boost");
  UI::Label(scene, "Caption", all->gameObject(), "Boost All", 28, Color::White(), {0.5f, 0.5f}, {22, 4}, {160, 36});
  panel->SetActive(false);
  overview->overviewPopup = panel;
  overview->overviewItemTemplate = OverviewItemPrefab();
  overview->elevator = elevator;
  overview->restaurant = restaurant;
  scene.ReleaseActivation();
  return overview;
}
