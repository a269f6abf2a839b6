/*
 * Sets up a board wall as an outline plus a separate edge line, and bounces balls off the outline
 * after two cheap distance tests.
 */
#include "board/wall_block.h"

#include "board/ball.h"
#include "board/collison_utils.h"

namespace {
// Drops the fraction toward zero, so -0.5 and 0.5 both give 0.
Vector2 Truncated(Vector2 p) {
  return {static_cast<float>(static_cast<int>(p.x)), static_cast<float>(static_cast<int>(p.y))};
}
}  // namespace

WallBlock& WallBlock::SetValue(Vector2 _p1, Vector2 _p2, Vector2 _p3, Vector2 _p4, Vector2 normal,
                               short _index, bool _v) {
  _isBottom = _v;
  _Points.clear();
  for (Vector2 p : {_p1, _p2, _p3, _p4}) _Points.push_back(p);
  ResetData();
  KeepOutlineBox();
  _Pos = _Centroid = (_p1 + _p3) * 0.5f;
  line = Line(Truncated(_p1), Truncated(_p4), normal);
  index = _index;
  return *this;
}

bool WallBlock::Update(Ball& ball, Vector2& hitPos, Vector2& normal, float& overlap) {
  hitPos = {};
  normal = {};
  overlap = 0.0f;
  const float r = static_cast<float>(ball.radius());
  // A ball of radius 10 at x = 25 reaches left to 15, beyond 10, so it skips the contact test.
  if (index == 0 && ball._Pos.x - r > 10.0f) return false;
  if (index == 2 && ball._Pos.y - r > 0.0f) return false;
  return CollisonUtils::Bounce(ball.dir(), ball, *this, hitPos, normal, overlap);
}
