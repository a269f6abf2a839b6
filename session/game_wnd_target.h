#pragma once
// The game screen as the receiver of a level model: the launch point with its balls, the
// blocks row by row, and the board built from them.
#include <cstdint>

#include "session/game_wnd.h"
#include "session/lv_data.h"

class GameWndTarget : public LevelModelTarget {
 public:
  explicit GameWndTarget(GameWnd& wnd) : wnd_(wnd) {}
  void initBox(int balls) override { wnd_.initBox(balls); }
  void AddData(int h, std::uint16_t index, int type, int num) override {
    wnd_.AddData(h, index, static_cast<BlockType>(type), num);
  }
  void InitBlock() override { wnd_.InitBlock(); }

 private:
  GameWnd& wnd_;
};
