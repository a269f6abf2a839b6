// A board world played alone, without a game screen: it steps itself and reports what
// happened as events, and gives the endless board as a value.
#include "board/board_world.h"

#include <gtest/gtest.h>

#include "board/hp_block.h"

namespace {

// The least a game answers: default speed and skin, level 5, a count of scored blocks.
class PlainGame final : public BoardHost {
 public:
  void AddScore() override { ++scored; }
  float BallSpeed() const override { return 1.0f; }
  int BallDiameter() const override { return 28; }
  int CurrentLevel() const override { return 5; }
  bool IsEndless() const override { return false; }
  int StepScore() const override { return 0; }
  int scored = 0;
};

TEST(BoardWorld, AVolleyStepsAloneAndReportsItsBreaksAndLandings) {
  PlainGame game;
  BoardWorld world(game, 11);
  // A square of one hit point straight above the launch point, one of nine beside it.
  world.blocks.AddData(3, 4 + 9 * 3, BlockType::ZfxBlock, 1);
  world.blocks.AddData(3, 0 + 9 * 3, BlockType::ZfxBlock, 9);
  world.blocks.InitBlock();
  world.AddBalls(2, false);
  world.Launch({0.0f, -1.0f});
  int landed = 0;
  bool first = false;
  int destroyed = 0;
  int ticks = 0;
  for (; ticks < 5000 && !world.Step(16).allLanded; ++ticks) {
    landed += world.Events().landed;
    first = first || world.Events().firstLanded;
    destroyed += world.Events().destroyedByBalls;
    world.Events().ClearCounts();
  }
  landed += world.Events().landed;
  first = first || world.Events().firstLanded;
  destroyed += world.Events().destroyedByBalls;
  ASSERT_LT(ticks, 5000) << "the volley never landed";
  EXPECT_EQ(landed, 2);
  EXPECT_TRUE(first);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(game.scored, 1);
  EXPECT_TRUE(world.Events().hit);
  EXPECT_EQ(world.Ticks(), ticks + 1);
  // The first ball to land fixed the launch point on the launch line.
  EXPECT_EQ(world.LaunchPoint().y, GameLayout::kLaunchLine - 14.0f);
  BlockBase* left = nullptr;
  ASSERT_TRUE(world.GetBlock(0 + 9 * 3, left));
  EXPECT_EQ(BlockMgr::AsHP(left)->HP(), 9);
}

TEST(BoardWorld, TheEndlessBoardIsAValueOfTheBoardFromRowOneUp) {
  PlainGame game;
  BoardWorld world(game, 3);
  world.blocks.AddData(2, 6 + 9 * 2, BlockType::ZfxBlock, 7);
  world.blocks.InitBlock();
  world.blocks.MaxHeight = 27;
  const EndlessBoard board = world.Snapshot(12, 340, 5);
  EXPECT_EQ(board.EndLessHeight, 27);
  EXPECT_EQ(board.EndLessIndex, 12);
  EXPECT_EQ(board.EndLessScore, 340);
  EXPECT_EQ(board.EndLessBallNum, 5);
  ASSERT_EQ(board.BlockTypeArr.size(), 99u);
  EXPECT_EQ(board.BlockTypeArr[6 + 9], static_cast<std::uint8_t>(BlockType::ZfxBlock));
  EXPECT_EQ(board.BlockNumArr, std::vector<int>{7});
  // Taking the value changes nothing on the board.
  BlockBase* block = nullptr;
  EXPECT_TRUE(world.GetBlock(6 + 9 * 2, block));
}

}  // namespace
