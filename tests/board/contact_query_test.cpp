// The ball's neighbourhood query over the blocks of its 3 x 3 tiles, and the aim guide's
// swept query against the wall lines.
#include <gtest/gtest.h>

#include <array>

#include "board/block_base.h"
#include "board/game_layout.h"
#include "board/tarn_utils.h"
#include "board/wall_block.h"
#include "tests/board/shapes.h"
#include "tests/support/alloc_counter.h"

using TarnUtils::Utils;

namespace {

// A block whose contact answer is set by the test. It touches the ball where the query
// starts: a ball moved to the answer's point no longer touches it.
class FakeBlock : public BlockBase {
 public:
  FakeBlock(short index_, bool hit_, float depth_, Vector2 point_, Vector2 normal_)
      : hit(hit_), depth(depth_), point(point_), normal(normal_) {
    index = index_;
  }
  BlockType _Type() const override { return BlockType::ZfxBlock; }
  bool Update(Ball& ball, Vector2& hitPos, Vector2& n, float& overlap) override {
    hitPos = point;
    n = normal;
    overlap = depth;
    return hit && ball._Pos == kQueryCentre;
  }
  static constexpr Vector2 kQueryCentre{318, 442};
  bool hit;
  float depth;
  Vector2 point, normal;
};

class NeighbourhoodTest : public ::testing::Test {
 protected:
  // Puts `block` on the tile in direction `dir` from the ball's tile (4, 4).
  void Place(int dir, BlockBase& block) { links.datas[40][dir]->_Content = &block; }
  bool Query() {
    ball._HashBlock = &links.datas[40];
    return Utils::GetFit(ball, hitPoint, normal, indexs, hitindex);
  }

  BlockLinkMgr links;
  Ball ball = boardtest::MakeBall(FakeBlock::kQueryCentre, 10);
  Vector2 hitPoint{7, 7}, normal{7, 7};
  HitIndexList indexs;
  short hitindex = -1;
};

}  // namespace

TEST_F(NeighbourhoodTest, NothingNearAnswersFalse) {
  FakeBlock miss(49, false, 5, {1, 1}, {0, 1});
  Place(LinkDir::CenterUp, miss);
  EXPECT_FALSE(Query());
  EXPECT_EQ(hitindex, 0);
  EXPECT_EQ(hitPoint, Vector2(0, 0));
  EXPECT_EQ(normal, Vector2(0, 0));
  EXPECT_TRUE(indexs.empty());
}

TEST_F(NeighbourhoodTest, EqualDepthsTheEarlierDirectionDecides) {
  FakeBlock up(49, true, 2, {1, 1}, {0, 1});
  FakeBlock down(31, true, 2, {2, 2}, {0, -1});
  Place(LinkDir::CenterDown, down);
  Place(LinkDir::CenterUp, up);
  ASSERT_TRUE(Query());
  EXPECT_EQ(hitindex, 49);
  EXPECT_EQ(hitPoint, Vector2(1, 1));
  EXPECT_EQ(normal, Vector2(0, 1));
  ASSERT_EQ(indexs.size(), 2u);
  EXPECT_EQ(indexs[0], 49);
  EXPECT_EQ(indexs[1], 31);
}

TEST_F(NeighbourhoodTest, TheDeepestHitChoosesTheBounceAndAllAreListed) {
  FakeBlock shallow(50, true, 1, {1, 1}, {1, 0});
  FakeBlock deep(32, true, 3, {3, 3}, {0, -1});
  FakeBlock zero(41, true, 0, {4, 4}, {-1, 0});  // reports a hit of no depth
  Place(LinkDir::LeftUp, shallow);
  Place(LinkDir::LeftDown, deep);
  Place(LinkDir::LeftCenter, zero);
  ASSERT_TRUE(Query());
  EXPECT_EQ(hitindex, 32);
  EXPECT_EQ(hitPoint, Vector2(3, 3));
  EXPECT_EQ(normal, Vector2(0, -1));
  ASSERT_EQ(indexs.size(), 3u);
  EXPECT_EQ(indexs[0], 50);
  EXPECT_EQ(indexs[1], 41);
  EXPECT_EQ(indexs[2], 32);
}

TEST_F(NeighbourhoodTest, OnlyHitsOfNoDepthAnswerFalse) {
  FakeBlock zero(41, true, 0, {4, 4}, {-1, 0});
  Place(LinkDir::LeftCenter, zero);
  EXPECT_FALSE(Query());
  EXPECT_EQ(indexs.size(), 1u);
}

TEST_F(NeighbourhoodTest, QueryAllocatesNothing) {
  FakeBlock up(49, true, 2, {1, 1}, {0, 1});
  FakeBlock down(31, true, 2, {2, 2}, {0, -1});
  Place(LinkDir::CenterDown, down);
  Place(LinkDir::CenterUp, up);
  testsupport::AllocationScope scope;
  bool hit = Query();
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_TRUE(hit);
}

namespace {

class WallLineTest : public ::testing::Test {
 protected:
  WallLineTest() {
    for (short i = 0; i < 4; ++i) GameLayout::SetWall(walls[i], i);
  }
  bool Query(Vector2 from, Vector2 to, Vector2 dir, int r = 10) {
    ball = boardtest::MakeBall(from, r, dir);
    ball.endPos = to;
    return Utils::GetFit(ball, list, hit, normal);
  }

  std::array<WallBlock, 4> walls;
  std::array<WallBlock*, 4> list{&walls[0], &walls[1], &walls[2], &walls[3]};
  Ball ball;
  Vector2 hit{7, 7}, normal{7, 7};
};

}  // namespace

TEST_F(WallLineTest, PathIntoTheLeftWall) {
  ASSERT_TRUE(Query({25, 400}, {15, 400}, {-1, 0}));
  EXPECT_EQ(hit, Vector2(20, 400));  // one radius off the line
  EXPECT_EQ(normal, Vector2(1, 0));
}

TEST_F(WallLineTest, PathFarFromEveryWall) {
  EXPECT_FALSE(Query({300, 400}, {290, 400}, {-1, 0}));
  EXPECT_EQ(hit, Vector2(0, 0));
  EXPECT_EQ(normal, Vector2(0, 0));
}

TEST_F(WallLineTest, HeadingAwayFromTheWallNeverHits) {
  EXPECT_FALSE(Query({15, 400}, {25, 400}, {1, 0}));
}

TEST_F(WallLineTest, StartAlreadyWithinOneRadius) {
  // Almost parallel to the wall: neither path crosses the line, the start is 5 units off it.
  Vector2 dir = Vector2{-0.01f, -1.0f}.Normalized();
  ASSERT_TRUE(Query({15, 400}, {15 + dir.x * 10, 400 + dir.y * 10}, dir));
  EXPECT_EQ(hit, Vector2(25, 400));
  EXPECT_EQ(normal, Vector2(1, 0));
}

TEST_F(WallLineTest, FirstWallInOrderAnswers) {
  // Into the top-left corner: the left wall comes first in the list.
  Vector2 dir = Vector2{-1, -1}.Normalized();
  ASSERT_TRUE(Query({16, 16}, {16 + dir.x * 5, 16 + dir.y * 5}, dir));
  EXPECT_EQ(normal, Vector2(1, 0));
}
