#pragma once
// The bombs: squares with hit points that explode the moment their hit points run out,
// whatever took them, and destroy every block of their row, column, both, or the 3 x 3
// square around them. A bomb destroyed by an explosion explodes in turn; the chain ends
// because an explosion never targets released blocks or the bomb itself.
#include "board/block_mgr.h"
#include "board/block_selector.h"
#include "board/zfx_block.h"

// Clears its row.
class BombOnePai : public ZfxBlock {
 public:
  BlockType _Type() const override { return BlockType::BombOnePai; }
  // Hit points are not clamped; reaching 0 or less releases the bomb and explodes it.
  void HP(int v) override;
  using HPBlock::HP;

  // Explodes: every block Contain accepts takes an explosion's hit, then the effects.
  virtual void AddBuff();
  // True for a live block other than this one within the explosion's reach.
  virtual bool Contain(const BlockBase* block) const;

  // The explosion of row _Y without a bomb (the row tools): the world hits every block
  // `func` accepts for an explosion's damage, then the row's nine cells show the effect.
  static void AddBuffs(BoardWorld& world, int _Y, BlockSelector func);

 protected:
  // The explosion effect on the cell with this anchor, on or off the board.
  static void CellEffect(BoardWorld* world, Vector2 anchor);
  static void RowEffects(BoardWorld* world, int _Y);
  static void ColumnEffects(BoardWorld* world, int _X);
  virtual void Effects() const { RowEffects(world, y); }
};

// Clears its column.
class BombOneRow : public BombOnePai {
 public:
  BlockType _Type() const override { return BlockType::BombOneRow; }
  bool Contain(const BlockBase* block) const override;

 protected:
  void Effects() const override { ColumnEffects(world, x); }
};

// Clears its row and its column.
class BombShiZi : public BombOnePai {
 public:
  BlockType _Type() const override { return BlockType::BombShiZi; }
  bool Contain(const BlockBase* block) const override;

 protected:
  void Effects() const override;
};

// Clears the 3 x 3 square around it.
class Bomb3x3 : public BombOnePai {
 public:
  BlockType _Type() const override { return BlockType::Bomb3x3; }
  bool Contain(const BlockBase* block) const override;

 protected:
  void Effects() const override;
};
