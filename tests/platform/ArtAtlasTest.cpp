#include "platform/render/ArtAtlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// A picture whose every pixel says which picture it is and where in it it lies.
SDL_Surface* Picture(int id, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, ArtAtlas::kFormat);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          SDL_MapRGBA(s->format, static_cast<Uint8>(id), static_cast<Uint8>(x), static_cast<Uint8>(y), 255);
  return s;
}

Uint32 PixelAt(const SDL_Surface* s, int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }

// The page as it was uploaded, copied texel for texel.
class PageReader {
 public:
  PageReader()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, ArtAtlas::kPageSide, ArtAtlas::kPageSide, 32, ArtAtlas::kFormat)),
        sdl_(SDL_CreateSoftwareRenderer(surface_)) {}
  ~PageReader() {
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }
  SDL_Renderer* renderer() const { return sdl_; }
  const SDL_Surface* Read(SDL_Texture* page) {
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl_, page, nullptr, nullptr);
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    return surface_;
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* sdl_;
};

struct Placed {
  ArtAtlas::Slot slot;
  SDL_Surface* picture;  // owned
};

// Each slot holds its picture one texel in from its corner, ringed by the picture's edge texels.
void ExpectHeld(PageReader& reader, ArtAtlas& atlas, const std::vector<Placed>& placed) {
  for (const Placed& p : placed) {
    const SDL_Surface* page = reader.Read(atlas.Page(p.slot.page));
    const SDL_Rect& a = p.slot.area;
    ASSERT_EQ(a.w, p.picture->w + 2);
    ASSERT_EQ(a.h, p.picture->h + 2);
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x)
        ASSERT_EQ(PixelAt(page, a.x + x, a.y + y),
                  PixelAt(p.picture, std::clamp(x - 1, 0, p.picture->w - 1), std::clamp(y - 1, 0, p.picture->h - 1)))
            << "slot at " << a.x << "," << a.y << " texel " << x << "," << y;
  }
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Pictures of mixed sizes share a page without overlapping, each with its border; a freed slot
// takes the next picture of its size; pages that empty are let go but for one.
TEST(ArtAtlasTest, PicturesShareAPageAndFreedRoomIsUsedAgain) {
  PageReader reader;
  ArtAtlas atlas(reader.renderer());
  const SDL_Point sizes[] = {{12, 12}, {30, 7}, {62, 40}, {5, 60}, {1, 1}, {40, 22}};
  std::vector<Placed> placed;
  for (int i = 0; i < 60; ++i) {
    SDL_Point size = sizes[i % std::size(sizes)];
    SDL_Surface* picture = Picture(i, size.x, size.y);
    placed.push_back({atlas.Put(picture), picture});
    ASSERT_EQ(placed.back().slot.page, 0) << "picture " << i;
  }
  for (size_t i = 0; i < placed.size(); ++i) {
    const SDL_Rect& a = placed[i].slot.area;
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= ArtAtlas::kPageSide && a.y + a.h <= ArtAtlas::kPageSide);
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(a, placed[j].slot.area)) << i << " and " << j;
  }
  ExpectHeld(reader, atlas, placed);

  // A slot among others is freed (between frames) and the next picture of its size fills it.
  Placed& middle = placed[20];
  const SDL_Rect freed = middle.slot.area;
  atlas.Free(middle.slot);
  SDL_FreeSurface(middle.picture);
  middle.picture = Picture(200, sizes[20 % std::size(sizes)].x, sizes[20 % std::size(sizes)].y);
  middle.slot = atlas.Put(middle.picture);
  EXPECT_EQ(middle.slot.page, 0);
  EXPECT_TRUE(SDL_RectEquals(&middle.slot.area, &freed));
  ExpectHeld(reader, atlas, placed);

  // Large pictures overflow into a second page; the largest that is packed fits beside them.
  for (int i = 0; i < 16; ++i) {
    SDL_Surface* picture = Picture(100 + i, 254, 254);
    placed.push_back({atlas.Put(picture), picture});
    ASSERT_GE(placed.back().slot.page, 0);
  }
  EXPECT_EQ(atlas.pageCount(), 2u);
  SDL_Surface* largest = Picture(300, ArtAtlas::kMostPacked - 2, ArtAtlas::kMostPacked - 2);
  placed.push_back({atlas.Put(largest), largest});
  ASSERT_GE(placed.back().slot.page, 0);
  ExpectHeld(reader, atlas, placed);
  for (Placed& p : placed) {
    atlas.Free(p.slot);
    SDL_FreeSurface(p.picture);
  }
  EXPECT_EQ(atlas.pageCount(), 1u) << "one empty page waits for the next art";
  atlas.Clear();
  EXPECT_EQ(atlas.pageCount(), 0u);
}

// Linear sampling at a packed picture's edge reads its border, which holds what clamping read at
// the edge of a texture of its own: scaled, off the grid, turned or flipped, a packed picture
// among contrasting neighbours draws as the lone texture does. Texture coordinates on the larger
// page may round a level differently; a neighbour bleeding in would differ by far more.
TEST(ArtAtlasTest, EdgesSampleAsOnATextureOfTheirOwn) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("atlas", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                             : nullptr;
  if (!sdl) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
  }
  constexpr int kW = 14, kH = 6, kOut = 160;
  // Opaque edges of four colours around a half-clear inside.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, ArtAtlas::kFormat);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Uint8 r = 40, g = 90, b = 160, a = 128;
      if (x == 0) r = 255, g = 0, b = 0, a = 255;
      if (x == kW - 1) r = 0, g = 0, b = 255, a = 255;
      if (y == 0) r = 0, g = 200, b = 0, a = 255;
      if (y == kH - 1) r = 250, g = 220, b = 0, a = 255;
      static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] = SDL_MapRGBA(picture->format, r, g, b, a);
    }
  // White neighbours on every side: a shelf and a half of them, the picture, then more.
  ArtAtlas atlas(sdl);
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, ArtAtlas::kFormat);
  SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
  const int perShelf = ArtAtlas::kPageSide / (kW + 2);
  for (int i = 0; i < perShelf + perShelf / 2; ++i) ASSERT_EQ(atlas.Put(white).page, 0);
  ArtAtlas::Slot slot = atlas.Put(picture);
  ASSERT_EQ(slot.page, 0);
  for (int i = 0; i < perShelf * 2; ++i) ASSERT_EQ(atlas.Put(white).page, 0);
  SDL_Texture* page = atlas.Page(slot.page);
  SDL_Texture* lone = SDL_CreateTextureFromSurface(sdl, picture);
  for (SDL_Texture* t : {page, lone}) {
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  const SDL_Rect inPage{slot.area.x + 1, slot.area.y + 1, kW, kH};
  SDL_Texture* target = SDL_CreateTexture(sdl, ArtAtlas::kFormat, SDL_TEXTUREACCESS_TARGET, kOut, kOut);
  ASSERT_NE(target, nullptr) << SDL_GetError();

  struct Case {
    const char* name;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
  };
  const Case cases[] = {
      {"scaled up, off the grid", {10.4f, 20.7f, kW * 5.3f, kH * 7.1f}, 0, SDL_FLIP_NONE},
      {"scaled down", {30.25f, 40.5f, kW * 0.6f, kH * 0.7f}, 0, SDL_FLIP_NONE},
      {"turned", {40.5f, 60.3f, kW * 4.f, kH * 4.f}, 33, SDL_FLIP_NONE},
      {"turned and flipped", {30.f, 50.f, kW * 3.5f, kH * 5.f}, -71, SDL_FLIP_HORIZONTAL},
  };
  for (const Case& c : cases) {
    std::vector<Uint32> drawn[2];
    for (int k = 0; k < 2; ++k) {
      SDL_SetRenderTarget(sdl, target);
      SDL_SetRenderDrawColor(sdl, 30, 30, 30, 255);
      SDL_RenderClear(sdl);
      SDL_FPoint centre{c.dst.w / 3, c.dst.h / 2};
      SDL_RenderCopyExF(sdl, k == 0 ? lone : page, k == 0 ? nullptr : &inPage, &c.dst, c.angle, &centre, c.flip);
      drawn[k].resize(kOut * kOut);
      ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, ArtAtlas::kFormat, drawn[k].data(), kOut * 4), 0) << SDL_GetError();
    }
    int worst = 0;
    size_t lit = 0;
    for (size_t i = 0; i < drawn[0].size(); ++i) {
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>(drawn[0][i] >> shift & 0xFF) -
                                         static_cast<int>(drawn[1][i] >> shift & 0xFF)));
      lit += drawn[0][i] != drawn[0][0];
    }
    EXPECT_LE(worst, 1) << c.name;
    EXPECT_GT(lit, size_t{20}) << c.name << ": the picture was drawn";
  }
  SDL_SetRenderTarget(sdl, nullptr);
  SDL_DestroyTexture(target);
  SDL_DestroyTexture(lone);
  SDL_FreeSurface(white);
  SDL_FreeSurface(picture);
  atlas.Clear();
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
