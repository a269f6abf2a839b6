// The shipped level set: its files read as the game reads them, it holds enough distinct
// levels with one ball count each, special blocks are taught before they are mixed, the first
// three levels suit the tutorial shots, and the bot's game on a fixed sample of levels is the
// one recorded with the set.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "session/auto_aim.h"
#include "session/auto_aim_run.h"
#include "session/board_harness.h"
#include "session/lv_data.h"
#include "session/lv_unit.h"
#include "tests/support/test_util.h"

namespace {

const std::string kLevels = std::string(NINEFOLD_SOURCE_DIR) + "/assets/levels/";
const std::string kExpected =
    std::string(NINEFOLD_SOURCE_DIR) + "/tests/levels/expected_sample.txt";
constexpr int kSampleEvery = 25;

class LevelSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    MyData::_GameModel = GameModel::Level;
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    auto levels = ParseLevelFile(testsupport::ReadBytes(kLevels + "lvdata.json"));
    auto balls = ParseBallFile(testsupport::ReadBytes(kLevels + "ball.json"));
    ASSERT_TRUE(levels.has_value());
    ASSERT_TRUE(balls.has_value());
    data = std::make_unique<LvData>("", "");
    data->LvDatas = *levels;
    data->ballNum = *balls;
    MyData::SUM_LV = Count();
  }
  void TearDown() override {
    data.reset();
    profile.reset();
  }

  int Count() const { return static_cast<int>(data->LvDatas.size()); }
  const LvUnit& Level(int l) const { return data->LvDatas[static_cast<std::size_t>(l - 1)]; }

  std::unique_ptr<MyData> profile;
  std::unique_ptr<LvData> data;
};

TEST_F(LevelSetTest, EnoughDistinctLevelsWithOneBallCountEach) {
  EXPECT_GE(Count(), 500);
  EXPECT_EQ(data->ballNum.size(), data->LvDatas.size());
  std::map<std::string, int> seen;
  for (int l = 1; l <= Count(); ++l) {
    EXPECT_GT(data->ballNum[static_cast<std::size_t>(l - 1)], 0) << "level " << l;
    auto [it, fresh] = seen.emplace(WriteLevelFile({Level(l)}), l);
    EXPECT_TRUE(fresh) << "level " << l << " repeats level " << it->second;
  }
}

// A special code's first three levels come one after another and show no other special code
// that has not been taught by then.
TEST_F(LevelSetTest, SpecialBlocksAreTaughtBeforeTheyAreMixed) {
  std::map<int, int> first;  // code -> first level
  for (int l = 1; l <= Count(); ++l) {
    for (std::uint8_t code : Level(l).LvType) {
      if (code > 1) first.emplace(code, l);
    }
  }
  EXPECT_GE(first.size(), 10u) << "most kinds of special block are in the set";
  for (const auto& [code, from] : first) {
    for (int l = from; l < from + 3 && l <= Count(); ++l) {
      std::set<int> codes(Level(l).LvType.begin(), Level(l).LvType.end());
      EXPECT_TRUE(codes.count(code))
          << "code " << code << " taught from " << from << " is missing in level " << l;
      for (int other : codes) {
        if (other <= 1 || other == code) continue;
        EXPECT_TRUE(first[other] < from || first[other] == from)
            << "level " << l << " teaches code " << code << " but mixes in the untaught " << other;
      }
    }
  }
}

TEST_F(LevelSetTest, TheFirstThreeLevelsSuitTheTutorialShot) {
  for (int l = 1; l <= 3; ++l) {
    profile->_Level = l;
    AimBoard board;
    {
      BoardHarness harness;
      ASSERT_TRUE(harness.LayoutLevel(*data, l));
      board = AutoAim::Capture(harness.wnd());
    }
    board.descends = false;
    AutoAim bot;
    const AimOutcome out = bot.Try(board, *TutorialDirection(l));
    // The shot runs through the two-ball blocks laid on its path and breaks into the squares.
    EXPECT_GE(out.ballsGained, 2) << "level " << l;
    EXPECT_GE(out.destroyed, 1) << "level " << l;
  }
}

// Every 25th level, played by the bot on the game screen, ends as recorded with the set (the
// validator writes the record: level_check --from 25 --every 25 --write-expect
// tests/levels/expected_sample.txt), with no round longer than the set allows. A change of the
// simulation or of the bot that changes a level's game shows here.
TEST_F(LevelSetTest, TheSampleEndsAsRecorded) {
  std::map<int, std::string> expected;
  std::istringstream in(testsupport::ReadBytes(kExpected));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') expected[std::stoi(line)] = line;
  }
  int played = 0;
  int won = 0;
  for (int l = kSampleEvery; l <= Count(); l += kSampleEvery) {
    const BotLevelResult r = PlayLevelOnScreen(l, BotLevelOptions{});
    ++played;
    ASSERT_TRUE(expected.count(l)) << "no record for level " << l;
    EXPECT_EQ(OutcomeLine(r), expected[l])
        << "level " << l << " no longer plays as recorded; if the change is meant, check the "
        << "whole set with level_check (make it again with level_gen if it no longer passes) "
        << "and record the sample again";
    EXPECT_LE(r.longestRound, kLongestLevelRound) << "level " << l << " has a round too long";
    if (r.result == "won") {
      ++won;
      if (l > 3) {
        EXPECT_GT(r.rounds, 1) << "level " << l << " is over in one shot";
      }
    }
  }
  EXPECT_EQ(played, static_cast<int>(expected.size()));
  EXPECT_GE(won * 100, played * 95);
}

// The set is made so that the bot wins every level at seeds 1 to 5: every 50th level at two
// more seeds, won with no round over the bound a level of the set may take.
TEST_F(LevelSetTest, TheSampleIsWonAtOtherSeedsToo) {
  for (int l = 2 * kSampleEvery; l <= Count(); l += 2 * kSampleEvery) {
    for (const std::uint64_t seed : {2u, 4u}) {
      BotLevelOptions options;
      options.seed = seed;
      const BotLevelResult r = PlayLevelOnScreen(l, options);
      EXPECT_EQ(r.result, "won") << "level " << l << " seed " << seed;
      EXPECT_LE(r.longestRound, 5000) << "level " << l << " seed " << seed;
    }
  }
}

}  // namespace
