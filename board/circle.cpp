/*
 * Tests a circle against a polygon by separating axes: the direction from the polygon's nearest
 * vertex to the centre, then the axes the shape supplies. A positive overlap from separationOnAxes
 * counts as a collision.
 */
#include "board/circle.h"

namespace {
// Squared distance beyond which a vertex is never taken as the nearest.
constexpr double kClosestSearchBound = 100000.0;
}  // namespace

const Projection* Circle::project(Vector2 axis) {
  float c = axis.Dot(_Pos);
  float r = static_cast<float>(radius());
  return &_projection.SetValue(c - r, c + r);
}

bool Circle::IsCollison(IShape& shape, Mtv& _Mtv) {
  Vector2 own = GetAxis(shape);
  _Mtv = separationOnAxes(own, shape.GetAxiss(*this), shape);
  return _Mtv.overlap > 0.0f;
}

const AxisList& Circle::GetAxiss(IShape& shape) {
  // One list per circle, refilled here, so a reference kept from an earlier call changes with it.
  _Axiss.clear();
  _Axiss.push_back(GetAxis(shape));
  return _Axiss;
}

Vector2 Circle::GetAxis(IShape& shape) {
  Vector2 closest = getPolygonPointClosestToCircle(shape, *this);
  return NormalizeOrZero(_Pos - closest);
}

Vector2 Circle::getPolygonPointClosestToCircle(const IShape& polygon, const IShape& circle) {
  Vector2 best;
  double bestDistance = kClosestSearchBound;
  for (Vector2 v : polygon._Points) {
    float dx = v.x - circle._Pos.x;
    float dy = v.y - circle._Pos.y;
    float s = dx * dx + dy * dy;
    if (s < bestDistance) {
      best = v;
      bestDistance = s;
    }
  }
  // With no vertex in range this is (0, 0), and GetAxis then points from the origin to the centre.
  return best;
}
