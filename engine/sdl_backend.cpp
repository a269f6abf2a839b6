#include "engine/sdl_backend.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"

namespace engine {

namespace {
SDL_Window* Win(void* p) {
  return static_cast<SDL_Window*>(p);
}
SDL_Renderer* Ren(void* p) {
  return static_cast<SDL_Renderer*>(p);
}
SDL_Texture* Tex(void* p) {
  return static_cast<SDL_Texture*>(p);
}

// A window size that shows the whole design on the first display, at most at design size.
void FitToDisplay(int& width, int& height) {
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
    width = Screen::kDesignWidth;
    height = Screen::kDesignHeight;
    return;
  }
  float k = std::min({1.0f, 0.92f * static_cast<float>(bounds.w) / Screen::kDesignWidth,
                      0.92f * static_cast<float>(bounds.h) / Screen::kDesignHeight});
  width = std::max(160, static_cast<int>(Screen::kDesignWidth * k));
  height = std::max(284, static_cast<int>(Screen::kDesignHeight * k));
}
}  // namespace

std::unique_ptr<Backend> CreateSdlBackend() {
  return std::make_unique<SdlBackend>();
}

SdlBackend::~SdlBackend() {
  Close();
}

bool SdlBackend::Open(const WindowOptions& window) {
  Close();
  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("window: cannot start SDL video: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  // With no display SDL falls back to a driver that draws nowhere: the game would run unseen
  // until killed. A driver chosen on purpose (SDL_VIDEODRIVER) is taken as it is.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const char* driver = SDL_GetCurrentVideoDriver();
  if ((chosen == nullptr || *chosen == '\0') && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    Log::Error(
        "window: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not "
        "set)");
    Close();
    return false;
  }
  displayChanged_ = true;
  int w = window.width;
  int h = window.height;
  if (w <= 0 || h <= 0) FitToDisplay(w, h);
  window_ = SDL_CreateWindow(window.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    Log::Error(std::string("window: cannot create the window: ") + SDL_GetError());
    Close();
    return false;
  }
  renderer_ = SDL_CreateRenderer(Win(window_), -1, SDL_RENDERER_ACCELERATED);
  software_ = false;
  if (renderer_ == nullptr) {
    renderer_ = SDL_CreateRenderer(Win(window_), -1, SDL_RENDERER_SOFTWARE);
    software_ = true;
  }
  if (renderer_ == nullptr) {
    Log::Error(std::string("window: no renderer: ") + SDL_GetError());
    Close();
    return false;
  }
  UpdateSize();
  if (!EnsureTexture()) {
    Close();
    return false;
  }
  return true;
}

bool SdlBackend::GetPlacement(Placement& placement) const {
  if (window_ == nullptr) return false;
  SDL_GetWindowPosition(Win(window_), &placement.x, &placement.y);
  SDL_GetWindowSize(Win(window_), &placement.width, &placement.height);
  return placement.width > 0 && placement.height > 0;
}

bool SdlBackend::SetPlacement(const Placement& placement) {
  constexpr int kMin = 200;
  constexpr int kMax = 16384;
  if (window_ == nullptr || placement.width < kMin || placement.height < kMin ||
      placement.width > kMax || placement.height > kMax) {
    return false;
  }
  // A display unplugged since: the window would stand where nobody sees it.
  const SDL_Rect wanted{placement.x, placement.y, placement.width, placement.height};
  bool seen = false;
  for (int i = 0; i < SDL_GetNumVideoDisplays() && !seen; ++i) {
    SDL_Rect bounds;
    SDL_Rect overlap;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &overlap)) {
      seen = overlap.w >= 100 && overlap.h >= 100;
    }
  }
  if (!seen) return false;
  SDL_SetWindowSize(Win(window_), placement.width, placement.height);
  SDL_SetWindowPosition(Win(window_), placement.x, placement.y);
  UpdateSize();
  return true;
}

void SdlBackend::UpdateSize() {
  int ow = 0;
  int oh = 0;
  if (SDL_GetRendererOutputSize(Ren(renderer_), &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
    SDL_GetWindowSize(Win(window_), &ow, &oh);
  }
  int pw = 0;
  int ph = 0;
  SDL_GetWindowSize(Win(window_), &pw, &ph);
  width_ = std::max(1, ow);
  height_ = std::max(1, oh);
  pointScale_ = pw > 0 ? static_cast<float>(width_) / static_cast<float>(pw) : 1.0f;
}

bool SdlBackend::EnsureTexture() {
  if (texture_ != nullptr && textureWidth_ == width_ && textureHeight_ == height_) return true;
  if (texture_ != nullptr) SDL_DestroyTexture(Tex(texture_));
  frame_.reset();
  framePixels_ = nullptr;
  // ARGB8888 is cairo's ARGB32 in native order. Frames are opaque, so no blending is needed
  // and premultiplied alpha never reaches SDL.
  texture_ = SDL_CreateTexture(Ren(renderer_), SDL_PIXELFORMAT_ARGB8888,
                               SDL_TEXTUREACCESS_STREAMING, width_, height_);
  if (texture_ == nullptr) {
    Log::Error(std::string("window: cannot create the frame texture: ") + SDL_GetError());
    textureWidth_ = textureHeight_ = 0;
    return false;
  }
  SDL_SetTextureBlendMode(Tex(texture_), SDL_BLENDMODE_NONE);
  textureWidth_ = width_;
  textureHeight_ = height_;
  return true;
}

bool SdlBackend::PollEvents(Input& input, Screen& screen) {
  if (window_ == nullptr) return false;
  bool open = true;
  SDL_Event e;
  auto toDesign = [&](int x, int y) {
    return screen.ToDesign(
        {static_cast<float>(x) * pointScale_, static_cast<float>(y) * pointScale_});
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
        if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) displayChanged_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
          // A finger never stays down while the window is away.
          mouseDown_ = false;
          input.Push({0, TouchPhase::Ended, input.Position()});
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
          mouseDown_ = true;
          input.Push({0, TouchPhase::Began, toDesign(e.button.x, e.button.y)});
        }
        break;
      case SDL_KEYDOWN:
        input.NoteActivity();
        // Escape is the keyboard's back key; a held key's repeats are not new presses.
        if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
            e.key.repeat == 0) {
          input.PressBack();
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_) input.Push({0, TouchPhase::Moved, toDesign(e.motion.x, e.motion.y)});
        input.NoteActivity();
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const float steps = static_cast<float>(e.wheel.y);
        input.TurnWheel(toDesign(x, y),
                        e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps);
        break;
      }
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          input.Push({0, TouchPhase::Ended, toDesign(e.button.x, e.button.y)});
        }
        break;
      default:
        break;
    }
  }
  if (screen.Width() != width_ || screen.Height() != height_) screen.SetSize(width_, height_);
  if (displayChanged_) {
    // The refresh rate of the display the window is on (0 when the display does not say).
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(Win(window_), &mode) == 0)
      screen.SetRefreshRate(mode.refresh_rate);
    displayChanged_ = false;
  }
  return open;
}

Canvas* SdlBackend::BeginFrame() {
  if (renderer_ == nullptr || locked_) return nullptr;
  if (!EnsureTexture()) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(Tex(texture_), nullptr, &pixels, &pitch) != 0) {
    Log::Error(std::string("window: cannot lock the frame texture: ") + SDL_GetError());
    return nullptr;
  }
  locked_ = true;
  if (!frame_ || pixels != framePixels_ || pitch != framePitch_) {
    frame_ = Canvas::WrapPixels(static_cast<std::uint8_t*>(pixels), width_, height_, pitch);
    framePixels_ = pixels;
    framePitch_ = pitch;
  } else {
    frame_->MarkDirty();
  }
  if (!frame_) {
    SDL_UnlockTexture(Tex(texture_));
    locked_ = false;
    Log::Error("window: the frame texture has an unusable pitch");
    return nullptr;
  }
  return frame_.get();
}

void SdlBackend::EndFrame() {
  if (!locked_) return;
  frame_->Pixels();  // finish the canvas's drawing before the pixels go back to SDL
  SDL_UnlockTexture(Tex(texture_));
  locked_ = false;
  SDL_RenderClear(Ren(renderer_));
  SDL_RenderCopy(Ren(renderer_), Tex(texture_), nullptr, nullptr);
  SDL_RenderPresent(Ren(renderer_));
}

void SdlBackend::SetTitle(const std::string& title) {
  if (window_ != nullptr) SDL_SetWindowTitle(Win(window_), title.c_str());
}

void SdlBackend::Close() {
  if (locked_) {
    SDL_UnlockTexture(Tex(texture_));
    locked_ = false;
  }
  frame_.reset();
  framePixels_ = nullptr;
  if (texture_ != nullptr) SDL_DestroyTexture(Tex(texture_));
  if (renderer_ != nullptr) SDL_DestroyRenderer(Ren(renderer_));
  if (window_ != nullptr) SDL_DestroyWindow(Win(window_));
  texture_ = renderer_ = window_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdlStarted_ = false;
  mouseDown_ = false;
}

}  // namespace engine
