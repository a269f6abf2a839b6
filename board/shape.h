#pragma once
// Collision shapes of the board: the base of circles (balls) and convex polygons (blocks and
// walls), the interval of a shape on an axis, and the minimum translation vector of an overlap.
// All arithmetic is single precision in board units.
#include "board/inline_list.h"
#include "engine/vector2.h"

using engine::Vector2;

// Largest outline a board shape has is 4 points; room for 8.
using PointList = InlineList<Vector2, 8>;
using AxisList = InlineList<Vector2, 8>;

// A vector no longer than this normalises to (0, 0).
inline constexpr float kShapeEpsilon = 1e-5f;
// Overlap of a test in which no axis was tested (and of a bounce that did not happen).
inline constexpr float kNoOverlap = 999999.0f;

// Unit vector of v, or (0, 0) when |v| <= 1e-5.
Vector2 NormalizeOrZero(Vector2 v);

// An interval [min, max] on an axis.
class Projection {
 public:
  Projection() = default;
  Projection(float min_, float max_) : min(min_), max(max_) {}

  // Sets both ends; returns this projection.
  Projection& SetValue(float min_, float max_);
  // True when the intervals overlap by a positive amount (touching is not overlapping).
  bool overlaps(const Projection& other) const;
  // Length of the common part, or -1 when the intervals do not overlap.
  float overlap(const Projection& other) const;

  float min = 0.0f;
  float max = 0.0f;
};

// The axis of least overlap and that overlap: -1 when separated, 999999 when nothing was tested.
struct Mtv {
  Vector2 axis;
  float overlap = kNoOverlap;
};

class IShape {
 public:
  virtual ~IShape() = default;

  // Recomputes the cached edge axes from the outline.
  virtual void ResetData();
  // The separating axes this shape offers against `shape` (computed once for polygons).
  virtual const AxisList& GetAxiss(IShape& shape);
  // The single axis this shape offers against `shape`; (0, 0) for the base.
  virtual Vector2 GetAxis(IShape& shape);
  // The interval of the shape on `axis`, kept in the shape's own projection; null for the base.
  // Valid until the same shape is projected again.
  virtual const Projection* project(Vector2 axis);
  // True when the shapes overlap by a positive amount on every tested axis.
  virtual bool IsCollison(IShape& shape, Mtv& _Mtv);

  // Least overlap over axes1 then axes2, projecting `shape` against this shape.
  Mtv separationOnAxes(const AxisList& axes1, const AxisList& axes2, IShape& shape);
  // Same with the single axis axes1 tested first.
  Mtv separationOnAxes(Vector2 axes1, const AxisList& axes2, IShape& shape);

  // True when the edge axes include the x and the y axis, as for every shape of the board
  // (rectangles, right triangles with their legs along the axes): then a shape whose outline's
  // bounding box is apart from a circle's is apart from it on one of those axes.
  bool HasBoxAxes() {
    if (_Axiss.empty()) ResetData();
    return boxAxes_;
  }
  // The outline's bounding box (all zero without points).
  void Bounds(float& minX, float& minY, float& maxX, float& maxY) const {
    minX = minY = maxX = maxY = 0.0f;
    const std::size_t n = _Points.size();
    if (n == 0) return;
    minX = maxX = _Points[0].x;
    minY = maxY = _Points[0].y;
    for (std::size_t i = 1; i < n; ++i) {
      const Vector2 p = _Points[i];
      minX = p.x < minX ? p.x : minX;
      maxX = p.x > maxX ? p.x : maxX;
      minY = p.y < minY ? p.y : minY;
      maxY = p.y > maxY ? p.y : maxY;
    }
  }

  PointList _Points;
  AxisList _Axiss;
  Vector2 _Pos;
  Vector2 _Centroid;

 private:
  bool boxAxes_ = false;

  // Overlap of `shape` and this shape on one axis (-1 when either has no projection).
  float OverlapOn(Vector2 axis, IShape& shape);
};
