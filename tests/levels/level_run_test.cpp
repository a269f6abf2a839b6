// A level played by the bot on the game screen from a level file: a fixed block left alone
// high on the board stops the automatic descent (it can never come down), so the game waits
// for the next shot and the level can still be won.
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
