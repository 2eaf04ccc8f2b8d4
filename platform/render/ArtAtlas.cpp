#include "platform/render/ArtAtlas.h"

#include <algorithm>
#include <climits>

ArtAtlas::ArtAtlas(SDL_Renderer* renderer) : renderer_(renderer) {
  if (!renderer_) return;  // a measuring cache packs nothing
  // Taken now, so art first drawn in play allocates nothing on the frame's thread.
  pages_.reserve(kPagesKept);
  staging_.reserve(static_cast<size_t>(kMostPacked) * kMostPacked);
}

ArtAtlas::~ArtAtlas() { Clear(); }

void ArtAtlas::Clear() {
  for (PageData& page : pages_)
    if (page.texture) SDL_DestroyTexture(page.texture);
  pages_.clear();
}

size_t ArtAtlas::pageCount() const {
  return static_cast<size_t>(std::count_if(pages_.begin(), pages_.end(), [](const PageData& p) { return p.texture; }));
}

void ArtAtlas::Empty(PageData& page) {
  page.shelfCount = 0;
  page.gapCount = 0;
  page.top = 0;
  page.slots = 0;
}

void ArtAtlas::DropGap(PageData& page, int k) { page.gaps[static_cast<size_t>(k)] = page.gaps[static_cast<size_t>(--page.gapCount)]; }

bool ArtAtlas::Place(PageData& page, int width, int height, Slot& slot) {
  const int rows = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
  // The room on a tall enough shelf that wastes the fewest rows: a gap, or a shelf's end.
  int bestShelf = -1, bestGap = -1, bestWaste = INT_MAX;
  for (int k = 0; k < page.gapCount; ++k) {
    const Gap& gap = page.gaps[static_cast<size_t>(k)];
    int waste = page.shelves[static_cast<size_t>(gap.shelf)].height - height;
    if (gap.width >= width && waste >= 0 && waste < bestWaste) bestShelf = gap.shelf, bestGap = k, bestWaste = waste;
  }
  for (int s = 0; s < page.shelfCount; ++s) {
    const Shelf& shelf = page.shelves[static_cast<size_t>(s)];
    int waste = shelf.height - height;
    if (shelf.end + width <= kPageSide && waste >= 0 && waste < bestWaste) bestShelf = s, bestGap = -1, bestWaste = waste;
  }
  // A shelf much taller than the picture would waste rows that a shelf of its own keeps for
  // others, while the page has rows to spare.
  const bool rowsLeft = page.top + rows <= kPageSide && page.shelfCount < static_cast<int>(page.shelves.size());
  if (bestShelf >= 0 && (!rowsLeft || bestWaste < rows / 2 + kShelfStep)) {
    const Shelf& shelf = page.shelves[static_cast<size_t>(bestShelf)];
    slot.shelf = bestShelf;
    if (bestGap >= 0) {
      Gap& gap = page.gaps[static_cast<size_t>(bestGap)];
      slot.area = {gap.x, shelf.y, width, height};
      gap.x += width;
      gap.width -= width;
      if (gap.width == 0) DropGap(page, bestGap);
    } else {
      slot.area = {shelf.end, shelf.y, width, height};
      page.shelves[static_cast<size_t>(bestShelf)].end += width;
    }
    return true;
  }
  if (!rowsLeft) return false;
  slot.shelf = page.shelfCount;
  slot.area = {0, page.top, width, height};
  page.shelves[static_cast<size_t>(page.shelfCount++)] = {page.top, rows, width};
  page.top += rows;
  return true;
}

int ArtAtlas::NewPage() {
  SDL_Texture* texture = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STATIC, kPageSide, kPageSide);
  if (!texture) return -1;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  auto free = std::find_if(pages_.begin(), pages_.end(), [](const PageData& p) { return !p.texture; });
  if (free == pages_.end()) free = pages_.emplace(pages_.end());
  free->texture = texture;
  Empty(*free);
  return static_cast<int>(free - pages_.begin());
}

ArtAtlas::Slot ArtAtlas::Put(const SDL_Surface* surface) {
  Slot slot;
  const int width = surface->w + 2, height = surface->h + 2;
  if (!renderer_ || !Fits(width, height)) return slot;
  // The first page with room: the art of one frame, asked for in drawing order, keeps together.
  for (size_t p = 0; p < pages_.size() && slot.page < 0; ++p)
    if (pages_[p].texture && Place(pages_[p], width, height, slot)) slot.page = static_cast<int>(p);
  if (slot.page < 0) {
    int p = NewPage();
    if (p < 0 || !Place(pages_[static_cast<size_t>(p)], width, height, slot)) return {};
    slot.page = p;
  }
  ++pages_[static_cast<size_t>(slot.page)].slots;
  // Nothing has drawn from the slot yet, so it may go at once; the art keeps a texture of its own.
  if (!Upload(slot, surface)) {
    Free(slot);
    return {};
  }
  return slot;
}

bool ArtAtlas::Upload(const Slot& slot, const SDL_Surface* surface) {
  SDL_Surface* converted = nullptr;
  if (surface->format->format != kFormat) {
    converted = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), kFormat, 0);
    if (!converted) return false;
    surface = converted;
  }
  const int w = surface->w, h = surface->h, pitch = w + 2;
  staging_.resize(static_cast<size_t>(pitch) * static_cast<size_t>(h + 2));
  // The border repeats the edge: row -1 is row 0, column -1 is column 0, and so on.
  for (int y = -1; y <= h; ++y) {
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                       std::clamp(y, 0, h - 1) * surface->pitch);
    Uint32* to = staging_.data() + static_cast<size_t>(y + 1) * static_cast<size_t>(pitch);
    to[0] = from[0];
    std::copy(from, from + w, to + 1);
    to[w + 1] = from[w - 1];
  }
  bool uploaded = SDL_UpdateTexture(Page(slot.page), &slot.area, staging_.data(), pitch * 4) == 0;
  if (converted) SDL_FreeSurface(converted);
  return uploaded;
}

void ArtAtlas::Free(const Slot& slot) {
  if (slot.page < 0 || static_cast<size_t>(slot.page) >= pages_.size()) return;
  PageData& page = pages_[static_cast<size_t>(slot.page)];
  if (--page.slots <= 0) {
    Empty(page);
    // One empty page waits for the next art; more would only hold memory.
    bool another = std::any_of(pages_.begin(), pages_.end(),
                               [&](const PageData& p) { return &p != &page && p.texture && p.slots == 0; });
    if (another) {
      SDL_DestroyTexture(page.texture);
      page.texture = nullptr;
    }
    return;
  }
  Shelf& shelf = page.shelves[static_cast<size_t>(slot.shelf)];
  int x = slot.area.x, width = slot.area.w;
  // Joined with the gaps beside it, the freed run either ends the shelf or becomes a gap.
  for (int k = 0; k < page.gapCount;) {
    const Gap& gap = page.gaps[static_cast<size_t>(k)];
    if (gap.shelf == slot.shelf && (gap.x + gap.width == x || x + width == gap.x)) {
      width += gap.width;
      x = std::min(x, gap.x);
      DropGap(page, k);
      k = 0;
    } else {
      ++k;
    }
  }
  if (x + width == shelf.end) {
    shelf.end = x;
  } else if (static_cast<size_t>(page.gapCount) < kMostGaps) {
    page.gaps[static_cast<size_t>(page.gapCount++)] = {slot.shelf, x, width};
  }
  // Empty shelves at the bottom give their rows back, for shelves of other heights.
  while (page.shelfCount > 0 && page.shelves[static_cast<size_t>(page.shelfCount - 1)].end == 0) {
    page.top = page.shelves[static_cast<size_t>(page.shelfCount - 1)].y;
    --page.shelfCount;
  }
}
