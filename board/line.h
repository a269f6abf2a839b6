#pragma once
// A straight edge with a normal pointing into the play field; walls offer one to the aim guide.
#include "engine/vector2.h"

using engine::Vector2;

enum class LineType : int { None = 0, Heng = 1, SHU = 2, XIE = 3, Ding = 4 };
enum class LinePosType : int { None = -10, bottom = 0, left = 1, up = 2, right = 3 };

class Line {
 public:
  Line() = default;
  // A shown line of kind None on no side.
  Line(Vector2 p1, Vector2 p2, Vector2 normal_);

  // Sets every member; the line is shown.
  void SetValue(Vector2 p1, Vector2 p2, Vector2 normal_, LineType type, LinePosType posType);

  Vector2 P1() const { return dot1; }
  Vector2 P2() const { return dot2; }

  Vector2 dot1;
  Vector2 dot2;
  Vector2 normal;
  bool show = false;
  LineType _Type = LineType::None;
  LinePosType linePosType = LinePosType::None;
};
