// Drawing a busy screen into an offscreen software renderer: an idle frame (everything cached)
// and a frame in which one counter text changes. "allocs/frame" counts heap allocations made by
// drawing; an idle frame should make none.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "bench/AllocationCounter.h"

namespace {

// The field order matters: the software renderer is created from the surface declared above it and
// draws into that memory. The constructor builds the whole scene and draws it once, so both
// benchmarks start from a frame that has already been on the surface.
struct Offscreen {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  std::filesystem::path assets = std::filesystem::temp_directory_path() / "idle-render-bench";
  std::unique_ptr<Renderer> renderer;
  Scene scene{"Bench"};
  Text* counter = nullptr;

  Offscreen() {
    // The temporary stream closes at the end of its statement, so the card is complete on disk
    // before the renderer is given the folder.
    std::filesystem::create_directories(assets / "art/bench");
    std::ofstream(assets / "art/bench/card.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60'><rect width='100' height='60' rx='12' "
           "fill='#f4c542' stroke='#7a4b12' stroke-width='4'/></svg>";
    renderer = std::make_unique<Renderer>(sdl, assets.string());
    scene.CreateGameObject("Camera")->AddComponent<Camera>();
    for (int i = 0; i < 40; ++i) {
      auto* s = scene.CreateGameObject("Floor")->AddComponent<SpriteRenderer>();
      // Bars 0.2 high at steps of 0.25 run from y -4.5 to 5.25 and leave gaps of 0.05.
      s->transform()->localPosition = {0, -4.5f + i * 0.25f, 0};
      s->size = {4, 0.2f};
      s->cornerRadius = 0.05f;
      s->sortingOrder = i % 3;
    }
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    for (int i = 0; i < 30; ++i) {
      GameObject* row = scene.CreateGameObject("Row", canvas);
      row->AddComponent<RectTransform>()->Place({0.5f, 1}, {0, -20.f - i * 30}, {480, 28});
      auto* image = row->AddComponent<Image>();
      image->sprite = "bench/card";
      GameObject* label = scene.CreateGameObject("Label", row);
      label->AddComponent<RectTransform>()->Stretch();
      auto* text = label->AddComponent<Text>();
      // Row i = 2 reads "Kitchen 3" followed by "74K" in its own colour, so each label mixes plain
      // and tagged text.
      text->text = "Kitchen " + std::to_string(i + 1) + " <color=#00B5FFFF>" + std::to_string(i * 37) + "K</color>";
      text->fontSize = 20;
      text->outline = true;
      if (i == 0) counter = text;
    }
    // This draw takes the first-use work out of the timed loops.
    renderer->Draw(scene);
  }
  // Teardown runs against the order of creation: the Renderer lets go of the SDL renderer before
  // that is destroyed, and the surface goes after the renderer that draws into it.
  ~Offscreen() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(assets);
  }
};

void BM_IdleFrame(benchmark::State& state) {
  Offscreen o;
  // Read after the set-up, so building the scene and its first draw are not counted.
  long before = HeapAllocations();
  for (auto _ : state) o.renderer->Draw(o.scene);
  state.counters["allocs/frame"] = static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond);

void BM_FrameWithChangingCounter(benchmark::State& state) {
  Offscreen o;
  long value = 0;
  for (auto _ : state) {
    // The growing number makes the text differ from the previous frame on each pass: "Cash 1",
    // "Cash 2" and so on.
    o.counter->text = "Cash " + std::to_string(++value);
    o.renderer->Draw(o.scene);
  }
}
BENCHMARK(BM_FrameWithChangingCounter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
