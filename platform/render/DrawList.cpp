#include "platform/render/DrawList.h"

// Sections: recording; what is hidden; submitting.

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"

namespace {

constexpr size_t kMaxPieces = 8;      // a draw cut into more parts than this is drawn whole
constexpr size_t kMaxOccluders = 32;  // the largest opaque draws that hide others; enough for a screen
constexpr int kMinOccluderArea = 32 * 32;
constexpr int kMinSavedPerPiece = 32 * 32;  // each extra part is a draw; cut only where it pays
constexpr int kMinFilteredIndices = 48;     // fewer are handed over whole
constexpr size_t kMaxLookBack = 16;         // batches a draw may be handed over before
constexpr int kMaxLookedAt = 64;            // a batch with more items than this counts as in the way

const Rect kScreen{0, 0, Canvas::kScreenWidth, Canvas::kScreenHeight};

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect ToRect(const SDL_Rect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

// The whole pixels that hold r.
SDL_Rect Outward(const Rect& r) {
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
  return {x0, y0, x1 - x0, y1 - y0};
}

// The whole pixels inside r, less `margin` on every side; empty (w or h <= 0) when none.
SDL_Rect Inward(const Rect& r, int margin) {
  int x0 = static_cast<int>(std::ceil(r.x)) + margin, y0 = static_cast<int>(std::ceil(r.y)) + margin;
  int x1 = static_cast<int>(std::floor(r.x + r.width)) - margin;
  int y1 = static_cast<int>(std::floor(r.y + r.height)) - margin;
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

int Area(const SDL_Rect& r) { return r.w > 0 && r.h > 0 ? r.w * r.h : 0; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The parts of p outside o, appended to out: at most four bands.
void Subtract(const SDL_Rect& p, const SDL_Rect& o, std::vector<SDL_Rect>& out) {
  if (!Overlap(p, o)) {
    out.push_back(p);
    return;
  }
  int top = std::max(p.y, o.y), bottom = std::min(p.y + p.h, o.y + o.h);
  if (o.y > p.y) out.push_back({p.x, p.y, p.w, o.y - p.y});
  if (o.y + o.h < p.y + p.h) out.push_back({p.x, o.y + o.h, p.w, p.y + p.h - (o.y + o.h)});
  if (o.x > p.x) out.push_back({p.x, top, o.x - p.x, bottom - top});
  if (o.x + o.w < p.x + p.w) out.push_back({o.x + o.w, top, p.x + p.w - (o.x + o.w), bottom - top});
}

// a and b as one rectangle when together they make one (side by side with the same extent, or
// overlapping); the seam is exact, so no pixel between them is left to what is under them.
bool Merge(const Rect& a, const Rect& b, Rect& out) {
  constexpr float kSame = 0.01f;  // pixels; the common extent is cut to what both cover
  float ax1 = a.x + a.width, ay1 = a.y + a.height, bx1 = b.x + b.width, by1 = b.y + b.height;
  if (std::fabs(a.x - b.x) <= kSame && std::fabs(ax1 - bx1) <= kSame && b.y <= ay1 && a.y <= by1) {
    float x0 = std::max(a.x, b.x), y0 = std::min(a.y, b.y);
    out = {x0, y0, std::min(ax1, bx1) - x0, std::max(ay1, by1) - y0};
    return true;
  }
  if (std::fabs(a.y - b.y) <= kSame && std::fabs(ay1 - by1) <= kSame && b.x <= ax1 && a.x <= bx1) {
    float x0 = std::min(a.x, b.x), y0 = std::max(a.y, b.y);
    out = {x0, y0, std::max(ax1, bx1) - x0, std::min(ay1, by1) - y0};
    return true;
  }
  if (a.x <= b.x && a.y <= b.y && ax1 >= bx1 && ay1 >= by1) {
    out = a;
    return true;
  }
  if (b.x <= a.x && b.y <= a.y && bx1 >= ax1 && by1 >= ay1) {
    out = b;
    return true;
  }
  return false;
}

SDL_BlendMode BlendFor(bool opaque, SDL_Color mods) {
  return opaque && mods.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

}  // namespace

// ---- recording ----

void DrawList::SetClip(const SDL_Rect* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

DrawList::Command& DrawList::Add(Op op, DrawKind kind, SDL_Texture* texture, const Rect& bounds) {
  Command& c = commands_.emplace_back();
  c = Command{};
  c.op = op;
  c.kind = kind;
  c.clipped = clipped_;
  c.clip = clip_;
  c.texture = texture;
  c.bounds = bounds;
  c.blend = SDL_BLENDMODE_BLEND;
  c.covered = -1;
  return c;
}

void DrawList::Fill(DrawKind kind, const SDL_FRect& rect, SDL_Color color) {
  Command& c = Add(Op::Fill, kind, nullptr, {rect.x, rect.y, rect.w, rect.h});
  c.dst = rect;
  c.color = color;
  if (color.a == 255) c.solid[c.solidCount++] = c.bounds;
}

void DrawList::Copy(DrawKind kind, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mods,
                    bool opaque) {
  Command& c = Add(Op::Copy, kind, texture, {dst.x, dst.y, dst.w, dst.h});
  c.hasSrc = src != nullptr;
  if (src) c.src = *src;
  c.dst = dst;
  c.color = mods;
  c.blend = BlendFor(opaque, mods);
  if (c.blend == SDL_BLENDMODE_NONE) c.solid[c.solidCount++] = c.bounds;
}

void DrawList::CopyEx(DrawKind kind, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                      SDL_FPoint centre, SDL_RendererFlip flip, SDL_Color mods, bool opaque, const Rect& bounds) {
  Command& c = Add(Op::CopyEx, kind, texture, bounds);
  c.hasSrc = src != nullptr;
  if (src) c.src = *src;
  c.dst = dst;
  c.angle = angle;
  c.centre = centre;
  c.flip = flip;
  c.color = mods;
  c.blend = BlendFor(opaque, mods);
  if (c.blend == SDL_BLENDMODE_NONE && angle == 0) c.solid[c.solidCount++] = {dst.x, dst.y, dst.w, dst.h};
}

void DrawList::Geometry(DrawKind kind, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                        const int* indices, int indexCount, const Rect* solid, int solidCount, double covered) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  SDL_FPoint lo = vertices[0].position, hi = lo;
  for (int i = 1; i < vertexCount; ++i) {
    lo = {std::min(lo.x, vertices[i].position.x), std::min(lo.y, vertices[i].position.y)};
    hi = {std::max(hi.x, vertices[i].position.x), std::max(hi.y, vertices[i].position.y)};
  }
  Command& c = Add(Op::Geometry, kind, texture, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
  c.covered = covered;
  c.firstVertex = static_cast<int>(vertices_.size());
  c.vertexCount = vertexCount;
  c.firstIndex = static_cast<int>(indices_.size());
  c.indexCount = indexCount;
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  indices_.insert(indices_.end(), indices, indices + indexCount);
  for (int i = 0; i < std::min(solidCount, 2); ++i) c.solid[c.solidCount++] = solid[i];
}

// ---- what is hidden ----

// From the last draw back: each draw is cut by the opaque draws after it, then adds its own
// opaque area for the draws before it. Opaque areas are taken in whole pixels with a margin, so
// the scaling to the window's pixels cannot leave a sliver of what is under them uncovered.
// Draws are cut by clip rectangles only at a whole-number scale, where a logical pixel's edges
// are physical pixels' edges; at other scales only what is hidden entirely is dropped.
void DrawList::FindHidden(float pixelScale) {
  if (!dropHidden_) {
    for (Command& c : commands_) c.pieceCount = 0;
    return;
  }
  const bool wholeScale = pixelScale >= 1 && std::fabs(pixelScale - std::round(pixelScale)) < 1e-4f;
  // At a whole scale the nearest covered pixel centre is half a pixel inside the edge, far more
  // than rasterisers round by; other scales round clip rectangles and the viewport's place.
  const int margin = wholeScale ? 0 : 1 + static_cast<int>(std::ceil(2 / std::max(pixelScale, 0.01f)));
  solids_.clear();
  solidsBox_ = {};
  pieces_.clear();
  for (size_t i = commands_.size(); i-- > 0;) {
    Command& c = commands_[i];
    Rect shown = Intersect(c.bounds, kScreen);
    if (c.clipped) shown = Intersect(shown, ToRect(c.clip));
    if (shown.width <= 0 || shown.height <= 0) {
      c.pieceCount = -1;
      continue;
    }
    SDL_Rect whole = Outward(shown);
    cut_.assign(1, whole);
    bool cutAny = false;
    // Most draws lie clear of every opaque area: one test against the box that holds them all.
    for (size_t k = 0; k < solids_.size() && Overlap(whole, solidsBox_); ++k) {
      const SDL_Rect& o = solids_[k].pixels;
      if (Area(o) <= 0 || !Overlap(whole, o)) continue;
      scratch_.clear();
      for (const SDL_Rect& p : cut_) Subtract(p, o, scratch_);
      cut_.swap(scratch_);
      cutAny = true;
      if (cut_.empty() || cut_.size() > kMaxPieces) break;
    }
    int left = 0;
    for (const SDL_Rect& p : cut_) left += Area(p);
    if (cutAny && cut_.empty()) {
      c.pieceCount = -1;
    } else if (cutAny && wholeScale && cut_.size() <= kMaxPieces &&
               Area(whole) - left >= kMinSavedPerPiece * static_cast<int>(cut_.size())) {
      c.firstPiece = static_cast<int>(pieces_.size());
      c.pieceCount = static_cast<int>(cut_.size());
      pieces_.insert(pieces_.end(), cut_.begin(), cut_.end());
    } else {
      c.pieceCount = 0;
    }
    for (int k = 0; k < c.solidCount; ++k) {
      Rect r = Intersect(c.solid[k], kScreen);
      if (c.clipped) r = Intersect(r, ToRect(c.clip));
      if (r.width * r.height < kMinOccluderArea) continue;
      // Floors stacked one on another hide what is behind them as one rectangle.
      bool merged = false;
      for (size_t j = 0; j < solids_.size();) {
        if (Rect both; Merge(solids_[j].area, r, both)) {
          r = both;
          solids_[j] = solids_.back();
          solids_.pop_back();
          merged = true;
          j = 0;
        } else {
          ++j;
        }
      }
      if (solids_.size() < kMaxOccluders) {
        // An area with no whole pixel inside hides nothing, but it still merges with others.
        solids_.push_back({r, Inward(r, margin)});
        merged = true;
      }
      if (merged) {
        solidsBox_ = {};
        for (const Solid& s : solids_)
          if (Area(s.pixels) > 0) solidsBox_ = Area(solidsBox_) > 0 ? Union(solidsBox_, s.pixels) : s.pixels;
      }
    }
  }
}

// ---- submitting ----

void DrawList::ApplyClip(SDL_Renderer* sdl, const SDL_Rect* clip) {
  if (!clip) {
    if (applyingAny_ || !applied_) SDL_RenderSetClipRect(sdl, nullptr);
    applyingAny_ = false;
  } else {
    bool same = applyingAny_ && applied_ && clip->x == applying_.x && clip->y == applying_.y &&
                clip->w == applying_.w && clip->h == applying_.h;
    if (!same) SDL_RenderSetClipRect(sdl, clip);
    applyingAny_ = true;
    applying_ = *clip;
  }
  applied_ = true;
}

// The triangles of c that may put a pixel inside clip (logical pixels), into kept_: the others
// would all be cut away, and the driver takes time for every index it is handed.
int DrawList::KeepTrianglesNear(const Command& c, const SDL_Rect& clip) {
  // A margin of two logical pixels covers any rounding of the clip to the window's pixels.
  const float x0 = static_cast<float>(clip.x) - 2, y0 = static_cast<float>(clip.y) - 2;
  const float x1 = static_cast<float>(clip.x + clip.w) + 2, y1 = static_cast<float>(clip.y + clip.h) + 2;
  const SDL_Vertex* v = vertices_.data() + c.firstVertex;
  const int* idx = indices_.data() + c.firstIndex;
  kept_.clear();
  for (int i = 0; i + 2 < c.indexCount; i += 3) {
    const SDL_FPoint &a = v[idx[i]].position, &b = v[idx[i + 1]].position, &d = v[idx[i + 2]].position;
    if (std::max({a.x, b.x, d.x}) < x0 || std::min({a.x, b.x, d.x}) > x1 || std::max({a.y, b.y, d.y}) < y0 ||
        std::min({a.y, b.y, d.y}) > y1)
      continue;
    kept_.insert(kept_.end(), {idx[i], idx[i + 1], idx[i + 2]});
  }
  return static_cast<int>(kept_.size());
}

void DrawList::Run(SDL_Renderer* sdl, const Command& c, const SDL_Rect* clip) {
  switch (c.op) {
    case Op::Fill:
      SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderFillRectF(sdl, &c.dst);
      break;
    case Op::Copy:
    case Op::CopyEx:
      SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.texture, c.color.a);
      SDL_SetTextureBlendMode(c.texture, c.blend);
      if (c.op == Op::Copy)
        SDL_RenderCopyF(sdl, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst);
      else
        SDL_RenderCopyExF(sdl, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst, c.angle, &c.centre, c.flip);
      break;
    case Op::Geometry: {
      // Geometry takes its colour from the vertices, not from the texture's modulation.
      if (c.texture) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      const int* indices = indices_.data() + c.firstIndex;
      int count = c.indexCount;
      if (clip && dropHidden_ && count >= kMinFilteredIndices) {
        count = KeepTrianglesNear(c, *clip);
        if (count == 0) break;
        indices = kept_.data();
      }
      SDL_RenderGeometry(sdl, c.texture, vertices_.data() + c.firstVertex, c.vertexCount, indices, count);
      break;
    }
  }
}

SDL_BlendMode DrawList::BlendOf(const Command& c) {
  // Fills and geometry blend as the renderer's draw colour does, which the frame sets to blend.
  return c.op == Op::Copy || c.op == Op::CopyEx ? c.blend : SDL_BLENDMODE_BLEND;
}

// The window's pixels whose centres lie within an eighth of a pixel of r (logical pixels) scaled
// by `scale`, as column and row numbers from the canvas's corner: the window's pixels are whole
// pixels from there, so no other pixel can be drawn, whatever the rasteriser rounds.
SDL_Rect DrawList::PixelsNear(const Rect& r, float scale) {
  constexpr float kSlack = 0.125f;
  int x0 = static_cast<int>(std::ceil(r.x * scale - kSlack - 0.5f));
  int y0 = static_cast<int>(std::ceil(r.y * scale - kSlack - 0.5f));
  int x1 = static_cast<int>(std::floor((r.x + r.width) * scale + kSlack - 0.5f));
  int y1 = static_cast<int>(std::floor((r.y + r.height) * scale + kSlack - 0.5f));
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void DrawList::Place(int command, const SDL_Rect* clip, const Rect& shown, float pixelScale) {
  const Command& c = commands_[static_cast<size_t>(command)];
  const SDL_Rect area = PixelsNear(shown, pixelScale);
  const SDL_BlendMode blend = BlendOf(c);
  const int item = static_cast<int>(items_.size());
  items_.push_back({command, clip, shown, area, -1});
  const size_t stop = batches_.size() > kMaxLookBack ? batches_.size() - kMaxLookBack : 0;
  for (size_t k = batches_.size(); k-- > stop;) {
    Batch& b = batches_[k];
    if (b.texture == c.texture && b.blend == blend) {
      items_[static_cast<size_t>(b.last)].next = item;
      b.last = item;
      b.box = Union(b.box, area);
      ++b.count;
      return;
    }
    // The box alone would hold back a draw between a batch's items spread over the screen.
    if (Overlap(b.box, area)) {
      bool inTheWay = b.count > kMaxLookedAt;
      for (int at = b.first; at >= 0 && !inTheWay; at = items_[static_cast<size_t>(at)].next)
        inTheWay = Overlap(items_[static_cast<size_t>(at)].area, area);
      if (inTheWay) break;
    }
  }
  batches_.push_back({c.texture, blend, area, item, item, 1});
}

void DrawList::Group(float pixelScale) {
  items_.clear();
  batches_.clear();
  for (size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    if (c.pieceCount < 0) continue;
    Rect shown = Intersect(c.bounds, kScreen);
    if (c.pieceCount == 0) {
      const SDL_Rect* clip = c.clipped ? &c.clip : nullptr;
      Place(static_cast<int>(i), clip, clip ? Intersect(shown, ToRect(*clip)) : shown, pixelScale);
      continue;
    }
    for (int k = 0; k < c.pieceCount; ++k) {
      const SDL_Rect& piece = pieces_[static_cast<size_t>(c.firstPiece + k)];
      Place(static_cast<int>(i), &piece, Intersect(shown, ToRect(piece)), pixelScale);
    }
  }
}

void DrawList::Submit(SDL_Renderer* sdl, float pixelScale, DrawCounts& counts) {
  FindHidden(pixelScale);
  Group(pixelScale);
  applied_ = false;
  const double pixels = static_cast<double>(pixelScale) * pixelScale;
  const SDL_Texture* last = nullptr;
  bool any = false;
  auto count = [&](const Command& c, const Rect& area) {
    double covered = area.width * area.height;
    if (double all = c.bounds.width * c.bounds.height; c.covered >= 0 && all > 0)
      covered *= std::min(1.0, c.covered / all);
    counts.Add(c.kind, covered * pixels);
    if (any && c.texture != last) ++counts.textureSwitches;
    last = c.texture;
    any = true;
  };
  for (const Batch& b : batches_) {
    for (int at = b.first; at >= 0; at = items_[static_cast<size_t>(at)].next) {
      // A cut draw's parts do not overlap, so no pixel of a translucent edge is blended twice.
      const Item& item = items_[static_cast<size_t>(at)];
      const Command& c = commands_[static_cast<size_t>(item.command)];
      ApplyClip(sdl, item.clip);
      Run(sdl, c, item.clip);
      count(c, item.shown);
    }
  }
  Discard();
}

void DrawList::Discard() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
}
