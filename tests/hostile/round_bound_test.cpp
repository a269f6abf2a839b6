// A volley on a board that keeps turning the balls never lands by itself; past the round's
// bound the balls are called down and the round ends.
#include <gtest/gtest.h>

#include "board/ball_mgr.h"
#include "engine/clock.h"
#include "session/auto_aim.h"
#include "session/board_harness.h"
#include "session/game_wnd.h"

namespace {

// Nine rows of random-direction blocks (code 24) around a brick.
std::string RandomDirectionRows() {
  std::string rows;
  for (int r = 0; r < 9; ++r)
    rows +=
        r == 4 ? "#24 #24 #24 #24 9 #24 #24 #24 #24\n" : "#24 #24 #24 #24 #24 #24 #24 #24 #24\n";
  rows.pop_back();
  return rows;
}

TEST(RoundBound, ABoardOfRandomDirectionBlocksStillEndsItsRound) {
  BoardHarness h;
  ASSERT_TRUE(h.LayoutText(RandomDirectionRows(), 5));
  h.Launch({0.3f, -0.95f});
  constexpr int kTickMs = 16;
  // Launch gaps, the bound, and time for the called-down balls to fall.
  const int bound = (5 * 48 + BallMgr::kFlightBoundMs) / kTickMs + 600;
  int landedAt = -1;
  for (int t = 1; t <= bound * 2 && landedAt < 0; ++t) {
    engine::Clock::inst().OnTick();
    if (h.Tick()) landedAt = t;
  }
  ASSERT_GT(landedAt, 0) << "the round never ended";
  EXPECT_LE(landedAt, bound);
  EXPECT_TRUE(h.wnd()._ballmgr.CalledDown());
}

// The bot thinks about such a board as long as one round may last, not once per direction it
// could try.
TEST(RoundBound, TheBotsThinkingOnSuchABoardIsBoundedAsARoundIs) {
  BoardHarness h;
  ASSERT_TRUE(h.LayoutText(RandomDirectionRows(), 5));
  AutoAim bot;
  bot.Choose(h.wnd());
  constexpr int kTickMs = 16;
  const int round = (5 * 48 + BallMgr::kFlightBoundMs) / kTickMs + 600;
  EXPECT_LE(bot.ticks(), 2 * round) << bot.volleys() << " volleys";
}

}  // namespace
