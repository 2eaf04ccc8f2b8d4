#pragma once
// Rendered text blocks: rich-text runs in their colours, the outline under the fill, lines
// broken at '\n' and at the box width, the font shrunk until the block fits the box. A block is
// rendered once and kept while it is drawn; blocks unused for a while are freed, so an idle frame
// renders and allocates nothing.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/render/TextLayout.h"
#include "platform/ui/Text.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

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
  struct Block {
    SDL_Texture* texture = nullptr;  // nullptr: nothing to draw
    int width = 0, height = 0;       // physical pixels
  };

  explicit TextCache(SDL_Renderer* renderer);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  Block Get(const TextRequest& request);
  // The size a block would be laid out at, and whether it fits its box at that size. Renders
  // nothing, so it also works without a renderer.
  struct Fitting {
    int pixelSize = 0;
    bool fits = true;
  };
  Fitting Measure(const TextRequest& request);
  // Frees blocks not drawn for a while, and the oldest beyond the cap.
  void EndFrame();
  // Drops every block (the render device was reset and their textures are gone).
  void Clear();

  size_t blockCount() const { return entries_.size(); }
  uint64_t renders() const { return renders_; }
  bool hasFonts() const { return fonts_[0] && fonts_[1]; }

  static constexpr uint64_t kIdleFrames = 120;
  static constexpr size_t kMaxBlocks = 512;

 private:
  struct KeyView {
    std::string_view text;
    int pixelSize, boxWidth, boxHeight;
    uint32_t rgb, outlineRgba;
    int flags, minPixelSize;
    auto Tie() const { return std::tie(text, pixelSize, boxWidth, boxHeight, rgb, outlineRgba, flags, minPixelSize); }
  };
  struct Key {
    std::string text;
    int pixelSize, boxWidth, boxHeight;
    uint32_t rgb, outlineRgba;
    int flags, minPixelSize;
  };
  struct KeyLess {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {k.text, k.pixelSize, k.boxWidth, k.boxHeight, k.rgb, k.outlineRgba, k.flags, k.minPixelSize}; }
    static KeyView View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const { return View(a).Tie() < View(b).Tie(); }
  };
  struct Entry {
    Block block;
    uint64_t lastUsed = 0;
  };

  static KeyView ViewOf(const TextRequest& r);
  Block Render(const TextRequest& request);
  int Fit(const TextRequest& request, const std::vector<TextRun>& runs, TTF_Font* font, bool* fits = nullptr);
  SDL_Surface* Compose(const TextRequest& request, const std::vector<TextRun>& runs, TTF_Font* font, int pixelSize);
  static int OutlinePixels(int pixelSize);

  SDL_Renderer* renderer_;  // borrowed
  TTF_Font* fonts_[2] = {nullptr, nullptr};     // regular, bold
  TTF_Font* outlined_[2] = {nullptr, nullptr};  // the same faces for outlines
  bool ttfStarted_ = false;
  std::map<Key, Entry, KeyLess> entries_;
  std::vector<TextLine> lines_;
  uint64_t frame_ = 1;
  uint64_t renders_ = 0;
};
