#pragma once
// One ball on the board: a circle with a direction and a speed that advances itself in the
// logic tick and bounces off the blocks and walls of its 3 x 3 tile neighbourhood.
#include "board/block_link.h"
#include "board/circle.h"

class BlockBase;

enum class BallStatus : int { Off = 0, Pause = 1, On = 2, Test = 3 };

class Ball : public Circle {
 public:
  int radius() const override { return _radius; }
  // Sets the radius and the longest sub-step near blocks.
  void radius(int value) override;

  Vector2 dir() const { return _dir; }
  void SetDir(Vector2 value) { _dir = value; }

  // What stands in direction i (a LinkDir) of the ball's tile: the tile's block (or none),
  // or the wall in that direction when the tile is on the grid's edge.
  BlockBase* GetBlock(int i) const;

  BallStatus status = BallStatus::Off;
  Vector2 _dir;
  Vector2 endPos;
  float _v = 0.0f;
  int _TickRadius = 0;
  BlockLink* _HashBlock = nullptr;

 private:
  void UpdateTickRadius();
};
