#pragma once
// A convex polygon given by `_Points`. Blocks and walls derive from it.
#include "board/shape.h"

class Polygon : public IShape {
 public:
  // [min, max] of axis . P over the vertices ([0, 0] with no vertices).
  const Projection* project(Vector2 axis) override;

  Projection _projection;
};
