#pragma once
// Small shapes for the collision tests: a 66 x 66 square like a brick's outline, a right
// triangle with its 45-degree face down and to the left, and a circle.
#include "board/ball.h"
#include "board/polygon.h"

namespace boardtest {

// The outline of a brick standing on tile (4, 4): anchor (352, 476), cell centre (318, 442).
inline Polygon MakeSquare() {
  Polygon p;
  for (Vector2 v : {Vector2{351, 475}, Vector2{285, 475}, Vector2{285, 409}, Vector2{351, 409}}) {
    p._Points.push_back(v);
  }
  p._Pos = {352, 476};
  p._Centroid = {318, 442};
  return p;
}

// Top-left (0, 0), top-right (66, 0), bottom-right (66, 66): the face from (0, 0) to (66, 66).
inline Polygon MakeTriangle() {
  Polygon p;
  for (Vector2 v : {Vector2{0, 0}, Vector2{66, 0}, Vector2{66, 66}}) p._Points.push_back(v);
  p._Pos = {66, 66};
  p._Centroid = {44, 22};
  return p;
}

inline Ball MakeBall(Vector2 centre, int r, Vector2 dir = {0, -1}) {
  Ball b;
  b._v = 1.0f;
  b.radius(r);
  b._Pos = centre;
  b.SetDir(dir);
  return b;
}

}  // namespace boardtest
