#include "engine/clock.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Clock;

namespace {
// Runs `frames` frames of `seconds` each and answers the ticks they made due.
int RunFrames(Clock& clock, int frames, double seconds) {
  int ticks = 0;
  for (int i = 0; i < frames; ++i) {
    const int due = clock.BeginFrame(seconds);
    for (int t = 0; t < due; ++t) clock.OnTick();
    ticks += due;
  }
  return ticks;
}
}  // namespace

TEST(Clock, TicksPerRealSecondFollowTheTimeScale) {
  struct Case {
    float scale;
    double frameSeconds;
    int frames;
    int expectedTicks;  // over `frames` frames of `frameSeconds`
  };
  const Case cases[] = {
      {0.0f, 1.0 / 60, 600, 0},   // paused: no ticks however long it runs
      {1.0f, 0.016, 100, 100},    // one tick per 16 ms frame
      {1.0f, 1.0 / 60, 60, 62},   // 1 s at 60 fps: 1000 / 16 = 62.5 ticks
      {1.0f, 0.008, 10, 5},       // a tick every second short frame
      {4.5f, 1.0 / 60, 60, 281},  // 4.5 s of game time: 281.25 ticks
      {4.5f, 0.1, 10, 281},       // the same, sliced into fewer, longer frames
      {8.0f, 0.016, 10, 80},      // the top of the range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " frame " << c.frameSeconds);
    Clock clock;
    clock.SetTimeScale(c.scale);
    EXPECT_EQ(RunFrames(clock, c.frames, c.frameSeconds), c.expectedTicks);
    EXPECT_NEAR(clock.RealTime(), c.frames * c.frameSeconds, 1e-9);
    EXPECT_DOUBLE_EQ(clock.GameTime(), c.expectedTicks * 0.016);
  }
}

TEST(Clock, OneFrameCanBringZeroOneOrSeveralTicks) {
  Clock clock;
  clock.SetTimeScale(4.5f);
  EXPECT_EQ(clock.BeginFrame(0.002), 0);  // 9 ms of game time
  EXPECT_EQ(clock.BeginFrame(0.002), 1);  // 18 ms: one tick, 2 ms kept
  EXPECT_EQ(clock.BeginFrame(0.02), 5);   // 2 + 90 ms: five ticks, 12 ms kept
  EXPECT_DOUBLE_EQ(clock.DeltaTime(), 0.02 * 4.5);
  EXPECT_DOUBLE_EQ(clock.UnscaledDeltaTime(), 0.02);
  // Pausing keeps what was accumulated; resuming continues from it.
  clock.SetTimeScale(0.0f);
  EXPECT_EQ(clock.BeginFrame(1.0), 0);
  clock.SetTimeScale(1.0f);
  EXPECT_EQ(clock.BeginFrame(0.004), 1);  // 12 + 4 ms
}

TEST(Clock, HitchIsClampedAndBadInputIgnored) {
  Clock clock;
  // A 5 s stall counts as 0.25 s: 15 ticks (250 / 16), not 312.
  EXPECT_EQ(clock.BeginFrame(5.0), 15);
  EXPECT_DOUBLE_EQ(clock.RealTime(), 5.0);  // real time is still real
  Clock scaled;
  scaled.SetTimeScale(4.5f);
  EXPECT_EQ(scaled.BeginFrame(60.0), 70);  // 0.25 s x 4.5 = 1125 ms

  Clock odd;
  EXPECT_EQ(odd.BeginFrame(-1.0), 0);
  EXPECT_EQ(odd.BeginFrame(std::nan("")), 0);
  EXPECT_EQ(odd.RealTime(), 0.0);
  odd.SetTimeScale(-3.0f);
  EXPECT_EQ(odd.TimeScale(), 0.0f);
  odd.SetTimeScale(100.0f);
  EXPECT_EQ(odd.TimeScale(), Clock::kMaxTimeScale);
  odd.SetTimeScale(std::nanf(""));
  EXPECT_EQ(odd.TimeScale(), Clock::kMaxTimeScale);

  clock.Reset();
  EXPECT_EQ(clock.Ticks(), 0);
  EXPECT_EQ(clock.Frames(), 0);
  EXPECT_EQ(clock.RealTime(), 0.0);
  EXPECT_EQ(clock.BeginFrame(0.015), 0);  // nothing left over from before the reset
}

TEST(Clock, TargetFrameRatePacesTheDrawingButNotTheTicks) {
  struct Case {
    int target;
    double frameSeconds;  // the loop's turn
    int frames;
    int drawn;  // frames drawn of `frames`
  };
  const Case cases[] = {
      {60, 1.0 / 60, 600, 600},   // the loop at the target: every frame
      {60, 0.016, 600, 600},      // headless 16 ms frames, a little faster: still every one
      {144, 1.0 / 60, 600, 600},  // a target above the loop's rate: every frame
      {30, 1.0 / 60, 600, 300},   // every second frame
      {0, 1.0 / 60, 600, 54},     // the idle rate: about five a second
      {-1, 0.016, 600, 50},       // below 0 is the idle rate too
      {0, 0.5, 10, 10},           // a loop slower than the idle rate draws each frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.target << " frame " << c.frameSeconds);
    Clock clock;
    clock.SetTargetFrameRate(c.target);
    int drawn = 0;
    int ticks = 0;
    for (int i = 0; i < c.frames; ++i) {
      const int due = clock.BeginFrame(c.frameSeconds);
      for (int t = 0; t < due; ++t) clock.OnTick();
      ticks += due;
      drawn += clock.DrawDue() ? 1 : 0;
    }
    EXPECT_EQ(drawn, c.drawn);
    Clock unpaced;
    EXPECT_EQ(ticks, RunFrames(unpaced, c.frames, c.frameSeconds)) << "ticks do not follow it";
  }
}

TEST(Clock, LoweringTheTargetSkipsTheNextFramesAndRaisingItDrawsAtOnce) {
  Clock clock;
  clock.BeginFrame(1.0 / 60);
  ASSERT_TRUE(clock.DrawDue());
  clock.SetTargetFrameRate(0);
  for (int i = 0; i < 5; ++i) {
    clock.BeginFrame(1.0 / 60);
    EXPECT_FALSE(clock.DrawDue()) << i;
  }
  clock.SetTargetFrameRate(60);
  clock.BeginFrame(1.0 / 60);
  EXPECT_TRUE(clock.DrawDue());
}
