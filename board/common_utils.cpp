#include "board/common_utils.h"

#include <cmath>

namespace CommonUtils {

namespace {
// Rounds half to even (the default rounding mode); false when the value is not a usable int.
bool RoundToInt(float value, int& out) {
  if (!std::isfinite(value) || std::fabs(value) > 2.0e9f) return false;
  out = static_cast<int>(std::nearbyint(value));
  return true;
}
}  // namespace

bool GetIntersection(Vector2 lineAStart, Vector2 lineAEnd, Vector2 lineBStart, Vector2 lineBEnd,
                     int& _x, int& _y) {
  _x = 0;
  _y = 0;
  const Vector2 A1 = lineAStart, A2 = lineAEnd, B1 = lineBStart, B2 = lineBEnd;
  const bool aVertical = A1.x == A2.x;
  const bool bVertical = B1.x == B2.x;
  if (aVertical && bVertical) return false;
  if (A1.y == A2.y && B1.y == B2.y) return false;
  float X = 0.0f;
  float Y = 0.0f;
  if (!aVertical) {
    const float kA = (A2.y - A1.y) / (A2.x - A1.x);
    if (!bVertical) {
      const float kB = (B2.y - B1.y) / (B2.x - B1.x);
      const float cB = B1.y - B1.x * kB;
      X = (A1.y - A1.x * kA - cB) / (kB - kA);
      Y = kB * X + cB;
    } else {
      X = B1.x;
      Y = (A1.y - A1.x * kA) + B1.x * kA;
    }
  } else {
    const float kB = (B2.y - B1.y) / (B2.x - B1.x);
    const float cB = B1.y - B1.x * kB;
    X = A1.x;
    Y = cB + A1.x * kB;
  }
  int x = 0;
  int y = 0;
  if (!RoundToInt(X, x) || !RoundToInt(Y, y)) return false;  // parallel lines
  _x = x;
  _y = y;
  return IsInsideLine(A1, A2, x, y) && IsInsideLine(B1, B2, x, y);
}

bool IsInsideLine(Vector2 start, Vector2 end, int x, int y) {
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  const bool inX = (fx >= start.x && fx <= end.x) || (fx >= end.x && fx <= start.x);
  const bool inY = (fy >= start.y && fy <= end.y) || (fy >= end.y && fy <= start.y);
  return inX && inY;
}

bool Collision(Vector2 v1, Vector2 v2, Vector2 dir, int r, const Line& line, Vector2& hitPos,
               Vector2& normal, Ball* /*ball*/, int /*index*/) {
  normal = line.normal;
  hitPos = v2;
  if (dir.Dot(normal) >= 0.0f) return false;  // not heading into the line's face
  const float radius = static_cast<float>(r);
  const Vector2 a = normal * radius;
  const Vector2 B = v2 + dir * (3.0f * radius);
  int x = 0;
  int y = 0;
  // The path shifted one radius towards the line.
  if (GetIntersection(v1 - a, B - a, line.dot1, line.dot2, x, y)) {
    hitPos = {static_cast<float>(x) + a.x, static_cast<float>(y) + a.y};
    return true;
  }
  // The centre's own path.
  if (GetIntersection(v1, B, line.dot1, line.dot2, x, y)) {
    hitPos = {static_cast<float>(x) + a.x, static_cast<float>(y) + a.y};
    return true;
  }
  // A segment of length 2r across the start: the start is already within r of the line.
  const Vector2 mid{v1.x + a.y, v1.y + a.x};
  if (GetIntersection(mid + a, mid - a, line.dot1, line.dot2, x, y)) {
    hitPos = v1 + a;
    return true;
  }
  return false;
}

}  // namespace CommonUtils
