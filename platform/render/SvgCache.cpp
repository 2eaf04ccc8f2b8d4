/*
 * Turns named SVG files under art/ into textures at requested pixel sizes. Get tries a small table
 * of recent hits, then the kept entries, then prepared surfaces, and rasterises last; a result
 * without a texture means a placeholder. Without an SDL renderer, Get only notes what would be
 * drawn, PrepareNoted rasterises that on several threads, and Adopt hands it to a cache that
 * draws. EndFrame has to close each frame: the ages of entries, eviction, the limit on new rasters
 * and the adoption of files read ahead hang on it.
 */
#include "platform/render/SvgCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Log.h"
#include "platform/render/SvgSize.h"
#include "platform/render/TextCache.h"

SvgCache::SvgCache(SDL_Renderer* renderer, std::string assetsDir, Limits limits)
    : renderer_(renderer),
      atlas_(renderer),
      artDir_(std::move(assetsDir) + "/art/"),
      limits_(limits),
      recent_(std::make_unique<Recent[]>(2 * kRecentSets)) {
  if (!renderer_) return;  // a measuring cache keeps nothing
  // One spare entry per texture the limits allow, each with room for a name.
  spare_.Reserve(limits_.maxTextures);
  // The index as width keeps the keys distinct. Clearing the name leaves its room in place, so
  // Keep can later write a name into the node without allocating.
  spare_.TopUp(limits_.maxTextures, [](size_t i) {
    Key key{std::string(kNameRoom, ' '), static_cast<int>(i), 0};
    key.name.clear();
    return std::pair(std::move(key), Entry{});
  });
}

// The reader thread writes to members, so it is joined before anything goes. Pictures on atlas
// pages are left to atlas_; only textures of their own are destroyed here.
SvgCache::~SvgCache() {
  if (reader_.joinable()) reader_.join();
  for (auto& [key, entry] : entries_)
    if (entry.slot.page < 0) SDL_DestroyTexture(entry.raster.texture);
  for (auto& [key, surface] : prepared_) SDL_FreeSurface(surface);
}

// Surfaces that Adopt took over are null by now, which SDL_FreeSurface ignores.
PreparedArt::~PreparedArt() {
  for (Picture& p : pictures) SDL_FreeSurface(p.surface);
}

// Accepts "ui/panel 2" but not "", "/ui", "../x" or even "a..b". The cast matters: isalnum is
// undefined for negative char values.
bool SvgCache::IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/' || c == ' ';
  });
}

// Rounds a size up to a step of about 1/64 of it, so a growing sprite reuses nearby rasters.
static int Quantize(int pixels) {
  // Sizes up to 64 stay exact. 600 lies below 1024, so its step is 16 and it becomes 608; every
  // request from 593 to 608 shares that raster.
  pixels = std::clamp(pixels, 1, 4096);
  if (pixels <= 64) return pixels;
  int step = static_cast<int>(std::bit_ceil(static_cast<unsigned>(pixels)) / 64);
  return (pixels + step - 1) / step * step;
}

// Hashes the address of the name, not its characters, which keeps a hit cheap. The same text at
// another address merely lands in another set and is found through the map. kRecentSets has to be
// a power of two for the mask to work.
size_t SvgCache::RecentSet(const char* name, int width, int height) {
  auto h = reinterpret_cast<uintptr_t>(name) * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<uint64_t>(static_cast<uint32_t>(width)) << 32 | static_cast<uint32_t>(height)) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<size_t>(h >> 40) & (kRecentSets - 1);
}

SvgCache::Raster SvgCache::Get(std::string_view name, int width, int height) {
  width = Quantize(width);
  height = Quantize(height);
  // Two ways a set: the one not hit last is replaced.
  Recent* set = &recent_[RecentSet(name.data(), width, height) * 2];
  for (int way = 0; way < 2; ++way) {
    Recent& recent = set[way];
    // The epoch is compared first because an eviction may have made the stored iterator stale;
    // only then may it be followed. The text is compared last, as the same address can hold
    // another name by now.
    if (recent.epoch == epoch_ && recent.name == name.data() && recent.length == name.size() &&
        recent.width == width && recent.height == height && recent.entry->first.name == name) {
      set[0].newer = way == 0;
      recent.entry->second.lastUsed = frame_;
      return recent.entry->second.raster;
    }
  }
  if (auto it = entries_.find(KeyView{name, width, height}); it != entries_.end()) {
    // Only the first way's flag is used: true means way 0 was hit last, so way 1 is overwritten.
    int way = set[0].newer ? 1 : 0;
    set[way] = {name.data(), name.size(), width, height, epoch_, it};
    set[0].newer = way == 0;
    it->second.lastUsed = frame_;
    return it->second.raster;
  }
  Source& source = SourceFor(name);
  // An empty text marks art that could not be read or drawn.
  if (source.svg.empty()) return {};
  if (!renderer_) {
    KeyView key{name, width, height};
    // Art that the drawing cache already holds, as a texture or as a prepared surface, need not be
    // made again.
    if (!held_ || (!held_->entries_.contains(key) && !held_->prepared_.contains(key)))
      noted_.insert(Key{std::string(name), width, height});
    return {};
  }
  // Prepared surfaces are only uploaded here, so they do not count towards the frame's limit on
  // rasterising.
  if (auto it = prepared_.find(KeyView{name, width, height}); it != prepared_.end()) {
    SDL_Surface* surface = it->second;
    prepared_.erase(it);
    ++preparedUploads_;
    return Keep(name, width, height, surface);
  }
  // Past the limit, a raster of the same art at another size stands in for this frame. Art with no
  // raster at all is still made, so the limit can be exceeded.
  if (rasterisedThisFrame_ >= limits_.rasterisationsPerFrame)
    if (Raster near = NearestExisting(name, width); near.texture) return near;
  SDL_Surface* surface = Picture(source, width, height);
  if (!surface) {
    // Its size was read from the text but the picture does not draw: said once, and a
    // placeholder from then on.
    Log::Warning("art \"", name, "\" is not a readable SVG (", IMG_GetError(), "); drawing a placeholder");
    source.svg.clear();
    return {};
  }
  ++rasterisedThisFrame_;
  return Keep(name, width, height, surface);
}

// Takes over the surface: Upload frees it whether or not a texture comes of it. On failure nothing
// is recorded, so a later Get tries again.
SvgCache::Raster SvgCache::Keep(std::string_view name, int width, int height, SDL_Surface* surface) {
  ArtAtlas::Slot slot;
  Raster raster = Upload(surface, slot);
  if (!raster.texture) return {};
  // Counts four bytes a pixel, for an atlas picture over its whole slot, border included. A
  // texture of its own at 600 × 400 counts 960,000 bytes.
  size_t bytes = slot.page >= 0 ? static_cast<size_t>(slot.area.w) * static_cast<size_t>(slot.area.h) * 4
                                : static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) * 4;
  if (Entries::node_type node = spare_.Take(); node.empty()) {
    entries_.emplace(Key{std::string(name), width, height}, Entry{raster, slot, bytes, frame_});
  } else {
    // A key may change only while its node is outside the map. Get comes here after its lookup
    // missed, so the insertion meets no duplicate.
    node.key().name.assign(name);
    node.key().width = width;
    node.key().height = height;
    node.mapped() = Entry{raster, slot, bytes, frame_};
    entries_.insert(std::move(node));
  }
  bytes_ += bytes;
  return raster;
}

// Empties both the noted keys and the sources into the result. The threads need no lock: the
// counter gives each picture to one thread, and the sources are only looked up. Get notes a key
// only after its source was read, so the lookup finds it.
std::unique_ptr<PreparedArt> SvgCache::PrepareNoted(int threads) {
  auto art = std::make_unique<PreparedArt>();
  for (const Key& key : noted_) art->pictures.push_back({key.name, key.width, key.height, nullptr});
  noted_.clear();
  // The largest first, so no thread is left with a big one at the end.
  std::sort(art->pictures.begin(), art->pictures.end(), [](const PreparedArt::Picture& a, const PreparedArt::Picture& b) {
    return static_cast<long>(a.width) * a.height > static_cast<long>(b.width) * b.height;
  });
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < art->pictures.size();) {
      PreparedArt::Picture& p = art->pictures[i];
      p.surface = Picture(sources_.find(p.name)->second, p.width, p.height);
    }
  };
  std::vector<std::thread> helpers;
  // The calling thread works too: ten pictures and four threads start three helpers, and no
  // pictures start none.
  int count = std::clamp(static_cast<int>(art->pictures.size()), 1, std::max(threads, 1));
  for (int i = 1; i < count; ++i) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
  // A picture that failed is left out, so the drawing cache tries it itself in Get and logs the
  // warning there.
  std::erase_if(art->pictures, [](const PreparedArt::Picture& p) { return p.surface == nullptr; });
  art->sources = std::move(sources_);
  sources_.clear();
  return art;
}

// What this cache already has wins over what arrives. A surface is nulled once prepared_ owns it;
// duplicates stay with the PreparedArt, whose destructor frees them.
void SvgCache::Adopt(std::unique_ptr<PreparedArt> art) {
  if (!art) return;
  for (auto& [name, source] : art->sources) sources_.try_emplace(name, std::move(source));
  for (PreparedArt::Picture& p : art->pictures) {
    auto [it, added] = prepared_.try_emplace(Key{p.name, p.width, p.height}, p.surface);
    if (added) p.surface = nullptr;
  }
  preparedAdopted_ = true;
}

// The size of a picture whose text does not say it plainly (sized by its contents, or in units
// the reader leaves to the rasteriser): drawn once at its own size.
static bool LearnSizeByRasterising(SvgCache::Source& source) {
  // The stream reads straight from the source's text without copying it, so the text must stay
  // unchanged until the stream is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(source.svg.data(), static_cast<int>(source.svg.size()));
  SDL_Surface* natural = rw ? IMG_LoadSVG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  bool ok = natural && natural->w > 0 && natural->h > 0;
  if (ok) {
    source.width = natural->w;
    source.height = natural->h;
  }
  if (natural) SDL_FreeSurface(natural);
  return ok;
}

// A null problem means the call comes from the reader thread: failures are then silent, and the
// frame's thread meets and reports them when the art is asked for.
bool SvgCache::ReadSource(std::string_view name, Source& source, std::string* problem) const {
  std::string path = artDir_ + std::string(name) + ".svg";
  if (!IsSafeName(name)) {
    if (problem) *problem = "sprite \"" + std::string(name) + "\" is not a relative asset name under art/";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (problem) *problem = "missing art \"" + std::string(name) + "\" (no file " + path + ")";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  source.svg = text.str();
  if (std::optional<SvgSize> size = SvgSize::Read(source.svg)) {
    source.width = size->width;
    source.height = size->height;
    return true;
  }
  // Only the frame's thread learns a size by rasterising; the reader leaves such art to it.
  if (!problem) return false;
  if (LearnSizeByRasterising(source)) return true;
  *problem = "art \"" + std::string(name) + "\" is not a readable SVG (" + IMG_GetError() + ")";
  return false;
}

// A failure is stored as an empty source, so the file is tried once and the warning appears once,
// not every frame.
SvgCache::Source& SvgCache::SourceFor(std::string_view name) {
  if (auto it = sources_.find(name); it != sources_.end()) return it->second;
  Source source;
  if (std::string problem; !ReadSource(name, source, &problem)) {
    Log::Warning(problem, "; drawing a placeholder");
    source = {};
  }
  return sources_.emplace(std::string(name), std::move(source)).first->second;
}

void SvgCache::StartReadingAhead() {
  namespace fs = std::filesystem;
  // The thread fills readAhead_ alone, and the frame's thread leaves that map be until the flag is
  // set. A missing directory just ends the loop, and the flag is still set.
  reader_ = std::thread([this] {
    std::error_code error;
    for (fs::recursive_directory_iterator it(artDir_, error), end; !error && it != end; it.increment(error)) {
      if (!it->is_regular_file(error) || it->path().extension() != ".svg") continue;
      // The path below art/ without its extension is the name Get is asked for: art/ui/panel.svg
      // becomes "ui/panel".
      std::string name = it->path().lexically_relative(artDir_).replace_extension().generic_string();
      Source source;
      if (ReadSource(name, source, nullptr)) readAhead_.emplace(std::move(name), std::move(source));
    }
    readAheadDone_.store(true, std::memory_order_release);
  });
}

void SvgCache::AdoptReadAhead() {
  // The flag is the thread's last act, so this join hardly waits.
  reader_.join();
  // Moves the nodes across; what the frame's thread read meanwhile stays as it is.
  sources_.merge(readAhead_);
  // Frees the duplicates that merge left behind.
  Sources().swap(readAhead_);
}

// Uses no member, so PrepareNoted's threads can run it side by side. For art of 100 × 50 and a
// target of 64 × 64 the scale is the larger of 0.64 and 1.28, which gives 128 × 64.
SDL_Surface* SvgCache::Picture(const Source& source, int width, int height) {
  // The rasteriser keeps the art's aspect; asking for the size that covers the target means the
  // stretch to the on-screen rectangle only ever shrinks, which stays sharp.
  float scale = std::max(static_cast<float>(width) / source.width, static_cast<float>(height) / source.height);
  int w = std::max(1, static_cast<int>(std::ceil(source.width * scale)));
  int h = std::max(1, static_cast<int>(std::ceil(source.height * scale)));
  SDL_RWops* rw = SDL_RWFromConstMem(source.svg.data(), static_cast<int>(source.svg.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  return surface;
}

// Every pixel of a 32-bit surface has full alpha.
static bool Opaque(const SDL_Surface* surface) {
  const Uint32 mask = surface->format->Amask;
  // Other formats are reported as not opaque, which at worst costs a draw that could have been
  // skipped.
  if (surface->format->BytesPerPixel != 4 || mask == 0) return false;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] & mask) != mask) return false;
  }
  return true;
}

// Consumes the surface. A slot whose page stays negative tells Keep and Evict that the texture
// belongs to the entry itself.
SvgCache::Raster SvgCache::Upload(SDL_Surface* surface, ArtAtlas::Slot& slot) {
  Raster raster;
  raster.width = surface->w;
  raster.height = surface->h;
  raster.src = {0, 0, surface->w, surface->h};
  raster.opaque = Opaque(surface);
  // The two extra pixels are a border of one on each side, which is why the picture starts at the
  // slot's corner plus one.
  if (ArtAtlas::Fits(surface->w + 2, surface->h + 2)) slot = atlas_.Put(surface);
  if (slot.page >= 0) {
    raster.texture = atlas_.Page(slot.page);
    raster.src.x = slot.area.x + 1;
    raster.src.y = slot.area.y + 1;
    constexpr float kSide = ArtAtlas::kPageSide;
    raster.u0 = static_cast<float>(raster.src.x) / kSide;
    raster.v0 = static_cast<float>(raster.src.y) / kSide;
    raster.u1 = static_cast<float>(raster.src.x + raster.width) / kSide;
    raster.v1 = static_cast<float>(raster.src.y + raster.height) / kSide;
  } else {
    // Large art, or no page could be made: a texture of its own.
    raster.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (raster.texture) {
      SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(raster.texture, SDL_ScaleModeLinear);
    }
  }
  SDL_FreeSurface(surface);
  if (!raster.texture) return {};
  ++rasterisations_;
  return raster;
}

SvgCache::Raster SvgCache::NearestExisting(std::string_view name, int width) {
  auto best = entries_.end();
  // Starting at the lowest possible size lands on the name's first entry, and the walk ends at the
  // next name. Only widths are compared: for 200 wanted, with 128 and 304 held, 128 is taken.
  for (auto it = entries_.lower_bound(KeyView{name, INT_MIN, INT_MIN}); it != entries_.end() && it->first.name == name; ++it)
    if (best == entries_.end() || std::abs(it->first.width - width) < std::abs(best->first.width - width)) best = it;
  if (best == entries_.end()) return {};
  // Marked as used, so that EndFrame does not evict what this frame draws.
  best->second.lastUsed = frame_;
  return best->second.raster;
}

void SvgCache::Evict(Entries::iterator it) {
  if (it->second.slot.page >= 0)
    atlas_.Free(it->second.slot);
  else
    SDL_DestroyTexture(it->second.raster.texture);
  bytes_ -= it->second.bytes;
  // The node goes back to the spares for Keep to refill. The new epoch then voids every recent
  // hit, since one may still point at this node.
  spare_.Give(entries_.extract(it));
  ++epoch_;
}

// The sources stay, so art can be rasterised again without reading its file.
void SvgCache::Clear() {
  for (auto& [key, surface] : prepared_) SDL_FreeSurface(surface);
  prepared_.clear();
  while (!entries_.empty()) Evict(entries_.begin());
  atlas_.Clear();
  bytes_ = 0;
  ++epoch_;
}

void SvgCache::LetGoOfUndrawn() {
  // EndFrame has moved on a frame: what the last frame drew was used at frame_ - 1.
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    // If the last frame was 7, frame_ is now 8: an entry used at 7 stays, one used at 6 goes.
    if (it->second.lastUsed + 1 < frame_) Evict(it);
    it = next;
  }
}

void SvgCache::FitScreen(int pixelWidth, int pixelHeight) {
  // Four bytes a pixel: a 1080 × 1920 window counts 8,294,400 bytes for each screen of art. The
  // new limit takes effect at the next EndFrame.
  limits_.maxBytes = static_cast<size_t>(std::max(pixelWidth, 1)) * static_cast<size_t>(std::max(pixelHeight, 1)) * 4 *
                     kScreensOfArt;
}

void SvgCache::EndFrame() {
  // Evicts the entry unused for longest until both limits hold. A frame that draws more than the
  // limits allow keeps it all.
  while (entries_.size() > limits_.maxTextures || bytes_ > limits_.maxBytes) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.lastUsed < frame_ && (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == entries_.end()) break;  // everything left was drawn this frame
    Evict(oldest);
  }
  // Prepared art was what one frame was expected to draw; what it did not draw is let go.
  if (preparedAdopted_) {
    for (auto& [key, surface] : prepared_) SDL_FreeSurface(surface);
    prepared_.clear();
    preparedAdopted_ = false;
  }
  // Frame 1 ends only once, so a running thread is never assigned over.
  if (renderer_ && frame_ == 1) StartReadingAhead();
  // Asks without waiting, so a slow disk does not hold up a frame. The exchange clears the flag,
  // so the adoption happens once; its acquire pairs with the reader's release and makes the filled
  // map visible here.
  if (readAheadDone_.exchange(false, std::memory_order_acquire)) AdoptReadAhead();
  ++frame_;
  rasterisedThisFrame_ = 0;
}
