#pragma once
// Laid-out texts drawn from the glyph atlas: rich-text runs in their colours, the outline under
// the fill, lines broken at '\n' and at the box width, the font shrunk until the block fits the
// box. Each element's layout is kept while it is drawn and made again only when what it asks
// for changes, into buffers it keeps, so a frame that changes a number allocates nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/SpareNodes.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Text.h"

struct SDL_Renderer;
struct SDL_Texture;

struct TextRequest {
  std::string_view text;  // with rich-text tags
  int pixelSize = 0;      // physical pixels
  int boxWidth = 0, boxHeight = 0;  // physical pixels
  uint32_t rgb = 0xFFFFFF;          // colour of untagged runs
  uint32_t outlineRgba = 0;         // 0 alpha: no outline
  bool bold = true;
  bool outline = false;
  TextAlign align = TextAlign::Center;
  int minPixelSize = 0;  // the font never shrinks below this (or the requested size); 0: a quarter
};

class TextCache {
 public:
  // One glyph's picture: where it goes in the block and where it is in its atlas page.
  struct Quad {
    float x, y, width, height;  // physical pixels from the block's top-left
    float u0, v0, u1, v1;
    uint32_t rgba;  // before the element's alpha and tint
    int page;
  };
  struct Block {
    const std::vector<Quad>* quads = nullptr;  // nullptr: nothing to draw
    float width = 0, height = 0;               // physical pixels
    float scale = 1;                           // of the quads: 1 but while the text is resizing
  };

  // Without a renderer only measures, unless it stages: then it lays texts out and rasterises
  // their glyphs ahead (a worker preparing the first frame), for a renderer attached later.
  explicit TextCache(SDL_Renderer* renderer, GlyphAtlas::Mode mode = GlyphAtlas::Mode::Draw);
  // A staging cache gets its renderer; what it laid out draws from the glyphs it rasterised.
  void AttachRenderer(SDL_Renderer* renderer) { atlas_.AttachRenderer(renderer); }
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The block of the element `owner` (any stable address), laid out again only when the request
  // differs from the one it was last drawn with.
  Block Get(const void* owner, const TextRequest& request);
  // The size a block would be laid out at, and whether it fits its box at that size. Draws
  // nothing, so it also works without a renderer.
  struct Fitting {
    int pixelSize = 0;
    bool fits = true;
  };
  Fitting Measure(const TextRequest& request);
  SDL_Texture* Page(int page) const { return atlas_.Page(page); }
  // Puts the glyphs rasterised since the last call into their pages; call before submitting draws.
  void UploadGlyphs() { atlas_.Upload(); }
  // Called before the atlas refills its full pages, which ends the textures of glyphs handed out.
  void SetBeforeAtlasRefill(std::function<void()> call) { atlas_.beforeRefill = std::move(call); }
  // Lets go of the layouts of elements not drawn for a while, keeping their storage for texts
  // drawn first later on.
  void EndFrame();
  // Drops every glyph picture (the render device was reset and the textures are gone).
  void Clear();

  size_t blockCount() const { return entries_.size(); }
  uint64_t renders() const { return renders_; }
  size_t glyphCount() const { return atlas_.glyphCount(); }
  bool hasFonts() const { return atlas_.hasFonts(); }

  // Ten seconds at 60 frames: a floor scrolled away and back keeps its layouts.
  static constexpr uint64_t kIdleFrames = 600;
  // A text that changes size from one frame to the next (a number popping up) is drawn from the
  // layout it had, scaled, until it has kept one size this many frames; then it is laid out, and
  // its glyphs rasterised, at that size. So an animation rasterises nothing frame by frame.
  static constexpr uint64_t kSettleFrames = 20;

 private:
  struct Entry {
    std::string text;
    int pixelSize = 0, boxWidth = 0, boxHeight = 0;
    uint32_t rgb = 0, outlineRgba = 0;
    int flags = 0, minPixelSize = 0;
    uint64_t generation = 0;  // of the atlas the quads point into
    uint64_t lastUsed = 0;
    int shownSize = 0;         // the size asked for in the last frames
    uint64_t shownSince = 0;   // the frame that size was first asked for
    bool empty = true;
    int width = 0, height = 0;
    std::vector<Quad> quads;
  };

  using Entries = std::unordered_map<const void*, Entry>;
  // Spare entries made ahead, with room for a short text and its quads: an element first drawn
  // in play (a load shown, a flying amount) takes one instead of allocating.
  static constexpr size_t kSpareEntries = 64, kTextRoom = 48, kQuadRoom = 64;
  static constexpr size_t kMaxSpareEntries = 256;  // those let go are kept up to this many

  Entry& EntryOf(const void* owner);
  static int FlagsOf(const TextRequest& r);
  static bool Matches(const Entry& e, const TextRequest& r);
  static bool MatchesButSize(const Entry& e, const TextRequest& r);
  bool Parse(std::string_view text, uint32_t rgb);
  int Fit(const TextRequest& request, bool* fits);
  int Width(GlyphAtlas::Face face, int pixelSize, size_t begin, size_t end);
  void Compose(const TextRequest& request, int pixelSize, Entry& entry);

  GlyphAtlas atlas_;
  Entries entries_;
  SpareNodes<Entries> spare_;
  // Scratch kept between layouts.
  std::vector<TextGlyph> glyphs_;
  std::vector<uint32_t> runColors_;  // RGBA of each run
  std::vector<Color> tagStack_;
  TextLayout layout_;
  TextLayout::Measure measure_;  // measures at measureFace_ and measureSize_
  GlyphAtlas::Face measureFace_ = GlyphAtlas::Face::Bold;
  int measureSize_ = 0;
  uint64_t frame_ = 1;
  uint64_t renders_ = 0;
};
