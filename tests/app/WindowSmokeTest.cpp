// The game in a real window (under Xvfb), and the renderer drawing scenes into an offscreen
// software renderer, checked pixel by pixel.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/render/DrawCounts.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/SvgCache.h"
#include "platform/render/ShapeBuilder.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ShellQuote.h"

namespace fs = std::filesystem;

namespace {

using test_support::OnPrivateDisplay;
using test_support::ShellQuote;

fs::path FreshDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// ---- the window ----

TEST(WindowSmokeTest, SmokeSceneRunsInAWindowAndSavesItsLastFrame) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  fs::path dir = FreshDir("idle-window-smoke");
  fs::path shot = dir / "shot.png";
  // The system's D-Bus and sound libraries keep a few allocations until exit, which a sanitizer
  // build would report as leaks of the child; our own leaks show in the in-process tests.
  std::string command = "ASAN_OPTIONS=detect_leaks=0 " + OnPrivateDisplay("1280x1100x24", ShellQuote(IDLE_BINARY) +
                        " --scene Smoke --frames 30 --screenshot " + ShellQuote(shot.string()) + " --data-dir " +
                        ShellQuote((dir / "data").string())) + " >" + ShellQuote((dir / "log.txt").string()) + " 2>&1";
  int status = std::system(command.c_str());
  std::ifstream logFile(dir / "log.txt");
  std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << log;
  ASSERT_TRUE(fs::exists(shot)) << log;

  SDL_Surface* loaded = IMG_Load(shot.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(image, nullptr);
  EXPECT_NEAR(static_cast<float>(image->w) / image->h, 540.f / 960.f, 0.01f) << "the portrait canvas keeps its shape";
  std::set<uint32_t> colours;
  for (int y = 0; y < image->h; y += 2)
    for (int x = 0; x < image->w; x += 2)
      colours.insert(static_cast<const uint32_t*>(image->pixels)[y * image->pitch / 4 + x] & 0xFFFFFF);
  SDL_FreeSurface(image);
  // Background, floor, button, white text with its outline and their smooth edges.
  EXPECT_GE(colours.size(), 8u);
  fs::remove_all(dir);
}

// The window opens while the content loads beside it; what stops the start there still stops it
// with the reason and the exit code a start without a window gives.
TEST(WindowSmokeTest, AStartThatCannotLoadItsContentEndsWithTheReason) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  fs::path dir = FreshDir("idle-window-content");
  std::ofstream(dir / "broken.json") << "{ \"general\": ";
  struct Case {
    std::string arguments;
    int code;
    const char* says;
  };
  for (const Case& c : {Case{"--config " + ShellQuote((dir / "broken.json").string()), 1, "broken.json"},
                        Case{"--scene Nowhere", 2, "there is no scene 'Nowhere'"}}) {
    SCOPED_TRACE(c.arguments);
    std::string command = "ASAN_OPTIONS=detect_leaks=0 " +
                          OnPrivateDisplay("1280x1100x24", ShellQuote(IDLE_BINARY) + " --frames 30 --data-dir " +
                                                               ShellQuote((dir / "data").string()) + " " + c.arguments) +
                          " >" + ShellQuote((dir / "log.txt").string()) + " 2>&1";
    int status = std::system(command.c_str());
    std::ifstream logFile(dir / "log.txt");
    std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), c.code) << log;
    EXPECT_NE(log.find(std::string("idle-restaurant: ")), std::string::npos) << log;
    EXPECT_NE(log.find(c.says), std::string::npos) << log;
  }
  fs::remove_all(dir);
}

// ---- the renderer, offscreen ----

struct Rgb {
  int r, g, b;
};

class RendererTest : public ::testing::Test {
 protected:
  static constexpr int kW = 540, kH = 960;

  void SetUp() override {
    assets_ = FreshDir("idle-render-assets");
    fs::create_directories(assets_ / "art/test");
    std::ofstream(assets_ / "art/test/white.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><rect width='64' height='64' fill='#ffffff'/></svg>";
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    renderer_ = std::make_unique<Renderer>(sdl_, assets_.string());
    Scene::SetCurrent(&scene_);
    GameObject* cam = scene_.CreateGameObject("Main Camera");
    camera_ = cam->AddComponent<Camera>();
    camera_->orthographicSize = 5;  // 96 pixels per unit
    camera_->background = {0, 0, 0, 1};
  }
  void TearDown() override {
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
    Scene::SetCurrent(nullptr);
    fs::remove_all(assets_);
  }

  // One frame: the scene's step (which carries out destroys), then drawing.
  void Draw() {
    scene_.Step(1 / 60.f);
    renderer_->Draw(scene_);
    SDL_RenderPresent(sdl_);
  }
  Rgb At(int x, int y) const {
    uint32_t p = static_cast<const uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
  }
  // Screen position of a world point.
  static int Sx(float x) { return static_cast<int>(270 + x * 96); }
  static int Sy(float y) { return static_cast<int>(480 - y * 96); }

  SpriteRenderer* Sprite(Vector3 at, Vector2 size, Color color, int order = 0) {
    GameObject* o = scene_.CreateGameObject("Sprite");
    o->transform()->localPosition = at;
    auto* s = o->AddComponent<SpriteRenderer>();
    s->size = size;
    s->color = color;
    s->sortingOrder = order;
    return s;
  }
  GameObject* Canvas() {
    GameObject* o = scene_.CreateGameObject("Canvas");
    o->AddComponent<::Canvas>();
    o->AddComponent<RectTransform>();
    return o;
  }
  // An element by its screen rectangle (x, y from the top-left, y-down, as the checks read).
  GameObject* Element(GameObject* parent, float x, float y, float w, float h) {
    GameObject* o = scene_.CreateGameObject("Element", parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {x, kH - y - h};
    rt->sizeDelta = {w, h};
    return o;
  }
  Image* Panel(GameObject* parent, float x, float y, float w, float h, Color color) {
    auto* image = Element(parent, x, y, w, h)->AddComponent<Image>();
    image->color = color;
    return image;
  }
  Text* Label(GameObject* parent, float x, float y, float w, float h, std::string content, float size) {
    auto* text = Element(parent, x, y, w, h)->AddComponent<Text>();
    text->text = std::move(content);
    text->fontSize = size;
    return text;
  }
  // Bounding box of pixels brighter than the black background inside an area.
  struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
  };
  Box Lit(int ax, int ay, int aw, int ah) const {
    Box b;
    for (int y = ay; y < ay + ah; ++y)
      for (int x = ax; x < ax + aw; ++x)
        if (Rgb c = At(x, y); c.r + c.g + c.b > 120) {
          b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
        }
    return b;
  }

  fs::path assets_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  Scene scene_{"RenderTest"};
  Camera* camera_ = nullptr;
};

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

TEST_F(RendererTest, ClearsWithTheCameraBackground) {
  camera_->background = Color::FromHex(0x336699FF);
  Draw();
  Rgb c = At(10, 10);
  EXPECT_EQ(c.r, 0x33);
  EXPECT_EQ(c.g, 0x66);
  EXPECT_EQ(c.b, 0x99);
}

TEST_F(RendererTest, WorldSpritesDrawBySortingOrderThenCreationOrder) {
  struct Case {
    int firstOrder, secondOrder;
    bool firstOnTop;
  };
  for (Case c : {Case{1, 0, true}, Case{0, 1, false}, Case{3, 3, false}}) {
    SpriteRenderer* first = Sprite({0, 0}, {1, 1}, kRed, c.firstOrder);
    SpriteRenderer* second = Sprite({0.25f, 0}, {1, 1}, kBlue, c.secondOrder);
    Draw();
    Rgb centre = At(Sx(0), Sy(0));
    EXPECT_EQ(centre.r > 200, c.firstOnTop) << c.firstOrder << " vs " << c.secondOrder;
    EXPECT_EQ(centre.b > 200, !c.firstOnTop) << c.firstOrder << " vs " << c.secondOrder;
    EXPECT_GT(At(Sx(0.7f), Sy(0)).b, 200) << "only the second reaches here";
    EXPECT_LT(At(Sx(-0.7f), Sy(0)).r, 20) << "beyond both sprites";
    // An order changed between frames is seen in the next one.
    std::swap(first->sortingOrder, second->sortingOrder);
    Draw();
    bool firstNowOnTop = c.firstOrder != c.secondOrder && !c.firstOnTop;
    EXPECT_EQ(At(Sx(0), Sy(0)).r > 200, firstNowOnTop) << c.firstOrder << " vs " << c.secondOrder << " swapped";
    scene_.Destroy(first->gameObject());
    scene_.Destroy(second->gameObject());
  }
}

TEST_F(RendererTest, OnlySpritesMarkedOverScreenDrawOverTheCanvases) {
  Panel(Canvas(), 0, 0, 540, 960, kGreen);  // a screen card over the whole world
  Sprite({-1, 0}, {1, 1}, kRed);
  SpriteRenderer* over = Sprite({1, 0}, {1, 1}, kBlue);
  over->overScreen = true;
  Draw();
  EXPECT_GT(At(Sx(-1), Sy(0)).g, 200) << "a world sprite stays under the card";
  EXPECT_GT(At(Sx(1), Sy(0)).b, 200) << "the marked one is drawn after it";
}

TEST_F(RendererTest, SpritesTurnCounterClockwiseAboutTheirPivot) {
  SpriteRenderer* bar = Sprite({0, 0}, {2, 0.5f}, kGreen);
  bar->pivot = {0, 0.5f};                       // the left end sits on the object
  bar->transform()->localRotation = 90;         // so the bar points up
  Draw();
  EXPECT_GT(At(Sx(0), Sy(1.5f)).g, 200);
  EXPECT_LT(At(Sx(0), Sy(-0.5f)).g, 20);
  EXPECT_LT(At(Sx(1.5f), Sy(0)).g, 20);
}

TEST_F(RendererTest, MaskClipsDescendants) {
  GameObject* canvas = Canvas();
  Image* viewport = Panel(canvas, 100, 100, 200, 200, {0, 0, 0.3f, 1});
  viewport->gameObject()->AddComponent<RectMask>();
  // A child twice as wide as its mask, in the mask's own coordinates.
  GameObject* row = scene_.CreateGameObject("Row", viewport->gameObject());
  auto* rt = row->AddComponent<RectTransform>();
  rt->Place({0, 0.5f}, {100, 0}, {400, 40});
  rt->pivot = {0, 0.5f};
  row->AddComponent<Image>()->color = kRed;
  Draw();
  EXPECT_GT(At(250, 200).r, 200) << "inside the mask";
  EXPECT_LT(At(350, 200).r, 20) << "the part of the row beyond the mask is cut";
  EXPECT_LT(At(150, 200).r, 20) << "the row starts at the mask's centre";
}

TEST_F(RendererTest, FillFractionsShowTheirPartOnly) {
  struct Case {
    FillMethod method;
    float amount;
    std::vector<std::pair<int, int>> shown, hidden;  // offsets inside a 200 × 200 image
  };
  const std::vector<Case> cases = {
      {FillMethod::Horizontal, 0.5f, {{50, 100}}, {{150, 100}}},
      {FillMethod::Vertical, 0.25f, {{100, 180}}, {{100, 120}, {100, 20}}},
      {FillMethod::Radial, 0.25f, {{150, 50}}, {{50, 50}, {150, 150}, {50, 150}}},
      {FillMethod::Radial, 0.75f, {{150, 50}, {150, 150}, {50, 150}}, {{50, 50}}},
      {FillMethod::Horizontal, 0, {}, {{10, 100}}},
  };
  GameObject* canvas = Canvas();
  for (const char* sprite : {"", "test/white"}) {
    for (const Case& c : cases) {
      Image* image = Panel(canvas, 100, 100, 200, 200, kRed);
      image->sprite = sprite;
      image->fillMethod = c.method;
      image->fillAmount = c.amount;
      Draw();
      for (auto [x, y] : c.shown) EXPECT_GT(At(100 + x, 100 + y).r, 200) << sprite << " " << c.amount << " at " << x << "," << y;
      for (auto [x, y] : c.hidden) EXPECT_LT(At(100 + x, 100 + y).r, 20) << sprite << " " << c.amount << " at " << x << "," << y;
      scene_.Destroy(image->gameObject());
    }
  }
}

// Art sized plainly, in points, or only by its contents (learnt by drawing it once) all fill
// their rectangle in the image's colour.
TEST_F(RendererTest, SvgArtTakesTheImageColour) {
  std::ofstream(assets_ / "art/test/points.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='48pt' height='48pt' viewBox='0 0 64 64'><rect width='64' "
         "height='64' fill='#ffffff'/></svg>";
  std::ofstream(assets_ / "art/test/unsized.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg'><rect width='64' height='64' fill='#ffffff'/></svg>";
  for (const char* name : {"test/white", "test/points", "test/unsized"}) {
    Image* image = Panel(Canvas(), 100, 100, 100, 100, {0, 1, 0, 1});
    image->sprite = name;
    Draw();
    for (auto [x, y] : {std::pair{103, 103}, {150, 150}, {196, 196}}) {
      Rgb c = At(x, y);
      EXPECT_LT(c.r, 10) << name << " at " << x << "," << y;
      EXPECT_GT(c.g, 245) << name << " at " << x << "," << y;
    }
    EXPECT_LT(At(203, 150).g, 10) << name << " stays inside its rectangle";
    scene_.Destroy(image->gameObject()->parent());
  }
}

// What a frame draws follows the scene however the change is made: a sprite's name rewritten in
// its own string (same length, same buffer), a panel recoloured, moved or reshaped, each frame
// after the last. The renderer keeps what it found for the same string or the same panel, so
// each of these must still show the new state.
TEST_F(RendererTest, ArtAndPanelsFollowChangesMadeInPlace) {
  for (auto [name, fill] : {std::pair{"red", "#ff0000"}, {"blu", "#0000ff"}})
    std::ofstream(assets_ / "art/test" / (std::string(name) + ".svg"))
        << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><rect width='64' height='64' fill='" << fill
        << "'/></svg>";
  GameObject* canvas = Canvas();
  Image* art = Panel(canvas, 40, 40, 80, 80, Color::White());
  art->sprite = "test/red";
  SpriteRenderer* sprite = Sprite({0, -2, 0}, {1, 1}, Color::White());
  sprite->sprite = "test/red";
  Image* panel = Panel(canvas, 300, 40, 120, 80, {0, 1, 0, 1});
  panel->cornerRadius = 16;
  const char* text = art->sprite.data();
  struct Step {
    const char* what;
    std::function<void()> change;
    Rgb art, panel;  // at the art's, the sprite's and the panel's centres
    int panelX;      // the panel's centre after the change
  };
  std::vector<Step> steps = {
      {"as made", [] {}, {255, 0, 0}, {0, 255, 0}, 360},
      {"names rewritten in place", [&] {
         art->sprite.replace(5, 3, "blu");
         sprite->sprite.replace(5, 3, "blu");
       }, {0, 0, 255}, {0, 255, 0}, 360},
      {"panel recoloured", [&] { panel->color = {1, 0, 0, 1}; }, {0, 0, 255}, {255, 0, 0}, 360},
      {"panel moved", [&] { panel->GetComponent<RectTransform>()->anchoredPosition.x += 60; }, {0, 0, 255}, {255, 0, 0}, 420},
      {"names back", [&] {
         art->sprite.replace(5, 3, "red");
         sprite->sprite.replace(5, 3, "red");
       }, {255, 0, 0}, {255, 0, 0}, 420},
  };
  for (const Step& step : steps) {
    step.change();
    Draw();
    auto near = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8; };
    Rgb a = At(80, 80), s = At(Sx(0), Sy(-2)), p = At(step.panelX, 80);
    EXPECT_TRUE(near(a, step.art)) << step.what << ": image " << a.r << "," << a.g << "," << a.b;
    EXPECT_TRUE(near(s, step.art)) << step.what << ": sprite " << s.r << "," << s.g << "," << s.b;
    EXPECT_TRUE(near(p, step.panel)) << step.what << ": panel " << p.r << "," << p.g << "," << p.b;
    EXPECT_EQ(At(step.panelX - 90, 80).g, 0) << step.what << ": nothing left where the panel was";
  }
  EXPECT_EQ(art->sprite.data(), text) << "the names were rewritten in their own storage";
}

// Art that covers its whole rectangle in an opaque colour replaces what is under it; art with
// transparent parts, or in a translucent colour, still lets it show through.
TEST_F(RendererTest, ArtOverOtherArtBlendsOnlyWhereItIsNotOpaque) {
  std::ofstream(assets_ / "art/test/half.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><rect width='32' height='64' fill='#ffffff'/></svg>";
  struct Case {
    const char* sprite;
    float alpha;
    Rgb left, right;  // at a quarter and three quarters of the width, over red
  };
  GameObject* canvas = Canvas();
  Panel(canvas, 100, 100, 200, 200, kRed);
  for (Case c : {Case{"test/white", 1, {255, 255, 255}, {255, 255, 255}},
                 Case{"test/white", 0.5f, {255, 128, 128}, {255, 128, 128}},
                 Case{"test/half", 1, {255, 255, 255}, {255, 0, 0}}}) {
    Image* art = Panel(canvas, 100, 100, 200, 200, {1, 1, 1, c.alpha});
    art->sprite = c.sprite;
    Draw();
    for (auto [x, want] : {std::pair{150, c.left}, std::pair{250, c.right}}) {
      Rgb got = At(x, 200);
      EXPECT_NEAR(got.r, want.r, 2) << c.sprite << " " << c.alpha << " at " << x;
      EXPECT_NEAR(got.g, want.g, 2) << c.sprite << " " << c.alpha << " at " << x;
    }
    scene_.Destroy(art->gameObject());
  }
}

TEST_F(RendererTest, ButtonsShowTheirStateOnTheirTargetGraphic) {
  struct Case {
    bool interactable, pressed;
    int low, high;  // expected red channel
  };
  for (Case c : {Case{true, false, 198, 202}, Case{true, true, 150, 180}, Case{false, false, 100, 140}}) {
    Image* face = Panel(Canvas(), 100, 100, 100, 100, Color::FromHex(0xC8C8C8FF));
    auto* button = face->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    button->interactable = c.interactable;
    button->pressed = c.pressed;
    Draw();
    EXPECT_GE(At(150, 150).r, c.low) << c.interactable << c.pressed;
    EXPECT_LE(At(150, 150).r, c.high) << c.interactable << c.pressed;
    scene_.Destroy(face->gameObject()->parent());
  }
}

TEST_F(RendererTest, MissingOrUnsafeArtDrawsAPlaceholderAndWarnsOnce) {
  for (const char* name : {"test/nothing_here", "../outside", "/etc/passwd"}) {
    std::vector<std::string> warnings;
    Log::SetQuiet(true);
    Log::SetSink([&](LogLevel level, const std::string& line) {
      if (level == LogLevel::Warning) warnings.push_back(line);
    });
    Image* image = Panel(Canvas(), 100, 100, 100, 100, Color::White());
    image->sprite = name;
    Draw();
    Draw();
    Log::SetSink({});
    Log::SetQuiet(false);
    Rgb c = At(150, 150);
    EXPECT_EQ(c.r, 255) << name;
    EXPECT_EQ(c.g, 0) << name;
    EXPECT_EQ(c.b, 255) << name;
    ASSERT_EQ(warnings.size(), 1u) << name;
    EXPECT_NE(warnings[0].find(name), std::string::npos) << warnings[0];
    scene_.Destroy(image->gameObject()->parent());
  }
}

TEST_F(RendererTest, RichTextRunsKeepTheirColours) {
  Text* text = Label(Canvas(), 20, 100, 500, 80, "WWW <color=#FF0000FF>RRR</color>", 48);
  text->alignment = TextAlign::Left;
  Draw();
  int whiteRight = -1, redLeft = 1 << 20, reds = 0;
  for (int y = 100; y < 180; ++y)
    for (int x = 20; x < 520; ++x) {
      Rgb c = At(x, y);
      if (c.r > 200 && c.g > 200 && c.b > 200) whiteRight = std::max(whiteRight, x);
      if (c.r > 200 && c.g < 40 && c.b < 40) redLeft = std::min(redLeft, x), ++reds;
    }
  EXPECT_GT(whiteRight, 0);
  EXPECT_GT(reds, 100);
  EXPECT_LT(whiteRight, redLeft) << "the untagged run comes first, in the element's colour";
}

TEST_F(RendererTest, TextOutlineIsDrawnUnderTheFill) {
  Text* text = Label(Canvas(), 20, 100, 500, 100, "I", 80);
  text->outline = true;
  text->outlineColor = kBlue;
  Draw();
  Box lit = Lit(20, 100, 500, 100);
  ASSERT_FALSE(lit.empty());
  int mid = (lit.y0 + lit.y1) / 2, centre = (lit.x0 + lit.x1) / 2;
  Rgb core = At(centre, mid), edge = At(lit.x0 + 1, mid);
  EXPECT_GT(core.r, 240) << "white fill in the middle of the stroke";
  EXPECT_GT(edge.b, 200) << "blue outline around it";
  EXPECT_LT(edge.r, 80);
}

// Glyphs from the atlas land where SDL_ttf puts them when it draws the whole string, outline
// under fill; only pixels where two glyphs' edges overlap may blend a little differently.
TEST_F(RendererTest, TextFromTheGlyphAtlasLooksAsTheWholeStringDrawnBySdlTtf) {
  const char* const fonts[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  struct Case {
    const char* text;
    int size;
    bool bold, outline;
  };
  ASSERT_EQ(TTF_Init(), 0);
  for (const Case& c : {Case{"Upgrade 1.2K", 24, true, false}, Case{"jump fjord Wo", 17, false, false},
                        Case{"$1.23aa/s", 31, true, true}, Case{"Level 250", 14, true, true}}) {
    SCOPED_TRACE(c.text);
    Text* text = Label(Canvas(), 20, 100, 500, 100, c.text, static_cast<float>(c.size));
    text->alignment = TextAlign::Left;
    text->bold = c.bold;
    text->outline = c.outline;
    text->outlineColor = kRed;
    Draw();

    // The reference: the string drawn whole, its outline under it, over black.
    TTF_Font* font = TTF_OpenFont(fonts[c.bold], c.size);
    TTF_Font* outlined = TTF_OpenFont(fonts[c.bold], c.size);
    ASSERT_TRUE(font && outlined);
    int o = c.outline ? std::max(1, static_cast<int>(std::lround(c.size / 14.0))) : 0;
    TTF_SetFontOutline(outlined, o);
    SDL_Surface* fill = SDL_ConvertSurfaceFormat(TTF_RenderUTF8_Blended(font, c.text, {255, 255, 255, 255}),
                                                 SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* edge = o ? SDL_ConvertSurfaceFormat(TTF_RenderUTF8_Blended(outlined, c.text, {255, 0, 0, 255}),
                                                     SDL_PIXELFORMAT_ARGB8888, 0)
                          : nullptr;
    auto alpha = [](SDL_Surface* s, int x, int y) {
      if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0.f;
      return (static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] >> 24) / 255.f;
    };
    int w = fill->w + 2 * o, h = fill->h + 2 * o;
    int top = 100 + static_cast<int>(std::round((100 - h) / 2.f));
    int inked = 0, differ = 0;
    for (int y = -2; y < h + 2; ++y)
      for (int x = -2; x < w + 2; ++x) {
        float f = alpha(fill, x - o, y - o), e = alpha(edge, x, y);
        float red = f + (1 - f) * e, green = f;  // white over red over black
        Rgb got = At(20 + x, top + y);
        if (red > 0.1f || got.r > 25) ++inked;
        if (std::abs(got.r - red * 255) > 24 || std::abs(got.g - green * 255) > 24) ++differ;
      }
    EXPECT_GT(inked, 50);
    EXPECT_LE(differ, inked / 30) << "of " << inked << " inked pixels";
    SDL_FreeSurface(fill);
    if (edge) SDL_FreeSurface(edge);
    TTF_CloseFont(font);
    TTF_CloseFont(outlined);
    scene_.Destroy(text->gameObject()->parent());
  }
  TTF_Quit();
}

TEST_F(RendererTest, TextIsAlignedInsideItsRectangle) {
  struct Case {
    TextAlign align;
    int expectLeft, expectRight;  // -1: not checked
  };
  for (Case c : {Case{TextAlign::Left, 100, -1}, Case{TextAlign::Right, -1, 440}, Case{TextAlign::Center, -1, -1}}) {
    Text* text = Label(Canvas(), 100, 100, 340, 60, "Cash", 32);
    text->alignment = c.align;
    Draw();
    Box lit = Lit(0, 80, kW, 100);
    ASSERT_FALSE(lit.empty());
    if (c.expectLeft >= 0) {
      EXPECT_NEAR(lit.x0, c.expectLeft, 6);
    }
    if (c.expectRight >= 0) {
      EXPECT_NEAR(lit.x1, c.expectRight, 6);
    }
    if (c.align == TextAlign::Center) {
      EXPECT_NEAR((lit.x0 + lit.x1) / 2, 270, 4);
    }
    EXPECT_NEAR((lit.y0 + lit.y1) / 2, 130, 8) << "centred vertically";
    scene_.Destroy(text->gameObject()->parent());
  }
}

TEST_F(RendererTest, LongTextWrapsOrShrinksToStayInsideItsRectangle) {
  struct Case {
    float height;
    bool wraps;
  };
  for (Case c : {Case{60, false}, Case{300, true}}) {
    Text* text = Label(Canvas(), 170, 100, 200, c.height, "Upgrade the kitchen to level ten", 32);
    Draw();
    Box lit = Lit(0, 0, kW, 500);
    ASSERT_FALSE(lit.empty());
    EXPECT_GE(lit.x0, 168) << c.height;
    EXPECT_LE(lit.x1, 372) << c.height;
    if (c.wraps) {
      EXPECT_GT(lit.y1 - lit.y0, 80) << "several lines at full size";
    } else {
      EXPECT_LT(lit.y1 - lit.y0, 40) << "one line, shrunk";
    }
    scene_.Destroy(text->gameObject()->parent());
  }
}

// More large glyphs in one frame than the text atlas holds: its pages are refilled while the
// frame is being drawn, after the first text was queued with the old pages. That text still
// looks as it does when drawn alone.
TEST_F(RendererTest, ATextQueuedBeforeTheGlyphAtlasRefillsStillDraws) {
  GameObject* canvas = Canvas();
  Label(canvas, 0, 0, 270, 400, "Ag", 150);
  std::vector<Text*> crowd;  // below it
  for (char c = 'A'; c <= 'Z'; ++c)
    for (char d : {c, static_cast<char>(c + 32)}) crowd.push_back(Label(canvas, 0, 480, kW, 480, std::string(1, d), 480));
  auto firstText = [&] {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 270; ++x) pixels.push_back(static_cast<uint32_t>(At(x, y).r << 16 | At(x, y).g << 8 | At(x, y).b));
    return pixels;
  };
  Draw();
  std::vector<uint32_t> crowded = firstText();
  for (Text* t : crowd) t->gameObject()->SetActive(false);
  Draw();
  EXPECT_FALSE(Lit(0, 0, 270, 400).empty());
  EXPECT_TRUE(crowded == firstText());
}

// New glyphs go up once a frame, whole rows at a time: what earlier frames put in the same rows,
// shelves and pages must still draw as it first did, also once the first page has grown.
TEST_F(RendererTest, GlyphsAddedInLaterFramesLeaveEarlierOnesAsTheyWere) {
  GameObject* canvas = Canvas();
  Label(canvas, 0, 0, 270, 400, "Ag", 60);
  std::vector<Text*> letters;  // big enough to fill several shelves and more than one page
  for (char c = 'A'; c <= 'Z'; ++c)
    for (char d : {c, static_cast<char>(c + 32)}) letters.push_back(Label(canvas, 0, 480, kW, 480, std::string(1, d), 220));
  auto region = [&](int top, int height) {
    std::vector<uint32_t> pixels;
    for (int y = top; y < top + height; ++y)
      for (int x = 0; x < kW; ++x) pixels.push_back(static_cast<uint32_t>(At(x, y).r << 16 | At(x, y).g << 8 | At(x, y).b));
    return pixels;
  };
  auto show = [&](size_t shown) {
    for (size_t i = 0; i < letters.size(); ++i) letters[i]->gameObject()->SetActive(i == shown);
    Draw();
  };
  show(letters.size());
  std::vector<uint32_t> first = region(0, 400);
  std::vector<std::vector<uint32_t>> drawn;
  for (size_t i = 0; i < letters.size(); ++i) {
    show(i);
    drawn.push_back(region(480, 480));
    EXPECT_TRUE(first == region(0, 400)) << "after " << i + 1 << " letters";
  }
  for (size_t i = 0; i < letters.size(); ++i) {
    show(i);
    EXPECT_FALSE(Lit(0, 480, kW, 480).empty()) << i;
    EXPECT_TRUE(drawn[i] == region(480, 480)) << "letter " << i;
  }
}

TEST_F(RendererTest, AnIdleFrameRendersNothingNewAndUnusedTextIsFreed) {
  GameObject* canvas = Canvas();
  Text* text = Label(canvas, 20, 100, 500, 80, "Cash: <color=#00FFDFFF>12K</color>", 40);
  Panel(canvas, 100, 300, 120, 120, kRed)->sprite = "test/white";
  Draw();
  Renderer::Stats first = renderer_->stats();
  EXPECT_EQ(first.rasterisations, 1u);
  EXPECT_EQ(first.textRenders, 1u);
  for (int i = 0; i < 5; ++i) Draw();
  Renderer::Stats idle = renderer_->stats();
  EXPECT_EQ(idle.rasterisations, first.rasterisations);
  EXPECT_EQ(idle.textRenders, first.textRenders);

  // A changed number is laid out again from glyphs already in the atlas.
  text->text = "Cash: 21K";
  Draw();
  EXPECT_EQ(renderer_->stats().textRenders, first.textRenders + 1);
  EXPECT_EQ(renderer_->stats().glyphs, first.glyphs);
  EXPECT_EQ(renderer_->stats().textBlocks, 1u);

  Text* hidden = Label(canvas, 20, 200, 500, 80, "Soon hidden", 40);
  Draw();
  EXPECT_EQ(renderer_->stats().textBlocks, 2u);
  hidden->gameObject()->SetActive(false);
  for (uint64_t i = 0; i < TextCache::kIdleFrames + 64; ++i) Draw();
  EXPECT_EQ(renderer_->stats().textBlocks, 1u) << "the layout of a text no longer drawn is freed";
  EXPECT_EQ(renderer_->stats().svgTextures, 1u) << "art in use stays";

  // After a device reset every texture is made again, once.
  uint64_t rasters = renderer_->stats().rasterisations;
  renderer_->ReleaseTextures();
  Draw();
  Draw();
  EXPECT_EQ(renderer_->stats().rasterisations, rasters + 1);
  EXPECT_GT(At(160, 360).r, 200);
}

// Art kept off the screen is bounded by a few screens' worth of pixels, never what is drawn.
TEST_F(RendererTest, ArtOffTheScreenIsLetGoPastAFewScreens) {
  Image* image = Panel(Canvas(), 0, 0, kW, kH, Color::White());
  image->sprite = "test/white";
  for (int i = 0; i < 8; ++i) {
    // A full screen a little smaller each frame: a new raster every time.
    image->gameObject()->GetComponent<RectTransform>()->sizeDelta = {static_cast<float>(kW - 40 * i),
                                                                     static_cast<float>(kH - 40 * i)};
    Draw();
    Renderer::Stats s = renderer_->stats();
    EXPECT_EQ(s.svgBudget, size_t{kW} * kH * 4 * 4);
    EXPECT_LE(s.svgBytes, s.svgBudget) << "frame " << i;
    EXPECT_GT(At(10, kH - 10).r, 200) << "what is drawn is drawn, frame " << i;
  }
  EXPECT_EQ(renderer_->stats().rasterisations, 8u);
  EXPECT_LT(renderer_->stats().svgTextures, 8u);
}

// A new scene's first frame lets go of the art it did not draw, and only of that.
TEST_F(RendererTest, ArtTheLastFrameDidNotDrawIsLetGoOnRequest) {
  std::ofstream(assets_ / "art/test/disc.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><ellipse cx='20' cy='10' rx='19' ry='9' "
         "fill='#40c0ff'/></svg>";
  GameObject* canvas = Canvas();
  Image* old = Panel(canvas, 0, 0, 200, 100, Color::White());
  old->sprite = "test/disc";
  Image* kept = Panel(canvas, 0, 300, 100, 100, Color::White());
  kept->sprite = "test/white";
  Draw();
  ASSERT_EQ(renderer_->stats().svgTextures, 2u);
  old->gameObject()->SetActive(false);  // the next scene does not show it
  Image* fresh = Panel(canvas, 0, 600, 80, 40, Color::White());
  fresh->sprite = "test/disc";
  Draw();
  renderer_->LetGoOfUndrawnArt();
  EXPECT_EQ(renderer_->stats().svgTextures, 2u) << "the frame drew two pictures";
  uint64_t made = renderer_->stats().rasterisations;
  Draw();
  EXPECT_EQ(renderer_->stats().rasterisations, made) << "what the frame drew was kept";
  old->gameObject()->SetActive(true);
  Draw();
  EXPECT_EQ(renderer_->stats().rasterisations, made + 1) << "the picture not drawn was let go";
}

// Art and text prepared ahead (the first frame's, made on worker threads) draw exactly what the
// frame would have drawn by itself; what the frame does not draw of it is let go, and art the
// renderer already holds is not made again.
TEST_F(RendererTest, PreparedArtDrawsAsArtMadeInTheFrame) {
  std::ofstream(assets_ / "art/test/disc.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 40 20'><ellipse cx='20' "
         "cy='10' rx='19' ry='9' fill='#40c0ff'/><rect x='4' y='8' width='32' height='3' fill='#ff4000'/></svg>";
  Sprite({-1, 1}, {1.7f, 0.9f}, Color::White())->sprite = "test/disc";
  Sprite({1, -2}, {2.3f, 2.3f}, {1, 1, 1, 0.8f})->sprite = "test/white";
  GameObject* canvas = Canvas();
  Panel(canvas, 40, 600, 333, 161, Color::White())->sprite = "test/disc";
  Text* label = Label(canvas, 40, 40, 400, 60, "Cash 12K", 30);
  Image* hidden = Panel(canvas, 300, 100, 50, 50, Color::White());
  hidden->sprite = "test/white";
  scene_.Step(1 / 60.f);

  // The same frame on a second renderer that makes its art as it draws.
  SDL_Surface* plainSurface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* plainSdl = SDL_CreateSoftwareRenderer(plainSurface);
  ASSERT_NE(plainSdl, nullptr) << SDL_GetError();
  hidden->color.a = 0;
  {
    Renderer plain(plainSdl, assets_.string());
    plain.Draw(scene_);
    SDL_RenderPresent(plainSdl);
  }
  hidden->color.a = 1;
  renderer_->AdoptArt(Renderer::PrepareArt(scene_, assets_.string(), 1, 3));
  // The text came laid out, its glyphs rasterised without a renderer.
  size_t preparedGlyphs = renderer_->stats().glyphs;
  EXPECT_GT(preparedGlyphs, 0u);
  hidden->color.a = 0;  // prepared, then not drawn
  renderer_->Draw(scene_);
  SDL_RenderPresent(sdl_);

  Renderer::Stats s = renderer_->stats();
  EXPECT_EQ(s.glyphs, preparedGlyphs) << "no glyph rasterised in the frame";
  EXPECT_EQ(s.textRenders, 1u) << "the text laid out once, ahead";
  EXPECT_EQ(s.preparedRasters, 3u);
  EXPECT_EQ(s.rasterisations, 3u) << "nothing made in the frame";
  EXPECT_EQ(s.svgTextures, 3u) << "the picture not drawn is not kept";
  int differing = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      differing += static_cast<const uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x] !=
                   static_cast<const uint32_t*>(plainSurface->pixels)[y * plainSurface->pitch / 4 + x];
  EXPECT_EQ(differing, 0);
  SDL_DestroyRenderer(plainSdl);
  SDL_FreeSurface(plainSurface);

  // Preparing for this renderer also puts the texts' new glyphs into its atlas, so drawing the
  // frame adds none.
  hidden->color.a = 1;
  label->text = "Fresh words 0123";
  renderer_->PrepareArt(scene_, 2);
  size_t glyphs = renderer_->stats().glyphs;
  Draw();
  EXPECT_EQ(renderer_->stats().preparedRasters, 4u) << "only the art it did not hold";
  EXPECT_EQ(renderer_->stats().rasterisations, 4u);
  EXPECT_EQ(renderer_->stats().glyphs, glyphs);
  EXPECT_GT(Lit(40, 40, 400, 60).x1, 0) << "the text is drawn";
}

// A text resizing frame by frame (a number popping up) is drawn from its layout, scaled, and
// rasterises nothing; once it keeps one size it is laid out at that size.
TEST_F(RendererTest, AResizingTextRasterisesOnlyOnceItKeepsItsSize) {
  Text* text = Label(Canvas(), 20, 100, 500, 100, "+417B", 40);
  text->alignment = TextAlign::Left;
  Draw();
  Renderer::Stats first = renderer_->stats();
  Box full = Lit(0, 0, kW, 300);
  for (int size = 38; size >= 30; size -= 2) {
    text->fontSize = static_cast<float>(size);
    Draw();
  }
  EXPECT_EQ(renderer_->stats().glyphs, first.glyphs) << "nothing rasterised while it resizes";
  EXPECT_EQ(renderer_->stats().textRenders, first.textRenders);
  Box scaled = Lit(0, 0, kW, 300);
  EXPECT_NEAR(scaled.x1 - scaled.x0, (full.x1 - full.x0) * 0.75, 4) << "drawn at the size asked for";

  for (uint64_t i = 0; i < TextCache::kSettleFrames; ++i) Draw();
  EXPECT_GT(renderer_->stats().glyphs, first.glyphs) << "rasterised at the size it kept";
  EXPECT_EQ(renderer_->stats().textRenders, first.textRenders + 1);
  Box settled = Lit(0, 0, kW, 300);
  EXPECT_NEAR(settled.x1 - settled.x0, scaled.x1 - scaled.x0, 3);
  EXPECT_NEAR(settled.y0, scaled.y0, 2);
}

TEST_F(RendererTest, WorldDrawersAddPartsInSortingOrder) {
  Sprite({0, 0}, {2, 2}, kBlue, 5);
  int above = Renderer::AddWorldDrawer([](const Scene&, Renderer::WorldParts& parts) {
    DrawPart part;
    part.sprite = "test/white";
    part.position = {0, 0, 0};
    part.size = {1, 1};
    part.color = kRed;
    parts.push_back({6, part});
    part.position = {-0.75f, 0, 0};
    part.color = kGreen;
    parts.push_back({4, part});  // under the blue sprite where they overlap
  });
  Draw();
  Renderer::RemoveWorldDrawer(above);
  EXPECT_GT(At(Sx(0), Sy(0)).r, 200);
  EXPECT_GT(At(Sx(-0.9f), Sy(0)).b, 200);
  EXPECT_GT(At(Sx(-1.2f), Sy(0)).g, 200);
  Draw();
  EXPECT_GT(At(Sx(0), Sy(0)).b, 200) << "a removed drawer draws nothing";
}

// ---- layout and shapes ----

// Glyphs of runs of plain ASCII, each glyph knowing its run.
std::vector<TextGlyph> GlyphsOf(const std::vector<std::string>& runs) {
  std::vector<TextGlyph> glyphs;
  for (size_t r = 0; r < runs.size(); ++r)
    for (char c : runs[r]) glyphs.push_back({static_cast<char32_t>(c), static_cast<uint32_t>(r)});
  return glyphs;
}

// Ten pixels a glyph.
const TextLayout::Measure kTenEach = [](size_t begin, size_t end) { return static_cast<int>(end - begin) * 10; };

TEST(TextLayoutTest, BreaksAtNewlinesAndBetweenWords) {
  struct Case {
    std::vector<std::string> runs;
    int width;
    std::vector<std::string> lines;
    bool fits;
  };
  const std::vector<Case> cases = {
      {{"aaa bbb ccc"}, 75, {"aaa bbb", "ccc"}, true},
      {{"aaa bbb ccc"}, 200, {"aaa bbb ccc"}, true},
      {{"aaa\nbbb"}, 200, {"aaa", "bbb"}, true},
      {{"a\n\nb"}, 200, {"a", "", "b"}, true},
      {{"abcdefgh ij"}, 50, {"abcdefgh", "ij"}, false},
      {{"ab", "cd", " ef"}, 45, {"abcd", "ef"}, true},
      {{"  lead  and   trail  "}, 200, {"lead  and   trail"}, true},
  };
  TextLayout layout;  // one layout for every case: its buffers are reused
  for (const Case& c : cases) {
    std::vector<TextGlyph> glyphs = GlyphsOf(c.runs);
    bool fits = layout.Wrap(glyphs, c.width, kTenEach);
    std::vector<std::string> got;
    for (const TextLine& line : layout.lines()) {
      std::string s;
      for (size_t p = line.firstPiece; p < line.firstPiece + line.pieceCount; ++p)
        for (size_t g = layout.pieces()[p].begin; g < layout.pieces()[p].end; ++g)
          s += static_cast<char>(glyphs[g].codepoint);
      got.push_back(s);
      EXPECT_LE(line.width, std::max(c.width, 80));
    }
    EXPECT_EQ(got, c.lines) << c.width;
    EXPECT_EQ(fits, c.fits) << c.width;
  }
}

TEST(TextLayoutTest, AWordAcrossRunsStaysTogetherAndKeepsItsColours) {
  std::vector<TextGlyph> glyphs = GlyphsOf({"Cost ", "12", "K"});
  TextLayout layout;
  layout.Wrap(glyphs, 45, kTenEach);
  ASSERT_EQ(layout.lines().size(), 2u);
  const TextLine& second = layout.lines()[1];
  ASSERT_EQ(second.pieceCount, 2u);
  const TextPiece& twelve = layout.pieces()[second.firstPiece];
  const TextPiece& k = layout.pieces()[second.firstPiece + 1];
  EXPECT_EQ(twelve.end - twelve.begin, 2u);
  EXPECT_EQ(twelve.run, 1u);
  EXPECT_EQ(k.run, 2u);
  EXPECT_EQ(k.x, 20);
  EXPECT_EQ(second.width, 30);
}

float Area(const std::vector<Vector2>& p, size_t from) {
  float a = 0;
  for (size_t i = from; i < p.size(); ++i) {
    Vector2 u = p[i], v = p[i + 1 < p.size() ? i + 1 : from];
    a += u.x * v.y - v.x * u.y;
  }
  return std::fabs(a) / 2;
}

TEST(ShapeBuilderTest, RadialFillSweepsClockwiseFromTwelve) {
  struct Case {
    float fraction, area;
  };
  const Rect square{0, 0, 100, 100};
  for (Case c : {Case{0.125f, 1250}, Case{0.25f, 2500}, Case{0.5f, 5000}, Case{0.875f, 8750}, Case{1, 10000}}) {
    std::vector<Vector2> points;
    ShapeBuilder::RadialFill(square, c.fraction, points);
    EXPECT_NEAR(Area(points, 0), c.area, 1) << c.fraction;
    if (c.fraction <= 0.25f) {
      for (Vector2 p : points) EXPECT_GE(p.x, 50 - 1e-3f) << "the first quarter is the top-right";
    }
  }
  std::vector<Vector2> none;
  ShapeBuilder::RadialFill(square, 0, none);
  EXPECT_TRUE(none.empty());
}

TEST(ShapeBuilderTest, RoundedRectCutsItsCornersAndClampsTheRadius) {
  struct Case {
    float radius, clamped;
  };
  const Rect r{10, 20, 200, 60};
  for (Case c : {Case{0, 0}, Case{12, 12}, Case{100, 30}}) {
    std::vector<Vector2> points, normals;
    ShapeBuilder::RoundedRect(r, c.radius, 16, points, normals);
    float expected = r.width * r.height - (4 - 3.14159265f) * c.clamped * c.clamped;
    EXPECT_NEAR(Area(points, 0), expected, expected * 0.002f) << c.radius;
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_GE(points[i].x, r.x - 1e-3f);
      EXPECT_LE(points[i].y, r.y + r.height + 1e-3f);
      EXPECT_NEAR(normals[i].Magnitude(), 1, 1e-4f);
    }
  }
}

// What a frame submitted: each draw by its kind, the pixels it covers after the screen's edge,
// its mask and the opaque draws over it cut it, and the texture changes between draws.
TEST_F(RendererTest, DrawCountsShowTheCoveredPixelsOfEachKind) {
  Sprite({-270 / 96.f, 0}, {2, 2}, kBlue);  // half beyond the left edge: 96 × 192 shown
  GameObject* canvas = Canvas();
  Panel(canvas, 100, 100, 100, 100, kRed)->sprite = "test/white";
  Panel(canvas, 300, 100, 100, 100, kRed)->sprite = "test/white";  // the same texture again
  Image* mask = Panel(canvas, 100, 400, 200, 100, kGreen);
  mask->gameObject()->AddComponent<RectMask>();
  GameObject* row = scene_.CreateGameObject("Row", mask->gameObject());
  auto* rt = row->AddComponent<RectTransform>();
  rt->Place({0, 0.5f}, {100, 0}, {400, 40});  // from the mask's centre, twice its width
  rt->pivot = {0, 0.5f};
  row->AddComponent<Image>()->color = kRed;
  Draw();

  const DrawCounts& counts = renderer_->lastFrameCounts();
  struct Case {
    DrawKind kind;
    uint32_t draws;
    double pixels;
  };
  for (Case c : {Case{DrawKind::Clear, 1, kW * kH}, Case{DrawKind::WorldFill, 1, 96 * 192},
                 Case{DrawKind::UiArt, 2, 2 * 100 * 100},
                 // The mask's panel in the three parts around the row, which hides the rest.
                 Case{DrawKind::UiFill, 3 + 1, 200 * 100 - 100 * 40 + 100 * 40},
                 Case{DrawKind::FigurePart, 0, 0}, Case{DrawKind::UiText, 0, 0}}) {
    EXPECT_EQ(counts.Draws(c.kind), c.draws) << DrawCounts::KindName(c.kind);
    EXPECT_NEAR(counts.Pixels(c.kind), c.pixels, 1) << DrawCounts::KindName(c.kind);
  }
  EXPECT_EQ(counts.textureSwitches, 1u)
      << "the fills lie clear of the art and go together, then the art; the second panel shares the first's texture";
  Draw();
  EXPECT_EQ(renderer_->lastFrameCounts().TotalDraws(), counts.TotalDraws()) << "each frame counts afresh";
}

// A rounded panel in a half-transparent colour is blended exactly once everywhere inside it:
// triangles that overlapped would show brighter, gaps would show the background.
TEST_F(RendererTest, RoundedPanelsCoverTheirInsideExactlyOnce) {
  struct Case {
    float x, y, w, h, radius;
  };
  GameObject* canvas = Canvas();
  for (Case c : {Case{100, 100, 300, 80, 20}, Case{50, 300, 41, 200, 6}, Case{200, 600, 120, 120, 60}}) {
    Image* panel = Panel(canvas, c.x, c.y, c.w, c.h, {1, 0, 0, 0.5f});
    panel->cornerRadius = c.radius;
    Draw();
    const int expected = At(static_cast<int>(c.x + c.w / 2), static_cast<int>(c.y + c.h / 2)).r;
    EXPECT_NEAR(expected, 128, 2) << "half red over black";
    int wrong = 0;
    for (int y = static_cast<int>(c.y) + 1; y < static_cast<int>(c.y + c.h) - 1; ++y)
      for (int x = static_cast<int>(c.x) + 1; x < static_cast<int>(c.x + c.w) - 1; ++x) {
        // Only points well inside the rounded outline: the edge fades over a pixel, and a small
        // corner's few segments cut inside the arc.
        float dx = std::max({c.x + c.radius - (x + 0.5f), (x + 0.5f) - (c.x + c.w - c.radius), 0.f});
        float dy = std::max({c.y + c.radius - (y + 0.5f), (y + 0.5f) - (c.y + c.h - c.radius), 0.f});
        if (std::hypot(dx, dy) > c.radius - 2.5f) continue;
        if (At(x, y).r != expected) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.w << " x " << c.h << " radius " << c.radius;
    scene_.Destroy(panel->gameObject());
  }
}

// A canvas-sized picture drawn by SDL's software renderer, for draw lists to be compared on.
struct DrawTarget {
  static constexpr int kW = 540, kH = 960;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ~DrawTarget() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  int PixelsDifferingFrom(const DrawTarget& other) const {
    int differ = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] !=
            static_cast<const uint32_t*>(other.surface->pixels)[y * other.surface->pitch / 4 + x])
          ++differ;
    return differ;
  }
};

// Draws under opaque ones are dropped or cut to what shows; the picture is the same as with every
// draw submitted whole, whatever lies on top: opaque art, translucent art, a rounded opaque panel.
TEST(DrawListTest, DroppingHiddenDrawsKeepsThePicture) {
  constexpr int kW = DrawTarget::kW, kH = DrawTarget::kH;
  // A texture of one colour, or with its right half transparent.
  auto texture = [](SDL_Renderer* sdl, bool halfClear) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFF0E0D0);
    SDL_Rect right{32, 0, 32, 64};
    if (halfClear) SDL_FillRect(s, &right, 0x00000000);
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
    SDL_FreeSurface(s);
    return t;
  };
  // A translucent panel with a fading edge, as the renderer's rounded fills are.
  auto panel = [](DrawList& list, float x, float y, float w, float h) {
    std::vector<Vector2> points, normals;
    ShapeBuilder::RoundedRect({x, y, w, h}, 18, 6, points, normals);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) v.push_back({{points[i].x - normals[i].x * 0.5f, points[i].y - normals[i].y * 0.5f}, {40, 90, 200, 160}, {}});
    for (int i = 0; i < n; ++i) v.push_back({{points[i].x + normals[i].x * 0.5f, points[i].y + normals[i].y * 0.5f}, {40, 90, 200, 0}, {}});
    for (int i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0, i, i + 1});
    for (int i = 0; i < n; ++i) idx.insert(idx.end(), {i, n + i, n + (i + 1) % n, i, n + (i + 1) % n, (i + 1) % n});
    list.Geometry(DrawKind::UiFill, nullptr, v.data(), n * 2, idx.data(), static_cast<int>(idx.size()));
  };
  enum class Top { OpaqueArt, TranslucentColour, HalfClearArt, RoundedOpaquePanel };
  for (Top top : {Top::OpaqueArt, Top::TranslucentColour, Top::HalfClearArt, Top::RoundedOpaquePanel}) {
    DrawTarget culled, whole;
    DrawCounts culledCounts, wholeCounts;
    for (DrawTarget* t : {&culled, &whole}) {
      SDL_SetRenderDrawBlendMode(t->sdl, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(t->sdl, 20, 20, 20, 255);
      SDL_RenderClear(t->sdl);
      SDL_Texture* art = texture(t->sdl, top == Top::HalfClearArt);
      DrawList list;
      list.SetDropHidden(t == &culled);
      list.Fill(DrawKind::WorldFill, {0, 0, kW, kH}, {200, 60, 40, 255});  // entirely under the next
      list.Copy(DrawKind::WorldArt, art, nullptr, {0, 0, kW, kH}, {255, 255, 255, 255}, top != Top::HalfClearArt);
      panel(list, 100, 200, 300, 260);
      SDL_Rect clip{0, 0, kW, 600};
      list.SetClip(&clip);
      panel(list, 60, 500, 200, 200);  // half below its clip
      list.SetClip(nullptr);
      Rect over{180.5f, 300, 200, 300};  // over part of both panels, off the pixel grid
      if (top == Top::RoundedOpaquePanel) {
        list.Fill(DrawKind::UiFill, {over.x, over.y, over.width, over.height}, {250, 250, 250, 255});
      } else {
        Uint8 alpha = top == Top::TranslucentColour ? 128 : 255;
        list.Copy(DrawKind::UiArt, art, nullptr, {over.x, over.y, over.width, over.height}, {255, 255, 255, alpha},
                  top != Top::HalfClearArt);
      }
      list.Submit(t->sdl, 1, t == &culled ? culledCounts : wholeCounts);
      SDL_RenderPresent(t->sdl);
      SDL_DestroyTexture(art);
    }
    int differ = culled.PixelsDifferingFrom(whole);
    EXPECT_EQ(differ, 0) << static_cast<int>(top);
    if (top == Top::HalfClearArt) {  // the art under everything is half clear too: nothing is hidden
      EXPECT_EQ(culledCounts.TotalPixels(), wholeCounts.TotalPixels());
    } else {
      EXPECT_EQ(culledCounts.Draws(DrawKind::WorldFill), 0u) << static_cast<int>(top);
      EXPECT_LE(culledCounts.TotalPixels(), wholeCounts.TotalPixels() - kW * kH) << static_cast<int>(top);
    }
  }
}

// Draws of one texture are handed over together where no draw between them overlaps: the picture
// is the one drawn in the recorded order, with fewer texture changes.
TEST(DrawListTest, DrawsShareTextureChangesOnlyWhereTheyLieApart) {
  // 'a', 'b': translucent copies of two textures; 'f': a translucent fill. Each lands where it is
  // told, so the order of the ones that overlap shows.
  struct Draw {
    char what;
    SDL_FRect at;
  };
  struct Case {
    const char* name;
    std::vector<Draw> draws;
    uint32_t switches;
  };
  const Case cases[] = {
      {"apart", {{'a', {10, 10, 60, 60}}, {'b', {100, 10, 60, 60}}, {'a', {190, 10, 60, 60}},
                 {'f', {280, 10, 60, 60}}, {'b', {10, 100, 60, 60}}, {'a', {100, 100, 60, 60}}},
       2},
      {"stacked", {{'a', {10, 10, 200, 200}}, {'b', {50, 50, 200, 200}}, {'a', {90, 90, 200, 200}}}, 2},
      {"over a later one", {{'a', {10, 10, 60, 60}}, {'b', {100, 10, 60, 60}}, {'a', {130, 40, 60, 60}}}, 2},
      {"touching", {{'a', {10, 10, 60, 60}}, {'b', {70, 10, 60, 60}}, {'a', {130, 10, 60, 60}}}, 1},
      {"half a pixel over", {{'a', {10, 10, 60, 60}}, {'b', {70, 10, 60, 60}}, {'a', {129.5f, 10, 60, 60}}}, 2},
      {"past a fill beside it", {{'a', {10, 10, 60, 60}}, {'b', {100, 10, 60, 60}}, {'f', {20, 20, 30, 300}},
                                 {'a', {100, 100, 60, 60}}},
       2},
  };
  auto texture = [](SDL_Renderer* sdl, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
    SDL_FreeSurface(s);
    return t;
  };
  const SDL_Color half{255, 255, 255, 128}, fill{40, 200, 90, 150};
  for (const Case& c : cases) {
    DrawTarget listed, direct;
    DrawCounts counts;
    for (DrawTarget* t : {&listed, &direct}) {
      SDL_SetRenderDrawBlendMode(t->sdl, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(t->sdl, 20, 20, 20, 255);
      SDL_RenderClear(t->sdl);
      SDL_Texture* a = texture(t->sdl, 0xFFF0A020);
      SDL_Texture* b = texture(t->sdl, 0xFF2040F0);
      DrawList list;
      for (const Draw& d : c.draws) {
        SDL_Texture* tex = d.what == 'a' ? a : b;
        if (t == &listed) {
          if (d.what == 'f')
            list.Fill(DrawKind::UiFill, d.at, fill);
          else
            list.Copy(DrawKind::UiArt, tex, nullptr, d.at, half, true);
        } else if (d.what == 'f') {
          SDL_SetRenderDrawColor(t->sdl, fill.r, fill.g, fill.b, fill.a);
          SDL_RenderFillRectF(t->sdl, &d.at);
        } else {
          SDL_SetTextureAlphaMod(tex, half.a);
          SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
          SDL_RenderCopyF(t->sdl, tex, nullptr, &d.at);
        }
      }
      if (t == &listed) list.Submit(t->sdl, 1, counts);
      SDL_RenderPresent(t->sdl);
      SDL_DestroyTexture(a);
      SDL_DestroyTexture(b);
    }
    int differ = listed.PixelsDifferingFrom(direct);
    EXPECT_EQ(differ, 0) << c.name;
    EXPECT_EQ(counts.textureSwitches, c.switches) << c.name;
  }
}

// A window wider than the canvas shows bars beside it; a popup's dimmer darkens them as much as
// the canvas, and they come back when it closes.
TEST_F(RendererTest, APopupDimmerCoversTheLetterboxBars) {
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, kW + 200, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(wide, nullptr);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(wide);
  ASSERT_NE(sdl, nullptr) << SDL_GetError();
  ASSERT_EQ(SDL_RenderSetLogicalSize(sdl, kW, kH), 0);
  auto renderer = std::make_unique<Renderer>(sdl, assets_.string());
  camera_->background = Color::FromHex(0xC08040FF);
  Image* dim = Panel(Canvas(), 0, 0, kW, kH, {0, 0, 0, 0.5f});
  dim->coversLetterbox = true;
  auto at = [&](int x, int y) {
    uint32_t p = static_cast<const uint32_t*>(wide->pixels)[y * wide->pitch / 4 + x];
    return Rgb{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
  };
  auto frame = [&] {
    scene_.Step(1 / 60.f);
    renderer->Draw(scene_);
    SDL_RenderPresent(sdl);
  };
  frame();
  frame();
  Rgb bar = at(50, 480), inside = at(100 + 270, 480);
  EXPECT_NEAR(bar.r, 0xC0 / 2, 2);
  EXPECT_NEAR(bar.g, 0x80 / 2, 2);
  EXPECT_NEAR(inside.r, bar.r, 2) << "the canvas is dimmed once, like the bars";
  dim->gameObject()->SetActive(false);
  frame();
  frame();
  EXPECT_EQ(at(50, 480).r, 0xC0);
  EXPECT_EQ(at(kW + 150, 480).r, 0xC0);
  renderer.reset();
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(wide);
}

}  // namespace
