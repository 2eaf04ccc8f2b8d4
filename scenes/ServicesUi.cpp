/*
 * Builds the object trees of the notice and confirm dialogs, the settings and rating popups, the
 * video overlay and the loading scene, and registers the service classes behind them. A dialog
 * builder puts its component on a root first, because the buttons built below it name that
 * component and an operation as their click target, and then stores the labels, images and popup
 * in the component's fields. The root stays active while the popup or face under it starts hidden.
 * At launch the RegisterServices overload with options loads the settings, then calls the plain
 * one, which adds the classes, names the Loading scene and hands over the overlay prefab.
 */
#include "scenes/ServicesUi.h"

#include <nlohmann/json.hpp>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/CartoonUi.h"
#include "scenes/GameContent.h"
#include "services/AdsControl.h"
#include "services/AnalyticsVexa.h"
#include "services/AutoHide.h"
#include "services/EventLog.h"
#include "services/InitsManager.h"
#include "services/Loading.h"
#include "services/LocalVideoProvider.h"
#include "services/Notification.h"
#include "services/PopupAppear.h"
#include "services/Rating.h"
#include "services/SettingPopup.h"
#include "services/Settings.h"
#include "services/SoundManager.h"
#include "services/Tracking.h"
#include "services/VideoOverlay.h"

using UI = CartoonUi;

namespace {

constexpr int kVideoSortingOrder = 1000;  // above every panel of the game

GameObject* BuildWarningFace(Scene& scene, GameObject* root, Notification* n) {
  // It stays until OK (or Esc): a notice that left by itself could vanish under the tap meant
  // for it, and the backdrop keeps that tap from what is behind.
  GameObject* face = UI::Stretched(scene, "WarningPopup", root);
  UI::Backdrop(scene, face);
  // One face carries refusals and rewards alike ("Received 5 diamond"), so its heading is neutral.
  GameObject* card = UI::Card(scene, "Card", face, {0, 40}, {440, 316}, UI::kSmallCard, "Notice");
  // Offsets from a top anchor run downwards as negative numbers. The 64-tall icon covers 84 to 148
  // below the card's top and the 76-tall message 152 to 228; the OK button's top edge is 71 above
  // the bottom, which is 245 on the 316-tall card, so 17 units stay free under the message.
  UI::Picture(UI::Element(scene, "Icon", card, {0.5f, 1}, {0, -116}, {64, 64}), "ui/icon_info");
  n->warning = UI::Label(scene, "Message", card, "", 26, UI::kInk, {0.5f, 1}, {0, -190}, {390, 76});
  UI::ArtButton(scene, "OkButton", card, "OK", "ui/button_green", {0.5f, 0}, {0, 44}, {150, 54}, n, "HideWarning");
  face->SetActive(false);
  return face;
}

// Returned hidden, like the warning face. Both buttons report to the same Notification, which has
// to exist before this runs; only the message label is stored here, and the caller stores the face
// itself.
GameObject* BuildConfirmFace(Scene& scene, GameObject* root, Notification* n) {
  GameObject* face = UI::Stretched(scene, "ConfirmPopup", root);
  UI::Backdrop(scene, face);
  GameObject* card = UI::Card(scene, "Card", face, {0, 30}, {460, 300}, UI::kSmallCard, "Please Confirm");
  n->confirm = UI::Label(scene, "Message", card, "", 28, UI::kInk, {0.5f, 1}, {0, -140}, {400, 110});
  UI::ArtButton(scene, "CancelButton", card, "Cancel", "ui/button_red", {0.5f, 0}, {-100, 46}, {170, 57}, n,
                "Cancel");
  UI::ArtButton(scene, "ApplyButton", card, "OK", "ui/button_green", {0.5f, 0}, {100, 46}, {170, 57}, n, "Apply");
  face->SetActive(false);
  return face;
}

// The three parts of a settings row that the caller must keep. BuildSettingPopup copies them into
// the panel's music or sound fields; the struct owns nothing, since the scene objects hold the
// components.
struct SwitchRow {
  Text* label;
  Image* icon;
  Image* button;
};

// The target and operation go straight to the switch's click binding. The operation is a plain
// string, so the compiler does not notice when the method it names is renamed.
SwitchRow BuildSwitchRow(Scene& scene, GameObject* card, const std::string& name, float y, const std::string& iconSprite,
                         const std::string& caption, Component* target, const std::string& operation,
                         const std::string& buttonSprite) {
  GameObject* row = UI::Element(scene, name, card, {0.5f, 1}, {0, y}, {400, 112});
  UI::Picture(row, "ui/row_card");
  // Across the 400-wide row the icon covers 24 to 100, the caption 106 to 266 and the switch 272
  // to 384. With only 6 units between neighbours, widening one part means moving the others.
  Image* icon = UI::Picture(UI::Element(scene, "Icon", row, {0, 0.5f}, {62, 3}, {76, 76}), iconSprite);
  Text* label = UI::Label(scene, "Status", row, caption, 28, Color::White(), {0.5f, 0.5f}, {-14, 3}, {160, 56});
  GameObject* toggle = UI::Element(scene, "Switch", row, {1, 0.5f}, {-72, 3}, {112, 60});
  // The same image is the switch's picture and the button's target graphic, and it is returned as
  // the row's button part, so whoever changes its sprite changes what the player taps.
  Image* face = UI::Paint(toggle, Color::White(), 0, buttonSprite);
  auto* button = toggle->AddComponent<Button>();
  button->targetGraphic = face;
  button->BindClick(target, operation);
  return {label, icon, face};
}

void BuildRatingStars(Scene& scene, GameObject* card, Rating* rating) {
  for (int i = 0; i < 5; ++i) {
    // Centres fall at -148, -74, 0, 74 and 148, so 68-wide stars leave gaps of 6 and the outer
    // edges, at 182 either side, stay inside the 440-wide card.
    GameObject* star = UI::Element(scene, "Star" + std::to_string(i + 1), card, {0.5f, 1},
                                   {(i - 2) * 74.f, -136}, {68, 68});
    Image* art = UI::Paint(star, Color::White(), 0, "ui/icon_star");
    auto* button = star->AddComponent<Button>();
    button->targetGraphic = art;
    // Each star runs the same operation as the Rate button and passes no star number.
    button->BindClick(rating, "Rate");
  }
}

// The inside of the television: a warm glow, rays and a dish that bobs, clipped to the screen.
void BuildVideoScreen(Scene& scene, GameObject* tv, VideoOverlay* video) {
  GameObject* screen = UI::Element(scene, "Screen", tv, {0.5f, 0.5f}, {0, 21}, {436, 274});
  // The mask is needed because the rays are 460 by 460 while the screen is 436 by 274; without it
  // they would spill over the television's frame.
  screen->AddComponent<RectMask>();
  video->screenGlow = UI::Paint(screen, UI::kGold, 14);
  // The glow is decoration only. Painted images take taps unless this is switched off, as on the
  // badge below.
  video->screenGlow->raycastTarget = false;
  UI::Picture(UI::Element(scene, "Rays", screen, {0.5f, 0.5f}, {0, 10}, {460, 460}), "ui/rays");
  GameObject* dish = UI::Element(scene, "Dish", screen, {0.5f, 0.5f}, {0, 26}, {160, 160});
  UI::Picture(dish, "ui/emblem");
  video->animatedArt = dish->GetComponent<RectTransform>();
  GameObject* badge = UI::Element(scene, "AdBadge", screen, {0, 1}, {42, -26}, {58, 32});
  UI::Paint(badge, Color::White(), 10)->raycastTarget = false;
  UI::Label(scene, "Caption", badge, "AD", 20, UI::kInk, {0.5f, 0.5f}, {0, 0}, {54, 30});
  video->countdownText =
      UI::Label(scene, "Countdown", screen, "Reward in 5", 34, Color::White(), {0.5f, 0}, {0, 30}, {400, 48});
}

// Fills the root of a VideoOverlay prefab instance. The root gets its own canvas, so the overlay
// needs no canvas from the scene it appears in, and the scene is taken from the root itself.
void BuildVideoOverlay(GameObject& root) {
  Scene& scene = *root.scene();
  root.AddComponent<Canvas>()->sortingOrder = kVideoSortingOrder;
  root.AddComponent<RectTransform>();
  auto* video = root.AddComponent<VideoOverlay>();
  Image* backdrop = UI::Paint(UI::Stretched(scene, "Backdrop", &root), Color::FromHex(0x1E120AE6));
  // The full-screen backdrop takes the taps that miss the Skip button, so they do not reach the
  // panels under the overlay.
  backdrop->raycastTarget = true;
  backdrop->coversLetterbox = true;
  GameObject* stage = UI::Element(scene, "Card", &root, {0.5f, 0.5f}, {0, 0}, {480, 720});
  // Only the stage carries PopupAppear; the backdrop is its sibling, so it is not part of the
  // object that component sits on.
  stage->AddComponent<PopupAppear>();
  UI::Ribbon(scene, "Ribbon", stage, "Bonus Video", {0.5f, 1}, {0, -50}, {360, 90});
  GameObject* tv = UI::Element(scene, "Television", stage, {0.5f, 1}, {0, -290}, {480, 360});
  UI::Picture(tv, "ui/video_overlay");
  BuildVideoScreen(scene, tv, video);
  // The screen's lower edge is 116 below the television's centre and the frame ends at 180. The
  // bar covers 132 to 154 below, so it lies on the frame between the two.
  video->progressFill = UI::ProgressBar(scene, "Progress", tv, {0.5f, 0.5f}, {14, -143}, {390, 22});
  // The notice covers 206 to 246 above the stage's bottom, and the Skip button's top edge is at
  // 203.5. A taller button would run into the text.
  video->skipNotice = UI::Label(scene, "SkipNotice", stage, VideoOverlay::kSkipNotice, 26, Color::White(),
                                {0.5f, 0}, {0, 226}, {420, 40});
  UI::ArtButton(scene, "SkipButton", stage, "Skip", "ui/button_red", {0.5f, 0}, {0, 170}, {200, 67}, video, "Skip");
}

}  // namespace

void BuildServiceObjects(Scene& scene) {
  scene.CreateGameObject("AdsControl")->AddComponent<AdsControl>();
  scene.CreateGameObject("Tracking")->AddComponent<Tracking>();
  scene.CreateGameObject("AnalyticsVexa")->AddComponent<AnalyticsVexa>();
  // BuildSettingPopup makes a SoundManager when it finds none, so this checks first. Either
  // function may run before the other and the scene still gets one from the pair.
  if (!scene.FindObjectOfType<SoundManager>(true)) scene.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
  scene.CreateGameObject("InitsManager")->AddComponent<InitsManager>();
}

// The component is added before its faces because their buttons bind to it. Both faces come back
// hidden, and the root stays active to hold the component.
Notification* BuildNotification(Scene& scene, GameObject* canvas) {
  GameObject* root = UI::Stretched(scene, "Notification", canvas);
  auto* n = root->AddComponent<Notification>();
  n->warningPopup = BuildWarningFace(scene, root, n);
  n->confirmPopup = BuildConfirmFace(scene, root, n);
  return n;
}

SettingPopup* BuildSettingPopup(Scene& scene, GameObject* canvas) {
  // The sound manager has to exist before the rows are built, because their switches call it
  // directly and not the panel.
  SoundManager* sound = scene.FindObjectOfType<SoundManager>(true);
  if (!sound) sound = scene.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
  GameObject* root = UI::Stretched(scene, "SettingPopup", canvas);
  auto* panel = root->AddComponent<SettingPopup>();
  GameObject* popup = UI::Stretched(scene, "Popup", root);
  // The backdrop doubles as a close control: a tap on it calls Show with false, just as the close
  // button does.
  UI::Backdrop(scene, popup)->gameObject()->AddComponent<Button>()->BindClick(panel, "Show", {false});
  GameObject* card = UI::Card(scene, "Card", popup, {0, 20}, {460, 560}, UI::kLargeCard, "Settings");
  UI::ArtButton(scene, "CloseButton", card, "", "ui/button_close", {1, 1}, {-40, -40}, {54, 54}, panel, "Show",
                {false});

  // The panel must already exist here, since the rows take their first sprites from its fields.
  // Rows are 112 tall with centres at -148 and -272, so 124 apart with a gap of 12.
  SwitchRow music = BuildSwitchRow(scene, card, "MusicRow", -148, panel->musicEnableSprite, "Music: On", sound,
                                   "MusicChange", panel->buttonEnableSprite);
  SwitchRow effects = BuildSwitchRow(scene, card, "SoundRow", -272, panel->soundEnableSprite, "Sound: On", sound,
                                     "SoundChange", panel->buttonEnableSprite);
  panel->musicStatusLabel = music.label;
  panel->musicIconImage = music.icon;
  panel->musicButtonImage = music.button;
  panel->soundStatusLabel = effects.label;
  panel->soundIconImage = effects.icon;
  panel->soundButtonImage = effects.button;

  // The launch's instance, which may have come from an earlier scene; this scene's own copy
  // removes itself when it wakes.
  if (AdsControl* ads = AdsControl::Instance()) {
    // Without an AdsControl instance these two buttons are not built. The Full screen and Quit
    // buttons have fixed positions, so they do not move up and the space above them stays empty.
    UI::ArtButton(scene, "SocialButton", card, "Like us", "ui/button_blue", {0.5f, 0}, {-104, 130}, {196, 60}, ads,
                  "ShowFB");
    UI::ArtButton(scene, "RateButton", card, "Rate us", "ui/button_orange", {0.5f, 0}, {104, 130}, {196, 60}, ads,
                  "RateMyGame");
  }
  Button* fullscreen = UI::ArtButton(scene, "FullscreenButton", card, "Full screen", "ui/button_green", {0.5f, 0},
                                     {-104, 56}, {196, 60}, panel, "ToggleFullscreen");
  // ArtButton creates the caption itself and returns only the button, so the label is fetched from
  // the button's children.
  panel->fullscreenLabel = fullscreen->gameObject()->GetComponentInChildren<Text>();
  UI::ArtButton(scene, "QuitButton", card, "Quit", "ui/button_red", {0.5f, 0}, {104, 56}, {196, 60}, panel, "Quit");
  popup->SetActive(false);
  panel->popup = popup;
  panel->MusicChange(false);
  panel->SoundChange(false);
  // Links the sound manager back to this panel. Building a second settings popup with the same
  // manager replaces the link, and the manager then refers to the newer panel.
  sound->setting = panel;
  return panel;
}

// Hides only the Popup child, so the Rating component on the root stays active and holds the
// reference for showing it later.
Rating* BuildRating(Scene& scene, GameObject* canvas) {
  GameObject* root = UI::Stretched(scene, "Rating", canvas);
  auto* rating = root->AddComponent<Rating>();
  GameObject* popup = UI::Stretched(scene, "Popup", root);
  UI::Backdrop(scene, popup);
  GameObject* card = UI::Card(scene, "Card", popup, {0, 20}, {440, 480}, UI::kLargeCard, "Rate Us");
  BuildRatingStars(scene, card, rating);
  UI::Label(scene, "Message", card, "Enjoying your restaurant? Tap a star and rate us in the store!", 26, UI::kInk,
            {0.5f, 1}, {0, -250}, {380, 110});
  UI::ArtButton(scene, "CloseButton", card, "Later", "ui/button_grey", {0.5f, 0}, {-100, 56}, {170, 57}, rating,
                "Close");
  UI::ArtButton(scene, "RateButton", card, "Rate", "ui/button_green", {0.5f, 0}, {100, 56}, {170, 57}, rating,
                "Rate");
  popup->SetActive(false);
  rating->popup = popup;
  return rating;
}

// The prefab carries the build function, not finished objects, so it can be made at registration,
// before there is a scene.
Prefab VideoOverlayPrefab() { return Prefab{"VideoOverlay", BuildVideoOverlay}; }

void BuildLoadingScene(Scene& scene) {
  scene.CreateGameObject("Main Camera")->AddComponent<Camera>()->background = Color::FromHex(0xFFB84DFF);
  GameObject* canvas = UI::ScreenCanvas(scene, "Canvas", 0);
  UI::Picture(UI::Element(scene, "Rays", canvas, {0.5f, 0.5f}, {0, 200}, {820, 820}), "ui/rays");
  UI::Picture(UI::Element(scene, "Logo", canvas, {0.5f, 0.5f}, {0, 200}, {300, 300}), "ui/emblem");
  UI::Label(scene, "Title", canvas, kGameTitle, 58, Color::White(), {0.5f, 0.5f}, {0, 0}, {520, 84});
  UI::Ribbon(scene, "Subtitle", canvas, "Restaurant Tower", {0.5f, 0.5f}, {0, -80}, {300, 75});

  Image* fill = UI::ProgressBar(scene, "ProgressBar", canvas, {0.5f, 0}, {0, 230}, {420, 52});
  // ProgressBar returns the fill, so the percentage is attached to the fill's parent. It is
  // centred on the whole bar this way, not on the filled part.
  Text* percent = UI::Label(scene, "Percent", fill->gameObject()->parent(), "0%", 28, Color::White(), {0.5f, 0.5f},
                            {0, 1}, {400, 48});
  UI::Label(scene, "Tip", canvas, "Warming up the kitchens...", 26, Color::White(), {0.5f, 0}, {0, 164}, {480, 44});

  auto* loading = scene.CreateGameObject("Loading")->AddComponent<Loading>();
  loading->loadingTime = 2;
  loading->progressText = percent;
  loading->progressFill = fill;
  scene.CreateGameObject("InitsManager")->AddComponent<InitsManager>();
}

// The static flag makes repeated calls harmless: only the first adds the classes, the scene and
// the console commands. It is set before the work, so a nested call would also return at once.
void RegisterServices() {
  static bool done = false;
  if (done) return;
  done = true;
  Registry& r = Registry::Instance();
  r.Add<AdsControl>();
  r.Add<VideoOverlay>();
  r.Add<Tracking>();
  r.Add<AnalyticsVexa>();
  r.Add<SoundManager>();
  r.Add<SettingPopup>();
  r.Add<Notification>();
  r.Add<Rating>();
  r.Add<Loading>();
  r.Add<AutoHide>();
  r.Add<InitsManager>();
  SceneManager::Register("Loading", BuildLoadingScene);
  LocalVideoProvider::overlayPrefab = VideoOverlayPrefab();
  LocalVideoProvider::AddConsoleCommand();
  EventLog::AddConsoleCommand();
  SoundManager::AddConsoleCommand();
}

// Nothing is registered and the current settings stay as they were when loading fails; the caller
// gets false, with error having been passed to the loader. A second successful call replaces the
// settings and the collector but does not repeat the registration.
bool RegisterServices(const LaunchOptions& options, std::string& error) {
  // An explicit settings path wins. Otherwise the file is looked for in the assets folder: an
  // assetsDir of "data" gives "data/settings.json".
  std::string path = options.settingsPath.empty() ? options.assetsDir + "/settings.json" : options.settingsPath;
  auto settings = Settings::LoadFile(path, error);
  if (!settings) return false;
  // Settings and collector are put in place before the classes are registered, so code run by the
  // registration already finds them.
  Settings::SetCurrent(*settings);
  // The address is passed on even when it is empty, which also replaces one set by an earlier
  // call; only the log line depends on it.
  EventLog::Shared().SetCollector(settings->analyticsCollectorUrl);
  if (!settings->analyticsCollectorUrl.empty())
    Log::Info("analytics: sending events to ", settings->analyticsCollectorUrl);
  RegisterServices();
  return true;
}
