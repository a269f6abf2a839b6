// The aim guide: drags turned into launch directions, the tutorial snap, the plain guide's
// dots and reflection, the golden aim against a real volley, and the aiming touches.
#include "session/aim_guide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "progress/my_data.h"
#include "session/aim_gesture.h"
#include "session/board_harness.h"
#include "session/game_wnd.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr float kEps = 1e-5f;

Vector2 Rotated(Vector2 v, double degrees) {
  const double a = degrees * M_PI / 180.0;
  return {static_cast<float>(v.x * std::cos(a) - v.y * std::sin(a)),
          static_cast<float>(v.x * std::sin(a) + v.y * std::cos(a))};
}

// A game screen with a board, and the guide started on it. Golden aims are off unless a test
// gives some.
class GuideTest : public ::testing::Test {
 protected:
  void SetUp() override { MyData::openTarget = 0; }
  void TearDown() override { MyData::openTarget = 0; }

  void Start(std::string_view rows, int balls) {
    ASSERT_TRUE(harness.LayoutText(rows, balls));
    guide.Start(harness.wnd());
  }
  std::span<WallBlock* const> Walls() { return harness.wnd().wallMgr.GetBlock(); }
  Vector2 Launch() { return harness.wnd().LaunchPoint(); }

  BoardHarness harness;
  Guidelines guide;
};

TEST(AimDirection, FlatOrDownwardAimsUseTheFlattestAllowedDirection) {
  struct Case {
    Vector2 drag;
    Vector2 expected;
  };
  const Vector2 up45 = Vector2{1, -1}.Normalized();
  const Case cases[] = {
      {{5, 0}, Guidelines::rightMin},     // straight sideways, right
      {{-5, 0}, Guidelines::leftMin},     // straight sideways, left
      {{0.3f, 2}, Guidelines::rightMin},  // downwards, finger on the right
      {{-0.3f, 2}, Guidelines::leftMin},  // downwards, finger on the left
      {{10, -1}, Guidelines::rightMin},   // slightly up but too flat
      {{0, 0}, Guidelines::rightMin},     // no drag at all
      {{40, -40}, up45},                  // allowed: normalised only
      {{0, -3}, {0, -1}},
  };
  for (const Case& c : cases) {
    const Vector2 d = Guidelines::ClampDir(c.drag);
    EXPECT_NEAR(d.x, c.expected.x, kEps) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(d.y, c.expected.y, kEps) << c.drag.x << "," << c.drag.y;
  }
}

TEST(AimDirection, TutorialSnapOnlyOnTheFirstShotOfLevelsOneToThree) {
  const Vector2 t2 = Guidelines::TutorialDir(2);
  struct Case {
    Vector2 dir;
    GameModel model;
    int level;
    int ctlIndex;
    bool snaps;
  };
  const Case cases[] = {
      {Rotated(t2, 2.0) * 3.0f, GameModel::Level, 2, 0, true},  // 2 degrees off, any length
      {Rotated(t2, -2.4), GameModel::Level, 2, 0, true},
      {Rotated(t2, 2.6), GameModel::Level, 2, 0, false},  // just outside the snap
      {Rotated(t2, 2.0), GameModel::Level, 2, 1, false},  // second shot
      {Rotated(t2, 2.0), GameModel::Level, 4, 0, false},  // no tutorial at level 4
      {Rotated(t2, 2.0), GameModel::EndLess, 2, 0, false},
      {{0, 0}, GameModel::Level, 2, 0, true},  // a zero aim takes the tutorial direction
  };
  for (const Case& c : cases) {
    const Vector2 got = Guidelines::XiFu(c.dir, c.model, c.level, c.ctlIndex);
    const Vector2 want = c.snaps ? t2 : c.dir;
    EXPECT_EQ(got, want) << "level " << c.level << " shot " << c.ctlIndex;
  }
  // Each of the three levels snaps to its own direction.
  for (int level = 1; level <= 3; ++level) {
    const Vector2 t = Guidelines::TutorialDir(level);
    EXPECT_EQ(Guidelines::XiFu(Rotated(t, 1.0), GameModel::Level, level, 0), t) << level;
  }
}

TEST_F(GuideTest, PlainGuideRunsToTheWallAndShowsTheReflection) {
  Start(". . . . . . . . .\n. . . . 5 . . . .", 1);
  const Vector2 from = Launch();
  // Up and to the right: the ray meets the right wall (x = 630); blocks do not stop it.
  const Vector2 dir = guide.Drawing(from, {300, -250}, Walls());
  ASSERT_FALSE(guide.golden());
  const auto dots = guide.Dots();
  ASSERT_GE(dots.size(), 6u);
  const Ball& marker = guide.Marker();
  ASSERT_TRUE(marker.box.visible);
  const Vector2 hit = marker.box.pos;
  EXPECT_NEAR(hit.x, 630.0f - static_cast<float>(marker.radius()), 1.5f);

  const std::size_t wallDot = dots.size() - 5;
  for (std::size_t k = 0; k < wallDot; ++k) {
    // Every 30 units along the aim, short of the wall.
    const Vector2 expected = from + dir * (30.0f * static_cast<float>(k + 1));
    EXPECT_NEAR(dots[k].pos.x, expected.x, 1e-3f);
    EXPECT_NEAR(dots[k].pos.y, expected.y, 1e-3f);
    EXPECT_TRUE(dots[k].visible);
    EXPECT_LT(dots[k].pos.x, hit.x);
  }
  EXPECT_FALSE(dots[wallDot].visible);
  EXPECT_EQ(dots[wallDot].pos, hit);
  // Four dots after the wall, going back to the left and still upwards.
  for (std::size_t k = wallDot + 1; k < dots.size(); ++k) {
    EXPECT_TRUE(dots[k].visible);
    EXPECT_LT(dots[k].pos.x, dots[k - 1].pos.x);
    EXPECT_LT(dots[k].pos.y, dots[k - 1].pos.y);
  }
  EXPECT_EQ(dots.size() - wallDot - 1, 4u);
  // The dot count follows the distance to the wall.
  EXPECT_EQ(wallDot, static_cast<std::size_t>((hit - from).Magnitude() / 30.0f));

  EXPECT_EQ(guide.DrawEnd(), dir);
  EXPECT_TRUE(guide.Dots().empty());
  EXPECT_EQ(guide.Marker().box.pos, Guidelines::O);
  EXPECT_FALSE(guide.onTouch());
}

TEST_F(GuideTest, GoldenAimNeedsChargesAndFourBalls) {
  Start(". . . . 5 . . . .", 3);
  MyData::openTarget = 5;
  guide.Drawing(Launch(), {0, -1}, Walls());
  EXPECT_FALSE(guide.golden()) << "three balls draw the plain guide";
  EXPECT_TRUE(guide.Marker().box.visible);

  harness.wnd().AddBall(1, false, false);
  guide.Drawing(Launch(), {0, -1}, Walls());
  EXPECT_TRUE(guide.golden());

  MyData::openTarget = 0;
  guide.Drawing(Launch(), {0, -1}, Walls());
  EXPECT_FALSE(guide.golden()) << "no charges left";
}

// The golden aim predicts the bounce of a real ball: a volley of one ball along the same aim
// leaves its first contact along the predicted second segment.
TEST_F(GuideTest, GoldenAimPredictsTheRealBounce) {
  // A wide wall of strong bricks in row 5 with a gap in column 2 (third from the right).
  Start(
      "9 9 9 9 9 9 . 9 9\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .",
      4);
  MyData::openTarget = 5;
  GameWnd& wnd = harness.wnd();
  const Vector2 from = Launch();
  const Vector2 aim = Vector2{-120, -300};
  const Vector2 dir = guide.Drawing(from, aim, Walls());
  ASSERT_TRUE(guide.golden());
  ASSERT_FALSE(guide.Dots().empty());
  // Test ball 1 rests at the first predicted contact, ball 2 at the second.
  const Vector2 hit1 = wnd.GetBall(1)->_Pos;
  const Vector2 hit2 = wnd.GetBall(2)->_Pos;
  EXPECT_LT(hit1.y, from.y);
  EXPECT_GT(hit1.y, 300.0f) << "the first contact is the bottom of the brick row";
  const Vector2 seg2 = (hit2 - hit1).Normalized();
  EXPECT_GT(seg2.y, 0.0f) << "the ball comes back down after the bricks";
  // The first dots lie on the aim, 30 units apart.
  EXPECT_NEAR(guide.Dots()[0].pos.x, from.x + dir.x * 30.0f, 1e-3f);
  EXPECT_NEAR(guide.Dots()[0].pos.y, from.y + dir.y * 30.0f, 1e-3f);

  // Ending the gesture brings the test balls home.
  guide.DrawEnd();
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(wnd.GetBall(k)->_Pos, from) << k;

  // Now one real ball along the same direction.
  wnd._ballmgr.ClearBalls(3);
  ASSERT_EQ(wnd._BallNum(), 1);
  harness.Launch(dir);
  Ball* ball = wnd.GetBall(0);
  Vector2 before = ball->dir();
  bool bounced = false;
  for (int t = 0; t < 400 && !bounced; ++t) {
    harness.Tick();
    if (!(ball->dir() == before)) bounced = true;
  }
  ASSERT_TRUE(bounced);
  // Same direction after the bounce, leaving from the predicted contact.
  EXPECT_NEAR(ball->dir().x, seg2.x, 1e-3f);
  EXPECT_NEAR(ball->dir().y, seg2.y, 1e-3f);
  const Vector2 off = ball->_Pos - hit1;
  const float across = std::fabs(off.x * seg2.y - off.y * seg2.x);
  EXPECT_LT(across, 2.0f) << "the real ball leaves along the predicted segment";
}

TEST_F(GuideTest, GoldenPathStopsAtTheBottomWall) {
  // An empty board: straight up, back down from the top wall to the bottom line.
  Start(". . . . . . . . .", 4);
  MyData::openTarget = 1;
  guide.Drawing(Launch(), {0, -1}, Walls());
  ASSERT_TRUE(guide.golden());
  GameWnd& wnd = harness.wnd();
  const Vector2 top = wnd.GetBall(1)->_Pos;
  const Vector2 bottom = wnd.GetBall(2)->_Pos;
  EXPECT_NEAR(top.y, static_cast<float>(wnd.GetBall(1)->radius()), 1.5f);
  EXPECT_GT(bottom.y, 700.0f);
  // The third segment was never needed: ball 3 stays home.
  EXPECT_EQ(wnd.GetBall(3)->_Pos, Launch());
  EXPECT_LE(guide.LastSteps(), Guidelines::MaxNum + 1);
  const std::size_t expected = static_cast<std::size_t>((top - Launch()).Magnitude() / 30.0f) +
                               static_cast<std::size_t>((bottom - top).Magnitude() / 30.0f);
  EXPECT_EQ(guide.Dots().size(), expected);
}

class GestureTest : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    Start(". . . . 5 . . . .", 1);
    ctx.canAim = true;
    ctx.launchPoint = Launch();
    ctx.level = 7;
    ctx.walls = Walls();
  }
  AimGesture gesture{guide};
  AimContext ctx;
  Vector2 launchDir{0, -1};
};

TEST_F(GestureTest, ReleaseAfterAnAimLaunchesAlongIt) {
  // Aiming sideways launches along the flattest direction on the finger's side.
  const Vector2 finger = Launch() + Vector2{-200, 0};
  EXPECT_EQ(gesture.Move(0, finger, ctx, launchDir), AimGesture::MoveResult::Aimed);
  EXPECT_TRUE(gesture._OnTouch());
  EXPECT_FALSE(guide.Dots().empty());
  EXPECT_TRUE(gesture.MoveEnd(0, true, launchDir));
  EXPECT_EQ(launchDir, Guidelines::leftMin);
  EXPECT_TRUE(guide.Dots().empty());
  EXPECT_FALSE(gesture._OnTouch());
  // A second release without a new aim launches nothing.
  EXPECT_FALSE(gesture.MoveEnd(0, true, launchDir));
}

TEST_F(GestureTest, TouchesThatNeverLaunch) {
  const Vector2 above = Launch() + Vector2{50, -200};
  const Vector2 below{318, 761};  // just under the touch limit of 760

  // Below the limit: the gesture ends and lifting the finger launches nothing.
  gesture.Move(0, above, ctx, launchDir);
  EXPECT_EQ(gesture.Move(0, below, ctx, launchDir), AimGesture::MoveResult::Cancelled);
  EXPECT_TRUE(guide.Dots().empty());
  EXPECT_FALSE(gesture.MoveEnd(0, true, launchDir));

  // A second finger neither aims nor launches.
  EXPECT_EQ(gesture.Move(1, above, ctx, launchDir), AimGesture::MoveResult::Ignored);
  EXPECT_TRUE(guide.Dots().empty());
  gesture.Move(0, above, ctx, launchDir);
  EXPECT_FALSE(gesture.MoveEnd(1, true, launchDir));
  EXPECT_TRUE(gesture._OnTouch());

  // Not while the game does not wait for a shot.
  EXPECT_FALSE(gesture.MoveEnd(0, false, launchDir));
  AimContext busy = ctx;
  busy.canAim = false;
  const Vector2 kept = launchDir;
  EXPECT_EQ(gesture.Move(0, above + Vector2{30, 0}, busy, launchDir),
            AimGesture::MoveResult::Ignored);
  EXPECT_EQ(launchDir, kept);
}

TEST_F(GestureTest, FirstShotOfLevelTwoSnapsToTheTutorial) {
  ctx.level = 2;
  const Vector2 t = Guidelines::TutorialDir(2);
  const Vector2 finger = Launch() + Rotated(t, 2.0);
  gesture.Move(0, finger, ctx, launchDir);
  ASSERT_TRUE(gesture.MoveEnd(0, true, launchDir));
  EXPECT_NEAR(launchDir.x, t.Normalized().x, kEps);
  EXPECT_NEAR(launchDir.y, t.Normalized().y, kEps);

  ctx.ctlIndex = 1;
  gesture.Move(0, finger, ctx, launchDir);
  ASSERT_TRUE(gesture.MoveEnd(0, true, launchDir));
  EXPECT_GT(std::fabs(launchDir.x - t.Normalized().x), 1e-3f);
}

}  // namespace

namespace {

// Aiming runs in the logic tick: once the dots exist, moving the finger allocates nothing.
TEST_F(GuideTest, AimingAllocatesNothingOnceWarm) {
  Start(
      "4 . 4 . 4 . 4 . 4\n"
      ". 4 . 4 . 4 . 4 .",
      6);
  for (int golden : {0, 3}) {
    MyData::openTarget = golden;
    guide.Drawing(Launch(), {-200, -300}, Walls());
    guide.DrawEnd();
    testsupport::AllocationScope scope;
    for (int k = 0; k < 50; ++k) {
      guide.Drawing(Launch(), {-250.0f + 10.0f * static_cast<float>(k), -300}, Walls());
    }
    guide.DrawEnd();
    EXPECT_EQ(scope.Count(), 0u) << (golden > 0 ? "golden aim" : "plain guide");
  }
}

}  // namespace
