/*
 * Stores a line's endpoints, normal and kind together and marks it shown; the normal is kept as
 * given, without normalising.
 */
#include "board/line.h"

Line::Line(Vector2 p1, Vector2 p2, Vector2 normal_)
    : dot1(p1), dot2(p2), normal(normal_), show(true) {}

void Line::SetValue(Vector2 p1, Vector2 p2, Vector2 normal_, LineType type, LinePosType posType) {
  dot1 = p1;
  dot2 = p2;
  normal = normal_;
  _Type = type;
  linePosType = posType;
  show = true;
}
