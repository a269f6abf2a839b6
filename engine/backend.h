#pragma once
// The backend: the short list of things the loop needs from a window system. Two
// implementations exist, an SDL2 window (CreateSdlBackend) and headless (HeadlessBackend),
// and nothing above the engine knows which one runs.
#include <memory>
#include <string>

namespace engine {

class Canvas;
class Input;
class Screen;

struct WindowOptions {
  std::string title = "Ninefold";
  int width = 640;  // pixels; 0 picks a size that fits the display
  int height = 1136;
};

// Where a window stands on the desktop.
struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the window; false (with one error log line) when it cannot.
  virtual bool Open(const WindowOptions& window) = 0;
  // Moves pending window events into `input` as touches in design units (through `screen`)
  // and keeps `screen` at the window size. False once the window has been asked to close.
  virtual bool PollEvents(Input& input, Screen& screen) = 0;
  // Window size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Starts a frame: a canvas of the window's pixel size on which the whole frame is drawn;
  // nullptr when there is nothing to draw on (the frame is then skipped).
  virtual Canvas* BeginFrame() = 0;
  // Shows what was drawn since BeginFrame.
  virtual void EndFrame() = 0;
  // Closes the window; further calls do nothing.
  virtual void Close() = 0;
  // Whether the window has the keyboard focus (the player is looking at it); a backend
  // without a window always has it.
  virtual bool HasFocus() const { return true; }
  // Replaces the window's title; nothing without a window.
  virtual void SetTitle(const std::string& /*title*/) {}
  // The window's place and size on the desktop (screen coordinates); false without a window.
  virtual bool GetPlacement(Placement& /*placement*/) const { return false; }
  // Moves and sizes the window, unless that would put it off every display; false then.
  virtual bool SetPlacement(const Placement& /*placement*/) { return false; }
};

// The SDL2 window: resizable, the mouse is the finger.
std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace engine
