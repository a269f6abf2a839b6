// The special blocks on a headless board: triangles deflect at 45 degrees, bombs clear their
// reach and set each other off, beams take one hit point along their row or column, add-ball
// blocks release balls, and the random-direction block throws the ball.
#include <gtest/gtest.h>

#include <cmath>

#include "board/bomb_block.h"
#include "board/buff_block.h"
#include "engine/random.h"
#include "session/board_harness.h"
#include "session/game_wnd.h"
#include "tests/support/game_wnd_test_access.h"
#include "tests/support/test_util.h"

namespace {

// Tile index of column x, row y.
constexpr short Tile(int x, int y) {
  return GameLayout::GetIndex(x, y);
}
// Centre of a tile's cell in board units.
Vector2 CellCentre(short index) {
  return GameLayout::CellCentre(GameLayout::Column(index), GameLayout::Row(index));
}

class SpecialBlocks : public ::testing::Test {
 protected:
  void Lay(std::initializer_list<BoardHarness::Block> blocks, int balls = 1) {
    harness.Layout(std::span<const BoardHarness::Block>(blocks.begin(), blocks.size()), balls, 10);
    ball = harness.wnd()._ballmgr.Getball(0);
  }
  // Sends ball 0 from `at` along `dir` at once.
  void Fly(Vector2 at, Vector2 dir) {
    ball->SetPos(at);
    ball->pushTime = 0;
    ball->Launch(dir, false);
  }
  BlockBase* At(short index) {
    BlockBase* block = nullptr;
    harness.wnd().GetBlock(index, block);
    return block;
  }
  int HP(short index) {
    HPBlock* hp = BlockMgr::AsHP(At(index));
    return hp != nullptr ? hp->HP() : -1;
  }
  BoardFx& fx() { return harness.wnd().blocks.fx; }

  BoardHarness harness;
  Ball* ball = nullptr;
};

// A board full of squares of `hp` (rows 1 to 9), with `special` at `tile` instead.
std::vector<BoardHarness::Block> FullBoard(int hp, short tile, BlockType special, int num) {
  std::vector<BoardHarness::Block> blocks;
  for (short i = 9; i < 90; ++i) {
    blocks.push_back(i == tile ? BoardHarness::Block{i, special, num}
                               : BoardHarness::Block{i, BlockType::ZfxBlock, hp});
  }
  return blocks;
}

}  // namespace

TEST_F(SpecialBlocks, TrianglesMirrorTheBallAboutTheirSlantedSide) {
  struct Case {
    BlockType type;
    float x;      // where the ball travels, on the slanted side's half of the cell
    Vector2 in;   // straight down onto an upper face, straight up onto a lower one
    Vector2 out;  // mirrored: a quarter turn
  };
  const short tile = Tile(4, 4);  // cell x 284..352, y 408..476
  for (const Case& c : {Case{BlockType::LeftDownTrigngle, 340, {0, 1}, {1, 0}},
                        Case{BlockType::RightDownTrigngle, 296, {0, 1}, {-1, 0}},
                        Case{BlockType::RightUpTrigngle, 296, {0, -1}, {-1, 0}},
                        Case{BlockType::LeftUpTrigngle, 340, {0, -1}, {1, 0}}}) {
    BoardHarness h;
    h.Layout(std::vector<BoardHarness::Block>{{tile, c.type, 20}}, 1, 10);
    Ball* b = h.wnd()._ballmgr.Getball(0);
    b->SetPos({c.x, c.in.y > 0 ? 370.0f : 520.0f});
    b->pushTime = 0;
    b->Launch(c.in, false);
    for (int t = 0; t < 20 && b->dir() == c.in; ++t) b->Update(16);
    const int kind = static_cast<int>(c.type);
    EXPECT_NEAR(b->dir().x, c.out.x, 1e-4f) << kind;
    EXPECT_NEAR(b->dir().y, c.out.y, 1e-4f) << kind;
    BlockBase* block = nullptr;
    ASSERT_TRUE(h.wnd().GetBlock(tile, block)) << kind;
    EXPECT_EQ(BlockMgr::AsHP(block)->HP(), 19) << kind;
  }
}

TEST_F(SpecialBlocks, ADestroyedTriangleShowsItsOwnEffectAlongItsSide) {
  const short tile = Tile(2, 3);
  Lay({{tile, BlockType::RightUpTrigngle, 1}});
  harness.wnd().World().AttackBox(tile, nullptr, 1);
  EXPECT_EQ(At(tile), nullptr);
  EXPECT_EQ(fx().Count(PoolType::SjxEffect), 1);
  EXPECT_EQ(fx().Count(PoolType::ZfxEffect), 0);
  EXPECT_EQ(fx().Count(PoolType::HitTxt), 1);
  EXPECT_EQ(fx().At(0).dir, Vector2(1, -1));
}

TEST_F(SpecialBlocks, EachBombClearsItsReach) {
  struct Case {
    BlockType type;
    int survivors;  // of the 80 squares
    int cellEffects;
  };
  const short tile = Tile(4, 5);
  for (const Case& c : {Case{BlockType::BombOnePai, 72, 9}, Case{BlockType::BombOneRow, 72, 11},
                        Case{BlockType::BombShiZi, 64, 20}, Case{BlockType::Bomb3x3, 72, 9}}) {
    BoardHarness h;
    std::vector<BoardHarness::Block> board = FullBoard(50, tile, c.type, 1);
    h.Layout(board, 1, 10);
    h.wnd().World().AttackBox(tile, nullptr, 1);
    const int kind = static_cast<int>(c.type);
    int survivors = 0;
    for (const BoardHarness::Remaining& r : h.Blocks()) {
      EXPECT_EQ(r.hp, 50) << kind << " tile " << r.index;  // a block is either gone or untouched
      ++survivors;
    }
    EXPECT_EQ(survivors, c.survivors) << kind;
    EXPECT_EQ(h.Destroyed(), 81 - c.survivors) << kind;
    EXPECT_EQ(h.wnd().blocks.fx.Count(PoolType::BomBoxEffect), c.cellEffects) << kind;
    EXPECT_TRUE(GameWndTestAccess::soundBomb(h.wnd())) << kind;
  }
}

TEST_F(SpecialBlocks, TheNineCellsOfABombInColumnZeroReachPastTheBoard) {
  const short tile = Tile(0, 4);  // anchor (624, 476)
  Lay({{tile, BlockType::Bomb3x3, 1}, {Tile(1, 4), BlockType::ZfxBlock, 3}});
  harness.wnd().World().AttackBox(tile, nullptr, 1);
  EXPECT_EQ(At(Tile(1, 4)), nullptr);
  int rightOfBoard = 0;
  for (std::size_t i = 0; i < fx().Kept(); ++i) {
    const FxRequest& r = fx().At(i);
    if (r.kind == PoolType::BomBoxEffect && r.pos.x == 692 - 33) ++rightOfBoard;
  }
  EXPECT_EQ(rightOfBoard, 3);
}

TEST_F(SpecialBlocks, BombsChainOnceAndADoubleHitGoesBelowZero) {
  // Two row bombs in row 3 among squares; the row is cleared once, other rows stay.
  Lay({{Tile(1, 3), BlockType::BombOnePai, 1},
       {Tile(6, 3), BlockType::BombOnePai, 30},
       {Tile(3, 3), BlockType::ZfxBlock, 9},
       {Tile(3, 4), BlockType::ZfxBlock, 9}});
  testsupport::ErrorLines errors;
  auto* first = static_cast<BombOnePai*>(At(Tile(1, 3)));
  EXPECT_TRUE(first->SubHP(2, false));  // a double-attack ball on 1 hit point
  EXPECT_EQ(first->HP(), -1);
  harness.wnd().blocks.Remove(first);
  EXPECT_EQ(At(Tile(6, 3)), nullptr);
  EXPECT_EQ(At(Tile(3, 3)), nullptr);
  EXPECT_EQ(HP(Tile(3, 4)), 9);
  EXPECT_EQ(fx().Count(PoolType::BomBoxEffect), 18);  // each bomb's row once
  EXPECT_TRUE(errors.lines.empty());
}

TEST_F(SpecialBlocks, ABeamThatSetsOffABombKeepsItsOwnDamage) {
  // Row 3: a row beam, a column bomb of 1 and squares; column 4 holds squares above and below.
  Lay({{Tile(0, 3), BlockType::AtkOnePai, 0},
       {Tile(4, 3), BlockType::BombOneRow, 1},
       {Tile(2, 3), BlockType::ZfxBlock, 5},
       {Tile(7, 3), BlockType::ZfxBlock, 5},
       {Tile(4, 1), BlockType::ZfxBlock, 5},
       {Tile(4, 6), BlockType::ZfxBlock, 5}});
  auto* beam = static_cast<AtkOnePai*>(At(Tile(0, 3)));
  ball->status = BallStatus::On;
  beam->AddBuff(*ball);
  EXPECT_EQ(HP(Tile(2, 3)), 4);
  EXPECT_EQ(HP(Tile(7, 3)), 4);
  EXPECT_EQ(At(Tile(4, 3)), nullptr);
  EXPECT_EQ(At(Tile(4, 1)), nullptr);
  EXPECT_EQ(At(Tile(4, 6)), nullptr);
}

TEST_F(SpecialBlocks, ABeamFiresOncePerTwentiethOfASecondAndGoesAtTheRoundsEnd) {
  const short beamTile = Tile(3, 4);
  const short idleTile = Tile(3, 6);
  Lay({{beamTile, BlockType::AtkOneRow, 0},
       {idleTile, BlockType::AtkOnePai, 0},
       {Tile(3, 2), BlockType::ZfxBlock, 20},
       {Tile(5, 4), BlockType::ZfxBlock, 20}});
  // The ball is moved by hand, out of the ball list: the world's steps only pass time.
  harness.wnd()._ballmgr.balls.clear();
  BoardWorld& world = harness.wnd().World();
  world.Step(16);
  ball->status = BallStatus::On;
  Vector2 hit, normal;
  float overlap = 0;
  ball->endPos = CellCentre(beamTile);
  for (int i = 0; i < 10; ++i) {  // ten balls through the beam in the same 16 ms
    EXPECT_FALSE(At(beamTile)->Update(*ball, hit, normal, overlap));
  }
  EXPECT_EQ(HP(Tile(3, 2)), 19);  // its column
  EXPECT_EQ(HP(Tile(5, 4)), 20);  // not its row
  EXPECT_EQ(hit, Vector2(99999, 99999));
  for (int t = 0; t < 3; ++t) world.Step(16);  // 48 ms: still too soon
  At(beamTile)->Update(*ball, hit, normal, overlap);
  EXPECT_EQ(HP(Tile(3, 2)), 19);
  world.Step(16);  // 64 ms after the first firing
  At(beamTile)->Update(*ball, hit, normal, overlap);
  EXPECT_EQ(HP(Tile(3, 2)), 18);
  EXPECT_EQ(fx().Count(PoolType::FireEffect), 1);  // the effect waits 0.18 s between shows
  EXPECT_TRUE(GameWndTestAccess::soundLightning(harness.wnd()));

  harness.EndRound(false);
  EXPECT_EQ(At(beamTile), nullptr);
  EXPECT_NE(At(idleTile), nullptr);
}

TEST_F(SpecialBlocks, AddBallBlocksReleaseTheirBallsAndLeaveAtOnce) {
  struct Case {
    BlockType type;
    float x;    // the ball's path, straight down
    int added;  // balls released
  };
  const short tile = Tile(4, 4);  // cell x 284..352
  for (const Case& c : {Case{BlockType::AddBlock, 318, 1}, Case{BlockType::ShowAddBlock, 318, 2},
                        Case{BlockType::AddBlock, 359, 0}}) {  // grazes the cell's side
    BoardHarness h;
    h.Layout(std::vector<BoardHarness::Block>{{tile, c.type, 0}}, 1, 10);
    Ball* b = h.wnd()._ballmgr.Getball(0);
    b->SetPos({c.x, 380});
    b->pushTime = 0;
    b->Launch({0, 1}, false);
    for (int t = 0; t < 8; ++t) h.Tick();  // 128 ms: through the cell and 0.05 s more
    const int kind = static_cast<int>(c.type);
    BlockBase* block = nullptr;
    EXPECT_EQ(h.wnd().GetBlock(tile, block), c.added == 0) << kind;
    ASSERT_EQ(h.BallCount(), 1 + c.added) << kind;
    for (int i = 1; i <= c.added; ++i) {
      Ball* added = h.wnd()._ballmgr.Getball(i);
      EXPECT_EQ(added->dir(), Vector2(0, 1)) << kind;
      EXPECT_EQ(added->V(), 0.5f) << kind;
      EXPECT_EQ(added->_Pos.x, 318) << kind;
      EXPECT_TRUE(added->isShowbuff) << kind;
    }
    if (c.added == 2) {  // the second leaves three ticks (48 ms at half speed) behind
      EXPECT_EQ(h.wnd()._ballmgr.Getball(1)->_Pos.y - h.wnd()._ballmgr.Getball(2)->_Pos.y, 24)
          << kind;
    }
    EXPECT_EQ(GameWndTestAccess::soundBuff(h.wnd()), c.added > 0) << kind;
    // Every ball comes down and the round ends.
    EXPECT_GT(h.RunUntilLanded(5000), 0) << kind;
    EXPECT_EQ(h.BallCount(), 1 + c.added) << kind;
  }
}

TEST_F(SpecialBlocks, RandomDirectionDrawsFromTheSeededGenerator) {
  const short tile = Tile(4, 4);
  auto throwBall = [&](std::uint64_t seed) {
    BoardHarness h;
    h.Layout(std::vector<BoardHarness::Block>{{tile, BlockType::RandomDirBlock, 0}}, 1, 10);
    Ball* b = h.wnd()._ballmgr.Getball(0);
    b->SetPos({318, 380});
    b->pushTime = 0;
    b->Launch({0, 1}, false);
    engine::Random::Seed(seed);
    for (int t = 0; t < 6 && b->dir() == Vector2(0, 1); ++t) h.Tick();
    BlockBase* block = nullptr;
    EXPECT_TRUE(h.wnd().GetBlock(tile, block));  // stays for the round
    EXPECT_TRUE(GameWndTestAccess::ClearBuffQueue(h.wnd()).Contains(tile));
    return b->dir();
  };
  const Vector2 a = throwBall(7);
  EXPECT_LT(a.y, 0.0f);  // upwards, at most 30 degrees off the vertical
  EXPECT_LE(std::fabs(a.x), 0.5f);
  EXPECT_NEAR(a.Magnitude(), 1.0f, 1e-5f);
  EXPECT_EQ(throwBall(7), a);
  EXPECT_NE(throwBall(8), a);
}

TEST(BlockCodes, EveryPlaceableCodeMakesItsKind) {
  struct Case {
    BlockType type;
    const char* component;
    bool numbered;
    bool buff;
  };
  const Case cases[] = {
      {BlockType::ZfxBlock, "ZfxBlock", true, false},
      {BlockType::ZfxBlockDouble, "ZfxBlockDouble", true, false},
      {BlockType::LeftDownTrigngle, "LeftDownTrigngle", true, false},
      {BlockType::RightDownTrigngle, "RightDownTrigngle", true, false},
      {BlockType::RightUpTrigngle, "RightUpTrigngle", true, false},
      {BlockType::LeftUpTrigngle, "LeftUpTrigngle", true, false},
      {BlockType::BombOnePai, "BombOnePai", true, false},
      {BlockType::BombOneRow, "BombOneRow", true, false},
      {BlockType::BombShiZi, "BombShiZi", true, false},
      {BlockType::Bomb3x3, "Bomb3x3", true, false},
      {BlockType::AtkOnePai, "AtkOnePai", false, true},
      {BlockType::AtkOneRow, "AtkOneRow", false, true},
      {BlockType::AtkShiZi, "AtkShiZi", false, true},
      {BlockType::AddBlock, "AddBlock", false, true},
      {BlockType::RandomDirBlock, "RandomDirBlock", false, true},
      {BlockType::ShowAddBlock, "ShowAddBlock", false, true},
      {BlockType::FixedBlock, "FixedBlock", true, false},
  };
  BoardHarness h;
  std::vector<BoardHarness::Block> layout;
  short tile = 9;
  for (const Case& c : cases) layout.push_back({tile++, c.type, c.numbered ? 4 : 0});
  testsupport::ErrorLines errors;
  h.Layout(layout, 1, 10);
  EXPECT_TRUE(errors.lines.empty());
  tile = 9;
  for (const Case& c : cases) {
    BlockBase* block = nullptr;
    ASSERT_TRUE(h.wnd().GetBlock(tile++, block)) << c.component;
    EXPECT_EQ(block->_Type(), c.type) << c.component;
    EXPECT_EQ(block->box.component, c.component);
    EXPECT_EQ(BlockMgr::AsHP(block) != nullptr, c.numbered) << c.component;
    EXPECT_EQ(BlockMgr::IsBuff(block), c.buff) << c.component;
  }
}
