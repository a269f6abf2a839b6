// The pause window stops the game for real: while it is open no tick runs, no timer of the
// game moves and the board stands still; closing it continues the very same game.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "app/run.h"
#include "engine/canvas.h"
#include "engine/clock.h"
#include "engine/headless_backend.h"
#include "engine/input.h"
#include "progress/time_mgr.h"
#include "session/board_harness.h"
#include "session/game_wnd.h"
#include "tests/support/test_util.h"
#include "ui_framework/ui_base.h"

namespace {

// A headless backend that lets the test act before each frame.
class ScriptedBackend final : public engine::HeadlessBackend {
 public:
  explicit ScriptedBackend(std::function<void(int frame)> beforeFrame)
      : beforeFrame_(std::move(beforeFrame)) {}
  bool PollEvents(engine::Input& input, engine::Screen& screen) override {
    beforeFrame_(frame_++);
    return HeadlessBackend::PollEvents(input, screen);
  }

 private:
  std::function<void(int)> beforeFrame_;
  int frame_ = 0;
};

constexpr std::int64_t kHashAtTick = 900;

// Plays an endless game with the bot; `script` acts before each frame. Answers the board's
// hash at game tick kHashAtTick.
std::uint64_t Play(std::int64_t frames, const std::function<void(int)>& script) {
  testsupport::TempDir data;
  std::uint64_t hash = 0;
  ScriptedBackend backend([&](int frame) {
    if (script) script(frame);
    if (hash == 0 && engine::Clock::inst().Ticks() == kHashAtTick && GameWnd::inst != nullptr) {
      hash = BoardHash(*GameWnd::inst);
    }
  });
  AppOptions options;
  options.headless = true;
  options.dataDir = data.Path();
  options.endless = true;
  options.autoplay = true;
  options.seed = 7;
  options.maxTicks = frames;
  EXPECT_EQ(RunApp(options, &backend), 0);
  return hash;
}

TEST(Pause, NothingMovesWhilePausedAndTheGameGoesOnAsIfNeverPaused) {
  const std::uint64_t never = Play(kHashAtTick + 50, nullptr);
  ASSERT_NE(never, 0u);

  constexpr int kPauseAt = 300;
  constexpr int kResumeAt = 600;
  std::int64_t ticksAtPause = -1;
  double timerAtPause = -1;
  std::uint64_t boardAtPause = 0;
  int pausedFrames = 0;
  const std::uint64_t paused = Play(kHashAtTick + 50 + kResumeAt - kPauseAt, [&](int frame) {
    engine::Clock& clock = engine::Clock::inst();
    GameWnd* game = GameWnd::inst;
    if (game == nullptr) return;
    if (frame == kPauseAt) engine::Input::inst().PressBack();  // Escape
    if (frame == kPauseAt + 1) {
      ASSERT_TRUE(game->Paused()) << "Escape did not open the pause window";
      EXPECT_EQ(clock.TimeScale(), 0.0f);
      ticksAtPause = clock.Ticks();
      timerAtPause = TimeMgr::Instance != nullptr ? TimeMgr::Instance->currentTime : 0;
      boardAtPause = BoardHash(*game);
    }
    if (frame > kPauseAt + 1 && frame < kResumeAt) {
      ++pausedFrames;
      EXPECT_EQ(clock.Ticks(), ticksAtPause);
      if (TimeMgr::Instance != nullptr) {
        EXPECT_EQ(TimeMgr::Instance->currentTime, timerAtPause);
      }
      EXPECT_EQ(BoardHash(*game), boardAtPause);
      EXPECT_TRUE(game->Paused());
    }
    if (frame == kResumeAt) engine::Input::inst().PressBack();  // Escape again
    if (frame == kResumeAt + 1) {
      EXPECT_FALSE(game->Paused());
    }
  });
  EXPECT_GT(pausedFrames, 200);
  EXPECT_EQ(paused, never) << "the paused game is not the game never paused";
}

}  // namespace
