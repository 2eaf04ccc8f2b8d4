#pragma once
// Rasterised SVG art by asset name and pixel size ("ui/button_green" is
// <assets>/art/ui/button_green.svg). Textures are kept in a bounded cache, least recently used
// first out; a missing or unreadable asset is logged once and reported as missing, never thrown.
// A cache made without an SDL renderer only notes what it is asked for, so a measuring pass can
// learn a frame's art and have it rasterised on worker threads before that frame is drawn.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/SpareNodes.h"
#include "platform/render/ArtAtlas.h"

struct PreparedArt;
class TextCache;

class SvgCache {
 public:
  // Small art shares page textures with other art (ArtAtlas): every draw of it takes `src`, and
  // geometry maps [0, 1] onto [u0, u1] × [v0, v1].
  struct Raster {
    SDL_Texture* texture = nullptr;  // nullptr: the asset is missing
    int width = 0, height = 0;       // pixels of the picture
    SDL_Rect src{};                  // where the picture lies in the texture
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool opaque = false;             // every pixel fully opaque, so it may be drawn without blending
  };
  // An asset's text and natural size.
  struct Source {
    std::string svg;  // empty when missing or unreadable
    int width = 0, height = 0;  // natural size, pixels
  };
  struct Limits {
    size_t maxTextures = 256;
    size_t maxBytes = size_t{32} << 20;  // until FitScreen
    int rasterisationsPerFrame = 8;  // beyond this, a sprite that changes size every frame reuses a near size
  };

  SvgCache(SDL_Renderer* renderer, std::string assetsDir, Limits limits);
  SvgCache(const SvgCache&) = delete;
  SvgCache& operator=(const SvgCache&) = delete;
  ~SvgCache();

  // The art rasterised to cover width × height pixels (sizes are rounded up slightly so a
  // sprite that grows every frame does not make a texture per pixel).
  Raster Get(std::string_view name, int width, int height);
  // Sizes the byte budget to the window: art drawn in one frame of the maximal tower covers
  // under two screens, so kScreensOfArt screens keep all of it and what a scroll brings back.
  void FitScreen(int pixelWidth, int pixelHeight);
  static constexpr size_t kScreensOfArt = 4;
  // Evicts textures over the limits that were not used this frame; prepared art that the frame
  // after its adoption did not use is dropped. After the first frame, the text of every asset
  // is read on a worker thread and taken in when it is ready, so art first drawn later in play
  // reads no file and allocates nothing on the frame's thread.
  void EndFrame();
  // Rasterises what a cache without a renderer was asked for, on up to `threads` threads at
  // once, with the sources it read.
  std::unique_ptr<PreparedArt> PrepareNoted(int threads);
  // Takes prepared art: a Get of the same art at the same size uploads it instead of
  // rasterising.
  void Adopt(std::unique_ptr<PreparedArt> art);
  // A cache without a renderer notes only what `held` has neither uploaded nor prepared.
  void NoteOnlyMissingFrom(const SvgCache* held) { held_ = held; }
  // Drops every texture (the render device was reset and they are gone).
  void Clear();
  // Drops the textures the frame just ended did not draw (a new scene's first frame: little of
  // the old scene's art comes back, and holding both would add to the memory the driver takes
  // when it renders the frame).
  void LetGoOfUndrawn();

  size_t textureCount() const { return entries_.size(); }
  // The art's pixels, borders included; the budget holds them. Pages hold some room besides.
  size_t textureBytes() const { return bytes_; }
  size_t maxBytes() const { return limits_.maxBytes; }
  uint64_t rasterisations() const { return rasterisations_; }
  uint64_t preparedUploads() const { return preparedUploads_; }
  // Asset names are relative paths of letters, digits, '_', '-', '.', '/' without "..".
  static bool IsSafeName(std::string_view name);

 private:
  struct Key {
    std::string name;
    int width, height;
  };
  struct KeyView {
    std::string_view name;
    int width, height;
  };
  struct KeyLess {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {k.name, k.width, k.height}; }
    static KeyView View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      KeyView x = View(a), y = View(b);
      return std::tie(x.name, x.width, x.height) < std::tie(y.name, y.width, y.height);
    }
  };
  struct Entry {
    Raster raster;
    ArtAtlas::Slot slot;  // page -1: the texture is the entry's own
    size_t bytes = 0;
    uint64_t lastUsed = 0;
  };

  Source& SourceFor(std::string_view name);
  // The picture rasterised to cover width × height; nullptr when it does not draw.
  static SDL_Surface* Picture(const Source& source, int width, int height);
  // Takes the surface and enters its raster in the cache; counts it (prepared art is not held to
  // rasterisationsPerFrame).
  Raster Keep(std::string_view name, int width, int height, SDL_Surface* surface);
  // Takes the surface: into a page when it is small, else into a texture of its own.
  Raster Upload(SDL_Surface* surface, ArtAtlas::Slot& slot);
  Raster NearestExisting(std::string_view name, int width);
  void Evict(std::map<Key, Entry, KeyLess>::iterator it);
  // Reads a source's file; false (and a message in `problem`) when it cannot be drawn.
  bool ReadSource(std::string_view name, Source& source, std::string* problem) const;
  void StartReadingAhead();
  void AdoptReadAhead();

  using Sources = std::map<std::string, Source, std::less<>>;
  using Entries = std::map<Key, Entry, KeyLess>;
  // Room for an asset name in a spare entry, so reusing the entry allocates nothing.
  static constexpr size_t kNameRoom = 48;
  using EntryIt = Entries::iterator;
  // Recent lookups by where the caller keeps its name: a draw asks for the same art from the
  // same string frame after frame, and this finds it without walking the map's string keys.
  // A hit still compares the name, since a string may change in place.
  struct Recent {
    const char* name = nullptr;
    size_t length = 0;
    int width = 0, height = 0;
    uint64_t epoch = 0;  // entries_ iterators of an older epoch may be gone
    EntryIt entry;
    bool newer = false;  // in a set's first way: it was hit or filled after the second
  };
  static constexpr size_t kRecentSets = 2048;  // a power of two; a screen asks for a few hundred
  static size_t RecentSet(const char* name, int width, int height);

  SDL_Renderer* renderer_;  // borrowed
  ArtAtlas atlas_;
  std::string artDir_;
  Limits limits_;
  Entries entries_;
  std::unique_ptr<Recent[]> recent_;
  uint64_t epoch_ = 1;  // moves whenever an entry is erased
  // Entries made ahead and those evicted: a new raster takes one instead of allocating.
  SpareNodes<Entries> spare_;
  Sources sources_;
  Sources readAhead_;            // filled by the reader thread until readAheadDone_
  std::thread reader_;
  std::atomic<bool> readAheadDone_{false};
  std::set<Key, KeyLess> noted_;                // without a renderer: what Get was asked for
  const SvgCache* held_ = nullptr;              // borrowed: what need not be noted
  std::map<Key, SDL_Surface*, KeyLess> prepared_;  // owned, until uploaded or dropped
  bool preparedAdopted_ = false;
  size_t bytes_ = 0;
  uint64_t frame_ = 1;
  uint64_t rasterisations_ = 0;
  uint64_t preparedUploads_ = 0;
  int rasterisedThisFrame_ = 0;
};

// Art rasterised ahead of its first draw, away from the render thread.
struct PreparedArt {
  struct Picture {
    std::string name;
    int width, height;     // as asked of Get, rounded as Get rounds
    SDL_Surface* surface;  // owned
  };
  std::map<std::string, SvgCache::Source, std::less<>> sources;
  std::vector<Picture> pictures;
  // The frame's texts laid out, their glyphs rasterised, by a cache waiting for its renderer;
  // null when the texts were laid out in the renderer's own cache.
  std::unique_ptr<TextCache> texts;

  PreparedArt() = default;
  PreparedArt(const PreparedArt&) = delete;
  PreparedArt& operator=(const PreparedArt&) = delete;
  ~PreparedArt();
};
