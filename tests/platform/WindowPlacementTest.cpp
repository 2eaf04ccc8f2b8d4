/*
 * Checks how a saved window placement is fitted to the displays present now, and how it is written
 * to and read from a file. Fitting is tested on plain rectangles, without opening a window. The
 * file tests share a fixture that gives each test its own temporary directory and removes it
 * afterwards.
 */
#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

bool Same(const PixelRect& a, const PixelRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// A centred window splits the space left over: (1920 - 540) / 2 = 690 and (1040 - 960) / 2 = 40.
// In the last case x drops from 1880 to 1853, which leaves 67 pixels of the window on the 1920
// wide display.
TEST(WindowPlacementTest, APlacementComesBackOnTheDisplaysOfNow) {
  const std::vector<PixelRect> one{{0, 0, 1920, 1040}};
  const std::vector<PixelRect> two{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* name;
    PixelRect saved;
    std::vector<PixelRect> displays;
    PixelRect expected;
  } cases[] = {
      {"kept where it was", {100, 50, 540, 960}, one, {100, 50, 540, 960}},
      {"on the second display", {2000, 20, 540, 960}, two, {2000, 20, 540, 960}},
      {"its display is gone: centred on the first", {2000, 20, 540, 960}, one, {690, 40, 540, 960}},
      {"taller than the display: as tall as it", {100, 0, 540, 1400}, one, {100, 0, 540, 1040}},
      {"shrunk to nothing: the minimum", {100, 50, 10, 10}, one, {100, 50, 135, 240}},
      {"title bar above the display: pulled down", {100, -300, 540, 960}, one, {690, 40, 540, 960}},
      {"hanging off the right: a grip stays on screen", {1880, 50, 540, 960}, one, {1853, 50, 540, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowPlacement p{c.saved, true};
    WindowPlacement fit = p.FitTo(c.displays, 135, 240);
    EXPECT_TRUE(Same(fit.window, c.expected))
        << fit.window.x << "," << fit.window.y << " " << fit.window.w << "x" << fit.window.h;
    // Fitting changes only the rectangle; the full-screen flag passes through.
    EXPECT_TRUE(fit.fullscreen);
  }
}

class WindowPlacementFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "window-placement-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, so the path can be taken from it only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    path = (dir / WindowPlacement::kFileName).string();
  }
  void TearDown() override {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the tear-down.
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::string path;
};

TEST_F(WindowPlacementFileTest, SavedAndLoadedWhole) {
  std::string error;
  EXPECT_FALSE(WindowPlacement::Load(path, error));
  EXPECT_TRUE(error.empty()) << "a first start has no file, which is no fault";
  // The negative x is deliberate input: a window may hang off the left edge, and the sign must
  // survive the file.
  WindowPlacement saved{{-40, 25, 600, 800}, true};
  ASSERT_TRUE(saved.Save(path, error)) << error;
  std::optional<WindowPlacement> loaded = WindowPlacement::Load(path, error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_TRUE(Same(loaded->window, saved.window));
  EXPECT_TRUE(loaded->fullscreen);
  EXPECT_FALSE(fs::exists(path + ".new"));
}

TEST_F(WindowPlacementFileTest, ADamagedFileIsNamedAndIgnored) {
  // In order: empty, cut off, not an object, a missing field, a string for a number and a fraction
  // for a whole number. Unlike a missing file, each must set an error that names the path.
  for (const char* text : {"", "{\"x\":1", "[]", "{\"x\":1,\"y\":2,\"width\":3,\"height\":4}",
                           "{\"x\":\"1\",\"y\":2,\"width\":3,\"height\":4,\"fullscreen\":false}",
                           "{\"x\":1.5,\"y\":2,\"width\":3,\"height\":4,\"fullscreen\":false}"}) {
    SCOPED_TRACE(text);
    std::ofstream(path, std::ios::trunc) << text;
    std::string error;
    EXPECT_FALSE(WindowPlacement::Load(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

}  // namespace
