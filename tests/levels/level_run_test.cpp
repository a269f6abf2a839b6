// A level played by the bot on the game screen from a level file: a fixed block left alone
// high on the board stops the automatic descent (it can never come down), so the game waits
// for the next shot and the level can still be won.
#include <gtest/gtest.h>

#include <memory>

#include "engine/clock.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "session/auto_aim_run.h"
#include "session/lv_data.h"

namespace {

// Level 4 of a small set: `code` with number `num` at row `row`, column 4, and a square of 1
// at row 2, column 0.
LvUnit Level4(int code, int num, int row) {
  LvUnit unit;
  unit.LvType.assign(static_cast<std::size_t>(9 * row), 0);
  unit.LvType[9] = 1;
  unit.LvType[static_cast<std::size_t>(9 * (row - 1) + 4)] = static_cast<std::uint8_t>(code);
  unit.LvNum = {1, static_cast<std::uint8_t>(num)};
  return unit;
}

class LevelRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    MyData::_GameModel = GameModel::Level;
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    data = std::make_unique<LvData>("", "");
    LvUnit easy;
    easy.LvType = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    easy.LvNum = {1};
    data->LvDatas = {easy, easy, easy, easy};
    data->ballNum = {3, 3, 3, 3};
    MyData::SUM_LV = 4;
  }
  void TearDown() override {
    data.reset();
    profile.reset();
  }

  std::unique_ptr<MyData> profile;
  std::unique_ptr<LvData> data;
};

TEST_F(LevelRunTest, ABoardHeldUpByAFixedBlockWaitsForTheNextShot) {
  data->LvDatas[3] = Level4(26, 200, 7);
  const BotLevelResult r = PlayLevelOnScreen(4, BotLevelOptions{});
  EXPECT_EQ(r.result, "won");
  EXPECT_GT(r.rounds, 1);
  EXPECT_LT(r.ticks, 100000);
}

// The level is played aside from the caller's game: its profile, store, clock and random
// stream are as they were, and a second play of the same level is the same game.
TEST_F(LevelRunTest, APlayedLevelLeavesTheCallersGameAsItWas) {
  MyData::_GameModel = GameModel::EndLess;
  profile->_Lv_Score = 77;
  profile->_Level = 2;
  engine::SettingsStore::inst().SetInt("marker", 5);
  for (int i = 0; i < 3; ++i) engine::Clock::inst().OnTick();
  engine::Random::Seed(42);
  const engine::Random::State random = engine::Random::Save();
  const BotLevelResult first = PlayLevelOnScreen(1, BotLevelOptions{});
  EXPECT_EQ(first.result, "won");
  EXPECT_EQ(MyData::_GameModel, GameModel::EndLess);
  EXPECT_EQ(MyData::inst, profile.get());
  EXPECT_EQ(profile->_Lv_Score, 77);
  EXPECT_EQ(profile->_Level, 2);
  EXPECT_EQ(engine::SettingsStore::inst().GetInt("marker", 0), 5);
  EXPECT_EQ(engine::Clock::inst().Ticks(), 3);
  const engine::Random::State after = engine::Random::Save();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after.s[i], random.s[i]);
  EXPECT_EQ(OutcomeLine(PlayLevelOnScreen(1, BotLevelOptions{})), OutcomeLine(first));
  EXPECT_EQ(PlayLevelOnScreen(1, BotLevelOptions{}).ticks, first.ticks);
}

}  // namespace
