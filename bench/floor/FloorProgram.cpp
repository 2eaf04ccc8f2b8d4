// The floor the window's budget is measured against: a 540 × 960 window on the renderer the
// game asks for, presenting cleared frames at 60 a second and nothing else. It prints what the
// game's --stats prints about the process (CPU per frame, peak memory, the moment the first
// frame was on screen), so the two runs compare line by line.
//
//   floor-program [FRAMES]     (default 600)

#include <SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "floor-program: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "floor-program: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer, 540, 960);
  double firstFrame = 0, cpuAtFirst = 0;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  for (int frame = 0; frame < frames; ++frame) {
    Uint64 start = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 135, 206, 235, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (frame == 0) {
      firstFrame = Now();
      cpuAtFirst = CpuSeconds();
    }
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
    if (spent < 1.0 / 60 - 0.001) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  std::printf("first frame at %.6f (unix seconds)\n", firstFrame);
  std::printf("process CPU per frame after the first: %.3f ms over %d frames\n",
              (CpuSeconds() - cpuAtFirst) * 1e3 / (frames > 1 ? frames - 1 : 1), frames - 1);
  std::printf("peak memory: %.1f MB\n", static_cast<double>(u.ru_maxrss) / 1024.0);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
