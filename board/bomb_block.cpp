/*
 * Explosions of bombs whose hit points run out: HP releases the bomb, then AddBuff hands Contain
 * to the host as the filter for blocks to hit and draws the effects. Each subclass pairs its own
 * Contain with its own Effects, and the two must describe the same cells.
 */
#include "board/bomb_block.h"

#include <cstdlib>

#include "board/board_fx.h"
#include "board/game_layout.h"

void BombOnePai::HP(int v) {
  hp_change = _hp != 0 ? 2 : 1;
  _hp = v;
  if (v <= 0) {
    // The release must come first: two bombs in one row would otherwise keep setting each other
    // off.
    _Release(true);
    AddBuff();
  }
}

void BombOnePai::AddBuff() {
  if (host != nullptr) {
    host->ReleaseBuff([this](BlockBase* block) { return Contain(block); }, BuffEffect::Bomb);
  }
  Effects();
}

bool BombOnePai::Contain(const BlockBase* block) const {
  return !block->_Release() && block != this && block->_Pos.y == _Pos.y;
}

bool BombOneRow::Contain(const BlockBase* block) const {
  return !block->_Release() && block != this && block->x == x;
}

bool BombShiZi::Contain(const BlockBase* block) const {
  return !block->_Release() && block != this && (block->x == x || block->y == y);
}

bool Bomb3x3::Contain(const BlockBase* block) const {
  return !block->_Release() && block != this && std::abs(block->x - x) <= 1 &&
         std::abs(block->y - y) <= 1;
}

void BombOnePai::CellEffect(BoardHost* host, Vector2 anchor) {
  // The anchor is the cell's bottom-right corner, so this lands near mid-cell: (624, 748) gives
  // (591, 715).
  PlayFx(host, PoolType::BomBoxEffect, {anchor.x - 33.0f, anchor.y - 33.0f});
}

void BombOnePai::RowEffects(BoardHost* host, int _Y) {
  for (int col = 0; col < GameLayout::row; ++col) CellEffect(host, GameLayout::GetPos(col, _Y));
}

void BombOnePai::ColumnEffects(BoardHost* host, int _X) {
  for (int r = 0; r < GameLayout::MaxLine; ++r) CellEffect(host, GameLayout::GetPos(_X, r));
}

void BombShiZi::Effects() const {
  ColumnEffects(host, x);
  RowEffects(host, y);
}

void Bomb3x3::Effects() const {
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      // Not clipped to the grid: a bomb in column 0 also draws at column -1, anchor x 692.
      CellEffect(host, GameLayout::GetPos(x + i, y + j));
    }
  }
}
