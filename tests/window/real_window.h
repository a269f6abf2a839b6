#pragma once
// The real game in a real window: a virtual X server of the test's own (Xvfb, display chosen
// with -displayfd so that parallel runs never collide), the `ninefold` program started on it,
// real input through XTest (xdotool), and the window's picture as the X server holds it (not
// the game's own screenshot). Every wait is on the program's state (a line it prints, the
// picture it shows) with a deadline, never a fixed sleep.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/vector2.h"

namespace realwindow {

using Clock = std::chrono::steady_clock;
using engine::Vector2;

// The X server's picture of a window: 0xRRGGBB per pixel.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  // Pixels that differ from `other` inside the rectangle (window pixels).
  int Differences(const Picture& other, int x, int y, int w, int h) const;
};

class XServer {
 public:
  XServer() = default;
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Starts Xvfb on a free display of a 1280 x 1280 screen and connects to it; false (with
  // `error`) when that fails (for example Xvfb is not installed).
  bool Start(std::string& error);
  // ":N".
  const std::string& Name() const { return name_; }
  void* display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  void* display_ = nullptr;
};

// One run of the game on the X server.
class Game {
 public:
  // Starts the program with `args`; its standard error is appended to the file `errPath`.
  Game(XServer& server, std::vector<std::string> args, const std::string& errPath);
  ~Game();  // kills the program if it still runs
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool Running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Waits for the next line printed on standard output that is a JSON object accepted by
  // `accept` (lines before it are kept in `Lines()`); none at the deadline.
  std::optional<nlohmann::json> WaitLine(const std::function<bool(const nlohmann::json&)>& accept,
                                         std::chrono::milliseconds timeout);
  // The next trace line of the event `name` ("ready", "launch") or the result line ("result").
  std::optional<nlohmann::json> WaitEvent(const std::string& name,
                                          std::chrono::milliseconds timeout);
  // Every line read so far.
  const std::vector<std::string>& Lines() const { return lines_; }
  // Reads what the program printed so far without waiting.
  void Drain();

  // Finds the mapped window named "Ninefold" that this run made, and its place on the screen.
  bool FindWindow(std::chrono::milliseconds timeout);
  // Window geometry in screen pixels.
  int X() const { return x_; }
  int Y() const { return y_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The window as the test sees it and the windows the X server holds, for a failure's report.
  std::string Describe() const;
  // Refreshes the geometry (after a resize).
  void UpdateGeometry();

  // The design area inside the window, as the game fits it: scale and offset.
  float Scale() const;
  Vector2 Offset() const;
  // Screen pixel of a design point (640 x 1136 units).
  Vector2 ScreenOf(Vector2 design) const;

  // The window's picture as the X server has it.
  Picture Capture() const;
  // Waits until `test` holds for the window's picture; the last picture seen in `last`.
  bool WaitPicture(const std::function<bool(const Picture&)>& test,
                   std::chrono::milliseconds timeout, Picture* last = nullptr);

  // Real input through XTest: press, move (in `steps` motions), release, in screen pixels.
  void Press(Vector2 at);
  void MoveTo(Vector2 to, int steps = 4);
  void Release();
  // Real key presses through XTest, to the window given the keyboard focus first (xdotool's
  // key names: "Left", "space", "Tab", "1").
  void Keys(const std::vector<std::string>& keys);
  // Moves the window to the screen's corner with a new size, as a desktop does (no window
  // manager runs: the size applies at once).
  void Resize(int width, int height);
  // Asks the window to close as a desktop does (WM_DELETE_WINDOW).
  void CloseWindow();
  // Sends a signal to the program.
  void Signal(int signal);
  // Waits for the program to end; its exit status, none at the deadline.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);

 private:
  void Xdo(const std::vector<std::string>& args);
  bool ReadSome(int timeoutMs);

  XServer& server_;
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  std::vector<std::string> lines_;
  std::size_t consumed_ = 0;
  unsigned long window_ = 0;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  Vector2 mouse_;
};

}  // namespace realwindow
