// The loading screen is the first picture of a first start, when the graphics driver still
// compiles a shader for each kind of draw it meets before that picture can show.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Scene.h"
#include "platform/render/DrawCounts.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "scenes/ServicesUi.h"

namespace scenes_test {
namespace {

TEST(LoadingScreenTest, IsArtAndTextOverTheCameraClearWithNoPlainColourDraw) {
  const int w = static_cast<int>(Canvas::kScreenWidth), h = static_cast<int>(Canvas::kScreenHeight);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr) << SDL_GetError();
  Scene loading{"Loading"};
  BuildLoadingScene(loading);
  Scene::SetCurrent(&loading);
  {
    Renderer renderer(sdl, IDLE_ASSETS_DIR);
    renderer.Draw(loading);
    SDL_RenderPresent(sdl);
    const DrawCounts& counts = renderer.lastFrameCounts();
    EXPECT_EQ(counts.Draws(DrawKind::UiFill) + counts.Draws(DrawKind::WorldFill), 0u);
    EXPECT_GT(counts.Draws(DrawKind::UiArt), 0u);
    EXPECT_GT(counts.Draws(DrawKind::UiText), 0u);
    // A corner that no art covers shows the clear: the loading orange.
    uint32_t corner = static_cast<const uint32_t*>(surface->pixels)[(h - 3) * surface->pitch / 4 + 2];
    EXPECT_EQ(corner & 0xFFFFFF, 0xFFB84Du);
  }
  Scene::SetCurrent(nullptr);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace scenes_test
