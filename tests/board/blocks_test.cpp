// Hit-point blocks: placing, hit points, label and colour, the snapshot for undo.
#include <gtest/gtest.h>

#include "board/collison_utils.h"
#include "board/zfx_block.h"
#include "tests/board/shapes.h"

TEST(BlockTest, LabelAndColourFollowTheHitPoints) {
  ZfxBlock block;
  block.SetValue(7, 40);
  block.UpdateHP();
  EXPECT_EQ(block.box.Title(), "7");
  EXPECT_EQ(block.box.colorPage, 0);
  EXPECT_EQ(block.box.component, "ZfxBlock");
  // Three one-point hits take 7 down to 4. SubHP answers false while points remain, and hp_change
  // reads 2 here, not the number of hits.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(block.SubHP(1, false));
  EXPECT_EQ(block.hp_change, 2);
  block.UpdateHP();
  EXPECT_EQ(block.box.Title(), "4");
  EXPECT_EQ(block.box.colorPage, 4);
  EXPECT_EQ(block.hp_change, 0);
}

TEST(BlockTest, DoubleSquareHasTwiceTheNumberAndSavesHalf) {
  ZfxBlockDouble block;
  block.SetValue(5, 40);
  EXPECT_EQ(block.HP(), 10);
  EXPECT_EQ(block.Num, 10);
  // The placed 5 comes back instead of the live 10, so placing a block again from this number does
  // not double it twice.
  EXPECT_EQ(block.GetCfgNum(), 5);
  EXPECT_EQ(block.box.component, "ZfxBlockDouble");
}

TEST(BlockTest, AnExplosionLeavesZeroAndReleases) {
  ZfxBlock block;
  block.SetValue(12, 40);
  // Damage beyond the remaining 12 points stops at 0, and the killing hit sets the released flag
  // by itself.
  EXPECT_TRUE(block.SubHP(9999, true));
  EXPECT_EQ(block.HP(), 0);
  EXPECT_TRUE(block._Release());
}

TEST(BlockTest, TilesAndOutlines) {
  struct Case {
    int placed;
    short index;
    int x, y;
    Vector2 anchor;
    bool visible;
  };
  // A tile index is x + 9 * y. Index 95 is column 5 of row 10, yet the block lands one row lower,
  // on 86 = 5 + 9 * 9, with its anchor at 624 - 68 * 5 = 284 and 748 - 68 * 9 = 136.
  for (const Case& c : {Case{40, 40, 4, 4, {352, 476}, true}, Case{95, 86, 5, 9, {284, 136}, true},
                        Case{9, 9, 0, 1, {624, 680}, true}}) {
    ZfxBlock block;
    block.SetValue(3, c.placed);
    EXPECT_EQ(block.index, c.index) << c.placed;
    EXPECT_EQ(block.x, c.x) << c.placed;
    EXPECT_EQ(block.y, c.y) << c.placed;
    EXPECT_EQ(block._Pos, c.anchor) << c.placed;
    EXPECT_EQ(block.box.pos, c.anchor) << c.placed;
    EXPECT_EQ(block.BoxVisible(), c.visible) << c.placed;
    ASSERT_EQ(block._Points.size(), 4u);
    EXPECT_EQ(block._Points[0], c.anchor - Vector2(1, 1));
    EXPECT_EQ(block._Points[2], c.anchor - Vector2(67, 67));
    EXPECT_EQ(block._Centroid, c.anchor - Vector2(34, 34));
    EXPECT_EQ(block.LocalPos(), c.anchor - Vector2(34, 34));
  }
}

TEST(BlockTest, UndoRestoresThePlacedNumberAndTile) {
  ZfxBlock block;
  block.SetValue(12, 58);
  // The snapshot must precede the hits: 9 + 3 uses up all 12 points with a move to tile 49 in
  // between, so number, tile and released flag all need restoring.
  block.SavePreData();
  block.SubHP(9, false);
  block.UpdateIndex(49);
  block.SubHP(3, false);
  ASSERT_TRUE(block._Release());
  block.CopyPreData();
  EXPECT_EQ(block.HP(), 12);
  EXPECT_EQ(block.index, 58);
  EXPECT_FALSE(block._Release());
  EXPECT_TRUE(block.BoxVisible());
}

TEST(BlockTest, ContactNeedsALiveBlockAndAFlyingBall) {
  ZfxBlock block;
  block.SetValue(5, 40);  // cell centre (318, 442)
  // The bottom face is at y = 475, so the ball reaches 2 units into it in every case; only status
  // and release decide.
  Ball ball = boardtest::MakeBall({318, 483}, 10, {0, -1});
  Vector2 hit, normal;
  float overlap = 0;
  struct Case {
    BallStatus status;
    bool released;
    bool hits;
  };
  for (const Case& c : {Case{BallStatus::On, false, true}, Case{BallStatus::Test, false, true},
                        Case{BallStatus::Off, false, false}, Case{BallStatus::Pause, false, false},
                        Case{BallStatus::On, true, false}}) {
    ball.status = c.status;
    block._Release(c.released);
    EXPECT_EQ(block.Update(ball, hit, normal, overlap), c.hits)
        << static_cast<int>(c.status) << " " << c.released;
    if (c.hits) {
      EXPECT_EQ(normal, Vector2(0, 1));
    }
  }
}
