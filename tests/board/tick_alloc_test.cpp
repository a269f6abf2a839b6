// Once the pools are warm, a round with hundreds of balls in flight allocates nothing on the
// heap, and no pool grows past what the first round needed.
#include <gtest/gtest.h>

#include <array>

#include "engine/clock.h"
#include "engine/random.h"
#include "session/board_harness.h"
#include "session/game_wnd.h"
#include "tests/support/alloc_counter.h"

namespace {

// Bricks, triangles, bombs and beams: hits, removals, explosions and beam firings.
constexpr const char* kBoard =
    "40 #3:40 40 40 #18 40 40 #6:40 40\n"
    "40 40 #7:30 40 40 40 #10:30 40 40\n"
    "#5:40 40 40 #19 40 40 40 40 #4:40\n"
    ". . . . . . . . .\n"
    ". . . . . . . . .";

// The objects each pool of the board has made.
std::array<int, 46> PoolSizes(BoardHarness& h) {
  std::array<int, 46> sizes{};
  for (int kind = -3; kind < 43; ++kind) {
    if (PoolBase* pool = h.wnd().World().pools.Find(static_cast<PoolType>(kind))) {
      sizes[static_cast<std::size_t>(kind + 3)] = pool->CreateCount();
    }
  }
  return sizes;
}

}  // namespace

TEST(TickAllocations, AWarmRoundWithHundredsOfBallsAllocatesNothing) {
  engine::Random::Seed(5);
  BoardHarness h;
  ASSERT_TRUE(h.LayoutText(kBoard, 300, 10));
  const Vector2 aim{0.31f, -0.95f};
  // The first round warms every pool and list.
  // Game time runs with the ticks, so that the beams fire again and again.
  auto tick = [&h] {
    engine::Clock::inst().OnTick();
    return h.Tick();
  };
  h.Launch(aim);
  bool landed = false;
  for (int t = 0; t < 100000 && !landed; ++t) landed = tick();
  ASSERT_TRUE(landed);
  h.EndRound(false);
  const std::array<int, 46> warm = PoolSizes(h);

  h.Launch(aim);
  int mostInFlight = 0;
  std::size_t allocations = 0;
  for (int t = 0; t < 100000; ++t) {
    testsupport::AllocationScope scope;
    landed = tick();
    allocations += scope.Count();
    int inFlight = 0;
    for (const Ball* ball : h.wnd()._ballmgr.balls) inFlight += ball->pushTime <= 0 ? 1 : 0;
    mostInFlight = std::max(mostInFlight, inFlight);
    if (landed) break;
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_GE(mostInFlight, 200);
  EXPECT_GT(h.Destroyed(), 0);
  EXPECT_EQ(PoolSizes(h), warm);
}
