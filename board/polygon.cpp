/*
 * Finds an outline's extent along an axis in one pass over its vertices; the next call overwrites
 * the returned interval.
 */
#include "board/polygon.h"

const Projection* Polygon::project(Vector2 axis) {
  if (_Points.empty()) return &_projection.SetValue(0.0f, 0.0f);
  float lo = axis.Dot(_Points[0]);
  float hi = lo;
  for (std::size_t i = 1; i < _Points.size(); ++i) {
    float d = axis.Dot(_Points[i]);
    if (d < lo) lo = d;
    if (d > hi) hi = d;
  }
  return &_projection.SetValue(lo, hi);
}
