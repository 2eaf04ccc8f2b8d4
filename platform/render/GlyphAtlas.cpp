/*
 * Rasterises glyphs with SDL_ttf and packs their inked pixels onto shelves of atlas pages, caching
 * sizes and places per face and pixel size. Find rasterises a glyph the first time it is asked
 * for: Place picks its spot, Stage copies it into the page's CPU rows, and Upload later sends the
 * changed rows to the texture. Upload must therefore run after the last Find and before the draws
 * that sample those glyphs. Refilling or growing a page raises generation_, which makes layouts
 * built on earlier glyphs stale. While staging, pages exist only in their CPU rows until
 * AttachRenderer makes their textures.
 */
#include "platform/render/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace {

const char* const kFontPaths[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
constexpr int kPadding = 1;  // transparent pixels between glyphs, so filtering never bleeds

// Clearing the lowest set bit leaves zero only for a power of two: 512 & 511 is 0, but 768 & 767
// is 512.
constexpr bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
static_assert(!PowerOfTwo(GlyphAtlas::kPageSize) && !PowerOfTwo(GlyphAtlas::kFirstPageHeight),
              "glyph pages are sampled like the loading screen's art");

}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, Mode mode) : renderer_(renderer), mode_(mode) {
  // One slot per face and size. Sizes index directly, so entry 0 of each face stays unused, as
  // ClampSize starts at 1.
  slots_.resize(2 * (kMaxPixelSize + 1));
  if (renderer_ || mode_ == Mode::Stage)  // metrics alone keep no spares
    for (size_t i = 0; i < kSpareSlots; ++i) spareSlots_.push_back(std::make_unique<SizeSlot>());
  if (TTF_Init() != 0) {
    Log::Error("text is not drawn: SDL_ttf could not start: ", TTF_GetError());
    return;
  }
  // Set only once TTF_Init has succeeded, so that the destructor's TTF_Quit pairs with it.
  ttfStarted_ = true;
  for (int face = 0; face < 2; ++face) {
    fonts_[face] = TTF_OpenFont(kFontPaths[face], 24);
    // A second handle per face carries the outline, so switching between plain and outlined text
    // changes neither handle's size or outline setting.
    outlined_[face] = TTF_OpenFont(kFontPaths[face], 24);
    if (!fonts_[face] || !outlined_[face])
      Log::Error("text is not drawn: cannot open ", kFontPaths[face], " (install fonts-dejavu-core): ", TTF_GetError());
  }
}

// The renderer must still exist here, because SDL frees a renderer's textures along with it. Fonts
// are closed before TTF_Quit.
GlyphAtlas::~GlyphAtlas() {
  for (Sheet& page : pages_) SDL_DestroyTexture(page.texture);
  for (int face = 0; face < 2; ++face) {
    if (fonts_[face]) TTF_CloseFont(fonts_[face]);
    if (outlined_[face]) TTF_CloseFont(outlined_[face]);
  }
  if (ttfStarted_) TTF_Quit();
}

// A fourteenth of the size, rounded, and at least one pixel: 6 gives 1, 24 gives 2 (1.71), 48
// gives 3 (3.43).
int GlyphAtlas::OutlinePixels(int pixelSize) { return std::max(1, static_cast<int>(std::lround(pixelSize / 14.0))); }

int GlyphAtlas::ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, kMaxPixelSize); }

// SDL_ttf drops its glyph cache on every size change, so each font is resized only when asked
// for another size.
TTF_Font* GlyphAtlas::Sized(TTF_Font* font, int& current, int pixelSize) {
  if (current != pixelSize) {
    TTF_SetFontSize(font, pixelSize);
    current = pixelSize;
  }
  return font;
}

// pixelSize must already be clamped, as it indexes slots_ unchecked. Slots live on the heap and
// are kept when glyphs are forgotten, so a returned reference outlasts a refill.
GlyphAtlas::SizeSlot& GlyphAtlas::Slot(Face face, int pixelSize) {
  int f = static_cast<int>(face);
  auto& slot = slots_[static_cast<size_t>(f * (kMaxPixelSize + 1) + pixelSize)];
  if (!slot) {
    if (spareSlots_.empty()) {
      slot = std::make_unique<SizeSlot>();
    } else {
      slot = std::move(spareSlots_.back());
      spareSlots_.pop_back();
    }
    if (fonts_[f]) {
      TTF_Font* font = Sized(fonts_[f], fontSize_[f], pixelSize);
      slot->face = {TTF_FontHeight(font), TTF_FontLineSkip(font)};
    }
  }
  return *slot;
}

const GlyphAtlas::FaceMetrics& GlyphAtlas::Metrics(Face face, int pixelSize) {
  return Slot(face, ClampSize(pixelSize)).face;
}

// Measured once from the plain font. A failed measurement is cached too, as default metrics.
// Metrics do not depend on the pages, so ForgetGlyphs leaves them alone.
const GlyphAtlas::GlyphMetrics& GlyphAtlas::Metrics(Face face, int pixelSize, char32_t codepoint) {
  pixelSize = ClampSize(pixelSize);
  SizeSlot& slot = Slot(face, pixelSize);
  auto measure = [&] {
    GlyphMetrics m;
    int f = static_cast<int>(face);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (fonts_[f] && TTF_GlyphMetrics32(Sized(fonts_[f], fontSize_[f], pixelSize), codepoint, &minX, &maxX, &minY,
                                        &maxY, &advance) == 0)
      m = {static_cast<int16_t>(minX), static_cast<int16_t>(maxX), static_cast<int16_t>(advance)};
    return m;
  };
  if (codepoint < kDirect) {
    if (!slot.measured[codepoint]) {
      slot.metrics[codepoint] = measure();
      slot.measured[codepoint] = true;
    }
    return slot.metrics[codepoint];
  }
  auto it = slot.otherMetrics.find(codepoint);
  if (it == slot.otherMetrics.end()) it = slot.otherMetrics.emplace(codepoint, measure()).first;
  return it->second;
}

// An empty Glyph is cached like any other, so a blank or failed codepoint is not tried again until
// ForgetGlyphs. A later Find may refill the pages, after which places returned earlier no longer
// hold.
const GlyphAtlas::Glyph& GlyphAtlas::Find(Face face, int pixelSize, bool outlined, char32_t codepoint) {
  pixelSize = ClampSize(pixelSize);
  SizeSlot& slot = Slot(face, pixelSize);
  size_t pass = outlined ? 1 : 0;
  if (codepoint < kDirect) {
    if (!slot.rasterised[pass][codepoint]) {
      Glyph glyph = Rasterise(face, pixelSize, outlined, codepoint);
      // Rasterising may have refilled the pages and so forgotten every glyph, this slot's too.
      slot.glyphs[pass][codepoint] = glyph;
      slot.rasterised[pass][codepoint] = true;
    }
    return slot.glyphs[pass][codepoint];
  }
  auto& others = slot.otherGlyphs[pass];
  auto it = others.find(codepoint);
  if (it == others.end()) {
    // Inserted only after Rasterise returns, since a refill inside it clears this very map and
    // would take the entry or an iterator with it.
    Glyph glyph = Rasterise(face, pixelSize, outlined, codepoint);
    it = others.emplace(codepoint, glyph).first;
  }
  return it->second;
}

GlyphAtlas::Glyph GlyphAtlas::Rasterise(Face face, int pixelSize, bool outlined, char32_t codepoint) {
  int f = static_cast<int>(face);
  if ((!renderer_ && !staging()) || !fonts_[f]) return {};
  TTF_Font* font = outlined ? Sized(outlined_[f], outlinedSize_[f], pixelSize) : Sized(fonts_[f], fontSize_[f], pixelSize);
  // Setting the outline also drops SDL_ttf's glyph cache, so it is set only when the width
  // differs.
  if (outlined && TTF_GetFontOutline(font) != OutlinePixels(pixelSize)) TTF_SetFontOutline(font, OutlinePixels(pixelSize));
  // White takes on whatever colour multiplies it at draw time, so one cached glyph serves all
  // colours.
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return {};
  // The alpha test below and the copy into the page both read whole ARGB pixels. Here cell may be
  // rendered itself, which is why it is freed separately only when it differs.
  SDL_Surface* cell = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? rendered
                          : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  Glyph glyph;
  if (cell) {
    // Only the inked part of the cell goes into the atlas.
    SDL_LockSurface(cell);
    // The bounds start inside out; a glyph without ink, such as a space, leaves x1 at -1 and takes
    // no room in the atlas.
    int x0 = cell->w, y0 = cell->h, x1 = -1, y1 = -1;
    for (int y = 0; y < cell->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(cell->pixels) + y * cell->pitch);
      for (int x = 0; x < cell->w; ++x) {
        if ((row[x] >> 24) == 0) continue;
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int page = 0, px = 0, py = 0;
    if (x1 >= 0 && Place(w, h, page, px, py)) {
      const auto* ink = static_cast<const uint8_t*>(cell->pixels) + y0 * cell->pitch + x0 * 4;
      Stage(page, px, py, w, h, ink, cell->pitch);
      // x0 and y0 record how far the ink was from the cell's corner, so the trimmed picture can be
      // put back in position.
      glyph = {page, px, py, w, h, x0, y0};
      // Counted after Place, because a refill there resets the count to zero.
      ++glyphCount_;
    }
    SDL_UnlockSurface(cell);
    if (cell != rendered) SDL_FreeSurface(cell);
  }
  SDL_FreeSurface(rendered);
  return glyph;
}

// Finds room for a picture on a shelf of the last page, adding a page when it is full. When
// every page is full they are refilled from the first, and every glyph handed out is forgotten.
bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
  int w = width + kPadding, h = height + kPadding;
  // Tested first: no page could ever hold such a picture, and going on would throw away the other
  // glyphs for nothing.
  if (w > kPageSize || h > kPageSize) {
    Log::Warning("a glyph of ", width, " x ", height, " pixels is larger than the text atlas and is not drawn");
    return false;
  }
  if (!pages_.empty() && shelfX_ + w > kPageSize) {
    // The next shelf starts below the tallest glyph, padding included: a shelf at y 40 with a
    // 20-pixel glyph is followed by one at 61.
    shelfY_ += shelfHeight_;
    shelfX_ = shelfHeight_ = 0;
  }
  if (pages_.empty() || shelfY_ + h > kPageSize) {
    if (pages_.size() >= static_cast<size_t>(kMaxPages)) {
      // Must come before anything is forgotten or destroyed, as queued draws may still use these
      // textures and the pictures in them.
      if (beforeRefill) beforeRefill();
      ForgetGlyphs();
      for (size_t i = 1; i < pages_.size(); ++i) SDL_DestroyTexture(pages_[i].texture);
      pages_.resize(1);
      pages_[0].top = pages_[0].dirtyTop = pages_[0].dirtyBottom = 0;
      pages_[0].rows.clear();
    } else if (!AddPage()) {
      return false;
    }
    shelfX_ = shelfY_ = shelfHeight_ = 0;
  }
  if (shelfY_ + h > pages_.back().height && !GrowPage()) return false;
  page = static_cast<int>(pages_.size()) - 1;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

SDL_Texture* GlyphAtlas::MakeTexture(int height) {
  if (staging()) return nullptr;  // the page stays in its CPU copy until a renderer comes
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, height);
  if (!texture) {
    Log::Error("text is not drawn: a text atlas texture cannot be made: ", SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

bool GlyphAtlas::AddPage() {
  int height = pages_.empty() ? kFirstPageHeight : kPageSize;
  SDL_Texture* texture = MakeTexture(height);
  // A null texture means failure only when not staging; while staging it is expected.
  if (!texture && !staging()) return false;
  pages_.push_back(Sheet{texture, height});
  return true;
}

// The last page becomes a full page: its rows so far go into a new texture, and the glyphs handed
// out are laid out again against the new height (they keep their places and pictures).
bool GlyphAtlas::GrowPage() {
  if (staging()) {
    // Nothing is uploaded while staging: the rows are all held, and go up when attached.
    pages_.back().height = kPageSize;
    ++generation_;
    return true;
  }
  SDL_Texture* texture = MakeTexture(kPageSize);
  // Made before anything is changed, so on failure the small page and its glyphs stay usable.
  if (!texture) return false;
  if (beforeRefill) beforeRefill();  // the queued draws still use the small texture
  Sheet& p = pages_.back();
  // Upload trims rows only from a full-height page, so the last page, while small, still holds all
  // its rows from p.top on and the new texture misses no glyph.
  int held = static_cast<int>(p.rows.size() / kPageSize);
  if (held > 0) {
    SDL_Rect at{0, p.top, kPageSize, held};
    SDL_UpdateTexture(texture, &at, p.rows.data(), kPageSize * 4);
  }
  SDL_DestroyTexture(p.texture);
  p.texture = texture;
  p.height = kPageSize;
  p.dirtyTop = p.dirtyBottom = 0;
  // Pixel places stay, but coordinates as a fraction of the height change: y 100 is 0.5 of a page
  // 200 high and 0.25 of one 400 high.
  ++generation_;
  return true;
}

// Copies a placed glyph into its page's rows; its padding and the rest of the shelf stay zero.
void GlyphAtlas::Stage(int page, int x, int y, int width, int height, const uint8_t* ink, int pitch) {
  const SDL_Rect at{x, y, width, height};
  Sheet& p = pages_[static_cast<size_t>(page)];
  int bottom = at.y + at.h + kPadding;
  size_t held = p.rows.size() / kPageSize;
  if (p.rows.empty()) p.top = at.y;
  if (static_cast<size_t>(bottom - p.top) > held) {
    size_t rows = static_cast<size_t>(bottom - p.top);
    size_t room = p.height < kPageSize ? static_cast<size_t>(p.height) : kStagingRows;
    // Reserves ahead, so that a page filling glyph by glyph does not reallocate each time a shelf
    // is added.
    if (p.rows.capacity() < rows * kPageSize) p.rows.reserve(std::max(rows, room) * kPageSize);
    p.rows.resize(rows * kPageSize, 0);
  }
  for (int row = 0; row < at.h; ++row)
    std::copy_n(reinterpret_cast<const uint32_t*>(ink + static_cast<ptrdiff_t>(row) * pitch), at.w,
                p.rows.data() + static_cast<size_t>(at.y + row - p.top) * kPageSize + at.x);
  if (p.dirtyTop == p.dirtyBottom) {
    p.dirtyTop = at.y, p.dirtyBottom = bottom;
  } else {
    p.dirtyTop = std::min(p.dirtyTop, at.y);
    p.dirtyBottom = std::max(p.dirtyBottom, bottom);
  }
}

void GlyphAtlas::AttachRenderer(SDL_Renderer* renderer) {
  if (renderer_ || !renderer) return;
  // Set before the loop, since MakeTexture creates textures with it. The dirty ranges gathered
  // while staging remain, so the next Upload fills the new textures.
  renderer_ = renderer;
  for (Sheet& p : pages_) {
    p.texture = MakeTexture(p.height);
    if (!p.texture) {
      // Without its texture a page cannot draw: start over, and rasterise again as texts ask.
      Clear();
      return;
    }
  }
}

void GlyphAtlas::Upload() {
  if (!renderer_) return;  // staging: the pages wait in their CPU copies
  for (size_t i = 0; i < pages_.size(); ++i) {
    Sheet& p = pages_[i];
    if (p.dirtyTop != p.dirtyBottom) {
      SDL_Rect at{0, p.dirtyTop, kPageSize, p.dirtyBottom - p.dirtyTop};
      SDL_UpdateTexture(p.texture, &at, p.rows.data() + static_cast<size_t>(p.dirtyTop - p.top) * kPageSize,
                        kPageSize * 4);
      p.dirtyTop = p.dirtyBottom = 0;
    }
    if (i + 1 < pages_.size()) {
      // Glyphs are placed only on the last page, so earlier ones need no rows. Swapping frees the
      // memory, which clear() would keep.
      std::vector<uint32_t>().swap(p.rows);
      continue;
    }
    // The current shelf keeps its rows: its next glyphs upload them again, whole.
    if (p.height == kPageSize && shelfY_ > p.top) {
      // With top 0, the shelf at 61 and 90 lines held, 61 lines go, top becomes 61 and 29 stay.
      size_t drop = static_cast<size_t>(std::min(shelfY_ - p.top, static_cast<int>(p.rows.size() / kPageSize)));
      p.rows.erase(p.rows.begin(), p.rows.begin() + static_cast<ptrdiff_t>(drop * kPageSize));
      p.top += static_cast<int>(drop);
    }
  }
}

void GlyphAtlas::ForgetGlyphs() {
  for (auto& slot : slots_) {
    if (!slot) continue;
    for (auto& pass : slot->rasterised) pass.fill(false);
    for (auto& others : slot->otherGlyphs) others.clear();
  }
  glyphCount_ = 0;
  ++generation_;
}

// Does not call beforeRefill, so no queued draw may still use the pages. The next Place starts
// again with a first page.
void GlyphAtlas::Clear() {
  ForgetGlyphs();
  for (Sheet& page : pages_) SDL_DestroyTexture(page.texture);
  pages_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
}
