/*
 * Tests two shapes for overlap by projecting both onto candidate axes: one axis on which they are
 * apart settles the matter, otherwise the axis of least overlap is reported. IsCollison gathers
 * the axes of both shapes, separationOnAxes walks them and OverlapOn compares the two intervals.
 * Edge axes are cached on first use, so ResetData must run again once edge directions change.
 */
#include "board/shape.h"

#include <algorithm>
#include <cmath>

Vector2 NormalizeOrZero(Vector2 v) {
  float length = v.Magnitude();
  return length > kShapeEpsilon ? Vector2{v.x / length, v.y / length} : Vector2{};
}

Projection& Projection::SetValue(float min_, float max_) {
  min = min_;
  max = max_;
  return *this;
}

bool Projection::overlaps(const Projection& other) const {
  return max > other.min && other.max > min;
}

float Projection::overlap(const Projection& other) const {
  // [0, 4] and [3, 9] share a length of 1, while [0, 4] and [4, 9] only touch and give -1.
  if (!overlaps(other)) return -1.0f;
  return std::min(max, other.max) - std::max(min, other.min);
}

void IShape::ResetData() {
  _Axiss.clear();
  bool xAxis = false;
  bool yAxis = false;
  const std::size_t n = _Points.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t j = i + 1 == n ? 0 : i + 1;
    Vector2 d = _Points[j] - _Points[i];
    float length = d.Magnitude();
    // (-dx, dy) / L: for the board's rectangles and right isosceles triangles this gives the
    // edge normals up to sign.
    const Vector2 axis = length > kShapeEpsilon ? Vector2{-d.x / length, d.y / length} : Vector2{};
    _Axiss.push_back(axis);
    // The comparison is exact, so a slightly tilted edge does not count as a box axis.
    xAxis = xAxis || (std::fabs(axis.x) == 1.0f && axis.y == 0.0f);
    yAxis = yAxis || (axis.x == 0.0f && std::fabs(axis.y) == 1.0f);
  }
  boxAxes_ = xAxis && yAxis;
}

const AxisList& IShape::GetAxiss(IShape& /*shape*/) {
  if (_Axiss.empty()) ResetData();
  return _Axiss;
}

Vector2 IShape::GetAxis(IShape& /*shape*/) {
  return {};
}

const Projection* IShape::project(Vector2 /*axis*/) {
  return nullptr;
}

bool IShape::IsCollison(IShape& shape, Mtv& _Mtv) {
  const AxisList& theirs = shape.GetAxiss(*this);
  const AxisList& mine = GetAxiss(shape);
  _Mtv = separationOnAxes(theirs, mine, shape);
  return _Mtv.overlap > 0.0f;
}

float IShape::OverlapOn(Vector2 axis, IShape& shape) {
  const Projection* theirs = shape.project(axis);
  const Projection* mine = project(axis);
  // A shape without an interval cannot touch anything.
  if (theirs == nullptr || mine == nullptr) return -1.0f;
  return theirs->overlap(*mine);
}

Mtv IShape::separationOnAxes(const AxisList& axes1, const AxisList& axes2, IShape& shape) {
  Mtv best;
  for (const AxisList* axes : {&axes1, &axes2}) {
    for (Vector2 axis : *axes) {
      float o = OverlapOn(axis, shape);
      if (o < 0.0f) return {axis, -1.0f};
      // Strictly less, so on a tie the earlier axis stays; called from IsCollison, that favours
      // the axes of `shape`.
      if (o < best.overlap) best = {axis, o};
    }
  }
  return best;
}

Mtv IShape::separationOnAxes(Vector2 axes1, const AxisList& axes2, IShape& shape) {
  Mtv best;
  auto test = [&](Vector2 axis) {
    float o = OverlapOn(axis, shape);
    // A negative overlap also lands in best, but the function then returns without reading it.
    if (o < best.overlap) best = {axis, o};
    return o >= 0.0f;
  };
  if (!test(axes1)) return {axes1, -1.0f};
  for (Vector2 axis : axes2) {
    if (!test(axis)) return {axis, -1.0f};
  }
  return best;
}
