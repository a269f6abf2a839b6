#pragma once
// A block with hit points: balls bounce off it and every contact takes hit points off it.
#include "board/block_base.h"

class HPBlock : public BlockBase {
 public:
  static constexpr int blank = 1;  // gap between the outline and its cell, units
  static constexpr int len = 66;   // side of an outline, units

  BlockType _Type() const override { return BlockType::HPBlock; }
  // Hit points = _num, then the base preparation.
  BlockBase* SetValue(int _num, int _index) override;
  // Label and colour follow the hit points once they changed.
  void UpdateHP() override;
  void Init() override;
  // Released blocks and balls that are neither flying nor testing never hit.
  bool Update(Ball& ball, Vector2& hitPos, Vector2& normal, float& overlap) override;
  // Hit points back to the placed number, then the base.
  void CopyPreData() override;
  int GetCfgNum() override { return HP(); }
  // The square's destruction effect and the score text.
  void AddScore() override;

  virtual int HP() const { return _hp; }
  // Sets the hit points; 0 or less clamps to 0 and releases the block.
  virtual void HP(int v);
  // Takes `num` hit points; true when that released the block.
  virtual bool SubHP(int num, bool Buff);
  // Plays the hit animation and shows colour class HP mod 7.
  virtual void SetColor();
  void SetHP(int _num, bool /*isBuff*/) { HP(_num); }

  int colorNum = 0;

 protected:
  int _hp = 0;
};
