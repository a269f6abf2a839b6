// The block manager on a headless board: the descent and the loss, spent special blocks, the
// board-wide tools, the cleared-level check, the undo and the endless save.
#include <gtest/gtest.h>

#include <memory>

#include "board/hp_block.h"
#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "session/board_harness.h"
#include "session/game_wnd.h"
#include "tests/support/game_wnd_test_access.h"
#include "tests/support/test_util.h"

namespace {

constexpr short Tile(int x, int y) {
  return static_cast<short>(x + 9 * y);
}

class BlockMgrTest : public ::testing::Test {
 protected:
  void Lay(std::initializer_list<BoardHarness::Block> blocks) {
    harness.Layout(std::span<const BoardHarness::Block>(blocks.begin(), blocks.size()), 1, 10);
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
  BlockMgr& blocks() { return harness.wnd().blocks; }

  BoardHarness harness;
};

}  // namespace

TEST_F(BlockMgrTest, AFixedBlockHoldsItsColumnTheRestMovesDown) {
  ASSERT_TRUE(
      harness.LayoutText(". . . . . . 4 . .\n"
                         ". . . . . . 3 . .\n"
                         ". . . . . . f9 . 2\n"
                         ". . . . . . . . .\n"
                         ". . . . . . . . .",
                         1, 10));
  // Column 2 (the seventh cell): 4 in row 5, 3 in row 4, the fixed block in row 3.
  EXPECT_FALSE(harness.EndRound(true));
  EXPECT_EQ(HP(Tile(2, 5)), 4);
  EXPECT_EQ(HP(Tile(2, 4)), 3);
  EXPECT_EQ(HP(Tile(2, 3)), 9);
  EXPECT_EQ(HP(Tile(0, 2)), 2);  // the square in row 3 of column 0 came down
  EXPECT_EQ(At(Tile(0, 3)), nullptr);
}

TEST_F(BlockMgrTest, TheDescentLosesOnlyForAHitPointBlockInRowOne) {
  struct Case {
    BlockType type;
    short from;
    bool lost;
    bool lastPush;
    bool staysOnBoard;
  };
  for (const Case& c : {Case{BlockType::ZfxBlock, Tile(4, 1), true, true, true},
                        Case{BlockType::ZfxBlock, Tile(4, 2), false, true, true},
                        Case{BlockType::ZfxBlock, Tile(4, 3), false, false, true},
                        Case{BlockType::AtkOnePai, Tile(4, 1), false, false, false},
                        // Index 19 comes down to 10: still spent, 20 to 11 is not.
                        Case{BlockType::AtkOneRow, Tile(1, 2), false, false, false},
                        Case{BlockType::AtkOneRow, Tile(2, 2), false, false, true}}) {
    BoardHarness h;
    h.Layout(std::vector<BoardHarness::Block>{{c.from, c.type, 5}}, 1, 10);
    bool lastPush = false;
    const bool lost = h.wnd().blocks.DownBoxing(lastPush);
    const int code = static_cast<int>(c.type);
    EXPECT_EQ(lost, c.lost) << code << " from " << c.from;
    EXPECT_EQ(lastPush, c.lastPush) << code << " from " << c.from;
    if (!lost) h.wnd().blocks.ClearLastLayerBuff();
    BlockBase* block = nullptr;
    EXPECT_EQ(h.wnd().GetBlock(static_cast<short>(c.from - 9), block), c.staysOnBoard)
        << code << " from " << c.from;
  }
}

TEST_F(BlockMgrTest, TilesNameTheBlocksWhereTheyStandAfterADescent) {
  // The fixed block keeps row 9 occupied, so no new row is taken after the descent.
  Lay({{Tile(0, 9), BlockType::FixedBlock, 3}, {Tile(4, 5), BlockType::ZfxBlock, 7}});
  BlockBase* square = At(Tile(4, 5));
  harness.EndRound(true);
  EXPECT_EQ(blocks().GetLink(4, 4)->_Content, square);
  EXPECT_EQ(blocks().GetLink(4, 5)->_Content, nullptr);
}

TEST_F(BlockMgrTest, UndoRevivesADestroyedBlockOutOfItsPool) {
  Lay({{Tile(4, 5), BlockType::ZfxBlock, 2}});
  BlockBase* square = At(Tile(4, 5));
  harness.wnd().World().AttackBox(Tile(4, 5), nullptr, 2);
  ASSERT_EQ(At(Tile(4, 5)), nullptr);
  blocks().PerGroup();
  EXPECT_EQ(At(Tile(4, 5)), square);
  EXPECT_EQ(HP(Tile(4, 5)), 2);
  EXPECT_NE(harness.wnd().World().pools.GetValue(PoolType::ZfxBlock), square);  // not handed out
}

TEST_F(BlockMgrTest, TheScreenBombTakesAThirdRoundedUpOnce) {
  // A row bomb of 1 that the screen bomb sets off clears its row in the middle of the walk.
  Lay({{Tile(0, 2), BlockType::ZfxBlock, 10},
       {Tile(1, 2), BlockType::ZfxBlock, 1},
       {Tile(2, 2), BlockType::ZfxBlock, 100},
       {Tile(4, 4), BlockType::BombOnePai, 1},
       {Tile(1, 4), BlockType::ZfxBlock, 50},
       {Tile(7, 4), BlockType::ZfxBlock, 50},
       {Tile(5, 6), BlockType::ZfxBlock, 30}});
  testsupport::ErrorLines errors;
  blocks().ScreenBom(0, false);
  EXPECT_EQ(HP(Tile(0, 2)), 6);
  EXPECT_EQ(At(Tile(1, 2)), nullptr);
  EXPECT_EQ(HP(Tile(2, 2)), 66);
  EXPECT_EQ(At(Tile(4, 4)), nullptr);
  EXPECT_EQ(At(Tile(1, 4)), nullptr);
  EXPECT_EQ(At(Tile(7, 4)), nullptr);
  EXPECT_EQ(HP(Tile(5, 6)), 20);
  EXPECT_EQ(blocks().blocks_list.size(), 3u);
  EXPECT_TRUE(errors.lines.empty());
}

TEST_F(BlockMgrTest, ClearingARowTakesTheLowestRowWithHitPoints) {
  Lay({{Tile(3, 2), BlockType::AddBlock, 0},
       {Tile(1, 4), BlockType::ZfxBlock, 40},
       {Tile(6, 4), BlockType::BombShiZi, 40},
       {Tile(6, 5), BlockType::ZfxBlock, 40},
       {Tile(6, 7), BlockType::ZfxBlock, 40}});
  blocks().BomLine();
  EXPECT_EQ(At(Tile(1, 4)), nullptr);
  EXPECT_EQ(At(Tile(6, 4)), nullptr);
  // The cross bomb went off too: its column is cleared.
  EXPECT_EQ(At(Tile(6, 5)), nullptr);
  EXPECT_EQ(At(Tile(6, 7)), nullptr);
  EXPECT_NE(At(Tile(3, 2)), nullptr);  // a buff block in a lower row is no hit-point block
  EXPECT_GE(blocks().fx.Count(PoolType::BomBoxEffect), 9);
}

TEST_F(BlockMgrTest, ALevelIsNotClearedWhileTheModelHoldsRows) {
  // A row that is not yet on the board (row 12 of the model).
  Lay({{static_cast<short>(4 + 9 * 12), BlockType::ZfxBlock, 3}});
  EXPECT_TRUE(blocks()._IsNone());
  EXPECT_FALSE(blocks().GameOver());
  harness.EndRound(true);  // an empty board keeps descending until the row comes in
  EXPECT_EQ(HP(Tile(4, 9)), 3);
  EXPECT_FALSE(blocks().GameOver());
  harness.wnd().World().AttackBox(Tile(4, 9), nullptr, 3);
  EXPECT_TRUE(blocks().GameOver());
}

namespace {

// The endless save over an in-memory settings store.
class EndlessSave : public BlockMgrTest {
 protected:
  void SetUp() override {
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    profile = std::make_unique<MyData>(0.0);
    Lay({{Tile(2, 1), BlockType::ZfxBlock, 4},  // rows 0 and 1 are not kept
         {Tile(1, 2), BlockType::ZfxBlockDouble, 3},
         {Tile(5, 2), BlockType::AtkOnePai, 0},
         {Tile(3, 4), BlockType::ZfxBlock, 9},
         {Tile(6, 8), BlockType::ZfxBlock, 11}});
    MyData::_GameModel = GameModel::EndLess;
    GameWndTestAccess::SetDownCount(harness.wnd(), 12);
    profile->_Lv_Score = 340;
  }
  void TearDown() override {
    MyData::_GameModel = GameModel::Level;
    profile.reset();
  }
  engine::SettingsStore& store() { return engine::SettingsStore::inst(); }

  std::unique_ptr<MyData> profile;
};

}  // namespace

TEST_F(EndlessSave, EveryNinthRowSavesTheBoardFromRowOneUp) {
  blocks().MaxHeight = 28;
  GameWndTestAccess::StoreEndlessBoard(harness.wnd(), false, false);
  EXPECT_FALSE(store().HasKey("BlockTypeArr"));

  blocks().MaxHeight = 27;
  GameWndTestAccess::StoreEndlessBoard(harness.wnd(), false, false);
  EXPECT_EQ(store().GetInt("EndLessHeight"), 27);
  EXPECT_EQ(store().GetInt("EndLessIndex"), 12);
  EXPECT_EQ(store().GetInt("EndLessScore"), 340);
  EXPECT_EQ(store().GetInt("EndLessBallNum"), 1);
  // Entry j stands for tile j + 9, as the rebuild reads it.
  std::string codes(99 * 2 - 1, ',');
  for (int i = 0; i < 99; ++i) codes[static_cast<std::size_t>(2 * i)] = '0';
  codes[2 * 2] = '1';              // tile 11
  codes[2 * 10] = '2';             // tile 19
  codes.replace(2 * 14, 1, "18");  // tile 23
  codes[2 * 30 + 1] = '1';         // tile 39, after the two-digit entry
  codes[2 * 69 + 1] = '1';         // tile 78
  EXPECT_EQ(store().GetString("BlockTypeArr"), "{\"target\":[" + codes + "]}");
  // Row by row upwards; the double saves half of its hit points.
  EXPECT_EQ(store().GetString("BlockNumArr"), "{\"target\":[4,3,9,11]}");
}

TEST_F(EndlessSave, ADoubleSquareSavesHalfItsHitPointsRoundedUp) {
  HPBlock* twice = BlockMgr::AsHP(At(Tile(1, 2)));
  ASSERT_NE(twice, nullptr);
  const struct {
    int hp;
    int saved;
  } cases[] = {{6, 3}, {7, 4}, {1, 1}};
  blocks().MaxHeight = 20;
  for (const auto& c : cases) {
    twice->HP(c.hp);
    GameWndTestAccess::StoreEndlessBoard(harness.wnd(), false, true);
    ASSERT_EQ(profile->BlockNumArr.size(), 4u);
    EXPECT_EQ(profile->BlockNumArr[1], c.saved) << "hit points " << c.hp;
  }
}

TEST_F(EndlessSave, ALostGameSavesNothingAndContinueBringsBackTheState) {
  blocks().MaxHeight = 27;
  GameWndTestAccess::StoreEndlessBoard(harness.wnd(), false, false);
  const std::vector<std::uint8_t> savedCodes = profile->BlockTypeArr;

  blocks().MaxHeight = 31;
  profile->_Lv_Score = 500;
  GameWndTestAccess::StoreEndlessBoard(harness.wnd(), true, false);
  EXPECT_EQ(store().GetInt("EndLessHeight"), 0);
  EXPECT_EQ(store().GetInt("EndLessScore"), 0);
  EXPECT_EQ(store().GetInt("EndLessBallNum"), 1);
  EXPECT_EQ(store().GetString("BlockTypeArr"), "{\"target\":[]}");
  EXPECT_EQ(store().GetString("BlockNumArr"), "{\"target\":[]}");

  harness.wnd().ContinueEndless();
  EXPECT_EQ(profile->EndLessHeight, 26);
  EXPECT_EQ(profile->EndLessIndex, 7);
  EXPECT_EQ(profile->EndLessScore, 500);
  EXPECT_EQ(profile->EndLessBallNum, 1);
  ASSERT_EQ(profile->BlockTypeArr.size(), 99u);
  for (std::size_t i = 0; i < 99; ++i) {
    EXPECT_EQ(profile->BlockTypeArr[i], i < 49 ? 0 : savedCodes[i]) << i;
  }
  // The block in the upper half keeps its number.
  ASSERT_FALSE(profile->BlockNumArr.empty());
  EXPECT_EQ(profile->BlockNumArr.back(), 11);
}
