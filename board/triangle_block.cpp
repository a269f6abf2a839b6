/*
 * Places the outline from subclass corner offsets; the centroid is the cell's middle, not the
 * triangle's own.
 */
#include "board/triangle_block.h"

#include "board/board_fx.h"

void TriangleBlock::InitBians() {
  const Vector2 P = _Pos;
  _Points.clear();
  for (Vector2 d : Corners()) _Points.push_back(P - d);
  _Centroid = P - Vector2{34, 34};
  BlockBase::InitBians();
}

void TriangleBlock::AddScore() {
  PlayDestroyFx(*this, PoolType::SjxEffect, EffectDir());
}
