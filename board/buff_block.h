#pragma once
// Buff blocks: triggers that balls fly through. A flying ball whose sub-step ends inside the
// cell sets the block off; it never bounces off it and the block never counts as a contact.
// Beams take one hit point from every block of their row, column or both; add-ball blocks
// release one or two new balls; the random-direction block throws the ball.
#include "board/block_base.h"

class BuffBlock : public BlockBase {
 public:
  BlockType _Type() const override { return BlockType::BuffBlock; }
  // The trigger test: hitPos (99999, 99999), normal and overlap 0, and always false.
  bool Update(Ball& ball, Vector2& hitPos, Vector2& normal, float& overlap) override;
  // Back to the pool: hidden, and free to ask for removal again.
  void Reset() override;

  // After a trigger: released (beams and the random-direction block stay for the round).
  virtual void CanRelease() { _Release(true); }
  // What the block does to a ball that set it off.
  virtual void AddBuff(Ball& /*ball*/) {}
  // True for a block that the block's effect reaches.
  virtual bool Contain(const BlockBase* /*block*/) const { return false; }
  // Spent: released and taken off the board at once.
  void ClearBuff(Ball* ball);

  // The block has asked to be removed at the end of the round.
  bool _RoundRelease = false;

 protected:
  // Asks once per round for the removal at the round's end.
  void ReleaseAtRoundEnd();
  // The outputs of a trigger test that never bounces; true when the block is live for a
  // flying ball.
  bool TriggerFor(const Ball& ball, Vector2& hitPos, Vector2& normal, float& overlap) const;
  // The ball's sub-step ends strictly inside the block's cell.
  bool EndsInside(const Ball& ball) const;
};

// A beam along its row. Fires at most once per 0.05 s of game time, for every ball that
// passes, until the round ends.
class AtkOnePai : public BuffBlock {
 public:
  BlockType _Type() const override { return BlockType::AtkOnePai; }
  void Init() override;
  void CanRelease() override {}
  void AddBuff(Ball& ball) override;
  // Every other block in the same row, released or not.
  bool Contain(const BlockBase* block) const override;

  float time = 0.0f;     // game time of the last firing, s
  float effTime = 0.0f;  // game time of the last beam effect, s

 protected:
  // The beam effect(s) at the given point.
  virtual void Effects(Vector2 at) const;
};

// A beam along its column.
class AtkOneRow : public AtkOnePai {
 public:
  BlockType _Type() const override { return BlockType::AtkOneRow; }
  bool Contain(const BlockBase* block) const override;

 protected:
  void Effects(Vector2 at) const override;
};

// Beams along its row and its column.
class AtkShiZi : public AtkOnePai {
 public:
  BlockType _Type() const override { return BlockType::AtkShiZi; }
  bool Contain(const BlockBase* block) const override;

 protected:
  void Effects(Vector2 at) const override;
};

// Releases one more ball, straight down at half speed, and leaves the board at once.
class AddBlock : public BuffBlock {
 public:
  BlockType _Type() const override { return BlockType::AddBlock; }
  using BlockBase::_Release;
  // Released: the world removes the block at once.
  void _Release(bool value) override;
  void AddBuff(Ball& ball) override;
  // The base placement, then the picture's own offset.
  void InitBians() override;

  virtual int AddNum() const { return 1; }
  virtual void SetOffBox() {}
};

// Releases two balls, 0.05 s apart.
class ShowAddBlock : public AddBlock {
 public:
  BlockType _Type() const override { return BlockType::ShowAddBlock; }
  int AddNum() const override { return 2; }
  // On the first level the tutorial's pictures sit lower than their tiles.
  void SetOffBox() override;
};

// Gives a ball a new random upward direction once per visit of its cell: a ball thrown into a
// brick above bounces back through the cell without being thrown again.
class RandomDirBlock : public BuffBlock {
 public:
  BlockType _Type() const override { return BlockType::RandomDirBlock; }
  // The trigger test, remembering the visit on the ball until its sub-step ends outside.
  bool Update(Ball& ball, Vector2& hitPos, Vector2& normal, float& overlap) override;
  void CanRelease() override {}
  void AddBuff(Ball& ball) override;
};
