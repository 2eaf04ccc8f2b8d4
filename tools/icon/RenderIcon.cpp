// Renders an SVG to a square PNG with SDL2_image's nanosvg, the rasteriser the game draws its art
// with, so the desktop icons look exactly like the picture in the game.
//
//   RenderIcon INPUT.svg SIZE OUTPUT.png

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: RenderIcon INPUT.svg SIZE OUTPUT.png\n");
    return 2;
  }
  int size = std::atoi(argv[2]);
  if (size <= 0 || size > 4096) {
    std::fprintf(stderr, "RenderIcon: SIZE needs a whole number from 1 to 4096, got '%s'\n", argv[2]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "RenderIcon: cannot open %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (!picture) {
    std::fprintf(stderr, "RenderIcon: cannot read %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  int status = IMG_SavePNG(picture, argv[3]) == 0 ? 0 : 1;
  if (status) std::fprintf(stderr, "RenderIcon: cannot write %s: %s\n", argv[3], IMG_GetError());
  SDL_FreeSurface(picture);
  return status;
}
