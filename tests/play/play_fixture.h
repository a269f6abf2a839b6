#pragma once
// A game screen with a profile and a small level set, driven the way the player drives it:
// touches go through the engine's touch queue to the game screen, and the clock runs logic
// ticks of 16 ms.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "board/hp_block.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "session/lv_data.h"

namespace playtest {

// One tile of a level: code and number (the number is ignored by codes without one).
struct Tile {
  BlockType type = BlockType::BlankBlock;
  int num = 0;
};

// A level drawn as rows of nine tiles, top row first, each row left to right on screen
// (column 8 first). `.` is empty, a number a square, `T<n>` a left-up triangle, `B<n>` a row
// bomb, `A` an add-ball block, `F<n>` a fixed square.
inline LvUnit LevelFromText(std::initializer_list<std::string_view> rows) {
  std::vector<std::vector<Tile>> grid;
  for (std::string_view row : rows) {
    std::vector<Tile> line;
    std::size_t at = 0;
    while (at < row.size()) {
      while (at < row.size() && row[at] == ' ') ++at;
      std::size_t end = row.find(' ', at);
      if (end == std::string_view::npos) end = row.size();
      std::string_view cell = row.substr(at, end - at);
      at = end;
      if (cell.empty()) continue;
      Tile tile;
      if (cell == ".") {
        line.push_back(tile);
        continue;
      }
      tile.type = BlockType::ZfxBlock;
      if (cell.front() == 'T') tile.type = BlockType::LeftUpTrigngle;
      if (cell.front() == 'B') tile.type = BlockType::BombOnePai;
      if (cell.front() == 'A') tile.type = BlockType::AddBlock;
      if (cell.front() == 'F') tile.type = BlockType::FixedBlock;
      if (cell.front() < '0' || cell.front() > '9') cell.remove_prefix(1);
      for (char c : cell) tile.num = tile.num * 10 + (c - '0');
      line.push_back(tile);
    }
    EXPECT_EQ(line.size(), 9u) << row;
    grid.push_back(line);
  }
  // The level file lists row 1 first; within a row tile j is column j (column 0 on the right).
  LvUnit unit;
  for (auto r = grid.rbegin(); r != grid.rend(); ++r) {
    for (int column = 0; column < 9; ++column) {
      const Tile& tile = (*r)[static_cast<std::size_t>(8 - column)];
      unit.LvType.push_back(static_cast<std::uint8_t>(tile.type));
      if (LevelCodes::TakesNumber(static_cast<int>(tile.type))) {
        unit.LvNum.push_back(static_cast<std::uint8_t>(tile.num));
      }
    }
  }
  return unit;
}

class PlayFixture : public ::testing::Test {
 protected:
  PlayFixture() {
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    engine::Random::Seed(7);
    engine::Clock::inst().Reset();
    engine::Input::inst().Reset();
    MyData::_GameModel = GameModel::Level;
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    wnd = std::make_unique<GameWnd>();
  }
  ~PlayFixture() override {
    wnd.reset();
    profile.reset();
  }

  // Makes `units` the level set, level i + 1 with `balls[i]` balls.
  void SetLevels(std::vector<LvUnit> units, std::vector<std::uint8_t> balls) {
    data.LvDatas = std::move(units);
    data.ballNum = std::move(balls);
    MyData::SUM_LV = static_cast<int>(data.LvDatas.size());
    profile->Set_OpenMaxLevel(1);
  }

  // One logic tick: the queued touches reach the game screen, then the tick runs.
  void Tick() {
    engine::Input::inst().Dispatch(wnd.get());
    engine::Clock::inst().OnTick();
    wnd->Update(16);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  // Starts level lv and runs the intro until the player may aim; false if that never comes.
  bool StartLevel(int lv) {
    wnd->SelectLv(lv);
    return RunUntilAiming();
  }
  bool Aiming() const { return wnd->CanCtl() && !wnd->BackPanelVisible() && !wnd->IsStopTime(); }
  bool RunUntilAiming(int maxTicks = 20000) {
    for (int t = 0; t < maxTicks; ++t) {
      if (Aiming() || wnd->IsGameOver() || wnd->IsFail()) return true;
      Tick();
    }
    return false;
  }
  // A finger on the board at `boardPos`: down, then up at the same place.
  void Touch(engine::TouchPhase phase, Vector2 boardPos, int finger = 0) {
    engine::Input::inst().Push({finger, phase, boardPos + wnd->Boxs().origin});
  }
  // Drags from the launch point towards `dir` and releases: one shot.
  void Shoot(Vector2 dir) {
    const Vector2 at = wnd->LaunchPoint() + dir.Normalized() * 300.0f;
    Touch(engine::TouchPhase::Began, at);
    Touch(engine::TouchPhase::Moved, at);
    Touch(engine::TouchPhase::Ended, at);
    Tick();
  }
  // Shoots and runs until the round has ended (or the game did).
  bool Round(Vector2 dir) {
    Shoot(dir);
    return RunUntilAiming();
  }
  // Hit points at tile index, or -1 when no hit-point block stands there.
  int HpAt(int index) const {
    BlockBase* block = nullptr;
    if (!wnd->GetBlock(static_cast<short>(index), block)) return -1;
    HPBlock* hp = BlockMgr::AsHP(block);
    return hp != nullptr ? hp->HP() : -1;
  }

  LvData data{"/nonexistent", ""};
  std::unique_ptr<MyData> profile;
  std::unique_ptr<GameWnd> wnd;
};

// Tile index of column x (0 on the right) and row y (0 at the launch line).
constexpr int At(int x, int y) {
  return x + 9 * y;
}

}  // namespace playtest
