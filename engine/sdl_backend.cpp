/*
 * Runs the game in an SDL2 window: it turns SDL events into touches, keys and stick values, and
 * shows frames that a canvas draws straight into a streaming texture. Once the window is open, the
 * loop polls events, then brackets its drawing between beginning and ending a frame. A resize only
 * records the new pixel size; the screen learns it after the event queue is drained, and the
 * texture is rebuilt when the next frame begins. Window coordinates and pixels can differ, so
 * pointer positions are scaled to pixels before they are mapped to the design. Closing releases
 * whatever was set up, including after an opening that failed half way.
 */
#include "engine/sdl_backend.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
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

// The game's key for a keyboard key; false for keys the game does not use.
bool GameKey(SDL_Keycode code, Key& key) {
  switch (code) {
    case SDLK_LEFT:
    case SDLK_a:
      key = Key::Left;
      return true;
    case SDLK_RIGHT:
    case SDLK_d:
      key = Key::Right;
      return true;
    case SDLK_UP:
      key = Key::Up;
      return true;
    case SDLK_DOWN:
      key = Key::Down;
      return true;
    case SDLK_TAB:
      key = Key::Tab;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      key = Key::Enter;
      return true;
    case SDLK_SPACE:
      key = Key::Space;
      return true;
    case SDLK_p:
      key = Key::Pause;
      return true;
    case SDLK_m:
      key = Key::Mute;
      return true;
    default:
      break;
  }
  // Both the key codes and the tool keys run consecutively, so the distance from 1 picks the tool:
  // the 3 key is 2 past SDLK_1 and gives Tool3. Reordering the Key enumerators would break this.
  if (code >= SDLK_1 && code <= SDLK_6) {
    key = static_cast<Key>(static_cast<int>(Key::Tool1) + (code - SDLK_1));
    return true;
  }
  if (code >= SDLK_KP_1 && code <= SDLK_KP_6) {
    key = static_cast<Key>(static_cast<int>(Key::Tool1) + (code - SDLK_KP_1));
    return true;
  }
  return false;
}

// Keys whose held repeats are further presses: the aim turns on while an arrow is held.
bool Repeats(Key key) {
  return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
}

// The game's key for a gamepad button; false for buttons the game does not use (B and Back
// are the back key, handled apart).
bool PadKey(std::uint8_t button, Key& key) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      key = Key::PadA;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      key = Key::PadStart;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      key = Key::PadLeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      key = Key::PadRightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      key = Key::Left;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      key = Key::Right;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      key = Key::Up;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      key = Key::Down;
      return true;
    default:
      return false;
  }
}

// A stick axis as -1..1 with a dead zone around the centre, rescaled to start at 0 past it.
float StickValue(std::int16_t raw) {
  constexpr float kDeadZone = 0.25f;
  // The lowest raw value, -32768, divides to slightly less than -1, hence the clamp.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::fabs(v) < kDeadZone) return 0.0f;
  // Taking the dead zone off first avoids a jump at its edge: a raw 16384 is about 0.5 and becomes
  // (0.5 - 0.25) / 0.75, about 0.33, while full deflection still gives 1.
  return (v > 0 ? v - kDeadZone : v + kDeadZone) / (1.0f - kDeadZone);
}

// A window size that shows the whole design on the first display, at most at design size.
void FitToDisplay(int& width, int& height) {
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
    width = Screen::kDesignWidth;
    height = Screen::kDesignHeight;
    return;
  }
  // One factor for both axes keeps the design's proportions, with 8% of the display left free. A
  // usable area of 1920 x 1080 gives k = 993.6 / 1136, about 0.875, and so a window of 559 x 993.
  float k = std::min({1.0f, 0.92f * static_cast<float>(bounds.w) / Screen::kDesignWidth,
                      0.92f * static_cast<float>(bounds.h) / Screen::kDesignHeight});
  // The floor of 160 x 284 is a quarter of the design size on both axes, so even the smallest
  // window keeps its shape.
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

// Starts from a closed state, so it can also reopen. Once video has started, each failure goes
// through Close, which releases only the pieces that were reached.
bool SdlBackend::Open(const WindowOptions& window) {
  Close();
  // SDL_MAIN_HANDLED leaves the program its own main, so SDL has to be told that start-up is done
  // before it is initialised.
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
  // An SDL_VIDEODRIVER that is set but empty counts as no choice.
  if ((chosen == nullptr || *chosen == '\0') && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    Log::Error(
        "window: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not "
        "set)");
    Close();
    return false;
  }
  // Makes the first PollEvents read the refresh rate without waiting for the window to change
  // displays.
  displayChanged_ = true;
  // Gamepads are a bonus: without the subsystem the game plays with the mouse and keys. A pad
  // plays even while the window lacks the keyboard focus: a couch set-up without a window
  // manager (or a test's virtual pad) never gives it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!padsStarted_) Log::Warning(std::string("window: no gamepads: ") + SDL_GetError());
  int w = window.width;
  int h = window.height;
  // One missing dimension discards both, so a width given without a height is not kept.
  if (w <= 0 || h <= 0) FitToDisplay(w, h);
  window_ = SDL_CreateWindow(window.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    Log::Error(std::string("window: cannot create the window: ") + SDL_GetError());
    Close();
    return false;
  }
  // Index -1 takes the first render driver that supports the flags. Software rendering is tried
  // only when no accelerated renderer can be made.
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
  // Has to come before EnsureTexture, which creates the texture at the size measured here.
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

// Answers false and leaves the window as it was when the size is out of range or too little of it
// would show. Position and size are in window coordinates, the same units GetPlacement reports.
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
      // Each display is judged alone; parts on two displays are not added up. On a single 1920 x
      // 1080 display at the origin, a 500 wide window at x = 1850 shows only 70 columns and is
      // refused.
      seen = overlap.w >= 100 && overlap.h >= 100;
    }
  }
  if (!seen) return false;
  SDL_SetWindowSize(Win(window_), placement.width, placement.height);
  SDL_SetWindowPosition(Win(window_), placement.x, placement.y);
  UpdateSize();
  return true;
}

// Measures the drawable area in pixels and the window in its own coordinates. If 1280 pixels cover
// a window 640 wide, pointScale_ is 2 and a mouse x of 100 means pixel 200.
void SdlBackend::UpdateSize() {
  int ow = 0;
  int oh = 0;
  if (SDL_GetRendererOutputSize(Ren(renderer_), &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
    SDL_GetWindowSize(Win(window_), &ow, &oh);
  }
  int pw = 0;
  int ph = 0;
  SDL_GetWindowSize(Win(window_), &pw, &ph);
  // Keeps both sizes at 1 or more, as the texture and Screen::SetSize need.
  width_ = std::max(1, ow);
  height_ = std::max(1, oh);
  pointScale_ = pw > 0 ? static_cast<float>(width_) / static_cast<float>(pw) : 1.0f;
}

bool SdlBackend::EnsureTexture() {
  if (texture_ != nullptr && textureWidth_ == width_ && textureHeight_ == height_) return true;
  if (texture_ != nullptr) SDL_DestroyTexture(Tex(texture_));
  // The canvas draws into the old texture's pixels. Dropping it makes BeginFrame wrap the new
  // ones, even if they happen to have the same address and pitch.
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

// Answers false once the window is gone or was asked to close, but still drains the queue first.
// The left mouse button plays finger 0, and mouseDown_ pairs each Began with one Ended.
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
          // A focus event carries no position, so the touch ends where the input last saw it. The
          // button's later release is then ignored, because mouseDown_ is already false.
          input.Push({0, TouchPhase::Ended, input.Position()});
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
          mouseDown_ = true;
          input.Push({0, TouchPhase::Began, toDesign(e.button.x, e.button.y)});
        }
        break;
      case SDL_KEYDOWN: {
        input.NoteActivity();
        const SDL_Keycode code = e.key.keysym.sym;
        // Escape is the keyboard's back key; a held key's repeats are not new presses.
        if ((code == SDLK_ESCAPE || code == SDLK_AC_BACK) && e.key.repeat == 0) {
          input.PressBack();
        } else if (code == SDLK_F11 && e.key.repeat == 0) {
          ToggleFullScreen();
        } else if (Key key; GameKey(code, key) && (e.key.repeat == 0 || Repeats(key))) {
          input.PushKey({key, (e.key.keysym.mod & KMOD_SHIFT) != 0});
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // For an added pad SDL sends a device index, but for a removed one an instance id, so the
        // two handlers take different numbers. Pads plugged in before the start are announced by
        // this event too.
        OpenPad(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(e.cdevice.which, input);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        input.NoteActivity();
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
            e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
          input.PressBack();
        } else if (Key key; PadKey(e.cbutton.button, key)) {
          input.PushKey({key, false});
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
          input.SetAimAxis(StickValue(e.caxis.value));
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
          // Pushed up or down, the stick steps the focus as the pad's arrows do, once per push.
          const float v = StickValue(e.caxis.value);
          // Two thresholds stop a wobbling stick from stepping twice: 0.7 sends one Down, a slip
          // to 0.5 and back sends nothing, and only a value under 0.3 arms the next step. SDL's y
          // axis grows downwards, so negative means Up.
          if (stickStep_ == 0 && std::fabs(v) > 0.6f) {
            stickStep_ = v < 0 ? -1 : 1;
            input.PushKey({stickStep_ < 0 ? Key::Up : Key::Down, false});
          } else if (std::fabs(v) < 0.3f) {
            stickStep_ = 0;
          }
        }
        break;
      case SDL_MOUSEMOTION:
        // Without the button held, a motion counts only as activity and moves no finger.
        if (mouseDown_) input.Push({0, TouchPhase::Moved, toDesign(e.motion.x, e.motion.y)});
        input.NoteActivity();
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const float steps = static_cast<float>(e.wheel.y);
        // A flipped wheel, as with natural scrolling, reports the opposite sign; negating it gives
        // the same direction on every set-up.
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
  // Done once after the loop, so a burst of resize events recomputes the layout a single time.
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

// A non-null canvas must be followed by EndFrame: until then the texture stays locked and further
// calls answer null. SDL does not promise that locked pixels still hold the last frame, so each
// frame has to be drawn in full.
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
  // The wrapper is reused while SDL hands out the same memory and row length, and rebuilt as soon
  // as either changes.
  if (!frame_ || pixels != framePixels_ || pitch != framePitch_) {
    frame_ = Canvas::WrapPixels(static_cast<std::uint8_t*>(pixels), width_, height_, pitch);
    framePixels_ = pixels;
    framePitch_ = pitch;
  } else {
    frame_->MarkDirty();
  }
  if (!frame_) {
    // Without this unlock, locked_ would stay set and every later BeginFrame would be refused.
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
  // With no rectangles given, the texture is stretched over the whole output, so a frame begun
  // before a resize still fills the window.
  SDL_RenderCopy(Ren(renderer_), Tex(texture_), nullptr, nullptr);
  SDL_RenderPresent(Ren(renderer_));
}

void SdlBackend::ToggleFullScreen() {
  if (window_ == nullptr) return;
  // The desktop flag contains the plain full-screen bit, so either kind of full screen counts as
  // full and is switched back to a window.
  const bool full = (SDL_GetWindowFlags(Win(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(Win(window_), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Warning(std::string("window: cannot change to full screen: ") + SDL_GetError());
  }
  UpdateSize();
}

void SdlBackend::OpenPad(int deviceIndex) {
  if (!padsStarted_ || !SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad == nullptr) {
    Log::Warning(std::string("window: cannot open a gamepad: ") + SDL_GetError());
    return;
  }
  // Device indices shift as pads come and go. The instance id stays with a pad while it is
  // connected, so it is what identifies one here and in ClosePad.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  for (void* open : pads_) {
    if (SDL_JoystickInstanceID(
            SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(open))) == id) {
      SDL_GameControllerClose(pad);  // opened twice: SDL counts the references
      return;
    }
  }
  pads_.push_back(pad);
  Log::Info(std::string("window: gamepad connected: ") + SDL_GameControllerName(pad));
}

// An id that matches no open pad changes nothing. The erase invalidates the iterator, so the
// function returns from inside the loop.
void SdlBackend::ClosePad(int instanceId, Input& input) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    auto* pad = static_cast<SDL_GameController*>(*it);
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != instanceId) continue;
    SDL_GameControllerClose(pad);
    pads_.erase(it);
    // An unplugged stick aims no more.
    input.SetAimAxis(0.0f);
    stickStep_ = 0;
    Log::Info("window: gamepad disconnected");
    return;
  }
}

void SdlBackend::SetTitle(const std::string& title) {
  if (window_ != nullptr) SDL_SetWindowTitle(Win(window_), title.c_str());
}

// Tests each handle before releasing it and clears it afterwards, so a second call, such as the
// destructor's after a failed Open, finds nothing left to free.
void SdlBackend::Close() {
  if (locked_) {
    SDL_UnlockTexture(Tex(texture_));
    locked_ = false;
  }
  frame_.reset();
  framePixels_ = nullptr;
  // Goes from the innermost piece outwards: destroying a renderer also frees its textures, so the
  // texture handle must be released before it.
  if (texture_ != nullptr) SDL_DestroyTexture(Tex(texture_));
  if (renderer_ != nullptr) SDL_DestroyRenderer(Ren(renderer_));
  if (window_ != nullptr) SDL_DestroyWindow(Win(window_));
  texture_ = renderer_ = window_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
  // Pads are closed while their subsystem is still running, since quitting it would invalidate the
  // handles.
  for (void* pad : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  pads_.clear();
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  padsStarted_ = false;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdlStarted_ = false;
  // Keeps a reopened window from starting with a finger still down.
  mouseDown_ = false;
}

}  // namespace engine
