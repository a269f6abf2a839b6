// The timer service: interval timers keep their rhythm on the game clock, catch up after a
// stall, stop after their repeat count or when cancelled, and stand still while paused; the
// time stamp follows the device clock.
#include "progress/time_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/clock.h"
#include "progress/device_clock.h"
#include "tests/support/alloc_counter.h"

namespace {

TEST(TimeMgrTest, IntervalTimerKeepsItsRhythmWhateverTheFrames) {
  TimeMgr mgr(5000.0);
  std::vector<double> ran;
  auto timer = TimeMgr::AddInterEvent([&](int, float now) { ran.push_back(now); }, 1000, -1);
  // Uneven frames: the first frame at or after 6000, 7000, 8000 runs it.
  for (double t : {5400.0, 5999.0, 6250.0, 6900.0, 7001.0, 7999.9, 8600.0}) mgr.Dispatch(t);
  EXPECT_EQ(ran, (std::vector<double>{6250.0, 7001.0, 8600.0}));
}

TEST(TimeMgrTest, EightyMsTimerRunsEveryFourPointEightFramesAtSixtyHertz) {
  TimeMgr mgr(0.0);
  std::vector<int> frames;
  int frame = 0;
  auto timer = TimeMgr::AddInterEvent([&](int, float) { frames.push_back(frame); }, 80, -1);
  for (frame = 1; frame <= 30; ++frame) mgr.Dispatch(frame * (1000.0 / 60.0));
  // 80 ms is 4.8 frames of 16.7 ms: on the fifth frame, now and then the fourth to keep the
  // rhythm (six runs in 500 ms), never twice in one frame.
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[0], 5);
  for (std::size_t i = 1; i < frames.size(); ++i) {
    EXPECT_TRUE(frames[i] - frames[i - 1] == 5 || frames[i] - frames[i - 1] == 4) << i;
  }
}

TEST(TimeMgrTest, CatchesUpOncePerFrameAfterAStall) {
  TimeMgr mgr(0.0);
  std::vector<double> ran;
  auto timer = TimeMgr::AddInterEvent([&](int, float now) { ran.push_back(now); }, 1000, -1);
  mgr.Dispatch(500.0);
  // Five seconds frozen, then frames of 16 ms: one missed interval per frame.
  for (int i = 0; i < 8; ++i) mgr.Dispatch(5500.0 + 16.0 * i);
  EXPECT_EQ(ran, (std::vector<double>{5500.0, 5516.0, 5532.0, 5548.0, 5564.0}));
}

TEST(TimeMgrTest, RepeatCountAndCancelStopTheCallback) {
  TimeMgr mgr(0.0);
  int threeTimes = 0, cancelled = 0, selfCancelled = 0;
  auto three = TimeMgr::AddInterEvent([&](int, float) { ++threeTimes; }, 100, 3);
  auto never = TimeMgr::AddInterEvent([&](int, float) { ++cancelled; }, 100, -1);
  std::shared_ptr<TimeEvent> self;
  self = TimeMgr::AddInterEvent(
      [&](int, float) {
        ++selfCancelled;
        self->Destroy();
      },
      100, -1);
  never->Destroy();
  for (int t = 0; t <= 1000; t += 16) mgr.Dispatch(t);
  EXPECT_EQ(threeTimes, 3);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(selfCancelled, 1);
  // Unlinked at their next due time: the handles are the only owners left.
  EXPECT_EQ(three.use_count(), 1);
  EXPECT_EQ(never.use_count(), 1);
  EXPECT_EQ(self.use_count(), 1);
}

TEST(TimeMgrTest, TimerAddedInACallbackIsMeasuredFromNow) {
  TimeMgr mgr(0.0);
  std::vector<double> inner;
  std::shared_ptr<TimeEvent> added;
  auto outer = TimeMgr::AddInterEvent(
      [&](int, float) {
        added = TimeMgr::AddInterEvent([&](int, float now) { inner.push_back(now); }, 300, 1);
      },
      1000, 1);
  for (int t = 0; t <= 2000; t += 100) mgr.Dispatch(t);
  EXPECT_EQ(inner, (std::vector<double>{1300.0}));
}

TEST(TimeMgrTest, PausedGameClockHoldsTimersAndTimestamp) {
  engine::Clock& clock = engine::Clock::inst();
  clock.Reset();
  DeviceClock::Set([] { return std::int64_t{1'700'000'000}; });
  TimeMgr mgr;
  DeviceClock::Set(nullptr);
  int runs = 0;
  auto timer = TimeMgr::AddInterEvent([&](int, float) { ++runs; }, 1000, -1);
  // Right after start the stamp is the device's Unix time.
  EXPECT_EQ(mgr.sTimestamp(), 1'700'000'000);
  // Ten seconds of frames with the time scale at 0 run no tick.
  clock.SetTimeScale(0.0f);
  for (int i = 0; i < 600; ++i) {
    for (int n = clock.BeginFrame(1.0 / 60.0); n > 0; --n) clock.OnTick();
    mgr.Update();
  }
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(mgr.sTimestamp(), 1'700'000'000);
  // Running again, two seconds of game time give two runs and two seconds of stamp.
  clock.SetTimeScale(1.0f);
  for (int i = 0; i < 125; ++i) {
    clock.OnTick();
    mgr.Update();
  }
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(mgr.sTimestamp(), 1'700'000'002);
  clock.Reset();
}

TEST(TimeMgrTest, PerFrameKindsSeeTheirSteps) {
  TimeMgr mgr(0.0);
  std::vector<int> steps;
  std::vector<float> shares;
  mgr.AddEvent(TimeState::Index, [&](int ms, float) { steps.push_back(ms); });
  mgr.AddEvent(TimeState::Share, [&](int, float ms) { shares.push_back(ms); });
  mgr.Dispatch(40.0);   // two whole steps, 8 ms kept for the next frame
  mgr.Dispatch(56.0);   // one more
  mgr.Dispatch(556.0);  // a stall of 500 ms: Share catches up 80 ms at a time
  mgr.Dispatch(572.0);
  EXPECT_EQ(steps, (std::vector<int>{32, 16, 496, 16}));
  EXPECT_EQ(shares, (std::vector<float>{40.0f, 16.0f, 80.0f, 80.0f}));
}

TEST(TimeMgrTest, DispatchAllocatesNothing) {
  TimeMgr mgr(0.0);
  int runs = 0;
  std::vector<std::shared_ptr<TimeEvent>> timers;
  for (int i = 0; i < 20; ++i) {
    timers.push_back(TimeMgr::AddInterEvent([&](int, float) { ++runs; }, 16 * (i + 1), 5));
  }
  timers[3]->Destroy();
  testsupport::AllocationScope scope;
  for (int t = 0; t <= 4000; t += 16) mgr.Dispatch(t);
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(runs, 19 * 5);
}

}  // namespace
