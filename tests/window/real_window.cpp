/*
 * Runs the game as a separate process on a private Xvfb server and works it from outside with
 * synthetic keys, mouse moves and window messages. XServer::Start has to succeed before a Game is
 * made, because the game needs the display name and the window calls need the connection. The
 * game's output comes back through a pipe, is cut into lines and is parsed as JSON by WaitLine.
 * FindWindow must succeed before input or capture, which use the window id and geometry it stores.
 * The waiting loops keep reading the pipe, so that the game does not stall on a full one.
 */
#include "tests/window/real_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace realwindow {
namespace {

Display* Dpy(void* d) {
  return static_cast<Display*>(d);
}

// Windows come and go while the test looks at them (the game opens and closes its own): a
// request on a window that just went is answered with an error, which must not end the test.
int IgnoreXError(Display*, XErrorEvent*) {
  // Xlib ignores this value. What matters is returning at all, as the default handler ends the
  // process; the failed request still shows in the result of the call that made it.
  return 0;
}

// Starts a program found on PATH with the given environment changes; stdout to `outFd` (or
// /dev/null when -1), stderr to the file `errPath` (or /dev/null when empty).
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& setEnv,
            const std::vector<std::string>& unsetEnv, int outFd, const std::string& errPath = "") {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    // The name before the equals sign, so DISPLAY=:0 is compared as DISPLAY. Inherited entries
    // that setEnv replaces are dropped, which leaves the child one value for each name.
    const std::string key = entry.substr(0, entry.find('='));
    bool drop = std::find(unsetEnv.begin(), unsetEnv.end(), key) != unsetEnv.end();
    for (const std::string& s : setEnv) drop = drop || s.substr(0, s.find('=')) == key;
    if (!drop) env.push_back(entry);
  }
  env.insert(env.end(), setEnv.begin(), setEnv.end());
  std::vector<char*> envp;
  // Pointers are taken only once env is complete, since a later push_back could move the strings
  // they point to.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The argv array wants writable char pointers, which the const args cannot give.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  // Appending keeps what earlier runs wrote to the same file.
  posix_spawn_file_actions_addopen(&actions, 2, errPath.empty() ? "/dev/null" : errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The process that made a window, as its client says (_NET_WM_PID); -1 when it does not say.
long WindowPid(Display* d, Window w) {
  // True means look up only: the atom is None when no client on the server has ever used this
  // name, and then no window can carry the property.
  const Atom property = XInternAtom(d, "_NET_WM_PID", True);
  if (property == None) return -1;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(d, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    if (type == XA_CARDINAL && format == 32 && count == 1) {
      // Xlib hands out 32-bit property items as an array of long, even where long has 64 bits, so
      // the value must be read at that width.
      pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    XFree(data);
  }
  return pid;
}

void Stop(pid_t& pid) {
  // The guard matters: kill with -1 would signal every process it may reach, and with 0 the test's
  // own group.
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  // Reaps the process, so that no zombie stays and its window's connection is gone for good.
  waitpid(pid, nullptr, 0);
  pid = -1;
}

}  // namespace

int Picture::Differences(const Picture& other, int x, int y, int w, int h) const {
  // Pictures of different size count as different in the whole box, so a resize cannot pass for a
  // match.
  if (other.width != width || other.height != height) return w * h;
  int n = 0;
  // The box is clipped to the picture: with a width of 10, x 8 and w 5 only columns 8 and 9 are
  // compared.
  for (int j = std::max(0, y); j < std::min(height, y + h); ++j) {
    for (int i = std::max(0, x); i < std::min(width, x + w); ++i) {
      if (At(i, j) != other.At(i, j)) ++n;
    }
  }
  return n;
}

XServer::~XServer() {
  // The connection goes first. Closing it after the server was killed could run into Xlib's I/O
  // error handling, which ends the process.
  if (display_ != nullptr) XCloseDisplay(Dpy(display_));
  Stop(pid_);
}

bool XServer::Start(std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = "no pipe";
    return false;
  }
  // Only the read end is closed in the child; the write end must stay open across exec, because
  // Xvfb is given its number.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  // Xvfb writes the display number it took to the descriptor and then serves.
  pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1280x24",
                "-nolisten", "tcp", "-noreset"},
               {}, {}, -1);
  // With the test's own copy closed, the read below sees end of file if Xvfb dies, instead of
  // waiting out the 20 seconds.
  close(fds[1]);
  if (pid_ <= 0) {
    close(fds[0]);
    error = "cannot start Xvfb (is the package xvfb installed?)";
    return false;
  }
  std::string number;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    // Waits in 100 ms slices so that the deadline is checked even when nothing arrives.
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[32];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    // The number may come in pieces, so it counts as complete only at the newline: 12 and a
    // newline become display :12.
    number.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    error = "Xvfb did not report a display";
    return false;
  }
  name_ = ":" + number.substr(0, number.find('\n'));
  XSetErrorHandler(IgnoreXError);
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) {
    error = "cannot connect to " + name_;
    return false;
  }
  return true;
}

Game::Game(XServer& server, std::vector<std::string> args, const std::string& errPath)
    : server_(server) {
  int fds[2];
  if (pipe(fds) != 0) return;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  // The program's path becomes argv[0], which Spawn also uses as the program to run.
  args.insert(args.begin(), std::string(NINEFOLD_BINARY_DIR) + "/app/ninefold");
  // Under the sanitizers the program still stops at any memory error, but does not look for
  // leaks at exit: the X, GL and D-Bus libraries behind a real window keep allocations for the
  // life of the process (the headless suite checks the game's own memory).
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The leak setting comes last because a later option overrides an earlier one: halt_on_error=1
  // becomes halt_on_error=1:detect_leaks=0.
  const std::string asanOptions = std::string("ASAN_OPTIONS=") +
                                  (asan != nullptr ? std::string(asan) + ":" : "") +
                                  "detect_leaks=0";
  // SDL_VIDEODRIVER is removed because an inherited value such as dummy would leave the game
  // without an X window.
  pid_ = Spawn(args, {"DISPLAY=" + server.Name(), "SDL_AUDIODRIVER=dummy", asanOptions},
               {"SDL_VIDEODRIVER"}, fds[1], errPath);
  // Once this copy is closed, the game's exit shows as end of file on out_.
  close(fds[1]);
  out_ = fds[0];
  fcntl(out_, F_SETFL, O_NONBLOCK);
}

Game::~Game() {
  Stop(pid_);
  if (out_ >= 0) close(out_);
}

// Returns true when bytes arrived, which need not complete a line. An unfinished tail waits in
// pending_ for the next read. At end of file or on a read error out_ becomes -1, which the waiting
// methods take as the end of output.
bool Game::ReadSome(int timeoutMs) {
  if (out_ < 0) return false;
  pollfd p{out_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buf[4096];
  const ssize_t n = read(out_, buf, sizeof buf);
  if (n <= 0) {
    close(out_);
    out_ = -1;
    return false;
  }
  pending_.append(buf, static_cast<std::size_t>(n));
  for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
    lines_.push_back(pending_.substr(0, end));
    pending_.erase(0, end + 1);
  }
  return true;
}

void Game::Drain() {
  while (ReadSome(0)) {
  }
}

std::optional<nlohmann::json> Game::WaitLine(
    const std::function<bool(const nlohmann::json&)>& accept, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (true) {
    while (consumed_ < lines_.size()) {
      // A line is used up even when accept refuses it, so waiting for a later event skips the
      // earlier ones for good. Tests must wait in the order the game prints.
      const std::string& line = lines_[consumed_++];
      // With exceptions turned off, a line that is not JSON comes back as discarded and is
      // skipped.
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded() && j.is_object() && accept(j)) return j;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    if (!ReadSome(50) && out_ < 0) {
      if (consumed_ >= lines_.size()) return std::nullopt;  // the program ended
    }
  }
}

std::optional<nlohmann::json> Game::WaitEvent(const std::string& name,
                                              std::chrono::milliseconds timeout) {
  return WaitLine(
      [&name](const nlohmann::json& j) {
        // A result line is known by having the key result, not by the value of its event field.
        if (name == "result") return j.contains("result");
        return j.value("event", "") == name;
      },
      timeout);
}

bool Game::FindWindow(std::chrono::milliseconds timeout) {
  Display* d = Dpy(server_.display());
  const auto deadline = Clock::now() + timeout;
  // Forgets the earlier window first, so a failed search leaves 0 and not an old id.
  window_ = 0;
  while (Clock::now() < deadline) {
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int count = 0;
    // Looks only at direct children of the root, where top-level windows sit when no window
    // manager wraps them in frames.
    if (XQueryTree(d, root, &root, &parent, &children, &count) != 0) {
      for (unsigned int i = 0; i < count && window_ == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(d, children[i], &name) != 0 && name != nullptr) {
          // The window of an earlier run, killed a moment ago, may still be on the server.
          if (std::strcmp(name, "Ninefold") == 0 && WindowPid(d, children[i]) == pid_ &&
              XGetWindowAttributes(d, children[i], &attributes) != 0 &&
              attributes.map_state == IsViewable) {
            window_ = children[i];
          }
          XFree(name);
        }
      }
      if (children != nullptr) XFree(children);
    }
    if (window_ != 0) {
      UpdateGeometry();
      return true;
    }
    Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // polling the server's state
  }
  return false;
}

std::string Game::Describe() const {
  Display* d = Dpy(server_.display());
  std::string text = "the test's window " + std::to_string(window_) + " at " + std::to_string(x_) +
                     "," + std::to_string(y_) + " " + std::to_string(width_) + "x" +
                     std::to_string(height_) + " (pid " + std::to_string(pid_) +
                     "); on the server:";
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(d, root, &root, &parent, &children, &count) == 0) return text + " no answer";
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    // The window may have gone since the tree was read; it is left out of the text.
    if (XGetWindowAttributes(d, children[i], &a) == 0) continue;
    char* name = nullptr;
    XFetchName(d, children[i], &name);
    text += " [" + std::to_string(children[i]) + " \"" + (name != nullptr ? name : "") + "\" pid " +
            std::to_string(WindowPid(d, children[i])) + " " + std::to_string(a.x) + "," +
            std::to_string(a.y) + " " + std::to_string(a.width) + "x" + std::to_string(a.height) +
            (a.map_state == IsViewable ? " shown]" : " hidden]");
    if (name != nullptr) XFree(name);
  }
  if (children != nullptr) XFree(children);
  return text;
}

void Game::UpdateGeometry() {
  Display* d = Dpy(server_.display());
  XWindowAttributes attributes;
  // A failed request keeps the last known geometry.
  if (XGetWindowAttributes(d, window_, &attributes) == 0) return;
  Window child = 0;
  // The attributes give a position relative to the parent, while the mouse needs root coordinates,
  // so the window's corner is translated.
  XTranslateCoordinates(d, window_, DefaultRootWindow(d), 0, 0, &x_, &y_, &child);
  width_ = attributes.width;
  height_ = attributes.height;
}

float Game::Scale() const {
  // The smaller ratio lets the whole 640 by 1136 design fit: a 1280 by 1136 window gives min(2, 1)
  // = 1. Offset then centres it with bars of 320 left and right.
  return std::min(static_cast<float>(width_) / 640.0f, static_cast<float>(height_) / 1136.0f);
}

Vector2 Game::Offset() const {
  const float s = Scale();
  return {(static_cast<float>(width_) - 640.0f * s) * 0.5f,
          (static_cast<float>(height_) - 1136.0f * s) * 0.5f};
}

Vector2 Game::ScreenOf(Vector2 design) const {
  // In that window placed at 10,20 the design point 320,568 lands at 10 + 320 + 320 = 650 and 20 +
  // 0 + 568 = 588.
  const Vector2 o = Offset();
  return {static_cast<float>(x_) + o.x + design.x * Scale(),
          static_cast<float>(y_) + o.y + design.y * Scale()};
}

Picture Game::Capture() const {
  Picture p;
  Display* d = Dpy(server_.display());
  // Uses the stored size; the server refuses the request if the box reaches outside the window or
  // the screen.
  XImage* image = XGetImage(d, window_, 0, 0, static_cast<unsigned int>(width_),
                            static_cast<unsigned int>(height_), AllPlanes, ZPixmap);
  if (image == nullptr) return p;
  p.width = image->width;
  p.height = image->height;
  p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      p.pixels[static_cast<std::size_t>(y * p.width + x)] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff);
    }
  }
  XDestroyImage(image);
  return p;
}

bool Game::WaitPicture(const std::function<bool(const Picture&)>& test,
                       std::chrono::milliseconds timeout, Picture* last) {
  const auto deadline = Clock::now() + timeout;
  while (true) {
    Picture p = Capture();
    // The test must run before the picture is moved into last. Since a picture is taken before the
    // deadline is checked, even a zero timeout gets one try.
    const bool ok = p.width > 0 && test(p);
    if (last != nullptr) *last = std::move(p);
    if (ok) return true;
    if (Clock::now() >= deadline) return false;
    Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // polling the server's state
  }
}

void Game::Xdo(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"xdotool"};
  all.insert(all.end(), args.begin(), args.end());
  pid_t pid = Spawn(all, {"DISPLAY=" + server_.Name()}, {}, -1);
  // Waiting for xdotool to finish keeps the actions in order: a press has been sent before the
  // next move starts.
  if (pid > 0) waitpid(pid, nullptr, 0);
}

namespace {
std::string Px(float v) {
  return std::to_string(static_cast<int>(std::lround(v)));
}
}  // namespace

void Game::Keys(const std::vector<std::string>& keys) {
  // Key events go to the focused window, so focus is set and waited for within the same xdotool
  // run.
  std::vector<std::string> args = {"windowfocus", "--sync",  std::to_string(window_),
                                   "key",         "--delay", "30"};
  args.insert(args.end(), keys.begin(), keys.end());
  Xdo(args);
}

void Game::Press(Vector2 at) {
  // Takes screen coordinates, as ScreenOf gives them, and remembers them as the start of the next
  // MoveTo.
  mouse_ = at;
  Xdo({"mousemove", Px(at.x), Px(at.y), "mousedown", "1"});
}

void Game::MoveTo(Vector2 to, int steps) {
  std::vector<std::string> args;
  for (int i = 1; i <= steps; ++i) {
    // Points are spaced evenly and end exactly at the target: from x 100 to 200 in 4 steps gives
    // 125, 150, 175 and 200. All go into one xdotool run, and steps must be at least 1 for a move
    // to be sent.
    const Vector2 p = mouse_ + (to - mouse_) * (static_cast<float>(i) / static_cast<float>(steps));
    args.insert(args.end(), {"mousemove", Px(p.x), Px(p.y)});
  }
  mouse_ = to;
  Xdo(args);
}

void Game::Release() {
  Xdo({"mouseup", "1"});
}

void Game::Resize(int width, int height) {
  Display* d = Dpy(server_.display());
  // To the corner, so that the whole window stays on the screen (and its picture readable).
  XMoveResizeWindow(d, window_, 0, 0, static_cast<unsigned int>(width),
                    static_cast<unsigned int>(height));
  // Waits until the server has handled the request. The stored size and position stay as they were
  // until UpdateGeometry reads them again.
  XSync(d, False);
}

void Game::CloseWindow() {
  Display* d = Dpy(server_.display());
  // Sends the message a window manager sends when the close button is clicked. It is a request, so
  // the game runs its own way of closing, unlike with a signal.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(d, window_, False, NoEventMask, &event);
  XSync(d, False);
}

void Game::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

std::optional<int> Game::WaitExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The process is reaped and its id may be used again, so it is forgotten before Signal or
      // the destructor could reach a stranger.
      pid_ = -1;
      // Output written just before the exit may still be in the pipe; it is kept for a later
      // WaitLine.
      Drain();
      // A death by signal is reported as shells do it, so SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (Clock::now() >= deadline) return std::nullopt;
    ReadSome(20);  // keeps the pipe from filling while waiting
  }
  return std::nullopt;
}

}  // namespace realwindow
