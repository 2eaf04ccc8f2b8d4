#pragma once
// The DejaVu faces through SDL_ttf: glyph metrics per face and pixel size, and glyphs rasterised
// once (white, so a vertex colour tints them) into shared atlas textures. A string laid out from
// these metrics measures and draws exactly as SDL_ttf renders it whole: advances without kerning,
// each glyph's picture where SDL_ttf puts it in a line. Without a renderer only metrics work,
// unless the atlas stages: then glyphs are rasterised into its pages' CPU copies, off the render
// thread, and go up as textures once a renderer is attached.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

class GlyphAtlas {
 public:
  enum class Face { Regular, Bold };
  struct FaceMetrics {
    int height = 0;    // pixels from the top of a line's pictures to their bottom
    int lineSkip = 0;  // pixels from one line's top to the next
  };
  struct GlyphMetrics {
    int16_t minX = 0, maxX = 0;  // ink, pixels from the pen
    int16_t advance = 0;
  };
  struct Glyph {
    int page = -1;         // -1: nothing to draw (a space)
    int x = 0, y = 0;      // in the page, pixels
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;  // from the glyph's cell (pen + min(0, minX), line top) to its ink
  };

  static constexpr int kMaxPixelSize = 512;
  // Neither side of a page is a power of two, like the loading screen's art: llvmpipe compiles
  // sampling for power-of-two textures apart from the rest, and a first start's first frame waits
  // for every compile.
  static constexpr int kPageSize = 1020;
  // The first page starts this tall (the first screens' texts fit) and grows to a full page when
  // it fills; glyphs keep their places, so what is drawn is the same.
  static constexpr int kFirstPageHeight = 252;
  static constexpr int kMaxPages = 6;

  enum class Mode { Draw, Stage };
  // Draw with a renderer; without one, Draw gives metrics only and Stage rasterises ahead.
  explicit GlyphAtlas(SDL_Renderer* renderer, Mode mode = Mode::Draw);
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;
  ~GlyphAtlas();

  bool hasFonts() const { return fonts_[0] && fonts_[1]; }
  // The outline SDL_ttf would draw around text of this size, pixels.
  static int OutlinePixels(int pixelSize);
  static int ClampSize(int pixelSize);

  const FaceMetrics& Metrics(Face face, int pixelSize);
  const GlyphMetrics& Metrics(Face face, int pixelSize, char32_t codepoint);
  // The glyph's picture, rasterised on first use; outlined is the outline drawn under the fill
  // (its cell starts OutlinePixels up and to the left of the fill's).
  const Glyph& Find(Face face, int pixelSize, bool outlined, char32_t codepoint);
  SDL_Texture* Page(int page) const { return pages_[static_cast<size_t>(page)].texture; }
  int PageHeight(int page) const { return pages_[static_cast<size_t>(page)].height; }
  // Uploads the glyphs rasterised since the last call, one rectangle per page; whoever submits
  // drawing calls it first, so a frame's new glyphs cost one upload, not one each.
  void Upload();

  // Called just before full pages are refilled or a page is grown, while the glyphs handed out
  // still draw: whoever holds draws of them that are not yet submitted submits them now.
  std::function<void()> beforeRefill;
  // Changes whenever glyphs already handed out become invalid (pages refilled, grown or released).
  uint64_t generation() const { return generation_; }
  // Forgets every picture (the render device was reset and the textures are gone).
  void Clear();
  // A staging atlas gets its renderer: its pages become textures, filled by the next Upload.
  // The glyphs keep their places, so layouts made while staging stay valid. Render thread only.
  void AttachRenderer(SDL_Renderer* renderer);
  bool staging() const { return mode_ == Mode::Stage && !renderer_; }
  size_t glyphCount() const { return glyphCount_; }

 private:
  static constexpr size_t kDirect = 128;  // codepoints kept in arrays; the rest in maps
  struct SizeSlot {
    FaceMetrics face;
    std::array<GlyphMetrics, kDirect> metrics;
    std::array<bool, kDirect> measured{};
    std::unordered_map<char32_t, GlyphMetrics> otherMetrics;
    std::array<std::array<Glyph, kDirect>, 2> glyphs;  // fill, outline
    std::array<std::array<bool, kDirect>, 2> rasterised{};
    std::array<std::unordered_map<char32_t, Glyph>, 2> otherGlyphs;
  };

  SizeSlot& Slot(Face face, int pixelSize);
  TTF_Font* Sized(TTF_Font* font, int& current, int pixelSize);
  Glyph Rasterise(Face face, int pixelSize, bool outlined, char32_t codepoint);
  bool Place(int width, int height, int& page, int& x, int& y);
  bool AddPage();
  bool GrowPage();
  SDL_Texture* MakeTexture(int height);
  void Stage(int page, int x, int y, int width, int height, const uint8_t* ink, int pitch);
  void ForgetGlyphs();

  SDL_Renderer* renderer_;  // borrowed; nullptr: metrics only, or staging
  Mode mode_;
  TTF_Font* fonts_[2] = {nullptr, nullptr};     // regular, bold
  TTF_Font* outlined_[2] = {nullptr, nullptr};  // the same faces, kept outlined
  int fontSize_[2] = {0, 0}, outlinedSize_[2] = {0, 0};
  bool ttfStarted_ = false;
  std::vector<std::unique_ptr<SizeSlot>> slots_;  // [face * (kMaxPixelSize + 1) + size]
  // Slots made ahead: a text first laid out at a new size in play takes one instead of allocating.
  static constexpr size_t kSpareSlots = 16;
  std::vector<std::unique_ptr<SizeSlot>> spareSlots_;
  // Rows a full page's staging copy has room for from its first glyph, so later shelves stage
  // without growing it; a page that may still grow keeps all its rows, so it has room for them
  // all. Only the rows written become resident.
  static constexpr size_t kStagingRows = 64;
  // A page's texture and the CPU copy of its rows that may still change or are not uploaded yet:
  // full-width rows from `top`, zero where no glyph is. Only the last page gets new glyphs, on its
  // current shelf, so older rows are dropped once uploaded (kept while the page may still grow). Every row a glyph samples (its ink and
  // padding) is uploaded whole before it is drawn, so the texture never needs clearing.
  struct Sheet {
    SDL_Texture* texture = nullptr;
    int height = kPageSize;
    int top = 0;                   // first row held in rows
    std::vector<uint32_t> rows;    // kPageSize pixels a row
    int dirtyTop = 0, dirtyBottom = 0;  // rows not uploaded yet; empty when equal
  };
  std::vector<Sheet> pages_;
  // Shelf packing in the last page: the current shelf's top, height and filled width.
  int shelfY_ = 0, shelfHeight_ = 0, shelfX_ = 0;
  uint64_t generation_ = 1;
  size_t glyphCount_ = 0;
};
