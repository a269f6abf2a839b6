// The ball manager: launch intervals, landing order, removing balls.
#include "board/ball_mgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "session/board_harness.h"
#include "session/game_wnd.h"

namespace {

// `count` balls of radius `r` in a manager of their own (taken from pools of the tests' own,
// as a board world would give the manager).
std::vector<Ball*> FillManager(BallMgr& mgr, int count, int r) {
  static PoolsMgr pools;
  mgr.pools = &pools;
  std::vector<Ball*> made;
  for (int i = 0; i < count; ++i) {
    Ball* ball = pools.GetValue<Ball>(PoolType::Ball);
    ball->SetValue(nullptr, false);
    ball->radius(r);
    mgr.AddBall(ball, true, {318, 733}, false);
    made.push_back(ball);
  }
  return made;
}

}  // namespace

TEST(BallMgrTest, LaunchIntervalsBySize) {
  BoardHarness h;  // the game screen the balls report to
  for (auto [r, interval] : {std::pair{12, 32}, {14, 32}, {16, 48}, {18, 48}}) {
    BallMgr mgr;
    std::vector<Ball*> balls = FillManager(mgr, 10, r);
    mgr.LaunchInit({0, -1});
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(balls[k]->pushTime, (k + 1) * interval) << "radius " << r;
      EXPECT_EQ(balls[k]->status, BallStatus::On);
    }
    EXPECT_TRUE(balls.back()->box.visible);
    EXPECT_EQ(mgr._PreNum, 10);
    mgr.ClearBalls(-1);
  }
}

TEST(BallMgrTest, EmptyManagerHasNothingInFlight) {
  BallMgr mgr;
  EXPECT_TRUE(mgr.Update(16));
  EXPECT_EQ(mgr.Getball(0), nullptr);
}

TEST(BallMgrTest, TheFirstToLandLeavesFirstNextRound) {
  BoardHarness h;
  BallMgr mgr;
  std::vector<Ball*> b = FillManager(mgr, 3, 10);
  for (Ball* ball : b) ball->status = BallStatus::On;
  for (int landing : {2, 0, 1}) {
    b[landing]->status = BallStatus::Pause;
    EXPECT_EQ(mgr.Update(16), landing == 1);
  }
  EXPECT_EQ(mgr._LastNum(), 3);
  mgr.ResetBallNum({100, 733});
  ASSERT_EQ(mgr.balls.size(), 3u);
  EXPECT_EQ(mgr.balls[0], b[2]);
  EXPECT_EQ(mgr.balls[1], b[0]);
  EXPECT_EQ(mgr.balls[2], b[1]);
  EXPECT_EQ(b[2]->_Pos, Vector2(100, 733));
  mgr.LaunchInit({0, -1});
  EXPECT_EQ(b[2]->pushTime, 32);
  EXPECT_EQ(mgr.Getball(3), nullptr);
  mgr.ClearBalls(-1);
}

TEST(BallMgrTest, ClearingBalls) {
  BoardHarness h;
  struct Case {
    int remove;
    int landed;  // of the 10 balls, how many have landed
    int left;
  };
  for (const Case& c : {Case{3, 0, 7}, Case{-1, 4, 0}, Case{50, 0, 0}, Case{8, 4, 2}}) {
    BallMgr mgr;
    std::vector<Ball*> b = FillManager(mgr, 10, 10);
    for (Ball* ball : b) ball->Hide();
    for (int i = 0; i < c.landed; ++i) b[static_cast<std::size_t>(i)]->status = BallStatus::Pause;
    if (c.landed > 0) mgr.Update(16);  // the landed ones move to the landed queue
    mgr.ClearBalls(c.remove);
    EXPECT_EQ(mgr.Count(), c.left) << c.remove;
    if (c.remove == 3) {
      EXPECT_EQ(mgr.balls.front(), b[3]);
      EXPECT_TRUE(b[3]->box.visible);
      EXPECT_TRUE(b[0]->_Reseted());
      EXPECT_FALSE(b[3]->_Reseted());
    }
    mgr.ClearBalls(-1);
  }
}

TEST(BallMgrTest, BackRemovesOnlyTheGains) {
  BoardHarness h;
  BallMgr mgr;
  FillManager(mgr, 4, 10);
  mgr.LaunchInit({0, -1});
  FillManager(mgr, 2, 10);
  mgr.Back();
  EXPECT_EQ(mgr.Count(), 4);
  mgr.ClearBalls(1);
  mgr.Back();  // fewer than at the launch: nothing to undo
  EXPECT_EQ(mgr.Count(), 3);
  mgr.ClearBalls(-1);
}
