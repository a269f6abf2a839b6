#include "board/collison_utils.h"

void CollisonUtils::CheckMTVAxisDirection(Mtv& mtv, const IShape& A, const IShape& B) {
  Vector2 d = NormalizeOrZero(B._Centroid - A._Pos);
  if (d.Dot(mtv.axis) > 0.0f) mtv.axis = -mtv.axis;
}

namespace {

// True when the circle's interval and the polygon's are apart on the x or the y axis, computed
// as the full test projects them there: that test would find the same axis apart, so it can be
// skipped. Most shapes near a ball are apart from it.
bool ApartOnBoxAxes(const Circle& circle, IShape& polygon) {
  if (!polygon.HasBoxAxes()) return false;
  float minX, minY, maxX, maxY;
  polygon.Bounds(minX, minY, maxX, maxY);
  const float r = static_cast<float>(circle.radius());
  const Vector2 c = circle._Pos;
  return !(maxX > c.x - r && c.x + r > minX) || !(maxY > c.y - r && c.y + r > minY);
}

}  // namespace

bool CollisonUtils::Bounce(Vector2 _velocity, Circle& circle, IShape& polygon, Vector2& hitPos,
                           Vector2& outDir, float& overlap) {
  hitPos = {};
  outDir = {};
  if (ApartOnBoxAxes(circle, polygon)) {
    overlap = kNoOverlap;
    return false;
  }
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
