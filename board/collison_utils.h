#pragma once
// Turns a detected circle-polygon overlap into a corrected position and a reflected direction.
#include "board/circle.h"

class CollisonUtils {
 public:
  // Makes mtv.axis point out of B (from B's centroid side) towards A.
  static void CheckMTVAxisDirection(Mtv& mtv, const IShape& A, const IShape& B);
  // True when `circle` overlaps `polygon` while moving along _velocity into it. Then hitPos is
  // the centre pushed out of the polygon along the contact normal by the depth (the circle
  // then just touches it), outDir the velocity mirrored about the surface (same speed) and
  // overlap the depth. Otherwise overlap is 999999.
  static bool Bounce(Vector2 _velocity, Circle& circle, IShape& polygon, Vector2& hitPos,
                     Vector2& outDir, float& overlap);
};
