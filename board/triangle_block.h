#pragma once
// The four triangles: hit-point blocks whose outline is half their cell, cut along a 45-degree
// diagonal, so that a ball meeting the slanted side is mirrored about it. The name gives the
// corner of the right angle (y grows downwards on the board).
#include "board/hp_block.h"

class TriangleBlock : public HPBlock {
 public:
  // The three points from the tile anchor, then the base placement.
  void InitBians() override;
  // The triangle's own effect in the direction of its slanted side, and the score text.
  void AddScore() override;

 protected:
  // Offsets subtracted from the anchor P for the three points.
  virtual std::array<Vector2, 3> Corners() const = 0;
  // Direction of the destruction effect.
  virtual Vector2 EffectDir() const = 0;
};

// Right angle at the bottom left.
class LeftDownTrigngle : public TriangleBlock {
 public:
  BlockType _Type() const override { return BlockType::LeftDownTrigngle; }

 protected:
  std::array<Vector2, 3> Corners() const override { return {{{1, 1}, {67, 1}, {67, 67}}}; }
  Vector2 EffectDir() const override { return {-1, 1}; }
};

// Right angle at the bottom right.
class RightDownTrigngle : public TriangleBlock {
 public:
  BlockType _Type() const override { return BlockType::RightDownTrigngle; }

 protected:
  std::array<Vector2, 3> Corners() const override { return {{{1, 1}, {67, 1}, {1, 67}}}; }
  Vector2 EffectDir() const override { return {1, 1}; }
};

// Right angle at the top right.
class RightUpTrigngle : public TriangleBlock {
 public:
  BlockType _Type() const override { return BlockType::RightUpTrigngle; }

 protected:
  std::array<Vector2, 3> Corners() const override { return {{{1, 1}, {67, 67}, {1, 67}}}; }
  Vector2 EffectDir() const override { return {1, -1}; }
};

// Right angle at the top left.
class LeftUpTrigngle : public TriangleBlock {
 public:
  BlockType _Type() const override { return BlockType::LeftUpTrigngle; }

 protected:
  std::array<Vector2, 3> Corners() const override { return {{{67, 1}, {67, 67}, {1, 67}}}; }
  Vector2 EffectDir() const override { return {-1, -1}; }
};
