// The interface's effects: timed ones go back to the pool when their time is up, kept ones
// (fireworks, fireflies) when their user or their layer lets go; every kind shows on a canvas;
// a warm pool starts, advances and draws them without allocating.
#include "ui_framework/ui_effects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/canvas.h"
#include "tests/support/alloc_counter.h"
#include "ui_framework/ui_effects_draw.h"

namespace {

// The pool is a singleton shared by the whole process, so it is emptied on both sides of each
// test. The InUse counts below rely on starting from zero.
class UiEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { effects.Clear(); }
  void TearDown() override { effects.Clear(); }
  void Run(float seconds) {
    // Advances in whole 16 ms steps and so may overshoot: Run(0.1f) takes 7 steps, 0.112 s. The
    // small tolerance keeps float rounding from adding a step when the time is a multiple of
    // 0.016.
    for (float t = 0; t < seconds - 1e-4f; t += 0.016f) effects.Advance(0.016f);
  }

  UiEffects& effects = UiEffects::inst();
  UiEffectLayer layer;
};

TEST_F(UiEffectsTest, TimedEffectsGoBackWhenTheirTimeIsUpKeptOnesWhenReturned) {
  struct Case {
    PoolType kind;
    bool ends;  // returns itself after its life
  };
  const Case cases[] = {{PoolType::StarEffect, true},
                        {PoolType::SmallStarEffect, true},
                        {PoolType::BlockEffect, true},
                        {PoolType::Firework, false},
                        {PoolType::Effect_firefly, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PoolTypeName(c.kind)));
    UiEffects::Handle h = effects.Start(c.kind, layer, {100, 100});
    ASSERT_NE(h, 0u);
    // Every kind must still be live after 57 steps, about 0.91 s; only the longer run that follows
    // tells the timed kinds from the kept ones.
    Run(0.9f);
    EXPECT_TRUE(effects.Live(h));
    Run(UiEffects::kFireworkCycle * 2);
    EXPECT_EQ(effects.Live(h), !c.ends);
    // For the timed kinds the effect has already ended, so this also checks that returning an
    // ended handle zeroes it and leaves the count at 0.
    effects.Return(h);
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(effects.InUse(), 0);
  }
  // Kinds drawn over the board are not this pool's.
  EXPECT_EQ(effects.Start(PoolType::HitTxt, layer, {}), 0u);
}

TEST_F(UiEffectsTest, AReturnedHandleNamesNothingAndALayerTakesItsEffectsAlong) {
  UiEffects::Handle fly = effects.Start(PoolType::Effect_firefly, layer, {10, 10});
  // Return zeroes the variable it is given, so the old value has to be copied first to be tried
  // later.
  const UiEffects::Handle stale = fly;
  effects.Return(fly);
  // The slot's next effect is not reached through the old handle.
  const UiEffects::Handle star = effects.Start(PoolType::StarEffect, layer, {20, 20});
  EXPECT_FALSE(effects.Restart(stale, {0, 0}));
  EXPECT_TRUE(effects.Live(star));
  effects.Return(fly);  // returning twice is harmless
  EXPECT_TRUE(effects.Live(star));

  UiEffects::Handle onGoneLayer = 0;
  {
    UiEffectLayer window;
    onGoneLayer = effects.Start(PoolType::Firework, window, {});
    // The star from above and the firework on window; when window goes out of scope only the star
    // is left.
    EXPECT_EQ(effects.InUse(), 2);
  }
  EXPECT_FALSE(effects.Live(onGoneLayer));
  EXPECT_EQ(effects.InUse(), 1);
}

TEST_F(UiEffectsTest, AFullPoolEndsTheOldestTimedEffectNeverAKeptOne) {
  // The kept firework is started first, so it is older than every timed effect. A pool that simply
  // ended its oldest entry would end this one and fail the test.
  const UiEffects::Handle kept = effects.Start(PoolType::Firework, layer, {});
  // Time passes between the starts so that their ages differ. The 0.224 s of both runs stays well
  // within the life of a star, so oldest can only end by being pushed out.
  Run(0.1f);
  const UiEffects::Handle oldest = effects.Start(PoolType::StarEffect, layer, {});
  Run(0.1f);
  // Counts from 2 because the firework and the star already hold two places.
  for (int i = 2; i < UiEffects::kCapacity; ++i) effects.Start(PoolType::BlockEffect, layer, {});
  ASSERT_EQ(effects.InUse(), UiEffects::kCapacity);
  const UiEffects::Handle newest = effects.Start(PoolType::StarEffect, layer, {});
  EXPECT_NE(newest, 0u);
  EXPECT_TRUE(effects.Live(kept));
  EXPECT_FALSE(effects.Live(oldest));
  EXPECT_EQ(effects.InUse(), UiEffects::kCapacity);
}

// Pixels that differ from the cleared canvas's inside a box.
int Changed(engine::Canvas& c, std::uint32_t background, int x0, int y0, int x1, int y1) {
  int n = 0;
  // Looks at every second pixel in both directions, a quarter of the box: 640 by 400 gives 64000
  // samples, and the result counts samples, not pixels.
  for (int y = y0; y < y1; y += 2) {
    for (int x = x0; x < x1; x += 2) n += c.PixelAt(x, y) != background;
  }
  return n;
}

TEST_F(UiEffectsTest, EveryKindShowsWhereItWasStarted) {
  auto canvas = engine::Canvas::Create(640, 400);
  struct Case {
    PoolType kind;
    float age;
  };
  const Case cases[] = {{PoolType::StarEffect, 0.3f},
                        {PoolType::SmallStarEffect, 0.3f},
                        {PoolType::BlockEffect, 0.5f},
                        {PoolType::Firework, 0.8f},
                        {PoolType::Effect_firefly, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PoolTypeName(c.kind)));
    canvas->Clear(engine::Color::Hex(0x000000));
    const std::uint32_t background = canvas->PixelAt(0, 0);
    UiEffect e;
    e.kind = c.kind;
    // A firework is given the whole design area from the origin; the other kinds start at the
    // middle of the 640 by 400 canvas, which leaves the strip checked below far from them.
    e.pos = c.kind == PoolType::Firework ? engine::Vector2{} : engine::Vector2{320, 200};
    e.size = c.kind == PoolType::Firework      ? engine::Vector2{640, 1136}
             : c.kind == PoolType::BlockEffect ? engine::Vector2{50, 50}
                                               : engine::Vector2{1, 1};
    // A fixed seed keeps the drawing, and so the pixel count, the same in each run.
    e.seed = 7;
    DrawUiEffect(*canvas, e, c.age);
    EXPECT_GT(Changed(*canvas, background, 0, 0, 640, 400), 40);
    // The top 60 rows lie at least 140 above the start at y 200. The firework is left out because
    // its area covers them.
    if (c.kind != PoolType::Firework) {
      EXPECT_EQ(Changed(*canvas, background, 0, 0, 640, 60), 0)
          << "drawn far from where it was started";
    }
  }
  // A firefly shows after each start only for a while.
  canvas->Clear(engine::Color::Hex(0x000000));
  const std::uint32_t background = canvas->PixelAt(0, 0);
  UiEffect fly{PoolType::Effect_firefly, &layer, {320, 200}};
  // The age is passed in directly, so no pool or clock is involved and the firefly can be drawn
  // just past its showing time.
  DrawUiEffect(*canvas, fly, UiEffects::kFireflySeconds + 0.1f);
  EXPECT_EQ(Changed(*canvas, background, 0, 0, 640, 400), 0);
}

TEST_F(UiEffectsTest, StartingAdvancingAndDrawingAllocateNothingOnceWarm) {
  auto canvas = engine::Canvas::Create(640, 1136);
  UiEffects::Handle fireworks = effects.Start(PoolType::Firework, layer, {}, {640, 1136});
  UiEffects::Handle fly = 0;
  auto frame = [&](int f) {
    if (f % 10 == 0) effects.Start(PoolType::StarEffect, layer, {320, 300});
    if (f % 7 == 0) effects.Start(PoolType::SmallStarEffect, layer, {200, 100});
    if (f % 30 == 0) effects.Start(PoolType::BlockEffect, layer, {320, 600}, {50, 50});
    // fly is 0 at first, so Restart fails and a firefly is started; later rounds move that same
    // one instead of adding another kept effect every 45 frames.
    if (f % 45 == 0 && !effects.Restart(fly, {100, 1080})) {
      fly = effects.Start(PoolType::Effect_firefly, layer, {100, 1080});
    }
    effects.Advance(0.016f);
    effects.ForEachOn(layer, [&](const UiEffect& e) {
      DrawUiEffect(*canvas, e, static_cast<float>(effects.Now() - e.start));
    });
  };
  // 120 frames, 1.92 s, go uncounted so that whatever is allocated on first use is already there.
  // The counted loop starts again from frame 0 and so repeats the same pattern of starts.
  for (int f = 0; f < 120; ++f) frame(f);
  std::size_t allocations = 0;
  for (int f = 0; f < 400; ++f) {
    testsupport::AllocationScope scope;
    frame(f);
    allocations += scope.Count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_TRUE(effects.Live(fireworks));
  // Shows that effects really went back during the run; without that, an allocation count of zero
  // would say little about reuse.
  EXPECT_GT(effects.Returned(), 30);
}

}  // namespace
