#include "board/bomb_block.h"

#include <cstdlib>

#include "board/board_fx.h"

void BombOnePai::HP(int v) {
  hp_change = _hp != 0 ? 2 : 1;
  _hp = v;
  if (v <= 0) {
    _Release(true);
    AddBuff();
  }
}

void BombOnePai::AddBuff() {
  if (GameWnd::inst != nullptr) {
    GameWnd::inst->ReleaseBuff([this](BlockBase* block) { return Contain(block); },
                               BuffEffect::Bomb);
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

void BombOnePai::CellEffect(float ax, float ay) {
  PlayFx(PoolType::BomBoxEffect, {ax - 33.0f, ay - 33.0f});
}

void BombOnePai::RowEffects(int _Y) {
  const float ay = static_cast<float>(748 - 68 * _Y);
  for (int col = 0; col < 9; ++col) CellEffect(static_cast<float>(624 - 68 * col), ay);
}

void BombOnePai::ColumnEffects(int _X) {
  const float ax = static_cast<float>(624 - 68 * _X);
  for (int r = 0; r < 11; ++r) CellEffect(ax, static_cast<float>(748 - 68 * r));
}

void BombShiZi::Effects() const {
  ColumnEffects(x);
  RowEffects(y);
}

void Bomb3x3::Effects() const {
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      CellEffect(static_cast<float>(624 - 68 * (x + i)), static_cast<float>(748 - 68 * (y + j)));
    }
  }
}
