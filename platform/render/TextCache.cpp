#include "platform/render/TextCache.h"

#include <algorithm>
#include <cmath>

#include "platform/Math.h"
#include "platform/ui/RichText.h"

namespace {

uint32_t ToRgba(const Color& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255)); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// One codepoint from UTF-8 at s[i], moving i past it; a broken sequence reads as U+FFFD.
char32_t NextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) > s.size()) return 0xFFFD;
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if ((byte(i) & 0xC0) != 0x80) return 0xFFFD;
    c = c << 6 | (byte(i++) & 0x3F);
  }
  return c;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, GlyphAtlas::Mode mode)
    : atlas_(renderer, mode), measure_([this](size_t begin, size_t end) { return Width(measureFace_, measureSize_, begin, end); }) {
  entries_.reserve(1024);  // a full tower's texts, without rehashing while floors are added
  if (!renderer && mode != GlyphAtlas::Mode::Stage) return;  // a measuring pass keeps no layouts
  spare_.Reserve(kMaxSpareEntries);
  spare_.TopUp(kSpareEntries, [](size_t i) {
    Entry e;
    e.text.reserve(kTextRoom);
    e.quads.reserve(kQuadRoom);
    return std::pair(reinterpret_cast<const void*>(i + 1), std::move(e));
  });
}

TextCache::Entry& TextCache::EntryOf(const void* owner) {
  if (auto it = entries_.find(owner); it != entries_.end()) return it->second;
  Entries::node_type node = spare_.Take();
  if (node.empty()) return entries_[owner];
  node.key() = owner;
  // A fresh entry that keeps the spare's storage.
  Entry& e = node.mapped();
  std::string text = std::move(e.text);
  std::vector<Quad> quads = std::move(e.quads);
  e = Entry{};
  text.clear();
  quads.clear();
  e.text = std::move(text);
  e.quads = std::move(quads);
  return entries_.insert(std::move(node)).position->second;
}

int TextCache::FlagsOf(const TextRequest& r) {
  return (r.bold ? 1 : 0) | (r.outline ? 2 : 0) | static_cast<int>(r.align) << 2;
}

bool TextCache::Matches(const Entry& e, const TextRequest& r) {
  return e.pixelSize == r.pixelSize && e.boxWidth == r.boxWidth && e.boxHeight == r.boxHeight &&
         e.minPixelSize == r.minPixelSize && MatchesButSize(e, r);
}

// The same text in the same colours and style; its box and sizes scale with its canvas.
bool TextCache::MatchesButSize(const Entry& e, const TextRequest& r) {
  return e.rgb == r.rgb && e.outlineRgba == (r.outline ? r.outlineRgba : 0) && e.flags == FlagsOf(r) && e.text == r.text;
}

TextCache::Block TextCache::Get(const void* owner, const TextRequest& request) {
  if (!hasFonts() || request.pixelSize <= 0) return {};
  Entry& entry = EntryOf(owner);
  bool drawnLastFrame = entry.lastUsed + 1 == frame_;
  entry.lastUsed = frame_;
  if (request.pixelSize != entry.shownSize) {
    entry.shownSize = request.pixelSize;
    entry.shownSince = frame_;
  }
  bool current = entry.generation == atlas_.generation();
  if (current && !Matches(entry, request) && !entry.empty && drawnLastFrame && entry.pixelSize > 0 &&
      frame_ - entry.shownSince < kSettleFrames && MatchesButSize(entry, request)) {
    float scale = static_cast<float>(request.pixelSize) / static_cast<float>(entry.pixelSize);
    return {&entry.quads, entry.width * scale, entry.height * scale, scale};
  }
  if (!current || !Matches(entry, request)) {
    entry.text.assign(request.text);
    entry.pixelSize = request.pixelSize;
    entry.boxWidth = request.boxWidth;
    entry.boxHeight = request.boxHeight;
    entry.rgb = request.rgb;
    entry.outlineRgba = request.outline ? request.outlineRgba : 0;
    entry.flags = FlagsOf(request);
    entry.minPixelSize = request.minPixelSize;
    entry.quads.clear();
    entry.empty = !Parse(request.text, request.rgb);
    // Room for a longer number later (and its outline) without growing again.
    if (size_t room = 2 * (glyphs_.size() + 8) * (request.outline ? 2 : 1); entry.quads.capacity() < room)
      entry.quads.reserve(room);
    if (!entry.empty) {
      int pixelSize = Fit(request, nullptr);
      // Rasterising may refill the atlas and forget glyphs placed earlier in this block: lay the
      // block out once more then, into the emptied pages.
      uint64_t before = atlas_.generation();
      Compose(request, pixelSize, entry);
      if (atlas_.generation() != before) Compose(request, pixelSize, entry);
    }
    entry.generation = atlas_.generation();
    ++renders_;
  }
  if (entry.empty) return {};
  return {&entry.quads, static_cast<float>(entry.width), static_cast<float>(entry.height), 1};
}

// Fills glyphs_ and runColors_ from the text; false when it shows nothing but spaces.
bool TextCache::Parse(std::string_view text, uint32_t rgb) {
  glyphs_.clear();
  runColors_.clear();
  bool shown = false;
  uint64_t lastRun = ~uint64_t{0};
  ScanRichText(text, tagStack_, [&](std::string_view stretch, const Color* color) {
    uint32_t rgba = color ? ToRgba(*color) : rgb << 8 | 0xFF;
    // Stretches of one colour are one run, as they would be drawn as one string; a tag of the
    // element's own colour still starts a run of its own.
    uint64_t key = color ? uint64_t{1} << 32 | rgba : rgba;
    if (key != lastRun) runColors_.push_back(rgba);
    lastRun = key;
    auto run = static_cast<uint32_t>(runColors_.size() - 1);
    for (size_t i = 0; i < stretch.size();) {
      char32_t c = NextCodepoint(stretch, i);
      if (c != ' ' && c != '\n') shown = true;
      glyphs_.push_back({c, run});
    }
  });
  return shown;
}

// What SDL_ttf reports for drawing glyphs [begin, end) as one string: from the leftmost ink (or
// the pen's start) to the rightmost ink or advance.
int TextCache::Width(GlyphAtlas::Face face, int pixelSize, size_t begin, size_t end) {
  int pen = 0, minX = 0, maxX = 0;
  for (size_t i = begin; i < end; ++i) {
    const GlyphAtlas::GlyphMetrics& m = atlas_.Metrics(face, pixelSize, glyphs_[i].codepoint);
    minX = std::min(minX, pen + m.minX);
    maxX = std::max(maxX, pen + std::max<int>(m.maxX, m.advance));
    pen += m.advance;
  }
  return maxX - minX;
}

// The largest size, up to the requested one, whose wrapped lines fit the box (layout_ holds the
// lines at that size).
int TextCache::Fit(const TextRequest& request, bool* fits) {
  int pixelSize = GlyphAtlas::ClampSize(request.pixelSize);
  // Below the readable minimum a text keeps wrapping at words and overhangs its box rather than
  // turning to specks; the layouts are sized so that game texts never get there.
  int minSize = request.minPixelSize > 0 ? std::min(pixelSize, request.minPixelSize) : std::max(6, pixelSize / 4);
  measureFace_ = request.bold ? GlyphAtlas::Face::Bold : GlyphAtlas::Face::Regular;
  if (fits) *fits = false;
  auto wrapAt = [&](int size) {
    measureSize_ = size;
    int outline = request.outline ? 2 * GlyphAtlas::OutlinePixels(size) : 0;
    return layout_.Wrap(glyphs_, request.boxWidth - outline, measure_);
  };
  int laidOutAt = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    laidOutAt = pixelSize;
    bool wordsFit = wrapAt(pixelSize);
    int outline = request.outline ? 2 * GlyphAtlas::OutlinePixels(pixelSize) : 0;
    int room = request.boxWidth - outline;
    int widest = layout_.widest();
    const GlyphAtlas::FaceMetrics& face = atlas_.Metrics(measureFace_, pixelSize);
    int lines = static_cast<int>(layout_.lines().size());
    int height = (lines - 1) * face.lineSkip + face.height + outline;
    bool tallEnough = lines <= 1 || height <= request.boxHeight;
    bool fitsHere = wordsFit && widest <= room && tallEnough;
    if (fits) *fits = fitsHere;
    if (fitsHere || pixelSize <= minSize) break;
    // Width shrinks about linearly with the size; height needs a gentler step since fewer lines follow.
    float ratio = widest > room && widest > 0 ? static_cast<float>(room) / widest : 0.92f;
    if (!tallEnough) ratio = std::min(ratio, std::sqrt(static_cast<float>(request.boxHeight) / height));
    int next = static_cast<int>(pixelSize * std::clamp(ratio, 0.5f, 0.95f));
    pixelSize = std::max(minSize, std::min(pixelSize - 1, next));
  }
  if (laidOutAt != pixelSize) wrapAt(pixelSize);
  return pixelSize;
}

TextCache::Fitting TextCache::Measure(const TextRequest& request) {
  if (!hasFonts() || request.pixelSize <= 0) return {};
  Parse(request.text, request.rgb);
  Fitting fitting;
  fitting.pixelSize = Fit(request, &fitting.fits);
  return fitting;
}

// Quads for every glyph: all outlines first, so no outline covers the fill of a neighbouring
// run, each glyph where SDL_ttf would draw it in its piece.
void TextCache::Compose(const TextRequest& request, int pixelSize, Entry& entry) {
  entry.quads.clear();
  GlyphAtlas::Face face = request.bold ? GlyphAtlas::Face::Bold : GlyphAtlas::Face::Regular;
  const GlyphAtlas::FaceMetrics& metrics = atlas_.Metrics(face, pixelSize);
  int o = request.outline ? GlyphAtlas::OutlinePixels(pixelSize) : 0;
  int widest = layout_.widest();
  const auto& lines = layout_.lines();
  entry.width = widest + 2 * o;
  entry.height = static_cast<int>(lines.size() - 1) * metrics.lineSkip + metrics.height + 2 * o;
  const float width = GlyphAtlas::kPageSize;
  for (int pass = o ? 0 : 1; pass < 2; ++pass) {
    bool outlined = pass == 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const TextLine& line = lines[i];
      int lineX = request.align == TextAlign::Left    ? 0
                  : request.align == TextAlign::Right ? widest - line.width
                                                      : (widest - line.width) / 2;
      int y = o + static_cast<int>(i) * metrics.lineSkip - (outlined ? o : 0);
      for (size_t p = line.firstPiece; p < line.firstPiece + line.pieceCount; ++p) {
        const TextPiece& piece = layout_.pieces()[p];
        uint32_t rgba = outlined ? request.outlineRgba : runColors_[piece.run];
        // The piece's pictures start at its leftmost ink, or at the pen when no ink is left of it.
        int pen = 0, minX = 0;
        for (size_t g = piece.begin; g < piece.end; ++g) {
          const auto& m = atlas_.Metrics(face, pixelSize, glyphs_[g].codepoint);
          minX = std::min(minX, pen + m.minX);
          pen += m.advance;
        }
        int x = o + lineX + piece.x - minX - (outlined ? o : 0);
        pen = 0;
        for (size_t g = piece.begin; g < piece.end; ++g) {
          char32_t c = glyphs_[g].codepoint;
          const auto& m = atlas_.Metrics(face, pixelSize, c);
          int cellX = x + pen + std::min<int>(0, m.minX);
          pen += m.advance;
          const GlyphAtlas::Glyph& glyph = atlas_.Find(face, pixelSize, outlined, c);
          if (glyph.page < 0) continue;
          const auto height = static_cast<float>(atlas_.PageHeight(glyph.page));
          entry.quads.push_back({static_cast<float>(cellX + glyph.offsetX), static_cast<float>(y + glyph.offsetY),
                                 static_cast<float>(glyph.width), static_cast<float>(glyph.height), glyph.x / width,
                                 glyph.y / height, (glyph.x + glyph.width) / width, (glyph.y + glyph.height) / height,
                                 rgba, glyph.page});
        }
      }
    }
  }
}

void TextCache::Clear() { atlas_.Clear(); }

void TextCache::EndFrame() {
  // A sweep every 64 frames is enough for a limit of hundreds.
  if (++frame_ % 64 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed + kIdleFrames >= frame_) {
      ++it;
      continue;
    }
    auto next = std::next(it);
    spare_.Give(entries_.extract(it));
    it = next;
  }
}
