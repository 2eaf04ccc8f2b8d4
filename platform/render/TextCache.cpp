#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Math.h"

namespace {

const char* const kFontPaths[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

SDL_Color ToSdl(uint32_t rgba) {
  return {static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8),
          static_cast<Uint8>(rgba)};
}

uint32_t ToRgba(const Color& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255)); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// Straight-alpha "over" of src onto dst at (x, y); both ARGB8888. SDL's own blit would darken the
// edges of glyphs laid on a transparent surface.
void Over(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888 ? src : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return;
  SDL_LockSurface(s);
  SDL_LockSurface(dst);
  for (int sy = 0; sy < s->h; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    const auto* srow = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + sy * s->pitch);
    auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
    for (int sx = 0; sx < s->w; ++sx) {
      int dx = x + sx;
      uint32_t sp = srow[sx], sa = sp >> 24;
      if (dx < 0 || dx >= dst->w || sa == 0) continue;
      uint32_t dp = drow[dx], da = dp >> 24;
      uint32_t keep = da * (255 - sa) / 255;  // destination weight after the source covers it
      uint32_t outA = sa + keep;
      auto channel = [&](int shift) {
        uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
        return ((sc * sa + dc * keep) / outA) << shift;
      };
      drow[dx] = outA << 24 | channel(16) | channel(8) | channel(0);
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(s);
  if (s != src) SDL_FreeSurface(s);
}

int TextWidth(TTF_Font* font, std::string_view text) {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_Init() != 0) {
    Log::Error("text is not drawn: SDL_ttf could not start: ", TTF_GetError());
    return;
  }
  ttfStarted_ = true;
  for (int face = 0; face < 2; ++face) {
    fonts_[face] = TTF_OpenFont(kFontPaths[face], 24);
    outlined_[face] = TTF_OpenFont(kFontPaths[face], 24);
    if (!fonts_[face] || !outlined_[face])
      Log::Error("text is not drawn: cannot open ", kFontPaths[face], " (install fonts-dejavu-core): ", TTF_GetError());
  }
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.block.texture);
  for (int face = 0; face < 2; ++face) {
    if (fonts_[face]) TTF_CloseFont(fonts_[face]);
    if (outlined_[face]) TTF_CloseFont(outlined_[face]);
  }
  if (ttfStarted_) TTF_Quit();
}

TextCache::KeyView TextCache::ViewOf(const TextRequest& r) {
  int flags = (r.bold ? 1 : 0) | (r.outline ? 2 : 0) | static_cast<int>(r.align) << 2;
  return {r.text, r.pixelSize, r.boxWidth, r.boxHeight, r.rgb, r.outline ? r.outlineRgba : 0, flags, r.minPixelSize};
}

TextCache::Block TextCache::Get(const TextRequest& request) {
  KeyView view = ViewOf(request);
  if (auto it = entries_.find(view); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.block;
  }
  if (!hasFonts() || request.pixelSize <= 0) return {};
  Block block = Render(request);
  // Kept even when empty, so a text of only spaces is not laid out again every frame.
  entries_.emplace(Key{std::string(view.text), view.pixelSize, view.boxWidth, view.boxHeight, view.rgb,
                       view.outlineRgba, view.flags, view.minPixelSize},
                   Entry{block, frame_});
  return block;
}

int TextCache::OutlinePixels(int pixelSize) { return std::max(1, static_cast<int>(std::lround(pixelSize / 14.0))); }

TextCache::Block TextCache::Render(const TextRequest& request) {
  std::vector<TextRun> runs = ParseRichText(request.text);
  if (std::all_of(runs.begin(), runs.end(), [](const TextRun& r) {
        return r.text.find_first_not_of(" \n") == std::string::npos;
      }))
    return {};
  TTF_Font* font = fonts_[request.bold ? 1 : 0];
  int pixelSize = Fit(request, runs, font);
  SDL_Surface* surface = Compose(request, runs, font, pixelSize);
  if (!surface) return {};
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  Block block{texture, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!texture) return {};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  ++renders_;
  return block;
}

// The largest size, up to the requested one, whose wrapped lines fit the box (lines_ holds the
// layout at that size).
int TextCache::Fit(const TextRequest& request, const std::vector<TextRun>& runs, TTF_Font* font, bool* fits) {
  int pixelSize = request.pixelSize;
  // Below the readable minimum a text keeps wrapping at words and overhangs its box rather than
  // turning to specks; the layouts are sized so that game texts never get there.
  int minSize = request.minPixelSize > 0 ? std::min(pixelSize, request.minPixelSize) : std::max(6, pixelSize / 4);
  if (fits) *fits = false;
  auto measure = [font](std::string_view text) { return TextWidth(font, text); };
  int laidOutAt = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    TTF_SetFontSize(font, pixelSize);
    laidOutAt = pixelSize;
    int outline = request.outline ? 2 * OutlinePixels(pixelSize) : 0;
    int room = request.boxWidth - outline;
    bool wordsFit = TextLayout::Wrap(runs, room, measure, lines_);
    int widest = 0;
    for (const TextLine& line : lines_) widest = std::max(widest, line.width);
    int height = static_cast<int>(lines_.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font) + outline;
    bool tallEnough = lines_.size() <= 1 || height <= request.boxHeight;
    bool fitsHere = wordsFit && widest <= room && tallEnough;
    if (fits) *fits = fitsHere;
    if (fitsHere || pixelSize <= minSize) break;
    // Width shrinks about linearly with the size; height needs a gentler step since fewer lines follow.
    float ratio = widest > room && widest > 0 ? static_cast<float>(room) / widest : 0.92f;
    if (!tallEnough) ratio = std::min(ratio, std::sqrt(static_cast<float>(request.boxHeight) / height));
    int next = static_cast<int>(pixelSize * std::clamp(ratio, 0.5f, 0.95f));
    pixelSize = std::max(minSize, std::min(pixelSize - 1, next));
  }
  if (laidOutAt != pixelSize) {
    TTF_SetFontSize(font, pixelSize);
    TextLayout::Wrap(runs, request.boxWidth - (request.outline ? 2 * OutlinePixels(pixelSize) : 0), measure, lines_);
  }
  return pixelSize;
}

TextCache::Fitting TextCache::Measure(const TextRequest& request) {
  if (!hasFonts() || request.pixelSize <= 0) return {};
  std::vector<TextRun> runs = ParseRichText(request.text);
  Fitting fitting;
  fitting.pixelSize = Fit(request, runs, fonts_[request.bold ? 1 : 0], &fitting.fits);
  return fitting;
}

SDL_Surface* TextCache::Compose(const TextRequest& request, const std::vector<TextRun>& runs, TTF_Font* font,
                                int pixelSize) {
  TTF_Font* outlined = outlined_[request.bold ? 1 : 0];
  int o = request.outline ? OutlinePixels(pixelSize) : 0;
  if (o) {
    TTF_SetFontSize(outlined, pixelSize);
    TTF_SetFontOutline(outlined, o);
  }
  int skip = TTF_FontLineSkip(font);
  int widest = 0;
  for (const TextLine& line : lines_) widest = std::max(widest, line.width);
  int w = widest + 2 * o, h = static_cast<int>(lines_.size() - 1) * skip + TTF_FontHeight(font) + 2 * o;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, 0);
  SDL_Color outlineColor = ToSdl(request.outlineRgba);
  // Every outline first, so no outline covers the fill of a neighbouring run.
  for (int pass = o ? 0 : 1; pass < 2; ++pass) {
    for (size_t i = 0; i < lines_.size(); ++i) {
      const TextLine& line = lines_[i];
      int lineX = request.align == TextAlign::Left ? 0 : request.align == TextAlign::Right ? widest - line.width : (widest - line.width) / 2;
      int y = o + static_cast<int>(i) * skip;
      for (const TextPiece& piece : line.pieces) {
        if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
        const TextRun& run = runs[piece.run];
        SDL_Color fill = run.color ? ToSdl(ToRgba(*run.color)) : ToSdl(request.rgb << 8 | 0xFF);
        SDL_Surface* glyphs = pass == 0 ? TTF_RenderUTF8_Blended(outlined, piece.text.c_str(), outlineColor)
                                        : TTF_RenderUTF8_Blended(font, piece.text.c_str(), fill);
        if (!glyphs) continue;
        int x = o + lineX + piece.x;
        Over(out, glyphs, pass == 0 ? x - o : x, pass == 0 ? y - o : y);
        SDL_FreeSurface(glyphs);
      }
    }
  }
  return out;
}

void TextCache::Clear() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.block.texture);
  entries_.clear();
}

void TextCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed + kIdleFrames < frame_) {
      SDL_DestroyTexture(it->second.block.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  while (entries_.size() > kMaxBlocks) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    if (oldest->second.lastUsed == frame_) break;
    SDL_DestroyTexture(oldest->second.block.texture);
    entries_.erase(oldest);
  }
  ++frame_;
}
