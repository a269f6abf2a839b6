#pragma once
// The square blocks: a 66 x 66 outline with a gap of 1 unit to each side of its cell.
#include "board/hp_block.h"

class ZfxBlock : public HPBlock {
 public:
  BlockType _Type() const override { return BlockType::ZfxBlock; }
  // The outline P - (1, 1), P - (67, 1), P - (67, 67), P - (1, 67) around the cell centre.
  void InitBians() override;
  // A fixed square never moves.
  bool DownBoxing(short _index) override;
};

// Twice the level's number in hit points; saves half of them, rounded up, because the rebuild
// doubles the saved number: a brick with 1 hit point left comes back with 2, never with 0.
class ZfxBlockDouble : public ZfxBlock {
 public:
  BlockType _Type() const override { return BlockType::ZfxBlockDouble; }
  BlockBase* SetValue(int _num, int _index) override;
  int GetCfgNum() override { return (HP() + 1) / 2; }
};

// A square that never moves down.
class FixedBlock : public ZfxBlock {
 public:
  BlockType _Type() const override { return BlockType::FixedBlock; }
  bool Fixed() const override { return true; }
};
