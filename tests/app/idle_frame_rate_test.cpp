// A player who leaves the window alone: after four minutes the screen dims and the loop draws
// only its idle frames, while the game keeps its ticks; the first tap draws every frame again.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/run.h"
#include "engine/canvas.h"
#include "engine/clock.h"
#include "engine/headless_backend.h"
#include "engine/input.h"
#include "tests/support/test_util.h"

namespace {

// Counts the frames the loop asks to draw (and draws none, so the run stays quick), and lets
// the test act before each loop turn.
class CountingBackend final : public engine::HeadlessBackend {
 public:
  struct Span {
    std::int64_t turns = 0;
    std::int64_t ticks = 0;
    std::int64_t drawn = 0;
  };

  explicit CountingBackend(std::int64_t tapAt) : tapAt_(tapAt) {}

  bool PollEvents(engine::Input& input, engine::Screen& screen) override {
    const std::int64_t turn = turn_++;
    if (turn == tapAt_) {
      // A quick tap: pressed and released before the next frame, outside every button.
      input.Push({0, engine::TouchPhase::Began, {-40.0f, -40.0f}});
      input.Push({0, engine::TouchPhase::Ended, {-40.0f, -40.0f}});
    }
    if (Span* span = Current(turn)) {
      ++span->turns;
      // The ticks of the previous turn are counted on the turn after it.
      span->ticks += engine::Clock::inst().Ticks() - lastTicks_;
    }
    lastTicks_ = engine::Clock::inst().Ticks();
    return HeadlessBackend::PollEvents(input, screen);
  }
  engine::Canvas* BeginFrame() override {
    if (Span* span = Current(turn_ - 1)) ++span->drawn;
    return nullptr;
  }

  // Turns well before the dimming, while dimmed, and after the tap.
  Span before, dimmed, after;

 private:
  Span* Current(std::int64_t turn) {
    if (turn >= 1000 && turn < 14000) return &before;
    if (turn >= tapAt_ - 1000 && turn < tapAt_) return &dimmed;
    if (turn >= tapAt_ + 10) return &after;
    return nullptr;
  }

  std::int64_t tapAt_;
  std::int64_t turn_ = 0;
  std::int64_t lastTicks_ = 0;
};

TEST(IdleFrameRate, DimmedScreenDrawsFewFramesButTheTicksGoOn) {
  testsupport::TempDir data;
  // 240 s of 16 ms frames is 15000 turns; the tap comes a while after the dimming.
  constexpr std::int64_t kTapAt = 17000;
  CountingBackend backend(kTapAt);
  AppOptions options;  // a player at a window, on the main screen
  options.dataDir = data.Path();
  options.noAds = true;
  options.seed = 3;
  options.maxTicks = kTapAt + 1010;
  ASSERT_EQ(RunApp(options, &backend), 0);

  for (const auto* span : {&backend.before, &backend.dimmed, &backend.after}) {
    ASSERT_GT(span->turns, 0);
    EXPECT_EQ(span->ticks, span->turns) << "one tick per 16 ms turn, dimmed or not";
  }
  EXPECT_EQ(backend.before.drawn, backend.before.turns);
  // 16 s dimmed at the idle rate: five frames a second and a little more, far from 62.5.
  const double seconds = static_cast<double>(backend.dimmed.turns) * engine::Clock::kTickSeconds;
  EXPECT_GE(backend.dimmed.drawn, seconds * engine::Clock::kIdleFrameRate);
  EXPECT_LE(backend.dimmed.drawn, seconds * engine::Clock::kIdleFrameRate * 1.2);
  EXPECT_EQ(backend.after.drawn, backend.after.turns) << "the tap brings every frame back";
}

}  // namespace
