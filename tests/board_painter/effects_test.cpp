// The effects over the board: taken from the board's requests, drawn over the board and given
// back to their pool when their time is up; the busiest round with every effect allocates
// nothing per tick and per frame once warm.
#include <gtest/gtest.h>

#include <memory>

#include "engine/canvas.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "session/board_effects.h"
#include "session/board_harness.h"
#include "session/board_painter.h"
#include "session/game_wnd.h"
#include "tests/support/alloc_counter.h"

namespace {

TEST(BoardEffects, RequestsBecomeEffectsThatGoBackToThePoolWhenTheirTimeIsUp) {
  BoardFx fx;
  BoardEffects effects;
  fx.Play(PoolType::HitTxt, {100, 100}, {}, 30);
  fx.Play(PoolType::FireEffect, {0, 300}, {1, 0});
  fx.Play(PoolType::Ball, {0, 0});  // not an effect
  effects.Take(fx, 0.0, {});
  EXPECT_EQ(effects.Live(), 2);
  effects.Take(fx, 0.1, {});  // nothing new
  EXPECT_EQ(effects.Live(), 2);
  effects.Update(BoardEffects::LifeOf(PoolType::FireEffect) + 0.01);
  EXPECT_EQ(effects.Live(), 1);
  effects.Update(1.01);
  EXPECT_EQ(effects.Live(), 0);
  EXPECT_EQ(effects.Returned(), 2);
  // A full pool makes room by ending the oldest.
  for (int i = 0; i < BoardEffects::kCapacity + 10; ++i) {
    effects.Start(PoolType::ZfxEffect, {}, {}, 0, 2.0 + 0.001 * i);
  }
  EXPECT_EQ(effects.Live(), BoardEffects::kCapacity);
}

TEST(BoardEffects, TheBusiestRoundWithEveryEffectAllocatesNothingOnceWarm) {
  engine::Random::Seed(5);
  BoardHarness h;
  ASSERT_TRUE(h.LayoutText(kBusiestBoard, 300, 10));
  GameWnd& wnd = h.wnd();
  BoardPainter painter;
  auto canvas = engine::Canvas::Create(640, 828);
  canvas->Translate(0, 20);
  engine::Clock& clock = engine::Clock::inst();
  int mostLive = 0;
  // One tick and one drawn frame, with the victory's and the screen bomb's effects on top.
  auto step = [&](int t) {
    clock.OnTick();
    const bool landed = h.Tick();
    if (t % 40 == 0) {
      const double now = clock.GameTime();
      wnd.Effects().Start(PoolType::Lipao, {320, 40}, {}, 0, now);
      wnd.Effects().Start(PoolType::Firework, {}, {}, 0, now);
      wnd.Effects().Start(PoolType::BomEffect, {320, 368}, {}, 0, now);
    }
    wnd.DrawUpdate(16);
    painter.Draw(*canvas, BoardView::Of(wnd, clock.GameTime(), false));
    mostLive = std::max(mostLive, wnd.Effects().Live());
    return landed;
  };
  const Vector2 aim{0.31f, -0.95f};
  h.Launch(aim);
  bool landed = false;
  for (int t = 0; t < 100000 && !landed; ++t) landed = step(t);
  ASSERT_TRUE(landed);
  h.EndRound(false);

  h.Launch(aim);
  std::size_t allocations = 0;
  for (int t = 0; t < 100000; ++t) {
    testsupport::AllocationScope scope;
    landed = step(t);
    allocations += scope.Count();
    if (landed) break;
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_GT(wnd.blocks.fx.Count(PoolType::HitTxt), 0);
  EXPECT_GT(mostLive, 20);
  EXPECT_GT(wnd.Effects().Returned(), 0);
}

}  // namespace
