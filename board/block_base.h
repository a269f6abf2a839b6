#pragma once
// Base of everything that stands on a tile, and of the walls: a polygon with a tile index.
#include "board/block_type.h"
#include "board/polygon.h"

class Ball;

class BlockBase : public Polygon {
 public:
  // The block kind.
  virtual BlockType _Type() const = 0;
  // True for blocks that never take damage (the walls).
  virtual bool Wudi() const { return false; }
  // True for blocks that never move down.
  virtual bool Fixed() const { return false; }
  // The block is used up and awaits removal.
  virtual bool _Release() const { return _release; }
  virtual void _Release(bool value) { _release = value; }

  // The block's contact test for one ball: true on a hit, with the corrected ball position,
  // the new direction and the penetration depth. The base never hits.
  virtual bool Update(Ball& ball, Vector2& hitPos, Vector2& normal, float& overlap);

  // Tile index x + 9y; for walls the wall index 0..3.
  short index = 0;

 protected:
  bool _release = false;
};
