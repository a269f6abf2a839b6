// Separating-axis test between a circle and a polygon, and the bounce built on it.
#include <gtest/gtest.h>

#include "board/collison_utils.h"
#include "board/game_layout.h"
#include "board/wall_block.h"
#include "tests/board/shapes.h"
#include "tests/support/alloc_counter.h"

using boardtest::MakeBall;
using boardtest::MakeSquare;
using boardtest::MakeTriangle;

TEST(ProjectionTest, OverlapOfIntervals) {
  struct Case {
    Projection a, b;
    float overlap;
  };
  // The overlap is the smaller max less the larger min, so {0, 10} and {2, 3} give 3 - 2 = 1, the
  // shared length and not the distance needed to separate them. Intervals that merely touch give
  // -1 like those far apart, so the size of a gap is not reported. A zero-length interval inside
  // another gives 0, which counts as overlapping.
  for (const Case& c : {Case{{0, 2}, {1, 3}, 1}, Case{{1, 3}, {0, 2}, 1}, Case{{0, 10}, {2, 3}, 1},
                        Case{{0, 1}, {1, 2}, -1}, Case{{1, 2}, {0, 1}, -1},
                        Case{{0, 1}, {5, 6}, -1}, Case{{0, 0}, {-3, 3}, 0}}) {
    EXPECT_FLOAT_EQ(c.a.overlap(c.b), c.overlap) << c.a.min << ".." << c.a.max;
    EXPECT_EQ(c.a.overlaps(c.b), c.overlap >= 0) << c.a.min << ".." << c.a.max;
  }
}

TEST(ShapeTest, EdgeAxesOfSquareAndTriangle) {
  Polygon square = MakeSquare();
  const AxisList& axes = square.GetAxiss(square);
  // There is one unit axis per edge, and parallel edges are not merged, so a square has four axes
  // in two opposite pairs.
  ASSERT_EQ(axes.size(), 4u);
  EXPECT_EQ(axes[0], Vector2(1, 0));
  EXPECT_EQ(axes[1], Vector2(0, -1));
  EXPECT_EQ(axes[2], Vector2(-1, 0));
  EXPECT_EQ(axes[3], Vector2(0, 1));

  Polygon triangle = MakeTriangle();
  const AxisList& t = triangle.GetAxiss(triangle);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_NEAR(t[2].x, 0.70710677f, 1e-6f);  // the slanted face's normal, up to sign
  EXPECT_NEAR(t[2].y, -0.70710677f, 1e-6f);

  Polygon degenerate;
  // The first two points coincide, and normalising that zero-length edge must give the zero
  // vector, not a division by zero that would spread NaN into the projections.
  degenerate._Points = {{5, 5}, {5, 5}, {6, 5}};
  EXPECT_EQ(degenerate.GetAxiss(degenerate)[0], Vector2(0, 0));
}

TEST(ShapeTest, NoAxesMeansNothingTested) {
  Polygon a, b;
  // Neither polygon has points, so no axis replaces the starting overlap of 999999. That value
  // means nothing was tested, unlike -1, which means a gap was found.
  Mtv mtv = a.separationOnAxes(a.GetAxiss(b), b.GetAxiss(a), b);
  EXPECT_EQ(mtv.axis, Vector2(0, 0));
  EXPECT_EQ(mtv.overlap, 999999.0f);
}

TEST(ShapeTest, ClosestVertexIsTheFirstOfEqualsWithinTheBound) {
  Polygon square = MakeSquare();
  Ball below = MakeBall({318, 483}, 10);  // equally near both bottom corners
  EXPECT_EQ(Circle::getPolygonPointClosestToCircle(square, below), Vector2(351, 475));

  // No vertex lies within the search bound, so the answer is the default (0, 0), which is not a
  // corner of this square.
  Ball far = MakeBall({318, 800}, 10);  // about 326 units from the nearest corner
  EXPECT_EQ(Circle::getPolygonPointClosestToCircle(square, far), Vector2(0, 0));
}

TEST(CircleTest, OverlapAndTouching) {
  Polygon square = MakeSquare();
  Mtv mtv;
  // The axis found here points from the ball into the square. IsCollison does not orient it;
  // CheckMTVAxisDirection does that later.
  Ball inside = MakeBall({318, 483}, 10);  // 2 units into the bottom face
  EXPECT_TRUE(inside.IsCollison(square, mtv));
  EXPECT_EQ(mtv.axis, Vector2(0, -1));
  EXPECT_FLOAT_EQ(mtv.overlap, 2.0f);

  // The ball's upper edge is at 485 - 10 = 475, exactly on the face. Touching is no collision, so
  // a ball pushed out to this spot does not hit the same face again.
  Ball touching = MakeBall({318, 485}, 10);
  EXPECT_FALSE(touching.IsCollison(square, mtv));
  EXPECT_EQ(mtv.overlap, -1.0f);

  Ball cornerTouch = MakeBall({361, 475}, 10);  // touches the corner from the right
  EXPECT_FALSE(cornerTouch.IsCollison(square, mtv));
}

TEST(CircleTest, CentreOnAVertexGivesTheZeroAxisAndNoCollision) {
  Polygon square = MakeSquare();
  // The circle's own axis runs between its centre and the nearest vertex, which are the same point
  // here, so it has no length. The smallest overlap is then 0 along a zero axis, which gives no
  // direction to push in, and the answer is false.
  Ball onCorner = MakeBall({351, 475}, 10);
  EXPECT_EQ(onCorner.GetAxis(square), Vector2(0, 0));
  Mtv mtv;
  EXPECT_FALSE(onCorner.IsCollison(square, mtv));
  EXPECT_EQ(mtv.axis, Vector2(0, 0));
  EXPECT_EQ(mtv.overlap, 0.0f);
}

TEST(BounceTest, HeadOnFromBelow) {
  Polygon square = MakeSquare();
  Ball ball = MakeBall({318, 483}, 10);
  Vector2 hit, out;
  float overlap = 0;
  ASSERT_TRUE(CollisonUtils::Bounce({0, -3}, ball, square, hit, out, overlap));
  EXPECT_EQ(out, Vector2(0, 3));  // same speed, straight back down
  // The hit point is the ball's centre moved out by the overlap, 483 + 2 = 485, not the point
  // where ball and face meet.
  EXPECT_EQ(hit, Vector2(318, 485));
  EXPECT_FLOAT_EQ(overlap, 2.0f);
}

TEST(BounceTest, PushedOutAlongTheNormal) {
  Polygon square = MakeSquare();
  Ball ball = MakeBall({300, 483}, 10);
  // Only the part of the velocity along the normal (0, 1) is reversed: -0.8 becomes 0.8 and 0.6
  // stays. Backing out along the path would have put the centre at x = 298.5 instead of 300.
  Vector2 v = Vector2{0.6f, -0.8f};
  Vector2 hit, out;
  float overlap = 0;
  ASSERT_TRUE(CollisonUtils::Bounce(v, ball, square, hit, out, overlap));
  EXPECT_FLOAT_EQ(overlap, 2.0f);
  EXPECT_EQ(hit, Vector2(300, 485));  // straight out of the face, not back along the path
  EXPECT_FLOAT_EQ(out.x, 0.6f);
  EXPECT_FLOAT_EQ(out.y, 0.8f);
}

TEST(BounceTest, FortyFiveDegreeFaceTurnsAnUpwardBallSideways) {
  Polygon triangle = MakeTriangle();
  Ball ball = MakeBall({28, 38}, 10);  // about 7.07 units from the slanted face
  Vector2 hit, out;
  float overlap = 0;
  ASSERT_TRUE(CollisonUtils::Bounce({0, -1}, ball, triangle, hit, out, overlap));
  EXPECT_NEAR(out.x, -1.0f, 1e-5f);
  EXPECT_NEAR(out.y, 0.0f, 1e-5f);
  EXPECT_NEAR(overlap, 10.0f - 7.0710678f, 1e-4f);
}

TEST(BounceTest, NoBounceWhenMovingAwayOrApart) {
  Polygon square = MakeSquare();
  struct Case {
    Vector2 centre, velocity;
  };
  // A bounce needs a velocity against the outward normal (0, 1). The dot products of the first two
  // cases are 1 and 0, so both are refused despite the overlap; without this rule a ball already
  // leaving would be turned back in.
  for (const Case& c : {Case{{318, 483}, {0, 1}},      // overlapping, moving away
                        Case{{318, 483}, {1, 0}},      // overlapping, moving along the face
                        Case{{318, 490}, {0, -1}}}) {  // apart
    Ball ball = MakeBall(c.centre, 10);
    // The outputs start at non-zero values to show that a refused bounce overwrites them with
    // zeros.
    Vector2 hit{1, 1}, out{1, 1};
    float overlap = 0;
    EXPECT_FALSE(CollisonUtils::Bounce(c.velocity, ball, square, hit, out, overlap));
    EXPECT_EQ(overlap, 999999.0f);
    EXPECT_EQ(hit, Vector2(0, 0));
    EXPECT_EQ(out, Vector2(0, 0));
  }
}

TEST(BounceTest, MtvPointsOutOfThePolygon) {
  Polygon square = MakeSquare();
  // Each centre lies 8 units outside the middle of one face, so all four directions are covered at
  // the same depth of 2.
  for (auto [centre, normal] : {std::pair{Vector2{318, 483}, Vector2{0, 1}},
                                {Vector2{318, 401}, Vector2{0, -1}},
                                {Vector2{359, 442}, Vector2{1, 0}},
                                {Vector2{277, 442}, Vector2{-1, 0}}}) {
    Ball ball = MakeBall(centre, 10);
    Mtv mtv;
    ASSERT_TRUE(ball.IsCollison(square, mtv));
    CollisonUtils::CheckMTVAxisDirection(mtv, ball, square);
    EXPECT_EQ(mtv.axis, normal) << centre.x << "," << centre.y;
  }
}

TEST(BounceTest, WallsBounceAndRejectFarBalls) {
  WallBlock left, bottom;
  GameLayout::SetWall(left, GameLayout::LeftWall);
  GameLayout::SetWall(bottom, GameLayout::DownWall);
  Vector2 hit, normal;
  float overlap = 0;

  // The wall's face is at x = 10 and this ball only reaches 15. The overlap is 0 here, not the
  // 999999 that a refused Bounce leaves.
  Ball far = MakeBall({25, 400}, 10, {-1, 0});
  EXPECT_FALSE(left.Update(far, hit, normal, overlap));
  EXPECT_EQ(overlap, 0.0f);

  Ball near = MakeBall({17, 400}, 10, {-1, 0});
  ASSERT_TRUE(left.Update(near, hit, normal, overlap));
  EXPECT_EQ(normal, Vector2(1, 0));
  EXPECT_EQ(hit, Vector2(20, 400));

  // The bottom line is at y = 748 and the ball reaches 742 + 10 = 752, hence the overlap of 4.
  Ball falling = MakeBall({300, 742}, 10, {0, 1});
  falling.status = BallStatus::Off;  // walls bounce balls of any status
  ASSERT_TRUE(bottom.Update(falling, hit, normal, overlap));
  EXPECT_EQ(normal, Vector2(0, -1));
  EXPECT_FLOAT_EQ(overlap, 4.0f);
}

TEST(BounceTest, OneBounceAllocatesNothing) {
  Polygon square = MakeSquare();
  Ball ball = MakeBall({318, 483}, 10);
  // Without this call the axes would be built inside the counted scope, and the test would measure
  // that set-up instead of a bounce.
  square.GetAxiss(ball);  // a polygon's axes are computed on first use
  Vector2 hit, out;
  float overlap = 0;
  testsupport::AllocationScope scope;
  // The result is kept and checked only after the count is read, so that nothing the assertion
  // does can be counted.
  bool bounced = CollisonUtils::Bounce({0, -1}, ball, square, hit, out, overlap);
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_TRUE(bounced);
}
