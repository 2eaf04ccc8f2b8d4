#pragma once
// Draws a scene onto an SDL renderer and only reads it. Order: the main camera's background;
// world sprites and the parts of figures, by sorting order and then creation order; world
// canvases; screen canvases — the canvases in the order the pointer resolves hits (UiWalk), each
// graphic clipped to its nearest RectMask. Art and text are rasterised at the physical pixel
// size of the window, so they stay sharp when the 540 × 960 canvas is scaled.
// The frame's draws are submitted together at its end (DrawList), without those that later
// opaque draws hide.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/DrawPart.h"
#include "platform/Math.h"
#include "platform/render/DrawCounts.h"
#include "platform/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
class Scene;
class Camera;
class Canvas;
class Graphic;
class Image;
class Text;
class Button;
class SpriteRenderer;
class SvgCache;
struct PreparedArt;
class DrawList;
class CanvasBounds;

class Renderer {
 public:
  // Parts handed over by a drawing layer the renderer does not know (the figures of the
  // skeletal-animation layer), each with its sorting order among the world sprites.
  using WorldParts = std::vector<std::pair<int, DrawPart>>;
  using WorldDrawer = std::function<void(const Scene&, WorldParts&)>;
  // Registered for every renderer; returns an id for RemoveWorldDrawer. A drawer appends to the
  // list it is given and must not add or remove drawers while it runs.
  static int AddWorldDrawer(WorldDrawer drawer);
  static void RemoveWorldDrawer(int id);

  // Borrows the SDL renderer; assetsDir holds art/ with the SVG sprites.
  Renderer(SDL_Renderer* renderer, std::string assetsDir);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  void Draw(const Scene& scene);
  // One line of small text over everything at the top left (the frame-time overlay).
  void DrawOverlay(std::string_view line);
  // The art a frame of the scene at this pixel scale would draw, rasterised on up to `threads`
  // threads, without an SDL renderer: a worker can make it while the window opens. Reads the
  // scene as Draw does, so nothing else may change the scene meanwhile. Texts are laid out in
  // `laysOutFor`, or when it is null in a cache of their own that comes with the art, their
  // glyphs rasterised too.
  static std::unique_ptr<PreparedArt> PrepareArt(const Scene& scene, std::string assetsDir, float pixelScale,
                                                 int threads, const SvgCache* held = nullptr,
                                                 TextCache* laysOutFor = nullptr);
  // The same for this renderer's next frame, rasterising what it does not hold yet (worth it
  // when a frame is about to draw much new art: the first, and the first of a new scene).
  void PrepareArt(const Scene& scene, int threads);
  // Takes prepared art (and the texts laid out with it); what the next frame does not draw of
  // it is dropped after that frame.
  void AdoptArt(std::unique_ptr<PreparedArt> art);
  // Forgets every cached texture; call it when SDL reports that the render device was reset.
  void ReleaseTextures();
  // Lets go of the art the last frame did not draw; after the first frame of a new scene.
  void LetGoOfUndrawnArt();

  struct Stats {
    size_t svgTextures = 0;
    size_t textBlocks = 0;  // texts laid out and kept
    uint64_t rasterisations = 0;  // SVG rasters made since the start
    uint64_t textRenders = 0;     // text layouts made since the start
    size_t svgBytes = 0;          // held by the art's textures
    size_t svgBudget = 0;         // bytes of art kept when not on screen
    size_t glyphs = 0;            // glyph pictures in the text atlas
    uint64_t preparedRasters = 0;  // of the rasterisations, those made ahead by PrepareArt
  };
  Stats stats() const;
  // What the last finished frame submitted (the overlay drawn after it counts in the next).
  const DrawCounts& lastFrameCounts() const { return lastCounts_; }

 private:
  struct WorldItem {
    int order;
    size_t sequence;  // creation order breaks ties
    const SpriteRenderer* sprite;  // nullptr: parts_[part]; else spriteQuads_[part]
    size_t part;
  };
  struct WorldQuad {
    std::string_view sprite;
    Vector3 position;
    float rotation;  // world degrees, counter-clockwise
    Vector2 size;    // world units
    Vector2 pivot;
    bool flipX, flipY;
    Color color;
    float cornerRadius;  // world units
    const void* owner;   // the sprite drawn, for the panel cache; nullptr: none
  };
  // The triangles of a rounded panel, kept from the frame before.
  struct PanelKey {
    Rect rect;
    float radius;
    Color color;
    float angle;
    Vector2 pivot;
    float pixelScale;
    bool operator==(const PanelKey& o) const;
  };
  struct Panel {
    bool valid = false;
    PanelKey key{};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Rect solid[2];
    int solidCount = 0;
  };
  static constexpr size_t kPanelSlots = 256;  // a power of two; a screen shows a few dozen panels
  static size_t PanelSlot(const void* owner);
  struct Scratch;

  void DrawWorld(const Scene& scene);
  static WorldQuad SpriteQuad(const SpriteRenderer& sprite);
  // Where a quad lands on the screen; false when it surely draws nothing.
  struct Placement {
    Vector2 at;          // the pivot
    float w, h, px, py;  // size and the pivot's place in it, after flipping
    Rect dst;
  };
  bool PlaceQuad(const WorldQuad& q, Placement& out) const;
  void DrawWorldQuad(const WorldQuad& q);
  void CollectButtons(const Scene& scene);
  void DrawGraphic(const Graphic& g, const Rect& rect, const Rect& clip);
  void DrawImage(const Image& image, const Rect& rect, Color color);
  void DrawText(const Text& text, const Rect& rect, float tint);
  void DrawGlyphs(const TextCache::Block& block, float x, float y, Color mod);
  float TintOf(const Graphic& g) const;

  void SetClip(const Rect& clip);
  // `owner` (the image or sprite drawn) lets the triangles be kept for the next frame.
  void FillRoundedRect(const Rect& r, float radius, Color color, float angle, Vector2 pivot,
                       const void* owner = nullptr);
  void FillConvex(Color color);
  // `uv`: the picture's texture coordinates (x, y the first, width and height their span).
  void FillFan(SDL_Texture* texture, const Rect& uvRect, Color color, const Rect& uv = {0, 0, 1, 1});
  Rect Snap(const Rect& r) const;
  // Draws what was recorded (and counts it), or forgets it when measuring.
  void Submit();

  SDL_Renderer* sdl_;  // borrowed; nullptr measures only
  std::string assetsDir_;
  std::unique_ptr<SvgCache> svg_;
  std::unique_ptr<TextCache> text_;
  char overlayOwner_ = 0;  // the overlay line's key in the text cache
  std::unique_ptr<Scratch> scratch_;
  float pixelScale_ = 1;  // physical pixels per logical pixel
  float measureScale_ = 1;  // the pixel scale of a renderer without an SDL renderer
  TextCache* laysOutFor_ = nullptr;  // borrowed: where a measuring pass lays texts out
  bool budgetFitted_ = false;  // the art's budget follows the pixel scale
  const Camera* camera_ = nullptr;
  Vector3 cameraAt_;  // the camera's world position and pixels per unit, this frame
  float ppu_ = 1;
  float canvasScale_ = 1;  // logical pixels per canvas unit of the canvas being drawn
  // The letterbox bars' colour: the background under the dimmers drawn in the last frame.
  Color letterbox_ = Color::Black();
  bool letterboxDimmed_ = false;  // the last frame drew a dimmer
  bool letterboxNext_ = false;  // this frame has drawn one
  DrawCounts counts_, lastCounts_;
  DrawKind artKind_ = DrawKind::WorldArt;   // what a textured draw counts as now
  DrawKind fillKind_ = DrawKind::WorldFill;  // and an untextured one
  std::unique_ptr<DrawList> list_;  // the frame's draws, submitted at its end
  std::unique_ptr<CanvasBounds> canvasBounds_;  // which world canvases need no walk
  std::unique_ptr<Panel[]> panels_;
  Panel* panel_ = nullptr;  // where the next FillConvex keeps its triangles
  Rect solid_[2];  // what the next FillConvex surely covers, when its caller knows
  int solidCount_ = 0;
  std::vector<WorldItem> worldItems_;  // in sequence
  std::vector<WorldItem> sortedItems_;
  std::vector<size_t> sortedOrder_;  // sequences in the last sorted order
  std::vector<WorldQuad> spriteQuads_;  // the sprites that may show this frame
  std::vector<size_t> overScreen_;     // of those, the ones drawn after the canvases
  WorldParts parts_;
  std::vector<Canvas*> canvases_;
  std::vector<std::pair<const Graphic*, const Button*>> buttons_;  // by target graphic
  std::vector<Vector2> points_, normals_;
  std::function<void(Graphic*, const Rect&, const Rect&)> visit_;
};
