#pragma once
// One of the four walls around the play field: a rectangle with an inward edge line.
#include "board/block_base.h"
#include "board/line.h"

class WallBlock : public BlockBase {
 public:
  BlockType _Type() const override { return BlockType::WallBlock; }
  bool Wudi() const override { return true; }
  // Walls draw nothing and have no tile.
  void DrawBox(const BoardRoot* /*_root*/) override {}
  void InitBians() override {}

  using BlockBase::SetValue;

  // Outline p1..p4, position and centroid the middle of p1 and p3, the edge line p1 -> p4
  // (coordinates truncated to integers) with `normal`, wall index and bottom flag.
  WallBlock& SetValue(Vector2 _p1, Vector2 _p2, Vector2 _p3, Vector2 _p4, Vector2 normal,
                      short _index, bool _v);
  // Bounces every ball, whatever its status; the left and top walls reject far balls quickly.
  bool Update(Ball& ball, Vector2& hitPos, Vector2& normal, float& overlap) override;

  bool isBottom() const { return _isBottom; }

  Line line;

 private:
  bool _isBottom = false;
};
