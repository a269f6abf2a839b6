// Building the level model from the level data: which record a level reads, how numbers are
// handed out, and the levels that do not exist.
#include <gtest/gtest.h>

#include "session/lv_data.h"
#include "tests/support/test_util.h"

namespace {

struct Added {
  int h;
  int index;
  int type;
  int num;
  bool operator==(const Added&) const = default;
};

class RecordingTarget : public LevelModelTarget {
 public:
  void initBox(int balls) override { this->balls = balls; }
  void AddData(int h, std::uint16_t index, int type, int num) override {
    added.push_back({h, index, type, num});
  }
  void InitBlock() override { ++initBlocks; }

  int balls = -1;
  int initBlocks = 0;
  std::vector<Added> added;
};

LvUnit Unit(std::vector<std::uint8_t> types, std::vector<std::uint8_t> nums) {
  return LvUnit{std::move(nums), std::move(types)};
}

class LevelWalk : public ::testing::Test {
 protected:
  LvData data{"/nonexistent", ""};
  RecordingTarget target;

  bool Build(int level, int sum = 1000) {
    LevelRequest request;
    request.level = level;
    request.sumLevels = sum;
    return BuildLevelModel(data, request, target);
  }
};

TEST_F(LevelWalk, NumberedCodesTakeTheNextNumberBuffsDoNot) {
  // Row 1: square, AddBlock, fixed block, empty, AtkShiZi, triangle; row 2: double square.
  data.LvDatas = {
      Unit({1, 21, 26, 0, 20, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, {11, 22, 33, 44})};
  data.ballNum = {7};
  ASSERT_TRUE(Build(1));
  EXPECT_EQ(target.balls, 7);
  EXPECT_EQ(target.initBlocks, 1);
  const std::vector<Added> expected = {
      {1, 9, 1, 11},  {1, 10, 21, 0}, {1, 11, 26, 22},
      {1, 13, 20, 0}, {1, 14, 3, 33}, {2, 26, 2, 44},
  };
  EXPECT_EQ(target.added, expected);
}

TEST_F(LevelWalk, MissingBallCountStartsWith66) {
  data.LvDatas = {Unit({1, 0, 0, 0, 0, 0, 0, 0, 0}, {1}), Unit({1, 0, 0, 0, 0, 0, 0, 0, 0}, {1})};
  data.ballNum = {12};
  ASSERT_TRUE(Build(2));
  EXPECT_EQ(target.balls, 66);
}

TEST_F(LevelWalk, LevelsPastTheSetReadItBackwards) {
  // 500 levels, each marked by its own number on one square.
  for (int l = 1; l <= 500; ++l)
    data.LvDatas.push_back(Unit({1, 0, 0, 0, 0, 0, 0, 0, 0}, {std::uint8_t(l % 256)}));
  struct {
    int level;
    int readsLevel;
  } cases[] = {{1, 1}, {500, 500}, {501, 499}, {502, 498}, {999, 1}};
  for (auto c : cases) {
    target.added.clear();
    ASSERT_TRUE(Build(c.level)) << c.level;
    ASSERT_EQ(target.added.size(), 1u);
    EXPECT_EQ(target.added[0].num, c.readsLevel % 256) << c.level;
  }
}

TEST_F(LevelWalk, LevelsThatDoNotExistBuildNothing) {
  for (int l = 1; l <= 3; ++l) data.LvDatas.push_back(Unit({1, 0, 0, 0, 0, 0, 0, 0, 0}, {1}));
  // Above the total; past 2N - 1 = 5; before level 1.
  for (auto [level, sum] : {std::pair{11, 10}, std::pair{6, 1000}, std::pair{0, 1000}}) {
    testsupport::ErrorLines errors;
    target = RecordingTarget{};
    EXPECT_FALSE(Build(level, sum)) << level;
    EXPECT_TRUE(target.added.empty());
    EXPECT_EQ(target.initBlocks, 0);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0], "没关卡了");
  }
}

TEST_F(LevelWalk, ShortNumbersReadAsZeroWithOneErrorLine) {
  // A set put together in code can bypass the file checks; the walk still stays in bounds.
  data.LvDatas = {Unit({1, 1, 1, 0, 0, 0, 0, 0, 0}, {9})};
  testsupport::ErrorLines errors;
  ASSERT_TRUE(Build(1));
  ASSERT_EQ(target.added.size(), 3u);
  EXPECT_EQ(target.added[0].num, 9);
  EXPECT_EQ(target.added[1].num, 0);
  EXPECT_EQ(target.added[2].num, 0);
  EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(LevelWalk, EndlessUsesTheSavedBoardWithoutBallCount) {
  LevelRequest request;
  request.endless = true;
  request.endlessTypes = std::vector<std::uint8_t>(99, 0);
  request.endlessTypes[0] = 1;
  request.endlessTypes[5] = 21;
  request.endlessTypes[98] = 10;
  request.endlessTypes[9] = 2;
  // A double square of an older save can hold 0: it comes back as a brick that can break.
  request.endlessNums = {300, 0, 1000};
  ASSERT_TRUE(BuildLevelModel(data, request, target));
  EXPECT_EQ(target.balls, -1);
  const std::vector<Added> expected = {
      {1, 9, 1, 300}, {1, 14, 21, 0}, {2, 18, 2, 1}, {11, 107, 10, 1000}};
  EXPECT_EQ(target.added, expected);
  EXPECT_EQ(target.initBlocks, 1);
}

}  // namespace

#include "session/level_debug.h"

namespace {

TEST(LevelDebugAid, AdvancesAfterFiveSecondsThenEveryFour) {
  LevelDebug debug;
  int changes = 0;
  debug.nextLevel = [&] { ++changes; };
  std::vector<int> changesAt;
  for (int frame = 1; frame <= 800; ++frame) {  // 16 s of 20 ms frames
    debug.Advance(0.02f);
    if (changes > static_cast<int>(changesAt.size())) changesAt.push_back(frame);
  }
  // Falls below 0 just after 5 s, then just after each further 4 s (float sums drift a frame).
  ASSERT_EQ(changesAt.size(), 3u);
  EXPECT_NEAR(changesAt[0], 251, 1);
  EXPECT_NEAR(changesAt[1], 451, 2);
  EXPECT_NEAR(changesAt[2], 651, 3);
}

TEST(LevelDebugAid, ShowListsUnknownCodesOnce) {
  LevelDebug::_ToolData.clear();
  testsupport::ErrorLines errors;
  for (int code : {1, 11, 21, 11, 26}) LevelDebug::Add(code);
  // Add shows after each new code (known codes alone log nothing); the repeated 11 adds nothing.
  EXPECT_EQ(errors.lines, (std::vector<std::string>{"11,", "11,", "11,26,"}));
  LevelDebug::_ToolData.clear();
}

}  // namespace
