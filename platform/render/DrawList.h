#pragma once
// The draws of one frame, kept until the frame ends so that what later opaque draws hide is never
// rasterised: a draw entirely under opaque art or fills is dropped, and one partly under them is
// cut (by clip rectangles) to the parts that still show. The picture is the same: an opaque draw
// replaces every pixel it covers, whatever was drawn there before. On a software rasteriser every
// covered pixel costs, so this is most of what a frame's drawing costs.
//
//   list.SetClip(&rect);             // logical pixels; nullptr: the whole canvas
//   list.Copy(DrawKind::UiArt, texture, nullptr, dst, mods, opaque);
//   list.Submit(sdl, pixelScale, counts);   // draws what shows, in order, and empties the list
//
// A draw may be handed over before earlier draws it lies clear of, beside earlier draws with the
// same texture and blending: pixels no other draw touches come out the same in any order, and the
// software GL driver keeps tens of kilobytes of state a frame for every change of texture or
// blending.

#include <SDL.h>

#include <vector>

#include "platform/Math.h"
#include "platform/render/DrawCounts.h"

class DrawList {
 public:
  void SetClip(const SDL_Rect* clip);

  void Fill(DrawKind kind, const SDL_FRect& rect, SDL_Color color);
  // `opaque`: the texture has no transparent pixel (the colour's alpha is checked here).
  void Copy(DrawKind kind, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mods,
            bool opaque);
  // Turned by `angle` degrees clockwise about `centre` (relative to dst); `bounds` holds it.
  void CopyEx(DrawKind kind, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle,
              SDL_FPoint centre, SDL_RendererFlip flip, SDL_Color mods, bool opaque, const Rect& bounds);
  // Triangles; `solid` lists up to two rectangles they fill with an opaque colour; `covered` is
  // the logical pixels they cover when less than their bounds (a text's glyph boxes), else < 0.
  void Geometry(DrawKind kind, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                int indexCount, const Rect* solid = nullptr, int solidCount = 0, double covered = -1);

  // Draws every recorded draw that shows, in order where they overlap, and counts them; the list
  // is then empty.
  // The textures drawn must live until then.
  void Submit(SDL_Renderer* sdl, float pixelScale, DrawCounts& counts);
  // Forgets what was recorded.
  void Discard();

  size_t size() const { return commands_.size(); }
  // Off, every draw is submitted whole, every triangle of it: the picture must be the same
  // either way.
  void SetDropHidden(bool on) { dropHidden_ = on; }

 private:
  enum class Op : uint8_t { Fill, Copy, CopyEx, Geometry };
  struct Command {
    Op op;
    DrawKind kind;
    bool clipped;
    bool hasSrc;
    SDL_Rect clip;
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    SDL_FPoint centre;
    SDL_RendererFlip flip;
    SDL_Color color;  // a fill's colour, or a texture's colour and alpha modulation
    SDL_BlendMode blend;
    int firstVertex, vertexCount, firstIndex, indexCount;
    Rect bounds;     // logical pixels it may cover
    double covered;  // of those, the ones it does cover; < 0: all
    Rect solid[2];   // logical pixels it surely replaces
    int solidCount;
    int firstPiece, pieceCount;  // the parts that show, when it was cut; pieceCount < 0: dropped
  };

  Command& Add(Op op, DrawKind kind, SDL_Texture* texture, const Rect& bounds);
  void FindHidden(float pixelScale);
  // Draws c under the clip already applied (nullptr: none).
  void Run(SDL_Renderer* sdl, const Command& c, const SDL_Rect* clip);
  int KeepTrianglesNear(const Command& c, const SDL_Rect& clip);
  void ApplyClip(SDL_Renderer* sdl, const SDL_Rect* clip);
  // Puts what shows into batches_ and items_: each draw (or part) joins the last batch with its
  // texture and blending when no later batch overlaps it, else starts a new batch.
  void Group(float pixelScale);
  void Place(int command, const SDL_Rect* clip, const Rect& shown, float pixelScale);
  static SDL_Rect PixelsNear(const Rect& r, float scale);
  static SDL_BlendMode BlendOf(const Command& c);

  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<int> kept_;  // a geometry's indices that may show inside a clip
  struct Solid {
    Rect area;
    SDL_Rect pixels;  // the whole pixels it surely covers (Inward, with the margin)
  };
  std::vector<Solid> solids_;  // opaque areas of the draws after the one being looked at
  SDL_Rect solidsBox_{};       // holds every solid's pixels
  std::vector<SDL_Rect> pieces_, scratch_, cut_;
  struct Item {
    int command;
    const SDL_Rect* clip;  // the draw's own clip or one of its parts; nullptr: none
    Rect shown;            // logical pixels, within the clip and the screen
    SDL_Rect area;         // the window's pixels it may touch
    int next;              // in its batch; -1: the last
  };
  struct Batch {
    const SDL_Texture* texture;
    SDL_BlendMode blend;
    SDL_Rect box;  // holds its items' areas
    int first, last, count;
  };
  std::vector<Item> items_;
  std::vector<Batch> batches_;
  bool clipped_ = false;
  SDL_Rect clip_{};
  bool dropHidden_ = true;
  bool applied_ = false;  // the SDL renderer's clip is applying_
  bool applyingAny_ = false;
  SDL_Rect applying_{};
};
