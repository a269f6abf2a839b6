// A level that could never end is refused when the level file is read: the first levels never
// move their board down, so a block above the rows shown would wait there for ever (neither
// won nor lost).
#include <gtest/gtest.h>

#include <string>

#include "session/lv_unit.h"
#include "tests/support/test_util.h"

namespace {

// A level file of four levels; `level` gets one brick in row `row` (1 = the lowest).
std::string LevelFile(int level, int row) {
  std::string text = "{\"target\":[";
  for (int l = 1; l <= 4; ++l) {
    std::string types = "1,0,0,0,0,0,0,0,0";
    std::string nums = "1";
    if (l == level) {
      for (int r = 2; r <= row; ++r)
        types += r == row ? ",0,0,0,0,1,0,0,0,0" : ",0,0,0,0,0,0,0,0,0";
      nums += ",2";
    }
    text +=
        (l > 1 ? "," : "") + std::string("{\"LvNum\":[") + nums + "],\"LvType\":[" + types + "]}";
  }
  return text + "]}";
}

TEST(LevelBounds, ALevelThatCouldNeverBeWonIsRefused) {
  struct Case {
    int level;
    int row;
    bool accepted;
  };
  const Case cases[] = {
      {1, 9, true},    // the top row shown
      {1, 10, false},  // above it, in a level without descent
      {3, 12, false},
      {4, 12, true},  // later levels move down: the block comes into view
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " row " + std::to_string(c.row));
    testsupport::ErrorLines errors;
    EXPECT_EQ(ParseLevelFile(LevelFile(c.level, c.row)).has_value(), c.accepted);
    ASSERT_EQ(errors.lines.size(), c.accepted ? 0u : 1u);
    if (!c.accepted) {
      EXPECT_NE(errors.lines[0].find("could never be won"), std::string::npos);
    }
  }
}

}  // namespace
