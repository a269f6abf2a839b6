#pragma once
// A circle: centre `_Pos` and an integer radius in board units. Balls derive from it.
#include "board/shape.h"

class Circle : public IShape {
 public:
  // Radius in board units.
  virtual int radius() const { return _radius; }
  virtual void radius(int value) { _radius = value; }

  // [c - r, c + r] with c = axis . centre.
  const Projection* project(Vector2 axis) override;
  // The circle's own axis against `shape` first, then the shape's edge axes.
  bool IsCollison(IShape& shape, Mtv& _Mtv) override;
  // Recomputed on every call: the one axis of GetAxis.
  const AxisList& GetAxiss(IShape& shape) override;
  // Unit vector from the polygon's vertex nearest the centre to the centre; (0, 0) when the
  // centre lies on that vertex.
  Vector2 GetAxis(IShape& shape) override;

  // The first vertex of `polygon` nearest the centre of `circle`, among vertices closer than
  // about 316 units (squared distance 100000); (0, 0) when none is.
  static Vector2 getPolygonPointClosestToCircle(const IShape& polygon, const IShape& circle);

  Projection _projection;

 protected:
  int _radius = 0;
};
