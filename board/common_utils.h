#pragma once
// Segment geometry for the swept test of a ray against the wall lines.
// (A namespace, so that the interface's own helpers of the same family can join it.)
#include "board/line.h"

class Ball;

namespace CommonUtils {

// Intersection of the lines through segments A and B, rounded to integers (halves to even);
// true when that point lies on both segments. Two vertical or two horizontal segments never
// intersect, even when they coincide; lines that meet nowhere answer false.
bool GetIntersection(Vector2 lineAStart, Vector2 lineAEnd, Vector2 lineBStart, Vector2 lineBEnd,
                     int& _x, int& _y);
// True when (x, y) lies in the box spanned by start and end, borders included.
bool IsInsideLine(Vector2 start, Vector2 end, int x, int y);
// Swept circle of radius r from v1 to v2 along dir against `line`: true on a hit, with the
// circle's centre at the hit in hitPos and the line's normal. The last two are unused.
bool Collision(Vector2 v1, Vector2 v2, Vector2 dir, int r, const Line& line, Vector2& hitPos,
               Vector2& normal, Ball* ball = nullptr, int index = 0);

}  // namespace CommonUtils
