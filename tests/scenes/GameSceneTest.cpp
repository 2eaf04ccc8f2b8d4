/*
 * Plays the Game scene headless through the fixture and checks what a player would see, press and
 * find saved. A test that needs a certain record writes it to the preference store before
 * StartGame, because the scene reads it while loading. After that, input or direct calls change
 * the state, frames let the scene react, and the checks read the widgets, the live record in
 * DataManager or the stored text. Input and application state live outside the scene, so a test
 * that changes what the fixture does not reset puts it back itself. Child objects added to the
 * tower stand in for bought floors where just its height matters.
 */
#include <functional>
#include <string>

#include "GameSceneFixture.h"
#include "core/DataManager.h"
#include "expansion/BarrierController.h"
#include "expansion/ShopManager.h"
#include "managers/OverviewPopup.h"
#include "core/GameUtilities.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiWalk.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "production/TransporterController.h"
#include "scenes/BottleneckGuide.h"
#include "scenes/TowerLayout.h"
#include "scenes/TowerScroll.h"
#include "services/AdsControl.h"
#include "services/Notification.h"
#include "services/SettingPopup.h"
#include "services/VideoOverlay.h"

namespace scenes_test {
namespace {

TEST_F(GameSceneTest, FirstRunStoresANewRecordAndShowsItsBalances) {
  // Guards the premise: the preference store lies in a folder made for this test, so a record
  // found after the start was written by the game itself.
  ASSERT_FALSE(prefs->HasKey(Key()));
  GameManager* game = StartGame();
  ASSERT_NE(game, nullptr);

  const Configuration::General& general = Configuration::Loaded().general;
  // Stored() parses the text in the preference store, not the live object, so these checks show
  // that starting the game already saves, with no pause or quit.
  Database stored = Stored();
  EXPECT_EQ(stored.cash, general.startCash);
  EXPECT_EQ(stored.diamond, general.startDiamond);
  EXPECT_EQ(game->database, &DataManager::Instance()->database);  // the record itself, not a copy
  EXPECT_EQ(game->mainScreenCash->text, GameUtilities::Currencies::Convert(general.startCash));
  EXPECT_EQ(game->shopScreenCash->text, game->mainScreenCash->text);
  EXPECT_EQ(game->mainScreenDiamond->text, std::to_string(general.startDiamond));
  EXPECT_EQ(game->shopScreenDiamond->text, game->mainScreenDiamond->text);
  EXPECT_EQ(game->idleCashText->text, "0/s");
}

// Uses values that differ from each other, so a widget bound to the wrong field shows up: 2500 is
// shortened to 2.5K, 7 stays plain and 40 gains the rate suffix.
TEST_F(GameSceneTest, ASavedRecordIsReadAndShownAsSaved) {
  Database saved(Configuration::Loaded());
  saved.cash = 2500;
  saved.diamond = 7;
  saved.restaurant[0].idleCash = 40;
  ASSERT_TRUE(prefs->SetString(Key(), ToJsonText(saved)));

  GameManager* game = StartGame();
  EXPECT_EQ(game->mainScreenCash->text, "2.5K");
  EXPECT_EQ(game->mainScreenDiamond->text, "7");
  EXPECT_EQ(game->idleCashText->text, "40/s");
}

// Both ways of leaving run the same steps, each on a newly built scene but over one preference
// store, so the second pass loads what the first one saved.
TEST_F(GameSceneTest, PauseAndQuitStampAndStoreTheRecord) {
  const struct {
    const char* name;
    void (*leave)();
  } cases[] = {
      {"pause", [] { Application::SetPaused(true); }},
      {"quit", [] { Application::NotifyQuit(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager* game = StartGame();
    // Read from the live record, not the configuration: the first pass has already stored 900
    // more, and the second must count from there.
    double cash = game->database->cash;
    game->SetCash(900);
    // The clock is frozen, so without this hour a stamp written at the start would equal one
    // written on leaving and the date check would prove nothing.
    Clock::Advance(3600);
    c.leave();
    Database stored = Stored();
    EXPECT_EQ(stored.cash, cash + 900);
    EXPECT_EQ(stored.restaurant[0].dateTime, GameUtilities::DateTime::Now());
    // The pause belongs to the application, not to the scene, so it is lifted before the next pass
    // builds its own scene.
    Application::SetPaused(false);
    SceneManager::Shutdown();
  }
}

TEST_F(GameSceneTest, TheSettingsButtonOpensTheSettingsPanel) {
  StartGame();
  auto* settings = Scene::Current()->FindObjectOfType<SettingPopup>();
  ASSERT_NE(settings, nullptr);
  ASSERT_FALSE(settings->popup->activeSelf());
  Tap({472, 866});  // the right-most button of the bottom bar
  EXPECT_TRUE(settings->popup->activeSelf());
}

TEST_F(GameSceneTest, TheVideoSaysBeforeTheSkipThatSkippingPaysNothing) {
  StartGame();
  // 90 frames at 60 a second are 1.5 seconds of game time.
  Frames(90);  // the first video loads
  AdsControl* ads = AdsControl::Instance();
  ASSERT_TRUE(ads && ads->GetRewardAvailable());
  // Collects each call of the callback, so the final comparison with a single false checks both
  // the answer and that it came exactly once.
  std::vector<bool> heard;
  ads->PlayDelegateRewardVideo([&heard](bool watched) { heard.push_back(watched); });
  Frames(2);
  auto* video = Scene::Current()->FindObjectOfType<VideoOverlay>();
  ASSERT_NE(video, nullptr);
  ASSERT_NE(video->skipNotice, nullptr);
  // Checked through the whole parent chain: a notice that is active itself but sits under a hidden
  // card would not be seen by the player.
  EXPECT_TRUE(video->skipNotice->gameObject()->activeInHierarchy());
  EXPECT_EQ(video->skipNotice->text, "Skip now and you get no reward");
  Tap(OnScreen(video->gameObject()->Find("Card/SkipButton")));
  EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST_F(GameSceneTest, ANewGameBuysFloorZeroAtTheUnlockPanelAndATapStartsIt) {
  GameManager* game = StartGame();
  auto* barrier = Scene::Current()->FindObjectOfType<BarrierController>();
  ASSERT_TRUE(barrier && game->kitchenController.empty());
  double cash = game->database->cash;
  // Taken before the tap, while the panel still offers floor 0; afterwards it stands for the next
  // floor.
  double price = barrier->KitchenPrice();
  ASSERT_GE(cash, price);

  Tap(OnScreen(barrier->enable.unlockCashButton->gameObject()));
  ASSERT_EQ(game->kitchenController.size(), 1u);
  EXPECT_EQ(game->database->cash, cash - price);
  EXPECT_TRUE(GameManager::IsDoneTutorial(1));
  // Floor 0 stands on the hall and the unlock panel moved up one floor, above it.
  KitchenController* kitchen = game->kitchenController[0];
  // The hall's position is its middle, and its top lies 1.2 units above. The floor's middle is 1
  // unit over that top and the panel's is 3 over it, so the two stand 2 units apart. With the hall
  // at 0, they are at 2.2 and 4.2.
  float hallTop = Scene::Current()->Find("Hall")->transform()->position().y + 1.2f;
  EXPECT_NEAR(kitchen->transform()->position().y, hallTop + 1, 1e-4);
  EXPECT_NEAR(barrier->transform()->position().y, hallTop + 3, 1e-4);
  // The new floor was bought in view, so the view stays where the player had it; the roof rose,
  // so the view may now go higher.
  auto* scroll = Scene::Current()->FindObjectOfType<TowerScroll>();
  // One second of frames gives an unwanted scroll time to show itself before the position is
  // compared.
  Frames(60);
  EXPECT_FLOAT_EQ(scroll->transform()->localPosition.y, scroll->lowestY);
  EXPECT_GT(scroll->highestY(), scroll->lowestY);

  ASSERT_FALSE(kitchen->transporterController.empty());
  // The worker must be idle beforehand, or the check after the tap would pass without the tap
  // having done anything.
  ASSERT_TRUE(kitchen->transporterController[0]->isIdle);
  Tap(OnScreen(kitchen->gameObject()->Find("FloorCanvas/Tap")));
  EXPECT_FALSE(kitchen->transporterController[0]->isIdle);
  EXPECT_TRUE(GameManager::IsDoneTutorial(2));
}

TEST_F(GameSceneTest, ABoughtFloorComesIntoViewFromWhereverTheViewWas) {
  GameManager* game = StartGame();
  auto* tower = Scene::Current()->FindObjectOfType<TowerLayout>();
  auto* scroll = Scene::Current()->FindObjectOfType<TowerScroll>();
  // Six more children make the tower tall enough that its street and its roof cannot both be near
  // the view.
  for (int i = 0; i < 6; ++i) Scene::Current()->CreateGameObject("Floor", tower->gameObject());
  Frames(1);
  scroll->ScrollToStreet();  // far below the roof, as after a restart
  Frames(60);
  // Makes sure there is a real distance to travel, at least 4 units, so that reaching the top
  // below cannot be a coincidence.
  ASSERT_LT(scroll->transform()->localPosition.y, scroll->highestY() - 4);
  // Called directly, so the test does not depend on the unlock panel being in reach of a tap from
  // the street.
  game->UnlockKitchen();
  Frames(120);
  // The limit is read after the purchase, since the new floor raises the roof and with it the
  // highest position of the view.
  EXPECT_FLOAT_EQ(scroll->transform()->localPosition.y, scroll->highestY());
}

TEST_F(GameSceneTest, EachTutorialHandTouchesTheControlItPointsAt) {
  GameManager* game = StartGame();
  // Two of the four hands belong to a kitchen, and a new game has none until a floor is bought.
  game->UnlockKitchen();
  Frames(1);
  KitchenController* kitchen = game->kitchenController[0];
  ElevatorController* elevator = game->elevator;
  RestaurantController* restaurant = game->restaurant;
  auto* scroll = Scene::Current()->FindObjectOfType<TowerScroll>();
  struct Case {
    GameObject* hand;
    GameObject* control;
    bool street;  // shown with the view at the street, else at the roof
  };
  for (Case c : {Case{kitchen->tutorial_2, kitchen->gameObject()->Find("FloorCanvas/Tap"), false},
                 Case{elevator->tutorial_3, elevator->gameObject()->Find("Cabin/TapCanvas/Tap"), true},
                 Case{restaurant->tutorial_4, restaurant->gameObject()->Find("HallCanvas/Tap"), true},
                 Case{kitchen->tutorial_5, kitchen->gameObject()->Find("EmptyManager/Hire"), false}}) {
    ASSERT_TRUE(c.hand && c.control);
    SCOPED_TRACE(c.hand->name);
    if (c.street)
      scroll->ScrollToStreet();
    else
      scroll->ScrollToRoof();
    // The hand's place is measured after the scroll, because canvases in the world move on the
    // screen with the camera.
    auto* rect = c.hand->GetComponent<RectTransform>();
    Rect hand = CanvasRectToScreen(rect->canvas(), rect->rectInCanvas());
    // Screen y runs down, so 0.05 of the height is close to the top edge. A hand of 100 by 100
    // pixels at 200,300 has its tip at 240,305.
    Vector2 tip{hand.x + 0.4f * hand.width, hand.y + 0.05f * hand.height};  // the art's fingertip
    Graphic* hit = HitTest(*Scene::Current(), tip);
    ASSERT_NE(hit, nullptr);
    // The hit may be a label or picture inside the control, so the nearest Button up its parents
    // is compared, not the graphic itself.
    EXPECT_EQ(hit->gameObject()->GetComponentInParent<Button>(), c.control->GetComponent<Button>())
        << "the tip at " << tip.x << "," << tip.y << " touches " << hit->gameObject()->name;
  }
}

TEST_F(GameSceneTest, DragAndWheelScrollTheTowerBetweenStreetAndRoof) {
  StartGame();
  auto* tower = Scene::Current()->FindObjectOfType<TowerLayout>();
  auto* scroll = Scene::Current()->FindObjectOfType<TowerScroll>();
  ASSERT_TRUE(tower && scroll);
  // Stand-in floors: the scroll only cares how tall the tower is.
  for (int i = 0; i < 6; ++i) Scene::Current()->CreateGameObject("Floor", tower->gameObject());
  // Gives the scene a frame with the new floors before the scroll limits are used.
  Frames(1);
  scroll->ScrollToStreet();  // the camera had set off after the roof
  // A reference to the live field, so each later check reads where the view is at that moment.
  float& y = scroll->transform()->localPosition.y;
  ASSERT_FLOAT_EQ(y, scroll->lowestY);
  ASSERT_GT(scroll->highestY(), scroll->lowestY + 4);

  Input::SetMousePosition({270, 480});
  Input::AddScroll(-3);  // towards the user: already at the street
  Frames(1);
  EXPECT_FLOAT_EQ(y, scroll->lowestY);
  // Far more than the tower's height, so the view has to stop at the upper limit instead of moving
  // by the full amount.
  Input::AddScroll(100);
  Frames(1);
  EXPECT_FLOAT_EQ(y, scroll->highestY());

  // Dragging up on the world shows lower floors, finger for finger; the unlock panel's picture
  // is part of the world.
  Vector2 press{60, 480};
  // The press may land on nothing or on a plain picture, but not on a button, so this case covers
  // dragging the world itself.
  Graphic* hit = HitTest(*Scene::Current(), press);
  ASSERT_TRUE(!hit || !hit->gameObject()->GetComponentInParent<Button>());
  Input::SetMousePosition(press);
  Frames(1);
  Input::SetMouseButton(0, true);
  Frames(1);
  Input::SetMousePosition({60, 380});
  Frames(1);
  Input::SetMouseButton(0, false);
  Frames(1);
  // The pointer went from 480 to 380, which is 100 pixels up, and the view went down by the same
  // distance in world units. At 50 pixels per unit that would be 2 units below the top.
  EXPECT_NEAR(y, scroll->highestY() - 100 / Camera::main()->pixelsPerUnit(), 1e-4);
}

// A press that travels is a drag of the tower wherever it starts on the main screen or the
// floors, and fires nothing; one that stays within the slop is still a tap; popups keep theirs.
TEST_F(GameSceneTest, ADragFromAnyButtonScrollsTheTowerAndPressesNothing) {
  GameManager* game = StartGame();
  game->UnlockKitchen();
  auto* tower = Scene::Current()->FindObjectOfType<TowerLayout>();
  auto* scroll = Scene::Current()->FindObjectOfType<TowerScroll>();
  for (int i = 0; i < 6; ++i) Scene::Current()->CreateGameObject("Floor", tower->gameObject());
  Frames(1);
  auto* overview = Scene::Current()->FindObjectOfType<OverviewPopup>();
  auto* settings = Scene::Current()->FindObjectOfType<SettingPopup>();
  KitchenController* kitchen = game->kitchenController[0];
  float& y = scroll->transform()->localPosition.y;
  float pixelsPerUnit = Camera::main()->pixelsPerUnit();

  // Moves in four equal steps with a frame for each, so the router sees a travelling pointer and
  // not one jump. From y 100 to 220 the stops are 130, 160, 190 and 220.
  auto drag = [](Vector2 from, Vector2 to) {
    Input::SetMousePosition(from);
    Frames(1);
    Input::SetMouseButton(0, true);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      Input::SetMousePosition(from + (to - from) * (static_cast<float>(i) / 4));
      Frames(1);
    }
    Input::SetMouseButton(0, false);
    Frames(1);
  };
  struct Case {
    const char* name;
    // A function and not a fixed point, because the floor's button has its final place on the
    // screen only after the scroll inside the loop.
    std::function<Vector2()> at;
  };
  for (const Case& c : {Case{"the overview button", [] { return OnScreen(Scene::Current()->Find("MainScreen")->Find("BottomBar/OverviewButton")); }},
                        Case{"the cash balance", [] { return Vector2{150, 54}; }},
                        Case{"the floor's start button", [&] { return OnScreen(kitchen->gameObject()->Find("FloorCanvas/Tap")); }}}) {
    SCOPED_TRACE(c.name);
    scroll->ScrollToStreet();
    // Bring the floor's button to the middle of the view first.
    scroll->ScrollBy(kitchen->transform()->position().y - y);
    Frames(1);
    float before = y;
    Vector2 from = c.at();
    drag(from, from + Vector2{0, 120});
    // Pulling 120 pixels down lifts the view by that distance in world units, the opposite
    // direction to the drag up in the test before.
    EXPECT_NEAR(y, before + 120 / pixelsPerUnit, 1e-3);
    // Checked after each of the three drags, so a button firing at the end of any of them is
    // caught, not just the one the drag began on.
    EXPECT_FALSE(overview->overviewPopup->activeSelf());
    EXPECT_TRUE(kitchen->transporterController[0]->isIdle);
  }

  // Within the slop a press is a tap.
  Vector2 button = OnScreen(Scene::Current()->Find("MainScreen")->Find("BottomBar/SettingsButton"));
  // Two pixels short of the slop, so the press has moved but still counts as a tap and opens the
  // settings.
  drag(button, button + Vector2{0, PointerRouter::kDragSlop - 2});
  ASSERT_TRUE(settings->popup->activeSelf());
  // An open popup keeps its drags and its wheel: the tower stays put.
  float before = y;
  drag({270, 480}, {270, 700});
  Input::SetMousePosition({270, 480});
  Input::AddScroll(3);
  Frames(1);
  EXPECT_FLOAT_EQ(y, before);
}

// Covers the button's whole cycle: hidden at the street, shown at the roof, and hidden again once
// its own tap has brought the view back down.
TEST_F(GameSceneTest, TheHallButtonShowsAboveTheHallAndGlidesBackDown) {
  StartGame();
  auto* tower = Scene::Current()->FindObjectOfType<TowerLayout>();
  auto* scroll = Scene::Current()->FindObjectOfType<TowerScroll>();
  for (int i = 0; i < 8; ++i) Scene::Current()->CreateGameObject("Floor", tower->gameObject());
  Frames(1);
  GameObject* hall = scroll->hallButton;
  ASSERT_NE(hall, nullptr);
  scroll->ScrollToStreet();
  Frames(1);
  EXPECT_FALSE(hall->activeSelf());
  scroll->ScrollToRoof();
  Frames(1);
  ASSERT_TRUE(hall->activeSelf());
  Tap(OnScreen(hall));
  // The way down takes time, so a second of frames passes before the position is compared.
  Frames(60);
  EXPECT_FLOAT_EQ(scroll->transform()->localPosition.y, scroll->lowestY);
  EXPECT_FALSE(hall->activeSelf());
}

// Holds the key for one frame and releases it for another, so that calling this twice in a row
// makes two separate presses and not one long one.
void PressKey(KeyCode key) {
  Input::SetKey(key, true);
  Engine::Frame(1.0 / 60);
  Input::SetKey(key, false);
  Engine::Frame(1.0 / 60);
}

TEST_F(GameSceneTest, EscClosesTheTopmostPopupAndWithNoneAsksWhetherToQuit) {
  StartGame();
  auto* settings = Scene::Current()->FindObjectOfType<SettingPopup>();
  Notification* notice = Notification::instance;
  ASSERT_TRUE(settings && notice);
  // The settings open first and the notice second, so two popups are up at once and the first Esc
  // has to choose between them.
  settings->Show(true);
  notice->Warning("Not Enough Diamond");
  Frames(1);
  PressKey(KeyCode::Escape);  // the notice is over the settings
  EXPECT_FALSE(notice->warningPopup->activeSelf());
  EXPECT_TRUE(settings->popup->activeSelf());
  PressKey(KeyCode::Escape);
  EXPECT_FALSE(settings->popup->activeSelf());

  PressKey(KeyCode::Escape);
  ASSERT_TRUE(notice->confirmPopup->activeSelf());
  EXPECT_EQ(notice->confirm->text, SettingPopup::kQuitQuestion);
  PressKey(KeyCode::Escape);  // Esc on the question is "no"
  EXPECT_FALSE(notice->confirmPopup->activeSelf());
  EXPECT_FALSE(Application::quitRequested());
  // The question was declined above, so it is asked again here to test the other answer.
  PressKey(KeyCode::Escape);
  Tap(OnScreen(notice->confirmPopup->Find("Card/ApplyButton")));
  EXPECT_TRUE(Application::quitRequested());
  // The request is application state that the fixture's TearDown does not clear, so it is
  // withdrawn here before another test runs in the same process.
  Application::CancelQuit();
}

TEST_F(GameSceneTest, F11AltEnterAndTheSettingsButtonSwitchFullScreen) {
  StartGame();
  auto* settings = Scene::Current()->FindObjectOfType<SettingPopup>();
  // The flag is static and outlives the scene, so the test sets its starting value and restores it
  // at the end.
  Application::fullscreen = false;
  PressKey(KeyCode::F11);
  EXPECT_TRUE(Application::fullscreen);
  // Alt goes down before Return and stays down through both frames of that press, which makes the
  // two keys one chord.
  Input::SetKey(KeyCode::LeftAlt, true);
  PressKey(KeyCode::Return);
  Input::SetKey(KeyCode::LeftAlt, false);
  EXPECT_FALSE(Application::fullscreen);
  PressKey(KeyCode::Return);  // Enter alone is no switch
  EXPECT_FALSE(Application::fullscreen);

  settings->Show(true);
  Frames(1);
  ASSERT_EQ(settings->fullscreenLabel->text, "Full screen");
  Tap(OnScreen(settings->popup->Find("Card/FullscreenButton")));
  EXPECT_TRUE(Application::fullscreen);
  // The label names the mode a press would switch to, not the present one: Full screen while
  // windowed, Window while full screen.
  EXPECT_EQ(settings->fullscreenLabel->text, "Window");
  Tap(OnScreen(settings->popup->Find("Card/QuitButton")));
  EXPECT_TRUE(Notification::instance->confirmPopup->activeSelf());
  EXPECT_FALSE(Application::quitRequested()) << "quitting asks first";
  Application::fullscreen = false;
}

// The shop is longer than its box: the wheel and a drag over its rows (buttons included) scroll
// it, and its last row comes fully into view.
TEST_F(GameSceneTest, TheShopScrollsByWheelAndDragToItsLastRow) {
  StartGame();
  auto* shop = ShopManager::instance;
  ASSERT_NE(shop, nullptr);
  shop->ShowPopup(true);
  Frames(1);
  RectTransform* content = shop->shopRectransform;
  // The parent is the fixed box the rows are seen through; the content inside it is what moves.
  GameObject* list = content->gameObject()->parent();
  Rect view = CanvasRectToScreen(list->GetComponent<RectTransform>()->canvas(),
                                 list->GetComponent<RectTransform>()->rectInCanvas());
  // Rows are numbered from 0, so the last of three products would be BoostProduct2.
  GameObject* last = content->gameObject()->Find("BoostProduct" + std::to_string(shop->boostProduct.size() - 1));
  ASSERT_NE(last, nullptr);
  // Measured anew at each call, because the row's place on the screen changes as the content
  // scrolls.
  auto lastBottom = [&] {
    auto* r = last->GetComponent<RectTransform>();
    Rect rect = CanvasRectToScreen(r->canvas(), r->rectInCanvas());
    return rect.y + rect.height;
  };
  ASSERT_GT(lastBottom(), view.y + view.height) << "the last row starts out of view";
  Input::SetMousePosition(view.Center());
  Input::AddScroll(-2);
  Frames(1);
  float wheeled = content->anchoredPosition.y;
  EXPECT_GT(wheeled, 0);
  // A drag that starts on a buy button scrolls and buys nothing.
  Vector2 buy = OnScreen(content->gameObject()->Find("CoinProduct0/BuyButton"));
  int diamonds = DataManager::Instance()->database.diamond;
  Input::SetMousePosition(buy);
  Frames(1);
  Input::SetMouseButton(0, true);
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    // Climbs 60 pixels a frame to 600 in all, so the pointer ends far above the button it pressed
    // and the list has enough travel to reach its end.
    Input::SetMousePosition(buy - Vector2{0, 60.f * i});
    Frames(1);
  }
  Input::SetMouseButton(0, false);
  Frames(1);
  EXPECT_GT(content->anchoredPosition.y, wheeled);
  EXPECT_FALSE(Notification::instance->confirmPopup->activeSelf());
  EXPECT_EQ(DataManager::Instance()->database.diamond, diamonds);
  // Half a pixel of tolerance absorbs rounding in the conversion from canvas to screen.
  EXPECT_LE(lastBottom(), view.y + view.height + 0.5f) << "the last row can be reached";
}

// After the tutorial, a hand points at the level badge of the stage that limits income while the
// balance buys a level of it, and at nothing otherwise.
TEST_F(GameSceneTest, AfterTheTutorialAHandPointsAtTheAffordableUpgradeOfTheBottleneck) {
  Database saved(Configuration::Loaded());
  saved.cash = 1e9;
  saved.tutorialCompleted = {1, 2, 3, 4, 5, 6};
  saved.restaurant[0].kitchen.push_back(KitchenData{5, 0, 0});
  // The upper floor has level 2 against level 5 below, so if the kitchens limit income, the
  // expected badge is the one of floor 1.
  saved.restaurant[0].kitchen.push_back(KitchenData{2, 1, 0});
  ASSERT_TRUE(prefs->SetString(Key(), ToJsonText(saved)));
  GameManager* game = StartGame();
  auto* guide = Scene::Current()->FindObjectOfType<BottleneckGuide>();
  ASSERT_TRUE(guide && game->elevator && game->restaurant);
  Frames(40);
  // The game is asked for the limiting stage and the badge is derived from the answer, so the test
  // does not assume which stage a given tuning makes the slowest.
  Bottleneck limit = game->FindBottleneck();
  GameObject* expected = limit.stage == Location::Elevator     ? game->elevator->levelText->gameObject()->parent()
                         : limit.stage == Location::Restaurant ? game->restaurant->levelText->gameObject()->parent()
                                                               : game->kitchenController[1]->levelText->gameObject()->parent();
  EXPECT_EQ(guide->Refresh(), expected) << "stage " << EnumName(limit.stage);
  EXPECT_TRUE(guide->hand->activeInHierarchy());
  EXPECT_EQ(guide->hand->parent(), expected);

  // SetCash adds to the balance, so adding its negative leaves exactly zero.
  game->SetCash(-game->database->cash);
  Frames(40);
  EXPECT_EQ(guide->Refresh(), nullptr) << "nothing is pointed at that the balance cannot buy";
  EXPECT_FALSE(guide->hand->activeSelf());
}

// A tutorial hand on a floor scrolled under a bar is not drawn: it would point at a control the
// player cannot see there.
TEST_F(GameSceneTest, ATutorialHandUnderABarIsNotShown) {
  GameManager* game = StartGame();
  game->UnlockKitchen();
  auto* tower = Scene::Current()->FindObjectOfType<TowerLayout>();
  auto* scroll = Scene::Current()->FindObjectOfType<TowerScroll>();
  for (int i = 0; i < 6; ++i) Scene::Current()->CreateGameObject("Floor", tower->gameObject());
  GameObject* hand = game->kitchenController[0]->tutorial_2;
  ASSERT_TRUE(hand && hand->activeInHierarchy());
  // The picture's own state is read, since the check on the hand above tells just that its object
  // is active, not that it is drawn.
  auto* image = hand->GetComponent<Image>();
  // The stand-in floors go below the bought one, which stands at the top under the roof.
  scroll->ScrollToRoof();
  Frames(1);
  EXPECT_TRUE(image->isActiveAndEnabled()) << "the floor is in view under the top bar";
  scroll->ScrollToStreet();
  Frames(1);
  EXPECT_FALSE(image->isActiveAndEnabled()) << "the floor is above the view";
  // Returning to the roof shows that the hand is hidden for as long as it is out of view and not
  // for good.
  scroll->ScrollToRoof();
  Frames(1);
  EXPECT_TRUE(image->isActiveAndEnabled());
}

}  // namespace
}  // namespace scenes_test
