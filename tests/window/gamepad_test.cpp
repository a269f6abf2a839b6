// A level played with a gamepad alone in a real window: the game runs in this process in an SDL
// window on the test's own X server, and SDL's virtual controller stands for the pad. The
// stick aims, A launches, Start pauses and B backs out, and the pad is pulled out and plugged
// in again between two shots.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/run.h"
#include "engine/backend.h"
#include "engine/canvas.h"
#include "engine/sdl_backend.h"
#include "session/auto_aim.h"
#include "session/game_wnd.h"
#include "session/key_aim.h"
#include "session/play_session.h"
#include "tests/support/test_util.h"
#include "tests/window/real_window.h"

namespace {

// The SDL window, with the test acting before each poll of its events.
class PadBackend final : public engine::Backend {
 public:
  explicit PadBackend(std::function<void()> beforePoll) : beforePoll_(std::move(beforePoll)) {}
  bool Open(const engine::WindowOptions& window) override { return sdl_.Open(window); }
  bool PollEvents(engine::Input& input, engine::Screen& screen) override {
    beforePoll_();
    return sdl_.PollEvents(input, screen);
  }
  int Width() const override { return sdl_.Width(); }
  int Height() const override { return sdl_.Height(); }
  engine::Canvas* BeginFrame() override { return sdl_.BeginFrame(); }
  void EndFrame() override { sdl_.EndFrame(); }
  void Close() override { sdl_.Close(); }
  int PadCount() const { return sdl_.PadCount(); }

 private:
  engine::SdlBackend sdl_;
  std::function<void()> beforePoll_;
};

// SDL's virtual game controller.
class VirtualPad {
 public:
  bool Plug() {
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick_ = device_ >= 0 ? SDL_JoystickOpen(device_) : nullptr;
    return joystick_ != nullptr;
  }
  void Unplug() {
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    joystick_ = nullptr;
    device_ = -1;
  }
  ~VirtualPad() { Unplug(); }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  void Stick(float x) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX,
                               static_cast<Sint16>(std::lround(x * 32767.0f)));
  }

 private:
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

float Degrees(engine::Vector2 dir) {
  return std::atan2(dir.x, -dir.y) * 180.0f / 3.14159265f;
}

// Sets an environment variable for the test's time.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_.empty()) {
      unsetenv(name_);
    } else {
      setenv(name_, old_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  std::string old_;
};

TEST(RealWindowPad, ALevelIsWonWithAGamepadAloneAndThePadCanBePluggedOutAndIn) {
  realwindow::XServer server;
  std::string error;
  if (!server.Start(error)) GTEST_SKIP() << error;
  // The game plays in a process of its own, as it does for a player: SDL's window and gamepad
  // libraries keep allocations for the process's life that only its end frees.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child > 0) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the game with the pad failed (its messages are above)";
    return;
  }
  ScopedEnv display("DISPLAY", server.Name());
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  // The pad is under test, not the drawing: SDL's own renderer keeps the GL driver (and its
  // process-lifetime allocations) out of this process.
  ScopedEnv renderer("SDL_RENDER_DRIVER", "software");
  testsupport::TempDir data;

  VirtualPad pad;
  AutoAim bot;
  enum class Do { Plug, Wait, Turn, Press, Release, Launched, Pause, Back } next = Do::Plug;
  int holds = 0;      // polls left with the stick held aside
  float side = 0.0f;  // which way it is held
  int aimedAt = -1;   // the launch count the current shot is aimed for
  int replugs = 0;
  bool paused = false;
  bool resumed = false;
  std::string result;
  std::unique_ptr<PadBackend> backend;
  backend = std::make_unique<PadBackend>([&] {
    if (PlaySession::inst != nullptr && !PlaySession::inst->Lines().empty())
      result = PlaySession::inst->Lines().back();
    GameWnd* game = GameWnd::inst;
    switch (next) {
      case Do::Plug:
        ASSERT_TRUE(pad.Plug()) << SDL_GetError();
        next = Do::Wait;
        return;
      case Do::Wait:
        if (game == nullptr || !KeyAim::Waits(*game) || game->Launches() == aimedAt) return;
        if (game->Launches() == 1 && !paused) {
          next = Do::Pause;
          return;
        }
        aimedAt = game->Launches();
        {
          // Where the bot would shoot, held towards with the stick from the last shot's way.
          const float want = std::clamp(Degrees(bot.Choose(*game)), -70.0f, 70.0f);
          const float turn = want - Degrees(game->LaunchDir());
          side = turn < 0 ? -1.0f : 1.0f;
          holds = static_cast<int>(std::fabs(turn) / KeyAim::kStickDegreesPerTick);
        }
        pad.Stick(side);
        next = Do::Turn;
        return;
      case Do::Turn:
        if (--holds > 0) return;
        pad.Stick(0.0f);
        next = Do::Press;
        return;
      case Do::Press:
        pad.Button(SDL_CONTROLLER_BUTTON_A, true);
        next = Do::Release;
        return;
      case Do::Release:
        pad.Button(SDL_CONTROLLER_BUTTON_A, false);
        next = Do::Launched;
        return;
      case Do::Launched:
        if (game == nullptr || game->Launches() <= aimedAt) return;
        // Between the first two shots the pad is pulled out and plugged in again.
        if (replugs == 0) {
          pad.Unplug();
          ASSERT_TRUE(pad.Plug());
          ++replugs;
        }
        next = Do::Wait;
        return;
      case Do::Pause:
        if (!paused) {
          pad.Button(SDL_CONTROLLER_BUTTON_START, true);
          paused = true;
        } else if (game->Paused()) {
          pad.Button(SDL_CONTROLLER_BUTTON_START, false);
          pad.Button(SDL_CONTROLLER_BUTTON_B, true);
          next = Do::Back;
        }
        return;
      case Do::Back:
        pad.Button(SDL_CONTROLLER_BUTTON_B, false);
        if (!game->Paused()) {
          resumed = true;
          next = Do::Wait;
        }
        return;
    }
  });
  AppOptions options;
  options.headless = false;
  options.dataDir = data.Path();
  options.level = 2;
  options.seed = 5;
  options.noAds = true;
  options.maxTicks = 20000;
  EXPECT_EQ(RunApp(options, backend.get()), 0);
  EXPECT_EQ(replugs, 1);
  EXPECT_TRUE(resumed) << "Start did not pause, or B did not close the pause window";
  EXPECT_NE(result.find("\"result\":\"won\""), std::string::npos) << result;
  std::fflush(nullptr);
  _exit(testing::Test::HasFailure() ? 1 : 0);
}

}  // namespace
