// The ball in flight: launch delay, sub-steps, contacts, the wall tilt, the shield, the
// recall and the lost ball.
#include <gtest/gtest.h>

#include "session/board_harness.h"
#include "session/game_wnd.h"
#include "tests/support/test_util.h"

namespace {

// An empty board with one ball of radius 10 at the launch point.
class BallTest : public ::testing::Test {
 protected:
  BallTest() {
    harness.Layout({}, 1, 10);
    ball = harness.wnd()._ballmgr.Getball(0);
  }
  // Puts the ball at `at` flying along `dir` with no delay.
  void Fly(Vector2 at, Vector2 dir, bool showBuff = false) {
    ball->SetPos(at);
    ball->pushTime = 0;
    ball->Launch(dir, showBuff);
  }

  BoardHarness harness;
  Ball* ball = nullptr;
};

}  // namespace

TEST_F(BallTest, LaunchDelay) {
  struct Case {
    int delay;
    int waitingTicks;
    float thirdTickMove;
  };
  for (const Case& c : {Case{32, 2, 16}, Case{40, 2, 8}, Case{16, 1, 16}}) {
    Fly({318, 400}, {0, -1});
    ball->pushTime = c.delay;
    for (int t = 0; t < c.waitingTicks; ++t) {
      ball->Update(16);
      EXPECT_EQ(ball->_Pos.y, 400) << c.delay << " tick " << t;
    }
    ball->Update(16);
    EXPECT_EQ(ball->_Pos.y, 400 - c.thirdTickMove) << c.delay;
  }
}

TEST_F(BallTest, FarFromEverythingOneStepNearBlocksShortSteps) {
  Fly({318, 400}, {0, -1});
  ball->Update(16);
  EXPECT_EQ(ball->useTime, 16);
  EXPECT_EQ(ball->_Pos, Vector2(318, 384));

  Fly({30, 400}, {0, -1});  // next to the left wall
  ball->Update(16);
  EXPECT_EQ(ball->_TickRadius, 5);
  EXPECT_EQ(ball->useTime, 1);  // 5 + 5 + 5 + 1
  EXPECT_EQ(ball->_Pos, Vector2(30, 384));
}

TEST_F(BallTest, NineWallContactsInARowTiltTheBallDownwards) {
  // Slightly downwards, so that it is not flat: only the count of wall contacts tilts it.
  const Vector2 start = Vector2{-1.0f, 0.05f}.Normalized();
  Fly({318, 200}, start);
  int reversals = 0;
  float lastX = ball->dir().x;
  for (int t = 0; t < 2000 && ball->dir().y == start.y; ++t) {
    ball->Update(16);
    if ((ball->dir().x > 0) != (lastX > 0)) ++reversals;
    lastX = ball->dir().x;
  }
  EXPECT_EQ(reversals, 9);
  EXPECT_NEAR(ball->dir().y, (start.y + 0.03f) / (start + Vector2{0, 0.03f}).Magnitude(), 1e-6f);
  EXPECT_NEAR(ball->dir().Magnitude(), 1.0f, 1e-6f);
  EXPECT_EQ(ball->_WallCount, 0);
}

TEST_F(BallTest, ABlockContactResetsTheWallCount) {
  ball->_WallCount = 8;
  ball->HitBlock(40);  // an empty tile: no block comes back, and it is not a wall
  EXPECT_EQ(ball->_WallCount, 0);
  ball->HitBlock(1);
  EXPECT_EQ(ball->_WallCount, 1);
}

TEST(BallShieldTest, ShieldBouncesTwiceThenLands) {
  for (int charges : {0, 3}) {
    BoardHarness h;
    h.Layout({}, 1, 10);
    if (charges > 0) h.wnd()._ballmgr.AddBuff();
    h.Launch({0.2f, 1.0f});  // straight into the bottom line
    ASSERT_GT(h.RunUntilLanded(5000), 0) << charges;
    EXPECT_EQ(h.wnd().wallMgr.flashes[3], charges == 0 ? 1 : 3);
    EXPECT_EQ(h.wnd()._ballmgr.Getball(0)->_TaoTaoBuff, 0);
    EXPECT_FALSE(h.wnd()._ballmgr.Getball(0)->_Taotaobuff.shown);
  }
}

TEST_F(BallTest, AddBallBallsFlyAtHalfSpeedUntilTheFirstContact) {
  Fly({318, 600}, {0, 1}, true);
  EXPECT_EQ(ball->V(), 0.5f);
  ball->Update(16);
  EXPECT_EQ(ball->_Pos, Vector2(318, 608));
  harness.wnd().blocks.AddData(1, 4 + 9, BlockType::ZfxBlock, 50);
  harness.wnd().blocks.InitBlock();  // a brick right below
  for (int t = 0; t < 50 && ball->isShowbuff; ++t) ball->Update(16);
  EXPECT_FALSE(ball->isShowbuff);
  EXPECT_EQ(ball->V(), 1.0f);
}

TEST_F(BallTest, RecallOfAWaitingBallFallsAtOnce) {
  Fly(harness.LaunchPoint(), {0, -1});
  ball->pushTime = 64;
  ball->CallBack(false, 0);
  EXPECT_EQ(ball->pushTime, 0);
  EXPECT_EQ(ball->V(), 1.0f);
  EXPECT_EQ(ball->dir(), Vector2(0, 1));
  EXPECT_EQ(ball->status, BallStatus::Off);

  Fly({318, 300}, {0, -1});  // already flying: falls from the next animation step on
  ball->CallBack(false, 0);
  EXPECT_EQ(ball->V(), 0.0f);
  ball->UpdateTweens(16);
  EXPECT_EQ(ball->V(), 1.0f);
  EXPECT_EQ(ball->dir(), Vector2(0, 1));
}

TEST_F(BallTest, ABallAboveTheBoardGoesBackToTheLaunchPoint) {
  testsupport::LogCapture log;
  Fly({318, -5}, {0, -1});
  EXPECT_TRUE(ball->Update(16));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
  EXPECT_EQ(log.lines[0].text, "SetUpBlock:4;11");
  EXPECT_EQ(ball->_Pos, harness.LaunchPoint());
  EXPECT_EQ(ball->status, BallStatus::Pause);
}
