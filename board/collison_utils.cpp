#include "board/collison_utils.h"

void CollisonUtils::CheckMTVAxisDirection(Mtv& mtv, const IShape& A, const IShape& B) {
  Vector2 d = NormalizeOrZero(B._Centroid - A._Pos);
  if (d.Dot(mtv.axis) > 0.0f) mtv.axis = -mtv.axis;
}

bool CollisonUtils::Bounce(Vector2 _velocity, IShape& circle, IShape& polygon, Vector2& hitPos,
                           Vector2& outDir, float& overlap) {
  hitPos = {};
  outDir = {};
  Mtv mtv;
  if (!circle.IsCollison(polygon, mtv)) {
    overlap = kNoOverlap;
    return false;
  }
  float speed = _velocity.Magnitude();
  Vector2 u = speed > kShapeEpsilon ? _velocity / speed : Vector2{};
  CheckMTVAxisDirection(mtv, circle, polygon);
  Vector2 n = mtv.axis;
  if (_velocity.Dot(n) >= 0.0f) {  // moving away from (or along) the surface
    overlap = kNoOverlap;
    return false;
  }
  // Out of the polygon along the contact normal, so that the ball no longer overlaps it.
  hitPos = circle._Pos + n * mtv.overlap;
  Vector2 t{-n.y, n.x};
  float k = 2.0f * (n.x * u.y - n.y * u.x) / (n.x * n.x + n.y * n.y);
  outDir = Vector2{k * t.x - u.x, k * t.y - u.y} * speed;
  overlap = mtv.overlap;
  return true;
}
