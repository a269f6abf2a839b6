// Integer intersection of two segments and the box test behind it.
#include <gtest/gtest.h>

#include "board/common_utils.h"

using CommonUtils::GetIntersection;
using CommonUtils::IsInsideLine;

TEST(SegmentTest, Intersections) {
  struct Case {
    const char* what;
    Vector2 a1, a2, b1, b2;
    bool hit;
    int x, y;
  };
  // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. A miss may still report a
  // point: the lines y = x and y = 5 - x meet at 2.5, beyond the end of A, and give 2, 2 with hit
  // false. Parallel lines give 0, 0.
  const Case cases[] = {
      {"crossing diagonals at 2.5 round to even", {0, 0}, {5, 5}, {0, 5}, {5, 0}, true, 2, 2},
      {"crossing diagonals at 3.5 round to even", {0, 0}, {7, 7}, {0, 7}, {7, 0}, true, 4, 4},
      {"A vertical", {3, 0}, {3, 10}, {0, 0}, {10, 10}, true, 3, 3},
      {"B vertical", {0, 0}, {10, 10}, {6, 0}, {6, 10}, true, 6, 6},
      {"horizontal and vertical", {0, 400}, {50, 400}, {10, 0}, {10, 748}, true, 10, 400},
      {"lines cross beyond segment A", {0, 0}, {1, 1}, {0, 5}, {5, 0}, false, 2, 2},
      {"both vertical, coinciding", {3, 0}, {3, 10}, {3, 2}, {3, 8}, false, 0, 0},
      {"both horizontal", {0, 1}, {5, 1}, {2, 1}, {9, 1}, false, 0, 0},
      {"parallel slanted lines", {0, 0}, {1, 1}, {0, 1}, {1, 2}, false, 0, 0},
  };
  for (const Case& c : cases) {
    // No case expects -7, so a result left unwritten is noticed, on misses as well.
    int x = -7, y = -7;
    EXPECT_EQ(GetIntersection(c.a1, c.a2, c.b1, c.b2, x, y), c.hit) << c.what;
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
  }
}

TEST(SegmentTest, InsideTheBoxInEitherOrder) {
  EXPECT_TRUE(IsInsideLine({0, 0}, {10, 5}, 10, 5));
  EXPECT_TRUE(IsInsideLine({10, 5}, {0, 0}, 0, 0));
  EXPECT_TRUE(IsInsideLine({10, 5}, {0, 0}, 4, 2));
  // Each of these two points leaves the box on one axis only: x 11 is past 10, y -1 is below 0.
  EXPECT_FALSE(IsInsideLine({0, 0}, {10, 5}, 11, 2));
  EXPECT_FALSE(IsInsideLine({0, 0}, {10, 5}, 4, -1));
}
