// Board frame: tile anchors, tile look-up of positions, the link graph and the walls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "board/block_link.h"
#include "board/game_layout.h"
#include "board/tarn_utils.h"
#include "board/wall_block.h"

using TarnUtils::Utils;

// Tiles are counted from the lower right: the anchor is x = 624 - 68 * column and y = 748 - 68 *
// row, so the columns run leftwards and the rows upwards.
TEST(GameLayoutTest, TileAnchors) {
  EXPECT_EQ(GameLayout::GetPos(0, 0), Vector2(624, 748));
  EXPECT_EQ(GameLayout::GetPos(8, 10), Vector2(80, 68));

  struct Case {
    int index, x, y;
    Vector2 anchor;
  };
  for (const Case& c : {Case{40, 4, 4, {352, 476}}, Case{0, 0, 0, {624, 748}},
                        Case{90, 0, 10, {624, 68}}, Case{98, 8, 10, {80, 68}}}) {
    // Both start at -1 so that a column or row of 0 is seen to have been written.
    int x = -1, y = -1;
    EXPECT_EQ(GameLayout::GetPos(c.index, x, y), c.anchor) << c.index;
    EXPECT_EQ(x, c.x) << c.index;
    EXPECT_EQ(y, c.y) << c.index;
    EXPECT_EQ(GameLayout::GetIndex(x, y), c.index);
  }
  // This is the centre of the middle column: the anchor x of column 4, 352, less half a tile, 34.
  EXPECT_EQ(GameLayout::sumWidth() / 2, 318);
}

TEST(GameLayoutTest, TileOfPosition) {
  struct Case {
    float v;
    int tile;
  };
  // The result is not limited to the nine columns: x = -70 gives 10, so a caller must check it
  // before using it as a tile.
  for (const Case& c :
       {Case{612, 0}, Case{612.5f, 0}, Case{544, 1}, Case{543.9f, 1}, Case{10, 8}, Case{-70, 10}}) {
    EXPECT_EQ(Utils::TileX({c.v, 400}), c.tile) << "x = " << c.v;
  }
  // The row is (748 - y) / 68 without its fraction, so y = 680 already belongs to row 1. A ball
  // below the bottom line, at 800, still gets row 0, while y = 0 gives 11, one past the last row.
  for (const Case& c : {Case{748, 0}, Case{800, 0}, Case{680, 1}, Case{68, 10}, Case{1, 10},
                        Case{0, 11}, Case{-1, 11}}) {
    EXPECT_EQ(Utils::TileY({300, c.v}), c.tile) << "y = " << c.v;
  }
}

// A ball that stays within its tile's spans skips the look-up, so each span must hold exactly
// the floats of its tile: its ends map to the tile and the floats just beyond do not.
TEST(GameLayoutTest, TileSpansHoldExactlyTheirTilesFloats) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // The range goes past the 9 columns and 11 rows because positions off the board get tile numbers
  // too.
  for (int k = 0; k < 20; ++k) {
    float lo = 0, hi = 0;
    Utils::ColumnSpan(k, lo, hi);
    auto column = [](float x) { return Utils::TileX({x, 400}); };
    EXPECT_EQ(column(lo), k) << "column " << k;
    // Both ends belong to the span. An infinite end has no float beyond it, so a large finite
    // value is looked up instead and the check just past the end is skipped.
    EXPECT_EQ(column(std::isinf(hi) ? 1e30f : hi), k) << "column " << k;
    if (!std::isinf(hi)) {
      EXPECT_NE(column(std::nextafter(hi, kInf)), k) << "column " << k;
    }
    // The end checks catch a span that is too wide, and these neighbouring floats catch one that
    // is too narrow, even by a single float. Too wide a span would keep a ball on its old tile
    // after it had left.
    EXPECT_NE(column(std::nextafter(lo, -kInf)), k) << "column " << k;

    Utils::RowSpan(k, lo, hi);
    auto row = [](float y) { return Utils::TileY({300, y}); };
    EXPECT_EQ(row(lo), k) << "row " << k;
    EXPECT_EQ(row(std::isinf(hi) ? 1e30f : hi), k) << "row " << k;
    if (!std::isinf(hi)) {
      EXPECT_NE(row(std::nextafter(hi, kInf)), k) << "row " << k;
    }
    EXPECT_NE(row(std::nextafter(lo, -kInf)), k) << "row " << k;
  }
}

TEST(BlockLinkTest, EveryNeighbourIsTheTileAtItsOffset) {
  BlockLinkMgr mgr;
  for (const BlockLink& link : mgr.datas) {
    EXPECT_EQ(link._CC, &link);
    for (int dir = 0; dir < LinkDir::MAX; ++dir) {
      int nx = link._X + kLinkOffsets[dir][0];
      int ny = link._Y + kLinkOffsets[dir][1];
      BlockLink* n = link[dir];
      // The check works on the coordinates because an index alone would wrap: (9, 0) gives index
      // 9, which is tile (0, 1) at the other edge of the board.
      if (BlockLinkMgr::CheckXY(nx, ny)) {
        ASSERT_NE(n, nullptr) << link._X << "," << link._Y << " dir " << dir;
        EXPECT_EQ(n->_X, nx);
        EXPECT_EQ(n->_Y, ny);
      } else {
        EXPECT_EQ(n, nullptr) << link._X << "," << link._Y << " dir " << dir;
      }
    }
  }
}

TEST(BlockLinkTest, CornersOfTheGrid) {
  BlockLinkMgr mgr;
  BlockLink* first = mgr.GetLink(0, 0);
  ASSERT_EQ(first, &mgr.datas[0]);
  // Tile (0, 0) is the lower right corner, so everything below it or to its right is missing. Left
  // adds to the column, which makes the left-up neighbour (1, 1), index 10.
  for (BlockLink* none : {first->_CD, first->_RD, first->_RC, first->_RU, first->_LD}) {
    EXPECT_EQ(none, nullptr);
  }
  EXPECT_EQ(first->_LU, &mgr.datas[10]);

  BlockLink* last = mgr.GetLink(8, 10);
  ASSERT_EQ(last, &mgr.datas[98]);
  for (BlockLink* none : {last->_CU, last->_LU, last->_RU, last->_LC, last->_LD}) {
    EXPECT_EQ(none, nullptr);
  }
  // Right and down each subtract one: (7, 9) is 7 + 9 * 9 = 88.
  EXPECT_EQ(last->_RD, &mgr.datas[88]);
}

TEST(BlockLinkTest, IndexerIgnoresUnknownDirections) {
  BlockLinkMgr mgr;
  BlockLink& link = mgr.datas[40];
  EXPECT_EQ(link[LinkDir::MAX], nullptr);
  EXPECT_EQ(link[-1], nullptr);
  // Tile 0 is not a neighbour of tile 40, so finding it in any direction would show that an
  // ignored Set had written somewhere.
  link.Set(LinkDir::MAX, &mgr.datas[0]);
  link.Set(-1, &mgr.datas[0]);
  for (int dir = 0; dir < LinkDir::MAX; ++dir) EXPECT_NE(link[dir], &mgr.datas[0]);
}

TEST(BlockLinkTest, CheckXYAndLookUpOutsideTheGrid) {
  for (auto [x, y] : {std::pair{9, 0}, {0, 11}, {-1, 0}, {0, -1}}) {
    EXPECT_FALSE(BlockLinkMgr::CheckXY(x, y)) << x << "," << y;
  }
  EXPECT_TRUE(BlockLinkMgr::CheckXY(8, 10));

  BlockLinkMgr mgr;
  // Row 11 gives index 99, one past the last tile, 98.
  EXPECT_EQ(mgr.GetLink(0, 11), nullptr);  // a ball at y <= 0
  EXPECT_EQ(mgr.GetLink(-1, 0), nullptr);
  // A column out of range can therefore return a real but different tile, here (0, 1). Callers
  // that need the column checked have to use CheckXY first.
  EXPECT_EQ(mgr.GetLink(9, 0), &mgr.datas[9]);  // only the index is checked
}

TEST(BlockLinkTest, PushContentFillsEveryTile) {
  BlockLinkMgr mgr;
  WallBlock marker;
  // The callback is asked by tile index, and its null answers are stored as well, so a tile
  // without a block ends up with empty content.
  mgr.PushContent([&](short index) { return index == 40 ? &marker : nullptr; });
  for (const BlockLink& link : mgr.datas) {
    EXPECT_EQ(link._Content, link._X + 9 * link._Y == 40 ? &marker : nullptr);
  }
}

TEST(WallTest, WallsFromTheTable) {
  struct Expected {
    Vector2 centre, lineFrom, lineTo, normal;
    bool bottom;
  };
  // The rows follow the wall index: left, right, top, bottom. Each normal points into the board,
  // which is the side the balls are pushed to.
  const Expected expected[4] = {
      {{0, 374}, {10, 0}, {10, 748}, {1, 0}, false},
      {{645, 374}, {630, 0}, {630, 748}, {-1, 0}, false},
      {{320, -10}, {0, 0}, {640, 0}, {0, 1}, false},
      {{320, 778}, {0, 748}, {640, 748}, {0, -1}, true},
  };
  for (short i = 0; i < 4; ++i) {
    WallBlock wall;
    GameLayout::SetWall(wall, i);
    const Expected& e = expected[i];
    EXPECT_EQ(wall.index, i);
    EXPECT_EQ(wall._Pos, e.centre) << i;
    EXPECT_EQ(wall._Centroid, e.centre) << i;
    EXPECT_EQ(wall.line.P1(), e.lineFrom) << i;
    EXPECT_EQ(wall.line.P2(), e.lineTo) << i;
    EXPECT_EQ(wall.line.normal, e.normal) << i;
    EXPECT_TRUE(wall.line.show);
    EXPECT_EQ(wall.line._Type, LineType::None);
    EXPECT_EQ(wall.line.linePosType, LinePosType::None);
    EXPECT_EQ(wall.isBottom(), e.bottom) << i;
    EXPECT_TRUE(wall.Wudi());
    EXPECT_EQ(wall._Points.size(), 4u);
  }
}

TEST(WallTest, LineEndsAreTruncated) {
  WallBlock wall;
  // The negative values tell truncation from rounding down: -3.7 becomes -3, not -4, and -0.5
  // becomes 0.
  wall.SetValue({10.9f, -0.5f}, {0, 0}, {0, 0}, {-3.7f, 748.99f}, {1, 0}, 5, false);
  EXPECT_EQ(wall.line.P1(), Vector2(10, 0));
  EXPECT_EQ(wall.line.P2(), Vector2(-3, 748));
}
