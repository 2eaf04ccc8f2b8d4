#include "platform/render/Renderer.h"

// Sections: drawer registry; frame; world; user interface; shapes.

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/render/DrawList.h"
#include "platform/render/ShapeBuilder.h"
#include "platform/render/SvgCache.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasBounds.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSpace.h"
#include "platform/ui/UiWalk.h"

namespace {

constexpr Color kPlaceholder{1, 0, 1, 1};
constexpr float kDisabledTint = 0.6f;

// Room for half as many again as `most` can hold: a frame's lists grow in a scene's first frame,
// not later when a few more figures walk into view.
template <class List>
void KeepHeadroom(List& list, size_t most) {
  if (list.capacity() < most + most / 2) list.reserve(2 * most);
}
constexpr float kPressedTint = 0.82f;

// std::lround(Clamp01(v) * 255) without the library call, to the same byte for every float: the
// fraction of a non-negative float this small is exact. Every colour drawn goes through it.
Uint8 Byte(float v) {
  float x = Mathf::Clamp01(v) * 255;
  if (!(x > 0)) return 0;
  int whole = static_cast<int>(x);
  return static_cast<Uint8>(x - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
Color Scaled(Color c, float tint) { return {c.r * tint, c.g * tint, c.b * tint, c.a}; }

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Vector2 Rotate(Vector2 v, float cosA, float sinA) { return {v.x * cosA - v.y * sinA, v.x * sinA + v.y * cosA}; }

struct DrawerSlot {
  int id;
  Renderer::WorldDrawer drawer;
};
std::vector<DrawerSlot>& Drawers() {
  static std::vector<DrawerSlot> drawers;
  return drawers;
}

}  // namespace

struct Renderer::Scratch {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// ---- drawer registry ----

int Renderer::AddWorldDrawer(WorldDrawer drawer) {
  static int nextId = 1;
  Drawers().push_back({nextId, std::move(drawer)});
  return nextId++;
}

void Renderer::RemoveWorldDrawer(int id) {
  auto& drawers = Drawers();
  drawers.erase(std::remove_if(drawers.begin(), drawers.end(), [id](const DrawerSlot& s) { return s.id == id; }),
                drawers.end());
}

// ---- frame ----

Renderer::Renderer(SDL_Renderer* renderer, std::string assetsDir)
    : sdl_(renderer),
      assetsDir_(assetsDir),
      svg_(std::make_unique<SvgCache>(renderer, std::move(assetsDir), SvgCache::Limits{})),
      text_(std::make_unique<TextCache>(renderer)),
      scratch_(std::make_unique<Scratch>()),
      list_(std::make_unique<DrawList>()),
      canvasBounds_(std::make_unique<CanvasBounds>()),
      panels_(std::make_unique<Panel[]>(kPanelSlots)),
      visit_([this](Graphic* g, const Rect& rect, const Rect& clip) { DrawGraphic(*g, rect, clip); }) {
  // Glyph pages are about to be refilled: what was recorded with them is drawn first.
  text_->SetBeforeAtlasRefill([this] { Submit(); });
}

Renderer::~Renderer() = default;

Renderer::Stats Renderer::stats() const {
  return {svg_->textureCount(), text_->blockCount(), svg_->rasterisations(), text_->renders(), svg_->textureBytes(),
          svg_->maxBytes(), text_->glyphCount(), svg_->preparedUploads()};
}

void Renderer::Draw(const Scene& scene) {
  float sx = measureScale_, sy = measureScale_;
  if (sdl_) SDL_RenderGetScale(sdl_, &sx, &sy);
  if (float scale = std::max({sx, sy, 0.01f}); scale != pixelScale_ || !budgetFitted_) {
    pixelScale_ = scale;
    budgetFitted_ = true;
    svg_->FitScreen(static_cast<int>(std::lround(Canvas::kScreenWidth * scale)),
                    static_cast<int>(std::lround(Canvas::kScreenHeight * scale)));
  }
  camera_ = Camera::main();
  // The camera stands still while a frame is drawn: read through its parents once.
  if (camera_) {
    cameraAt_ = camera_->transform()->position();
    ppu_ = camera_->pixelsPerUnit();
  }

  SDL_RenderSetClipRect(sdl_, nullptr);
  list_->SetClip(nullptr);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  // The clear paints the whole window, letterbox bars included, with the last frame's dimmers
  // over the background; the canvas itself starts from the plain background.
  Color background = camera_ ? camera_->background : Color::Black();
  background.a = 1;
  SDL_Color bars = ToSdl(letterboxDimmed_ ? letterbox_ : background);
  SDL_SetRenderDrawColor(sdl_, bars.r, bars.g, bars.b, 255);
  SDL_RenderClear(sdl_);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(sdl_, &outW, &outH);
  counts_.Add(DrawKind::Clear, static_cast<double>(outW) * outH);
  if (letterboxDimmed_) {
    SDL_Color bg = ToSdl(background);
    bg.a = 255;
    list_->Fill(DrawKind::Clear, {0, 0, Canvas::kScreenWidth, Canvas::kScreenHeight}, bg);
  }
  letterbox_ = background;

  DrawWorld(scene);

  CollectButtons(scene);
  CollectCanvases(scene, canvases_);
  for (Canvas* canvas : canvases_) {
    CanvasMapping mapping(canvas);
    // Most of a tall tower's floors are off the screen; their canvases are not walked.
    if (canvasBounds_->SurelyOffScreen(canvas, mapping)) continue;
    canvasScale_ = CanvasScreenScale(canvas);
    WalkCanvas(canvas, mapping, visit_);
  }
  canvasBounds_->EndFrame();
  SetClip({0, 0, Canvas::kScreenWidth, Canvas::kScreenHeight});
  artKind_ = DrawKind::WorldArt;
  fillKind_ = DrawKind::WorldFill;
  for (size_t k : overScreen_) DrawWorldQuad(spriteQuads_[k]);

  Submit();
  letterboxDimmed_ = letterboxNext_;
  letterboxNext_ = false;
  lastCounts_ = counts_;
  counts_ = {};
  svg_->EndFrame();
  text_->EndFrame();
}

void Renderer::DrawOverlay(std::string_view line) {
  if (line.empty()) return;
  SetClip({0, 0, Canvas::kScreenWidth, Canvas::kScreenHeight});
  TextRequest request;
  request.text = line;
  request.pixelSize = static_cast<int>(std::lround(13 * pixelScale_));
  request.boxWidth = static_cast<int>(std::lround((Canvas::kScreenWidth - 8) * pixelScale_));
  request.boxHeight = static_cast<int>(std::lround(40 * pixelScale_));
  request.bold = false;
  request.align = TextAlign::Left;
  TextCache::Block block = text_->Get(&overlayOwner_, request);
  if (!block.quads) return;
  float w = block.width / pixelScale_, h = block.height / pixelScale_;
  artKind_ = fillKind_ = DrawKind::Overlay;
  FillRoundedRect({2, 2, w + 8, h + 4}, 0, {0, 0, 0, 0.65f}, 0, {});
  DrawGlyphs(block, 6, 4, Color::White());
  Submit();  // counted with the next frame
}

void Renderer::Submit() {
  if (sdl_) {
    // The glyphs the recorded draws use go up first, in one upload a page.
    text_->UploadGlyphs();
    list_->Submit(sdl_, pixelScale_, counts_);
  } else
    list_->Discard();  // a measuring pass draws nothing
}

std::unique_ptr<PreparedArt> Renderer::PrepareArt(const Scene& scene, std::string assetsDir, float pixelScale,
                                                   int threads, const SvgCache* held, TextCache* laysOutFor) {
  Renderer measuring(nullptr, std::move(assetsDir));
  measuring.measureScale_ = pixelScale;
  measuring.svg_->NoteOnlyMissingFrom(held);
  std::unique_ptr<TextCache> texts;
  if (!laysOutFor) texts = std::make_unique<TextCache>(nullptr, GlyphAtlas::Mode::Stage);
  measuring.laysOutFor_ = laysOutFor ? laysOutFor : texts.get();
  measuring.Draw(scene);
  std::unique_ptr<PreparedArt> art = measuring.svg_->PrepareNoted(threads);
  art->texts = std::move(texts);
  return art;
}

void Renderer::PrepareArt(const Scene& scene, int threads) {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(sdl_, &sx, &sy);
  // The texts' new glyphs go into the atlas now too, before the frame has queued any drawing:
  // an atlas changed under queued drawing makes the driver render what is queued first.
  svg_->Adopt(PrepareArt(scene, assetsDir_, std::max({sx, sy, 0.01f}), threads, svg_.get(), text_.get()));
}

void Renderer::AdoptArt(std::unique_ptr<PreparedArt> art) {
  if (art && art->texts && sdl_) {
    text_ = std::move(art->texts);
    text_->AttachRenderer(sdl_);
    text_->SetBeforeAtlasRefill([this] { Submit(); });
  }
  svg_->Adopt(std::move(art));
}

void Renderer::LetGoOfUndrawnArt() { svg_->LetGoOfUndrawn(); }

void Renderer::ReleaseTextures() {
  svg_->Clear();
  text_->Clear();
}

// ---- world ----

void Renderer::DrawWorld(const Scene& scene) {
  worldItems_.clear();
  parts_.clear();
  overScreen_.clear();
  fillKind_ = DrawKind::WorldFill;
  size_t sequence = 0;
  // A sprite off the screen is left out here, so it costs one look a frame.
  spriteQuads_.clear();
  size_t shownSprites = 0;  // on the screen or not: what the sprite lists may come to
  scene.ForEachShownOfType<SpriteRenderer>([&](const SpriteRenderer* sprite) {
    ++shownSprites;
    WorldQuad q = SpriteQuad(*sprite);
    if (Placement placed; !PlaceQuad(q, placed)) return;
    worldItems_.push_back({sprite->sortingOrder, sequence++, sprite, spriteQuads_.size()});
    spriteQuads_.push_back(q);
  });
  for (const DrawerSlot& slot : Drawers()) slot.drawer(scene, parts_);
  for (size_t i = 0; i < parts_.size(); ++i) worldItems_.push_back({parts_[i].first, sequence++, nullptr, i});
  // The sequence breaks ties, so the order is total and std::sort needs no stable buffer. The
  // items come in the same sequence frame after frame: last frame's order is tried first, and a
  // pass that finds it still sorted is all most frames pay.
  auto before = [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  };
  // An item's sequence is its place in worldItems_, so last frame's order is checked, and
  // followed, there.
  bool kept = sortedOrder_.size() == worldItems_.size();
  for (size_t k = 1; kept && k < sortedOrder_.size(); ++k)
    kept = !before(worldItems_[sortedOrder_[k]], worldItems_[sortedOrder_[k - 1]]);
  if (!kept) {
    sortedItems_ = worldItems_;
    std::sort(sortedItems_.begin(), sortedItems_.end(), before);
    sortedOrder_.clear();
    for (const WorldItem& item : sortedItems_) sortedOrder_.push_back(item.sequence);
  }

  const size_t items = shownSprites + parts_.size();
  KeepHeadroom(worldItems_, items);
  KeepHeadroom(sortedItems_, items);
  KeepHeadroom(sortedOrder_, items);
  KeepHeadroom(spriteQuads_, shownSprites);
  KeepHeadroom(overScreen_, shownSprites);
  KeepHeadroom(parts_, parts_.size());

  for (size_t i : sortedOrder_) {
    const WorldItem& item = worldItems_[i];
    if (const SpriteRenderer* s = item.sprite) {
      artKind_ = DrawKind::WorldArt;
      if (s->overScreen)
        overScreen_.push_back(item.part);  // already in their order
      else
        DrawWorldQuad(spriteQuads_[item.part]);
    } else {
      artKind_ = DrawKind::FigurePart;
      const DrawPart& p = parts_[item.part].second;
      DrawWorldQuad({p.sprite, p.position, p.rotation, p.size, p.pivot, p.flipX, false, p.color, 0, nullptr});
    }
  }
}

Renderer::WorldQuad Renderer::SpriteQuad(const SpriteRenderer& s) {
  Transform::Pose pose = s.transform()->WorldPose();
  Vector3 scale = pose.scale;
  return {s.sprite, pose.position, pose.rotation, {std::fabs(s.size.x * scale.x), std::fabs(s.size.y * scale.y)},
          s.pivot, s.flipX != (scale.x < 0), scale.y < 0, s.color, s.cornerRadius * std::fabs(scale.x), &s};
}

bool Renderer::PlaceQuad(const WorldQuad& q, Placement& out) const {
  if (!camera_ || q.color.a <= 0) return false;
  float ppu = ppu_;
  // Camera::WorldToScreen's arithmetic.
  Vector2 at{Canvas::kScreenWidth / 2 + (q.position.x - cameraAt_.x) * ppu,
             Canvas::kScreenHeight / 2 - (q.position.y - cameraAt_.y) * ppu};
  float w = q.size.x * ppu, h = q.size.y * ppu;
  if (w <= 0 || h <= 0) return false;
  // Flipping mirrors the picture about its pivot.
  float px = q.flipX ? 1 - q.pivot.x : q.pivot.x;
  float py = q.flipY ? q.pivot.y : 1 - q.pivot.y;
  Rect dst{at.x - px * w, at.y - py * h, w, h};
  // Off the screen, skip it: an upright quad by its rectangle, a turned one by the circle around
  // the pivot through its farthest corner, which holds it at any angle.
  if (q.rotation == 0) {
    if (dst.x + w < 0 || dst.x > Canvas::kScreenWidth || dst.y + h < 0 || dst.y > Canvas::kScreenHeight) return false;
  } else if (float reach = std::hypot(std::max(px, 1 - px) * w, std::max(py, 1 - py) * h);
             at.x + reach < 0 || at.x - reach > Canvas::kScreenWidth || at.y + reach < 0 ||
             at.y - reach > Canvas::kScreenHeight) {
    return false;
  }
  out = {at, w, h, px, py, dst};
  return true;
}

void Renderer::DrawWorldQuad(const WorldQuad& q) {
  Placement placed;
  if (!PlaceQuad(q, placed)) return;
  const auto [at, w, h, px, py, dst] = placed;
  float ppu = ppu_;
  float angle = -q.rotation;  // SDL turns clockwise on the y-down screen

  if (q.sprite.empty()) {
    FillRoundedRect(dst, q.cornerRadius * ppu, q.color, angle, at, q.owner);
    return;
  }
  SvgCache::Raster raster = svg_->Get(q.sprite, static_cast<int>(std::lround(w * pixelScale_)),
                                      static_cast<int>(std::lround(h * pixelScale_)));
  if (!raster.texture) {
    FillRoundedRect(dst, 0, kPlaceholder, angle, at);
    return;
  }
  SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
  SDL_FPoint centre{px * w, py * h};
  int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
  Rect bounds = dst;
  if (angle != 0) {
    // The upright box around the turned quad.
    float a = angle * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    float bw = w * std::fabs(c) + h * std::fabs(s), bh = w * std::fabs(s) + h * std::fabs(c);
    Vector2 mid = at + Rotate({dst.x + w / 2 - at.x, dst.y + h / 2 - at.y}, c, s);
    bounds = {mid.x - bw / 2, mid.y - bh / 2, bw, bh};
  }
  list_->CopyEx(artKind_, raster.texture, &raster.src, d, angle, centre, static_cast<SDL_RendererFlip>(flip),
                ToSdl(q.color), raster.opaque, bounds);
}

// ---- user interface ----

void Renderer::CollectButtons(const Scene& scene) {
  buttons_.clear();
  scene.ForEachShownOfType<Button>([&](const Button* b) {
    if (b->targetGraphic) buttons_.push_back({b->targetGraphic, b});
  });
  std::sort(buttons_.begin(), buttons_.end());
}

float Renderer::TintOf(const Graphic& g) const {
  auto it = std::lower_bound(buttons_.begin(), buttons_.end(), std::pair<const Graphic*, const Button*>{&g, nullptr});
  if (it == buttons_.end() || it->first != &g) return 1;
  if (!it->second->interactable) return kDisabledTint;
  return it->second->pressed ? kPressedTint : 1;
}

void Renderer::DrawGraphic(const Graphic& g, const Rect& rect, const Rect& clip) {
  if (rect.width <= 0 || rect.height <= 0 || g.color.a <= 0) return;
  Rect visible = Intersect(rect, clip);
  if (visible.width <= 0 || visible.height <= 0) return;
  SetClip(clip);
  fillKind_ = DrawKind::UiFill;
  float tint = TintOf(g);
  if (g.coversLetterbox) {
    letterboxNext_ = true;
    // The bars take this frame's dimmers at the next clear (a frame later, which no eye sees).
    Color c = Scaled(g.color, tint);
    letterbox_ = {c.r * c.a + letterbox_.r * (1 - c.a), c.g * c.a + letterbox_.g * (1 - c.a),
                  c.b * c.a + letterbox_.b * (1 - c.a), 1};
  }
  if (g.uiKind() == Component::UiKind::Image) {
    const auto& image = static_cast<const Image&>(g);
    artKind_ = DrawKind::UiArt;
    DrawImage(image, rect, Scaled(image.color, tint));
  } else if (g.uiKind() == Component::UiKind::Text) {
    artKind_ = DrawKind::UiText;
    DrawText(static_cast<const Text&>(g), rect, tint);
  }
}

void Renderer::DrawImage(const Image& image, const Rect& rect, Color color) {
  float fill = Mathf::Clamp01(image.fillAmount);
  FillMethod method = image.fillMethod;
  if (method != FillMethod::None && fill <= 0) return;
  bool radial = method == FillMethod::Radial && fill < 1;
  Rect shown = Snap(rect);
  Rect part = shown;  // the destination of a horizontal or vertical fill
  if (method == FillMethod::Horizontal) part.width *= fill;
  if (method == FillMethod::Vertical) {
    part.y += shown.height * (1 - fill);
    part.height *= fill;
  }

  if (image.sprite.empty()) {
    if (radial) {
      ShapeBuilder::RadialFill(shown, fill, points_);
      FillFan(nullptr, shown, color);
    } else {
      FillRoundedRect(part, image.cornerRadius * canvasScale_, color, 0, {}, &image);
    }
    return;
  }
  SvgCache::Raster raster = svg_->Get(image.sprite, static_cast<int>(std::lround(shown.width * pixelScale_)),
                                      static_cast<int>(std::lround(shown.height * pixelScale_)));
  if (!raster.texture) {
    FillRoundedRect(shown, 0, kPlaceholder, 0, {});
    return;
  }
  if (radial) {
    ShapeBuilder::RadialFill(shown, fill, points_);
    FillFan(raster.texture, shown, color, {raster.u0, raster.v0, raster.u1 - raster.u0, raster.v1 - raster.v0});
    return;
  }
  SDL_Rect src = raster.src;
  if (method == FillMethod::Horizontal) src.w = static_cast<int>(std::lround(raster.width * fill));
  if (method == FillMethod::Vertical) {
    src.h = static_cast<int>(std::lround(raster.height * fill));
    src.y += raster.height - src.h;
  }
  if (src.w <= 0 || src.h <= 0) return;
  SDL_FRect dst{part.x, part.y, part.width, part.height};
  list_->Copy(artKind_, raster.texture, &src, dst, ToSdl(color), raster.opaque);
}

void Renderer::DrawText(const Text& text, const Rect& rect, float tint) {
  // A measuring pass lays texts out only for the renderer it measures for.
  TextCache* cache = sdl_ ? text_.get() : laysOutFor_;
  if (text.text.empty() || !cache) return;
  int pixelSize = static_cast<int>(std::lround(text.fontSize * canvasScale_ * pixelScale_));
  if (pixelSize < 3) return;  // too small to read; world texts far away
  auto rgb = [](Color c) { return uint32_t{Byte(c.r)} << 16 | uint32_t{Byte(c.g)} << 8 | Byte(c.b); };
  TextRequest request;
  request.text = text.text;
  request.pixelSize = pixelSize;
  request.boxWidth = static_cast<int>(std::lround(rect.width * pixelScale_));
  request.boxHeight = static_cast<int>(std::lround(rect.height * pixelScale_));
  request.rgb = rgb(text.color);
  request.outlineRgba = rgb(text.outlineColor) << 8 | Byte(text.outlineColor.a);
  request.bold = text.bold;
  request.outline = text.outline;
  request.align = text.alignment;
  request.minPixelSize = static_cast<int>(std::lround(Text::kMinReadableSize * canvasScale_ * pixelScale_));
  TextCache::Block block = cache->Get(&text, request);
  if (!block.quads || !sdl_) return;

  float w = block.width / pixelScale_, h = block.height / pixelScale_;
  float x = text.alignment == TextAlign::Left    ? rect.x
            : text.alignment == TextAlign::Right ? rect.x + rect.width - w
                                                 : rect.x + (rect.width - w) / 2;
  float y = rect.y + (rect.height - h) / 2;
  // Whole physical pixels: the glyphs were rasterised for exactly this size.
  DrawGlyphs(block, std::round(x * pixelScale_) / pixelScale_, std::round(y * pixelScale_) / pixelScale_,
             Scaled({1, 1, 1, text.color.a}, tint));
}

// The block's glyph quads from the atlas, one geometry call per run of quads on one page.
void Renderer::DrawGlyphs(const TextCache::Block& block, float x, float y, Color mod) {
  auto& v = scratch_->vertices;
  auto& idx = scratch_->indices;
  v.clear();
  idx.clear();
  int page = -1;
  double covered = 0;  // the glyphs' own boxes, not the block's
  auto flush = [&] {
    if (!v.empty()) {
      SDL_Texture* texture = text_->Page(page);
      list_->Geometry(artKind_, texture, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()),
                      nullptr, 0, covered);
    }
    v.clear();
    idx.clear();
    covered = 0;
  };
  float s = block.scale / pixelScale_;
  for (const TextCache::Quad& q : *block.quads) {
    if (q.page != page) {
      flush();
      page = q.page;
    }
    SDL_Color c{Byte((q.rgba >> 24) / 255.f * mod.r), Byte((q.rgba >> 16 & 0xFF) / 255.f * mod.g),
                Byte((q.rgba >> 8 & 0xFF) / 255.f * mod.b), Byte((q.rgba & 0xFF) / 255.f * mod.a)};
    if (c.a == 0) continue;
    float x0 = x + q.x * s, y0 = y + q.y * s, x1 = x0 + q.width * s, y1 = y0 + q.height * s;
    covered += (x1 - x0) * (y1 - y0);
    int first = static_cast<int>(v.size());
    v.push_back({{x0, y0}, c, {q.u0, q.v0}});
    v.push_back({{x1, y0}, c, {q.u1, q.v0}});
    v.push_back({{x1, y1}, c, {q.u1, q.v1}});
    v.push_back({{x0, y1}, c, {q.u0, q.v1}});
    idx.insert(idx.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  flush();
}

// ---- shapes ----

void Renderer::SetClip(const Rect& clip) {
  bool whole = clip.x <= 0 && clip.y <= 0 && clip.x + clip.width >= Canvas::kScreenWidth &&
               clip.y + clip.height >= Canvas::kScreenHeight;
  if (whole) {
    list_->SetClip(nullptr);
    return;
  }
  int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
  int x1 = static_cast<int>(std::ceil(clip.x + clip.width)), y1 = static_cast<int>(std::ceil(clip.y + clip.height));
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  list_->SetClip(&r);
}

Rect Renderer::Snap(const Rect& r) const {
  float s = pixelScale_;
  float x0 = std::round(r.x * s) / s, y0 = std::round(r.y * s) / s;
  float x1 = std::round((r.x + r.width) * s) / s, y1 = std::round((r.y + r.height) * s) / s;
  return {x0, y0, x1 - x0, y1 - y0};
}

size_t Renderer::PanelSlot(const void* owner) {
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(owner) * 0x9E3779B97F4A7C15ull) >> 40) & (kPanelSlots - 1);
}

bool Renderer::PanelKey::operator==(const PanelKey& o) const {
  return rect.x == o.rect.x && rect.y == o.rect.y && rect.width == o.rect.width && rect.height == o.rect.height &&
         radius == o.radius && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
         color.a == o.color.a && angle == o.angle && pivot.x == o.pivot.x && pivot.y == o.pivot.y &&
         pixelScale == o.pixelScale;
}

void Renderer::FillRoundedRect(const Rect& r, float radius, Color color, float angle, Vector2 pivot, const void* owner) {
  if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
  if (radius <= 0 && angle == 0) {
    list_->Fill(fillKind_, {r.x, r.y, r.width, r.height}, ToSdl(color));
    return;
  }
  // A panel is usually the same as in the last frame: its triangles are a function of the key
  // alone, so they are reused whoever asks; the owner only says where to look.
  Panel* panel = nullptr;
  if (owner) {
    panel = &panels_[PanelSlot(owner)];
    PanelKey key{r, radius, color, angle, pivot, pixelScale_};
    if (panel->valid && panel->key == key) {
      list_->Geometry(fillKind_, nullptr, panel->vertices.data(), static_cast<int>(panel->vertices.size()),
                      panel->indices.data(), static_cast<int>(panel->indices.size()), panel->solid, panel->solidCount);
      return;
    }
    panel->key = key;
    panel->valid = false;
  }
  panel_ = panel;
  int segments = radius > 0 ? ShapeBuilder::CornerSegments(radius * pixelScale_) : 1;
  ShapeBuilder::RoundedRect(r, radius, segments, points_, normals_);
  if (angle != 0) {
    float a = angle * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    for (size_t i = 0; i < points_.size(); ++i) {
      points_[i] = pivot + Rotate(points_[i] - pivot, c, s);
      normals_[i] = Rotate(normals_[i], c, s);
    }
  } else if (Byte(color.a) == 255) {
    // An upright opaque panel surely covers the cross between its corners.
    float rad = std::clamp(radius, 0.f, std::min(r.width, r.height) / 2);
    solid_[0] = {r.x, r.y + rad, r.width, r.height - 2 * rad};
    solid_[1] = {r.x + rad, r.y, r.width - 2 * rad, r.height};
    solidCount_ = 2;
  }
  FillConvex(color);
}

// Fills the convex outline in points_ with a one-pixel fade at its edge, which stands in for
// anti-aliasing that SDL's geometry does not do.
void Renderer::FillConvex(Color color) {
  auto& v = scratch_->vertices;
  auto& idx = scratch_->indices;
  int n = static_cast<int>(points_.size());
  if (n < 3) {
    solidCount_ = 0;
    panel_ = nullptr;
    return;
  }
  float half = 0.5f / pixelScale_;
  SDL_Color solid = ToSdl(color), clear = solid;
  clear.a = 0;
  // Written in place: a frame fills dozens of panels of a hundred points each.
  v.resize(2 * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Vector2 p = points_[i] - normals_[i] * half;
    v[i] = {{p.x, p.y}, solid, {0, 0}};
  }
  for (int i = 0; i < n; ++i) {
    Vector2 p = points_[i] + normals_[i] * half;
    v[n + i] = {{p.x, p.y}, clear, {0, 0}};
  }
  // The inside as a strip zigzagging between the two halves of the outline: a rounded
  // rectangle's body becomes two large triangles. A fan from the centre covered the same pixels
  // with thin wedges that a software rasteriser shades block by block, several times over.
  idx.resize(3 * static_cast<size_t>(n - 2) + 6 * static_cast<size_t>(n));
  int* out = idx.data();
  for (int i = 0, j = n - 1, step = 0; j - i > 1; ++step) {
    if (step % 2 == 0) {
      *out++ = i, *out++ = i + 1, *out++ = j;
      ++i;
    } else {
      *out++ = i, *out++ = j - 1, *out++ = j;
      --j;
    }
  }
  for (int i = 0; i < n; ++i) {
    int a = i, b = (i + 1) % n, oa = n + i, ob = n + (i + 1) % n;
    *out++ = a, *out++ = oa, *out++ = ob, *out++ = a, *out++ = ob, *out++ = b;
  }
  list_->Geometry(fillKind_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()),
                  solid_, solidCount_);
  if (panel_) {
    panel_->vertices.assign(v.begin(), v.end());
    panel_->indices.assign(idx.begin(), idx.end());
    std::copy(solid_, solid_ + 2, panel_->solid);
    panel_->solidCount = solidCount_;
    panel_->valid = true;
    panel_ = nullptr;
  }
  solidCount_ = 0;
}

// A fan over points_ (centre first); texture coordinates map uvRect onto the raster's picture.
// Geometry takes its colour from the vertices, not from the texture's colour modulation.
void Renderer::FillFan(SDL_Texture* texture, const Rect& uvRect, Color color, const Rect& uv) {
  auto& v = scratch_->vertices;
  auto& idx = scratch_->indices;
  v.clear();
  idx.clear();
  int n = static_cast<int>(points_.size());
  if (n < 3) return;
  SDL_Color c = ToSdl(color);
  for (Vector2 p : points_)
    v.push_back({{p.x, p.y},
                 c,
                 {uv.x + (p.x - uvRect.x) / uvRect.width * uv.width, uv.y + (p.y - uvRect.y) / uvRect.height * uv.height}});
  for (int i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0, i, i + 1});
  list_->Geometry(texture ? artKind_ : fillKind_, texture, v.data(), n, idx.data(), static_cast<int>(idx.size()));
}
