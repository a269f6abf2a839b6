/*
 * Turns a bomb's loss of its last hit point into an explosion: HP releases it, AddBuff passes
 * Contain to the world as the target test, and Effects requests the pictures. The subclasses
 * change only the reach and the pictures.
 */
#include "board/bomb_block.h"

#include <cstdlib>

#include "board/board_fx.h"
#include "board/board_world.h"
#include "board/game_layout.h"

void BombOnePai::HP(int v) {
  // Reads the old _hp, so it must come before the assignment below.
  hp_change = _hp != 0 ? 2 : 1;
  _hp = v;
  if (v <= 0) {
    // Released before exploding, because Contain skips released blocks. If bomb A sets off bomb B
    // in its row, B no longer targets A, and the chain cannot bounce between them.
    _Release(true);
    AddBuff();
  }
}

void BombOnePai::AddBuff() {
  if (world != nullptr) {
    world->ReleaseBuff([this](BlockBase* block) { return Contain(block); }, BuffEffect::Bomb);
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

void BombOnePai::AddBuffs(BoardWorld& world, int _Y, BlockSelector func) {
  world.ReleaseBuff(func, BuffEffect::Bomb);
  RowEffects(&world, _Y);
}

void BombOnePai::CellEffect(BoardWorld* world, Vector2 anchor) {
  PlayFx(world, PoolType::BomBoxEffect, {anchor.x - 33.0f, anchor.y - 33.0f});
}

void BombOnePai::RowEffects(BoardWorld* world, int _Y) {
  for (int col = 0; col < GameLayout::row; ++col) CellEffect(world, GameLayout::GetPos(col, _Y));
}

void BombOnePai::ColumnEffects(BoardWorld* world, int _X) {
  for (int r = 0; r < GameLayout::MaxLine; ++r) CellEffect(world, GameLayout::GetPos(_X, r));
}

void BombShiZi::Effects() const {
  ColumnEffects(world, x);
  RowEffects(world, y);
}

// Cells are not clipped to the board: for a bomb at x = 0, the pass with i = -1 requests effects
// in column -1.
void Bomb3x3::Effects() const {
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      CellEffect(world, GameLayout::GetPos(x + i, y + j));
    }
  }
}
