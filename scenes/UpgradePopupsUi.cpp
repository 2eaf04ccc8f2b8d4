/*
 * Builds the kitchen, elevator and restaurant upgrade popups from one shared card layout.
 * BuildPopup makes the root and the popup component, BuildCard creates the elements and collects
 * pointers to them in an UpgradeCard, WireCommon copies the shared pointers into the popup, and a
 * lambda from each public builder assigns the statistic rows. Rows are matched by index, so a
 * CardLook's row order and its lambda must change together. Buttons call the popup by the method
 * names Close, SelectUpgradeStep and Upgrade, which each popup class therefore has to bind.
 */
#include "scenes/UpgradePopupsUi.h"

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "production/ElevatorController.h"
#include "production/ElevatorPopup.h"
#include "production/KitchenController.h"
#include "production/KitchenPopup.h"
#include "production/RestaurantController.h"
#include "production/RestaurantPopup.h"
#include "scenes/CartoonUi.h"
#include "scenes/RowStack.h"

using UI = CartoonUi;

namespace {

constexpr Vector2 kCardSize{480, 720};
constexpr Color kGain = Color::FromHex(0x3A8A2AFF);  // the green of a gain, readable on cream
constexpr Color kDiamondBlue = Color::FromHex(0x2B7FB0FF);

// What tells the three cards apart.
struct CardLook {
  const char* name;
  const char* title;  // shown until the first Show writes the level
  const char* icon;
  std::vector<const char*> rows;  // statistic rows, top down
  const char* total;
};

struct StatRow {
  Text* current = nullptr;
  Text* next = nullptr;
};

// Every element a popup's fields point at.
struct UpgradeCard {
  GameObject* popup = nullptr;
  Text* title = nullptr;
  Text* currentLevel = nullptr;
  Text* nextLevel = nullptr;
  StatRow total;
  // Same order and length as CardLook::rows; the wiring lambdas index it without a bounds check.
  std::vector<StatRow> rows;
  Image* currentLevelFill = nullptr;
  Image* nextLevelFill = nullptr;
  Text* bonusDiamond = nullptr;
  Text* levelNumber = nullptr;
  Text* upgradePrice = nullptr;
  Image* upgradeButton = nullptr;
  RectTransform* handle = nullptr;
  // One entry per step option, left to right: x1, x10, x50, MAX.
  std::array<RectTransform*, 4> selection{};
};

// Hands the same text back so a label can be aligned within the expression that creates it.
Text* Aligned(Text* text, TextAlign alignment) {
  text->alignment = alignment;
  return text;
}

// Level line, the bar toward the next bonus level (the step's preview in blue under it), the
// next bonus line and the diamonds of the step.
void BuildHeader(Scene& scene, GameObject* card, const CardLook& look, UpgradeCard& out) {
  UI::Picture(UI::Element(scene, "Icon", card, {0.5f, 1}, {-180, -168}, {76, 76}), look.icon);
  out.currentLevel = Aligned(UI::Label(scene, "CurrentLevel", card, "Level 1", 30, UI::kInk, {0.5f, 1}, {-5, -138},
                                       {270, 36}),
                             TextAlign::Left);
  out.currentLevelFill = UI::ProgressBar(scene, "LevelBar", card, {0.5f, 1}, {40, -180}, {300, 30});
  GameObject* frame = out.currentLevelFill->gameObject()->parent();
  // The 30 repeats the bar's height from the call above, giving an inset of 3.75 units; change
  // both together.
  out.nextLevelFill = UI::Picture(UI::Stretched(scene, "NextFill", frame, 30 * 0.125f), "ui/progress_fill_blue");
  out.nextLevelFill->fillMethod = FillMethod::Horizontal;
  out.nextLevelFill->fillAmount = 0;
  // First among the frame's children, the preview is drawn beneath the current fill. With the
  // current level at 0.4 and the preview at 0.6, blue shows only between the two.
  out.nextLevelFill->gameObject()->SetSiblingIndex(0);
  out.nextLevel = Aligned(UI::Label(scene, "NextLevel", card, "", 20, UI::kInk, {0.5f, 1}, {-35, -222}, {330, 28}),
                          TextAlign::Left);
  out.bonusDiamond = UI::Label(scene, "BonusDiamond", card, "", 26, kDiamondBlue, {0.5f, 1}, {182, -222}, {70, 32});
  out.bonusDiamond->alignment = TextAlign::Left;
  UI::Picture(UI::Element(scene, "Icon", out.bonusDiamond->gameObject(), {0, 0.5f}, {-18, 0}, {32, 32}),
              "ui/icon_diamond");
  // The diamond icon is a child of this label, so hiding the label hides both.
  out.bonusDiamond->gameObject()->SetActive(false);
}

// y is measured from the panel's top edge, so lower rows have more negative values. Both value
// columns start empty and are right-aligned, which keeps the ends of the numbers in line from row
// to row.
StatRow BuildStatRow(Scene& scene, GameObject* panel, const std::string& name, float y, float fontSize) {
  GameObject* row = UI::Element(scene, name, panel, {0.5f, 1}, {0, y}, {430, 44});
  Aligned(UI::Label(scene, "Name", row, name, fontSize, UI::kInk, {0, 0.5f}, {100, 0}, {168, 40}), TextAlign::Left);
  StatRow stat;
  stat.current =
      Aligned(UI::Label(scene, "Current", row, "", fontSize, UI::kInk, {0, 0.5f}, {246, 0}, {124, 40}), TextAlign::Right);
  stat.next =
      Aligned(UI::Label(scene, "Next", row, "", fontSize, kGain, {0, 0.5f}, {366, 0}, {108, 40}), TextAlign::Right);
  return stat;
}

void BuildStats(Scene& scene, GameObject* card, const CardLook& look, UpgradeCard& out) {
  GameObject* panel = UI::Element(scene, "Stats", card, {0.5f, 1}, {0, -382}, {430, 268});
  UI::Paint(panel, UI::kTrack, 18)->raycastTarget = false;
  // Four rows land at -30, -78, -126 and -174. The total is fixed at -238, so a fifth row at -222
  // would overlap it; adding one means enlarging the panel.
  float y = -30;
  for (const char* name : look.rows) {
    out.rows.push_back(BuildStatRow(scene, panel, name, y, 22));
    y -= 48;
  }
  // The band is anchored to the panel's bottom and the total row to its top, yet they meet: 268 -
  // 30 = 238. A new panel height has to be matched in the row's offset. The band is made first so
  // that the row's texts are drawn over it.
  GameObject* band = UI::Element(scene, "TotalBand", panel, {0.5f, 0}, {0, 30}, {414, 48});
  UI::Paint(band, Color::FromHex(0xFFD34D80), 14)->raycastTarget = false;
  out.total = BuildStatRow(scene, panel, look.total, -238, 24);
}

// Four options on a track; the handle sits under the captions, on the chosen option.
void BuildSteps(Scene& scene, GameObject* card, Component* target, UpgradeCard& out) {
  GameObject* track = UI::Element(scene, "Steps", card, {0.5f, 1}, {0, -554}, {384, 54});
  UI::Picture(track, "ui/step_track");
  // Values and captions pair up by index, and 0 is the value sent for MAX. Each number is passed
  // to SelectUpgradeStep as the click's argument.
  const std::array<int, 4> values{1, 10, 50, 0};
  const std::array<const char*, 4> captions{"x1", "x10", "x50", "MAX"};
  for (size_t i = 0; i < values.size(); ++i) {
    GameObject* option = UI::Element(scene, std::string("Step") + captions[i], track, {0.5f, 0.5f},
                                     {-138 + 92.f * static_cast<float>(i), 0}, {86, 42});
    Image* face = UI::Paint(option, Color::White(), 0, "ui/step_pill");
    auto* button = option->AddComponent<Button>();
    button->targetGraphic = face;
    button->BindClick(target, "SelectUpgradeStep", {values[i]});
    out.selection[i] = option->GetComponent<RectTransform>();
  }
  // Starts on x1. Being made after the options and before the captions, it covers the option's
  // face but not its text.
  GameObject* handle = UI::Element(scene, "Handle", track, {0.5f, 0.5f}, {-138, 0}, {90, 46});
  UI::Picture(handle, "ui/step_pill_selected");
  out.handle = handle->GetComponent<RectTransform>();
  // A separate loop because captions inside the options would be drawn below the handle. They are
  // children of the track for the same reason.
  for (size_t i = 0; i < values.size(); ++i)
    UI::Label(scene, std::string("Caption") + captions[i], track, captions[i], 21, Color::White(), {0.5f, 0.5f},
              {-138 + 92.f * static_cast<float>(i), 1}, {84, 36});
}

void BuildUpgradeButton(Scene& scene, GameObject* card, Component* target, UpgradeCard& out) {
  out.levelNumber = UI::Label(scene, "LevelNumber", card, "Level Up x1", 24, UI::kInk, {0.5f, 1}, {0, -606},
                              {320, 30});
  Button* button = UI::ArtButton(scene, "UpgradeButton", card, "", "ui/button_green", {0.5f, 0}, {0, 58},
                                 {264, 88}, target, "Upgrade");
  // The cast is unchecked and relies on ArtButton using an Image as its target graphic.
  out.upgradeButton = static_cast<Image*>(button->targetGraphic);
  GameObject* face = button->gameObject();
  UI::Label(scene, "Caption", face, "Upgrade", 22, Color::White(), {0.5f, 0.5f}, {0, 20}, {220, 28});
  UI::Picture(UI::Element(scene, "Coin", face, {0.5f, 0.5f}, {-72, -8}, {34, 34}), "ui/icon_cash");
  out.upgradePrice =
      UI::Label(scene, "Price", face, "0", 32, Color::White(), {0.5f, 0.5f}, {16, -8}, {150, 38});
}

// Everything visible goes under a Popup child rather than on the root. Elements are created back
// to front: the backdrop, whose click closes the popup, then the card above it.
UpgradeCard BuildCard(Scene& scene, GameObject* root, Component* target, const CardLook& look) {
  UpgradeCard out;
  out.popup = UI::Stretched(scene, "Popup", root);
  UI::Backdrop(scene, out.popup)->gameObject()->AddComponent<Button>()->BindClick(target, "Close");
  GameObject* card = UI::Card(scene, "Card", out.popup, {0, 10}, kCardSize, UI::kLargeCard, look.title);
  // "Restaurant Lv.400" fits on one line (about 350 wide at this size) left of the close button.
  out.title = card->Find("Title")->GetComponent<Text>();
  out.title->fontSize = 34;
  auto* titleRect = out.title->GetComponent<RectTransform>();
  // 480 - 120 gives 360, just over the 350 needed. The shift to the left below keeps the text away
  // from the close button.
  titleRect->sizeDelta.x = kCardSize.x - 120;
  titleRect->anchoredPosition.x = -18;
  UI::ArtButton(scene, "CloseButton", card, "", "ui/button_close", {1, 1}, {-36, -36}, {56, 56}, target, "Close");
  BuildHeader(scene, card, look, out);
  BuildStats(scene, card, look, out);
  BuildSteps(scene, card, target, out);
  BuildUpgradeButton(scene, card, target, out);
  // Only the child is switched off. The root with the popup component stays as it is, so the
  // component is not disabled along with its card.
  out.popup->SetActive(false);
  return out;
}

// A template because it needs nothing but matching field names in the popup types. It copies
// pointers, so the UpgradeCard may be discarded afterwards.
template <class P>
void WireCommon(P& p, const UpgradeCard& card) {
  p.popup = card.popup;
  p.title = card.title;
  p.currentLevel = card.currentLevel;
  p.nextLevel = card.nextLevel;
  p.currentTotal = card.total.current;
  p.nextTotal = card.total.next;
  p.currentLevelFill = card.currentLevelFill;
  p.nextLevelFill = card.nextLevelFill;
  p.bonusDiamond = card.bonusDiamond;
  p.levelNumber = card.levelNumber;
  p.upgradePrice = card.upgradePrice;
  p.upgradeButton = card.upgradeButton;
  p.handle = card.handle;
  p.selection = card.selection;
}

// The popup's object and card; fields are wired before the popup wakes.
template <class P, class Wire>
P* BuildPopup(Scene& scene, GameObject* canvas, const CardLook& look, Wire wireRows) {
  // Held until all fields are set, so the component does not wake with null pointers. Each hold
  // needs its release, so an early return added in between would have to release as well.
  scene.HoldActivation();
  GameObject* root = UI::Stretched(scene, look.name, canvas);
  P* popup = root->AddComponent<P>();
  UpgradeCard card = BuildCard(scene, root, popup, look);
  WireCommon(*popup, card);
  wireRows(*popup, card.rows);
  scene.ReleaseActivation();
  return popup;
}

}  // namespace

// The flag makes repeated calls harmless: each class is added once.
void RegisterUpgradePopupClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  Registry::Instance().Add<KitchenPopup>();
  Registry::Instance().Add<ElevatorPopup>();
  Registry::Instance().Add<RestaurantPopup>();
  Registry::Instance().Add<RowStack>();
}

// Links no controller, unlike the two builders below, since each floor has a KitchenController of
// its own.
KitchenPopup* BuildKitchenPopup(Scene& scene, GameObject* canvas) {
  CardLook look{"KitchenPopup", "Kitchen Lv.1", "ui/icon_kitchen",
                {"Cooks", "Capacity", "Cooking Speed", "Walking Speed"}, "Production"};
  return BuildPopup<KitchenPopup>(scene, canvas, look, [](KitchenPopup& p, const std::vector<StatRow>& rows) {
    // Field names differ from the captions: "Cooks" fills the transporter pair and "Cooking Speed"
    // the working pair.
    p.currentTransporter = rows[0].current;
    p.nextTransporter = rows[0].next;
    p.currentCapacity = rows[1].current;
    p.nextCapacity = rows[1].next;
    p.currentWorking = rows[2].current;
    p.nextWorking = rows[2].next;
    p.currentSpeed = rows[3].current;
    p.nextSpeed = rows[3].next;
  });
}

// May be called with a null elevator: the popup is still built and returned, just not linked.
ElevatorPopup* BuildElevatorPopup(Scene& scene, GameObject* canvas, ElevatorController* elevator) {
  CardLook look{"ElevatorPopup", "Elevator Lv.1", "ui/icon_elevator", {"Load", "Loading Speed", "Movement Speed"},
                "Transport"};
  ElevatorPopup* popup =
      BuildPopup<ElevatorPopup>(scene, canvas, look, [](ElevatorPopup& p, const std::vector<StatRow>& rows) {
        // This look has three rows, so the last valid index is 2, unlike the four-row cards.
        p.currentLoad = rows[0].current;
        p.nextLoad = rows[0].next;
        p.currentLoading = rows[1].current;
        p.nextLoading = rows[1].next;
        p.currentSpeed = rows[2].current;
        p.nextSpeed = rows[2].next;
      });
  if (elevator) {
    // Linked both ways, so the popup can read its controller and the controller can reach its
    // popup.
    popup->elevatorController = elevator;
    elevator->elevatorPopup = popup;
  }
  return popup;
}

// Like the elevator's builder, accepts a null controller and then leaves both links unset.
RestaurantPopup* BuildRestaurantPopup(Scene& scene, GameObject* canvas, RestaurantController* restaurant) {
  CardLook look{"RestaurantPopup", "Restaurant Lv.1", "ui/icon_restaurant",
                {"Waiters", "Load per Waiter", "Loading Speed", "Walking Speed"}, "Serving"};
  RestaurantPopup* popup =
      BuildPopup<RestaurantPopup>(scene, canvas, look, [](RestaurantPopup& p, const std::vector<StatRow>& rows) {
        p.currentWaiter = rows[0].current;
        p.nextWaiter = rows[0].next;
        p.currentLoadPerWaiter = rows[1].current;
        p.nextLoadPerWaiter = rows[1].next;
        p.currentLoading = rows[2].current;
        p.nextLoading = rows[2].next;
        // "Walking Speed" is the fourth caption, hence index 3; inserting a row above it would
        // shift this pair.
        p.currentSpeed = rows[3].current;
        p.nextSpeed = rows[3].next;
      });
  if (restaurant) {
    popup->restaurantController = restaurant;
    restaurant->restaurantPopup = popup;
  }
  return popup;
}
