#pragma once
// Small rasters packed into shared page textures, so that the parts of a figure, the icons of a
// bar and the small props of a floor are drawn from one texture: the driver keeps binned state
// for every texture change and pays for every draw a change splits off.
//
// Each picture sits in a slot with a copied one-pixel border (its edge pixels repeated), so
// bilinear sampling at the picture's edge reads what clamp-to-edge on a texture of its own
// read. Slots sit on shelves; a picture takes the shelf that wastes the fewest rows, a freed slot
// is a gap its shelf fills again, and a page whose last slot is freed starts over empty (one
// empty page is kept, others are let go). Slots are freed only between frames (SvgCache evicts
// only then), so no recorded draw reads a slot that was filled again.

#include <SDL.h>

#include <array>
#include <cstddef>
#include <vector>

class ArtAtlas {
 public:
  // Not a power of two: llvmpipe compiles sampling for power-of-two textures apart, and the art
  // that keeps textures of its own and the glyph pages are not.
  static constexpr int kPageSide = 1020;
  // Pixels a side, border included; larger art keeps a texture of its own. A floor's backgrounds
  // at the 540-wide canvas fit, so the tower draws from one page.
  static constexpr int kMostPacked = 544;
  static constexpr Uint32 kFormat = SDL_PIXELFORMAT_ABGR8888;  // what the SVG rasteriser makes

  struct Slot {
    int page = -1;  // -1: none
    int shelf = 0;
    SDL_Rect area{};  // the picture and its border, in the page
  };

  explicit ArtAtlas(SDL_Renderer* renderer);
  ArtAtlas(const ArtAtlas&) = delete;
  ArtAtlas& operator=(const ArtAtlas&) = delete;
  ~ArtAtlas();

  static bool Fits(int width, int height) {
    return width > 0 && height > 0 && width <= kMostPacked && height <= kMostPacked;
  }
  // Places the surface's picture in a slot and uploads it with its border; a slot with page -1
  // when no page could be made. The picture lies at area.x + 1, area.y + 1.
  Slot Put(const SDL_Surface* surface);
  void Free(const Slot& slot);
  SDL_Texture* Page(int page) const { return pages_[static_cast<size_t>(page)].texture; }
  // Lets every page go (the render device was reset, or the cache is closing).
  void Clear();

  size_t pageCount() const;

 private:
  struct Shelf {
    int y, height;
    int end;  // the first free column after its slots
  };
  struct Gap {
    int shelf, x, width;  // a freed run of columns before a shelf's end
  };
  static constexpr int kShelfStep = 8;       // shelf heights are multiples of it
  static constexpr size_t kMostGaps = 256;  // a gap past these is lost until its page empties
  // Fixed room, so a page made in play allocates nothing but its texture.
  struct PageData {
    SDL_Texture* texture = nullptr;  // owned; nullptr: let go, the index is free
    std::array<Shelf, kPageSide / kShelfStep> shelves;
    std::array<Gap, kMostGaps> gaps;
    int shelfCount = 0, gapCount = 0;
    int top = 0;    // the first free row under its shelves
    int slots = 0;  // pictures in it
  };
  static constexpr size_t kPagesKept = 8;  // room reserved for page records; more grow the list

  bool Place(PageData& page, int width, int height, Slot& slot);
  int NewPage();
  static void Empty(PageData& page);
  static void DropGap(PageData& page, int k);
  // False when the picture could not be converted or uploaded.
  bool Upload(const Slot& slot, const SDL_Surface* surface);

  SDL_Renderer* renderer_;  // borrowed
  std::vector<PageData> pages_;
  std::vector<Uint32> staging_;  // a picture with its border, as it is uploaded
};
