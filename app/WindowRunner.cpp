#include "app/WindowRunner.h"

// The one file outside platform/ that talks to SDL: it owns the window and the frame loop.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/FrameMeter.h"
#include "platform/Application.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/WindowPlacement.h"
#include "platform/render/Renderer.h"
#include "platform/render/SvgCache.h"
#include "platform/ui/Canvas.h"

namespace {

constexpr float kMaxFrameSeconds = 0.1f;  // a long stall (dragging the window) is not played as one leap
constexpr int kMinWindowWidth = 135;  // a quarter of the canvas, still a window one can grab
constexpr int kMinWindowHeight = 240;

std::optional<KeyCode> KeyFor(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;  // Android's back key
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_F11: return KeyCode::F11;
    default: return std::nullopt;
  }
}

int MouseIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// A press and its release that arrive in the same frame would cancel out before the game saw
// them; the release is held back to the next frame.
class InputPump {
 public:
  explicit InputPump(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Set by Pump when the render device lost its textures.
  bool deviceReset = false;
  // Set by Pump when F3 was pressed: the frame-time overlay is shown or hidden.
  bool overlayToggled = false;

  // Returns false when the window asks to close.
  bool Pump() {
    deviceReset = false;
    overlayToggled = false;
    for (int i : heldMouse_) Input::SetMouseButton(i, false);
    for (KeyCode k : heldKeys_) Input::SetKey(k, false);
    heldMouse_.clear();
    heldKeys_.clear();
    pressedMouse_.fill(false);
    pressedKeys_.fill(false);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) open = Handle(e) && open;
    return open;
  }

 private:
  bool Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        return false;
      case SDL_WINDOWEVENT: Window(e.window.event); break;
      case SDL_RENDER_DEVICE_RESET: deviceReset = true; break;
      case SDL_APP_WILLENTERBACKGROUND: Application::SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: Application::SetPaused(false); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: Key(e.key); break;
      case SDL_MOUSEMOTION: MovePointer(); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: Button(e.button); break;
      case SDL_MOUSEWHEEL: {
        float notches = e.wheel.preciseY;
        Input::AddScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        break;
      }
      default: break;
    }
    return true;
  }

  static void Window(Uint8 event) {
    if (event == SDL_WINDOWEVENT_MINIMIZED || event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetPaused(true);
    if (event == SDL_WINDOWEVENT_RESTORED || event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetPaused(false);
  }

  void Key(const SDL_KeyboardEvent& e) {
    if (e.repeat) return;
    if (e.keysym.sym == SDLK_F3) {
      overlayToggled = overlayToggled || e.type == SDL_KEYDOWN;
      return;
    }
    std::optional<KeyCode> key = KeyFor(e.keysym.sym);
    if (!key) return;
    size_t i = static_cast<size_t>(*key);
    if (e.type == SDL_KEYDOWN) {
      Input::SetKey(*key, true);
      pressedKeys_[i] = true;
    } else if (pressedKeys_[i]) {
      heldKeys_.push_back(*key);
    } else {
      Input::SetKey(*key, false);
    }
  }

  void Button(const SDL_MouseButtonEvent& e) {
    MovePointer();
    int i = MouseIndex(e.button);
    if (i < 0) return;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
      Input::SetMouseButton(i, true);
      pressedMouse_[static_cast<size_t>(i)] = true;
    } else if (pressedMouse_[static_cast<size_t>(i)]) {
      heldMouse_.push_back(i);
    } else {
      Input::SetMouseButton(i, false);
    }
  }

  // SDL also rewrites event coordinates for the logical size; the window position of the mouse
  // state is converted here once, the documented way.
  void MovePointer() {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
    Input::SetMousePosition({lx, ly});
  }

  SDL_Renderer* renderer_;
  std::array<bool, Input::kMouseButtons> pressedMouse_{};
  std::array<bool, Input::kKeyCount> pressedKeys_{};
  std::vector<int> heldMouse_;
  std::vector<KeyCode> heldKeys_;
};

// The portrait canvas at its own size when the display has room, else scaled to fit.
void DefaultWindowSize(int& w, int& h) {
  w = static_cast<int>(Canvas::kScreenWidth);
  h = static_cast<int>(Canvas::kScreenHeight);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
  float room = std::min(usable.h * 0.92f / h, usable.w * 0.92f / w);
  if (room < 1) {
    w = std::max(kMinWindowWidth, static_cast<int>(w * room));
    h = std::max(kMinWindowHeight, static_cast<int>(h * room));
  }
}

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path) {
  // The viewport in physical pixels: the canvas without the letterbox bars.
  SDL_Rect logical;
  SDL_RenderGetViewport(renderer, &logical);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer, &sx, &sy);
  SDL_Rect area{static_cast<int>(logical.x * sx), static_cast<int>(logical.y * sy), static_cast<int>(logical.w * sx),
                static_cast<int>(logical.h * sy)};
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
            IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) Log::Error("could not save the screenshot ", path, ": ", SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

// Keeps the window's state and Application::fullscreen agreeing, and remembers the windowed
// geometry (a full-screen window's own size is the display's, not the one to come back to).
class WindowState {
 public:
  explicit WindowState(SDL_Window* window) : window_(window) { RememberWindowed(); }

  void Apply() {
    bool now = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (Application::fullscreen != applied_) {
      if (SDL_SetWindowFullscreen(window_, Application::fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("cannot switch full screen: ", SDL_GetError());
      applied_ = Application::fullscreen;
      if (!applied_) {
        // Back to the window the player had; window managers answer a switch late, so what the
        // window reports is not taken as the player's own size for a moment.
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      }
      settleFrames_ = kSettleFrames;
      return;
    }
    if (settleFrames_ > 0) {
      --settleFrames_;
      return;
    }
    if (now != applied_) Application::fullscreen = applied_ = now;  // the system's own control
    if (!now) RememberWindowed();
  }

  WindowPlacement placement() const { return {windowed_, applied_}; }

 private:
  void RememberWindowed() {
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
      return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }

  static constexpr int kSettleFrames = 30;
  SDL_Window* window_;
  PixelRect windowed_;
  bool applied_ = false;
  int settleFrames_ = 0;
};

std::vector<PixelRect> UsableDisplays() {
  std::vector<PixelRect> out;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

// Where the window opens: where it was last time, else centred at its default size.
WindowPlacement OpeningPlacement(const WindowOptions& options) {
  WindowPlacement p;
  DefaultWindowSize(p.window.w, p.window.h);
  p.window.x = p.window.y = SDL_WINDOWPOS_CENTERED;
  if (options.placementPath.empty() || !options.screenshotPath.empty()) return p;
  std::string error;
  std::optional<WindowPlacement> saved = WindowPlacement::Load(options.placementPath, error);
  if (!error.empty()) Log::Warning(error);
  if (!saved) return p;
  return saved->FitTo(UsableDisplays(), kMinWindowWidth, kMinWindowHeight);
}

struct SdlSession {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~SdlSession() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

int Fail(const char* what) {
  Log::Error(what, ": ", SDL_GetError());
  return 1;
}

// Sleeps off what is left of the frame's time at the target rate (vsync may be off or faster).
void PaceFrame(Uint64 frameStart) {
  int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
  double period = 1.0 / fps;
  double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
  if (spent < period - 0.001) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
}

// The canvas's area in physical pixels, without the letterbox bars.
double CanvasPixels(SDL_Renderer* renderer) {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer, &sx, &sy);
  return static_cast<double>(Canvas::kScreenWidth * sx) * (Canvas::kScreenHeight * sy);
}

// Milliseconds after main of each step of the start, for --stats: which of them the first frame
// waits for.
class StartSteps {
 public:
  explicit StartSteps(std::chrono::steady_clock::time_point started) : started_(started) {}
  void Mark(const char* step) {
    if (count_ == kSteps) return;
    steps_[count_++] = {step, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count()};
  }
  void Print() const {
    std::printf("start, ms after main:");
    for (int i = 0; i < count_; ++i) std::printf("%s %s %.1f", i ? "," : "", steps_[i].name, steps_[i].ms);
    std::printf("\n");
  }

 private:
  static constexpr int kSteps = 8;
  struct Step {
    const char* name;
    double ms;
  };
  std::chrono::steady_clock::time_point started_;
  std::array<Step, kSteps> steps_{};
  int count_ = 0;
};

}  // namespace

int RunWindow(const WindowOptions& options) {
  StartSteps steps(options.started);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("cannot start SDL video");
  SdlSession sdl;
  steps.Mark("video");

  WindowPlacement opening = OpeningPlacement(options);
  const PixelRect& at = opening.window;
  sdl.window = SDL_CreateWindow(options.title.c_str(), at.x, at.y, at.w, at.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdl.window) return Fail("cannot open the window");
  SDL_SetWindowMinimumSize(sdl.window, kMinWindowWidth, kMinWindowHeight);
  if (options.windowOpened) {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(sdl.window, &w, &h);
    options.windowOpened(std::min(w / Canvas::kScreenWidth, h / Canvas::kScreenHeight));
  }
  steps.Mark("window");
  WindowState windowState(sdl.window);
  sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl.renderer) return Fail("cannot create a renderer");
  if (SDL_RenderSetLogicalSize(sdl.renderer, static_cast<int>(Canvas::kScreenWidth), static_cast<int>(Canvas::kScreenHeight)) != 0)
    return Fail("cannot set the logical canvas size");
  steps.Mark("renderer");
  std::unique_ptr<PreparedArt> art;
  if (options.awaitContent && !options.awaitContent(art)) return 1;
  steps.Mark("content");
  Application::fullscreen = opening.fullscreen;

  Renderer renderer(sdl.renderer, options.assetsDir);
  renderer.AdoptArt(std::move(art));
  InputPump input(sdl.renderer);
  Uint64 last = SDL_GetPerformanceCounter();
  double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  bool saved = false;
  int frame = 0;
  FrameMeter meter;
  const Scene* shown = nullptr;
  const int rasterThreads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 8);
  bool overlay = false;
  while (options.frames < 0 || frame < options.frames) {
    Uint64 start = SDL_GetPerformanceCounter();
    meter.Begin();
    if (!input.Pump() || Application::quitRequested()) break;
    overlay = overlay != input.overlayToggled;
    windowState.Apply();
    if (input.deviceReset) renderer.ReleaseTextures();
    if (Application::isPaused()) {
      // Minimised or in the background the game does not run, as on a phone; the picture is
      // kept up and the loop waits for the window to come back.
      if (Scene* scene = Scene::Current()) renderer.Draw(*scene);
      SDL_RenderPresent(sdl.renderer);
      SDL_WaitEventTimeout(nullptr, 100);
      last = SDL_GetPerformanceCounter();
      continue;
    }
    float dt = options.fixedStep > 0 ? static_cast<float>(options.fixedStep)
                                     : std::min(kMaxFrameSeconds, static_cast<float>(static_cast<double>(start - last) / freq));
    last = start;
    Engine::Frame(dt);
    // A frame that shows a scene for the first time draws most of its art new: it is
    // rasterised on several threads at once before the frame draws it.
    bool sceneChanged = false;
    if (Scene* scene = Scene::Current(); scene && scene != shown) {
      renderer.PrepareArt(*scene, rasterThreads);
      sceneChanged = shown != nullptr;
      shown = scene;
      meter.SceneShown();
    }
    meter.Mark(FrameStats::Phase::Update);
    if (Scene* scene = Scene::Current()) renderer.Draw(*scene);
    // Little of the old scene's art comes back: it goes before the driver renders the new
    // scene's first frame, the moment the driver takes the most memory.
    if (sceneChanged) renderer.LetGoOfUndrawnArt();
    if (overlay) renderer.DrawOverlay(meter.OverlayText());
    meter.Mark(FrameStats::Phase::Draw);
    if (frame == 0) steps.Mark("first frame drawn");
    meter.AddDraws(renderer.lastFrameCounts(), CanvasPixels(sdl.renderer));
    ++frame;
    if (frame == options.frames && !options.screenshotPath.empty())
      saved = SaveScreenshot(sdl.renderer, options.screenshotPath);  // before Present, which may discard the picture
    SDL_RenderPresent(sdl.renderer);
    meter.Mark(FrameStats::Phase::Present);
    if (frame == 1) steps.Mark("on screen");
    meter.End();
    // The sound card opens after the first frame is on screen, on a worker thread; a machine
    // without one still plays silently.
    if (frame == 1) AudioPlayer::Instance().OpenMixerDeviceInBackground();
    PaceFrame(start);
  }
  // Stopped before the frame count (or none asked for): the screenshot shows the scene as it is now.
  if (!options.screenshotPath.empty() && !saved) {
    if (Scene* scene = Scene::Current()) renderer.Draw(*scene);
    saved = SaveScreenshot(sdl.renderer, options.screenshotPath);
  }
  Application::NotifyQuit();
  AudioPlayer::Instance().Shutdown();  // before SDL stops under it
  if (options.stats) {
    std::fputs(meter.Report().c_str(), stdout);
    Renderer::Stats r = renderer.stats();
    std::printf("art rasterised %llu times, text blocks rendered %llu times\n",
                static_cast<unsigned long long>(r.rasterisations), static_cast<unsigned long long>(r.textRenders));
    std::printf("scene at the end: %s\n", Scene::Current() ? Scene::Current()->name().c_str() : "none");
    steps.Print();
  }
  if (!options.placementPath.empty() && options.screenshotPath.empty()) {
    std::string error;
    if (!windowState.placement().Save(options.placementPath, error))
      Log::Warning(error, "; the window opens at its default place next time");
  }
  return options.screenshotPath.empty() || saved ? 0 : 1;
}
