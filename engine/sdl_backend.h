#pragma once
// The SDL2 window backend. A resizable window; the mouse is the finger (left button down,
// move and up become touch begin, move and end in design units). Keys and the buttons of
// any gamepad (SDL's game controllers, plugged in or out while the game runs) become key
// presses, the left stick the aim axis; Escape and the pad's B are the back key, and F11
// switches full screen. Each frame is drawn by the
// canvas straight into the pixels of a streaming texture; a software renderer stands in when
// there is no accelerated one.
#include <vector>

#include "engine/backend.h"

namespace engine {

class SdlBackend final : public Backend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool Open(const WindowOptions& window) override;
  bool PollEvents(Input& input, Screen& screen) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Canvas* BeginFrame() override;
  void EndFrame() override;
  void Close() override;
  bool HasFocus() const override { return focused_; }
  void SetTitle(const std::string& title) override;
  bool GetPlacement(Placement& placement) const override;
  bool SetPlacement(const Placement& placement) override;

  // Full screen on the window's display, or back to the window.
  void ToggleFullScreen();
  // Gamepads connected now.
  int PadCount() const { return static_cast<int>(pads_.size()); }

  // Whether the renderer is SDL's software one.
  bool IsSoftware() const { return software_; }

 private:
  void UpdateSize();
  bool EnsureTexture();
  void OpenPad(int deviceIndex);
  void ClosePad(int instanceId, Input& input);

  void* window_ = nullptr;    // SDL_Window
  void* renderer_ = nullptr;  // SDL_Renderer
  void* texture_ = nullptr;   // SDL_Texture, streaming ARGB8888 at the output size
  int width_ = 0;             // output size in pixels
  int height_ = 0;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  float pointScale_ = 1.0f;  // pixels per window point (high-density displays)
  bool software_ = false;
  bool sdlStarted_ = false;
  bool locked_ = false;
  bool mouseDown_ = false;
  bool focused_ = true;
  bool displayChanged_ = true;
  bool padsStarted_ = false;
  std::vector<void*> pads_;  // SDL_GameController, the open gamepads
  int stickStep_ = 0;  // the stick's last up (-1) or down (1) step, 0 once back  // the display's
                       // refresh rate is to be read (again)
  // The canvas over the locked pixels, kept while SDL hands out the same buffer.
  std::unique_ptr<Canvas> frame_;
  void* framePixels_ = nullptr;
  int framePitch_ = 0;
};

}  // namespace engine
