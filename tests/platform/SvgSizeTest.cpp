#include "platform/render/SvgSize.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The size the rasteriser gives the picture drawn at its own size; nullopt when it cannot.
std::optional<SvgSize> RasterisedSize(const std::string& svg) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  if (!surface) return std::nullopt;
  SvgSize size{surface->w, surface->h};
  SDL_FreeSurface(surface);
  return size;
}

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A sprite drawn at a size read wrongly would be stretched or blurred: every picture the game
// ships must read as the rasteriser sizes it.
TEST(SvgSizeTest, EveryShippedPictureReadsAsTheRasteriserSizesIt) {
  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(IDLE_ASSETS_DIR)) {
    if (entry.path().extension() != ".svg") continue;
    ++pictures;
    SCOPED_TRACE(entry.path().string());
    std::string svg = Text(entry.path());
    std::optional<SvgSize> read = SvgSize::Read(svg);
    std::optional<SvgSize> drawn = RasterisedSize(svg);
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(read) << "the shipped art states its size plainly";
    EXPECT_EQ(read->width, drawn->width);
    EXPECT_EQ(read->height, drawn->height);
  }
  EXPECT_GT(pictures, 100);
}

// Unusual roots: what is read must be what the rasteriser draws, and what is not read plainly
// gives nothing, so the caller rasterises to learn it.
TEST(SvgSizeTest, UnusualRootsReadAsTheRasteriserOrNotAtAll) {
  struct Case {
    const char* root;
    int width, height;  // 0: not read
  };
  const char* body = "<rect x='10' y='5' width='30' height='20' fill='red'/></svg>";
  for (const Case& c : {
           Case{"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 32'>", 64, 32},
           Case{"<svg viewBox='0,0,64.5,32.2'>", 65, 33},  // commas; parts of a pixel round up
           Case{"<svg width='100.5' height='40.2'>", 101, 41},
           Case{"<svg width='100px' height='30px'>", 100, 30},
           Case{"<svg width='72pt' height='36pt'>", 96, 48},  // 96 dots an inch
           Case{"<svg width='1in' height='2cm'>", 96, 76},
           Case{"<svg width='10mm' height='3pc'>", 38, 48},
           Case{"<svg width='1e2' height='5E1'>", 100, 50},
           Case{"<svg width='200' viewBox='0 0 100 50'>", 200, 50},  // a missing side is the viewBox's
           Case{"<svg width='0' height='0' viewBox='0 0 64 32'>", 64, 32},
           Case{"<svg viewBox='10 20 64 32' width='30'>", 30, 32},
           Case{"<?xml version='1.0'?><!-- <svg width='5'> --><!DOCTYPE svg><svg\n  width = \"48\"\n  height=\"24\">", 48, 24},
           Case{"<svg>", 0, 0},                                             // sized by its contents
           Case{"<svg width='40'>", 0, 0},
           Case{"<svg width='2em' height='3ex'>", 0, 0},                    // units of a font
           Case{"<svg width='50%' height='100%' viewBox='0 0 80 60'>", 0, 0},
           Case{"<svg width=' 40 ' height='20'>", 0, 0},
           Case{"<svg width='abc' height='20' viewBox='0 0 64 32'>", 0, 0},
           Case{"<svg viewBox='0 0 64'>", 0, 0},
           Case{"<svg width='-10' height='20' viewBox='0 0 64 32'>", 0, 0},
           Case{"<svgx width='10' height='20'>", 0, 0},
           Case{"<svg width='10' height='20'", 0, 0},  // no end to the tag
           Case{"", 0, 0},
       }) {
    std::string svg = std::string(c.root) + body;
    SCOPED_TRACE(svg);
    std::optional<SvgSize> read = SvgSize::Read(svg);
    if (c.width == 0) {
      EXPECT_FALSE(read);
      continue;
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, c.width);
    EXPECT_EQ(read->height, c.height);
    std::optional<SvgSize> drawn = RasterisedSize(svg);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->width, c.width);
    EXPECT_EQ(drawn->height, c.height);
  }
}

}  // namespace
