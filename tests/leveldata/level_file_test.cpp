// Reading the level file and the ball-count file: what is accepted, and what is refused with
// exactly one error line.
#include <gtest/gtest.h>

#include "session/js_help.h"
#include "session/lv_unit.h"
#include "tests/support/test_util.h"

namespace {

// Feeds short JSON texts to the parsers of the level file, the ball-count file and the help
// record, and checks the values read or the refusal. A level holds its tile codes row by row, nine
// to a row, and a separate list with numbers for just those tiles that need one, taken in tile
// order. Level and ball files are accepted whole or refused whole, with one error line, whereas
// the help record returns its error through a string.
TEST(LevelFile, ReadsLevelsInOrderAndRoundTrips) {
  // Level 1: a square (5), an AddBlock (no number), a fixed block (7); level 2: one bomb (255).
  const std::string text = R"({"target":[{"LvNum":[5,7],"LvType":[1,21,26,0,0,0,0,0,0]},)"
                           R"({"LvNum":[255],"LvType":[0,0,0,0,0,0,0,0,10,0,0,0,0,0,0,0,0,0]}]})";
  testsupport::ErrorLines errors;
  auto levels = ParseLevelFile(text);
  ASSERT_TRUE(levels);
  ASSERT_EQ(levels->size(), 2u);
  EXPECT_EQ((*levels)[0].LvNum, (std::vector<std::uint8_t>{5, 7}));
  EXPECT_EQ((*levels)[1].LvType.size(), 18u);
  // Index 8 is the last of the nine columns in the first row; the 18 codes make two rows.
  EXPECT_EQ((*levels)[1].LvType[8], 10);
  EXPECT_TRUE(errors.lines.empty());
  // The writer must give back the same characters, so the input above has no spaces and keeps
  // LvNum before LvType.
  EXPECT_EQ(WriteLevelFile(*levels), text);
}

// Apart from the named defect the tile records are kept well formed, so nothing else should cause
// the refusal. In "fewer numbers than tiles", codes 1 and 2 each need a number and 21 needs none,
// so a single number is one short.
TEST(LevelFile, RefusesBadFilesWithOneErrorLine) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"not JSON", "{\"target\":[{\"LvNum\":[1],"},
      {"empty text", ""},
      {"array at top", "[1,2]"},
      {"no target", R"({"levels":[]})"},
      {"target not array", R"({"target":{"LvNum":[],"LvType":[]}})"},
      {"no level", R"({"target":[]})"},
      {"record not object", R"({"target":[[1,2]]})"},
      {"LvType missing", R"({"target":[{"LvNum":[1]}]})"},
      {"LvNum not array", R"({"target":[{"LvNum":1,"LvType":[1,0,0,0,0,0,0,0,0]}]})"},
      {"number above 255", R"({"target":[{"LvNum":[256],"LvType":[1,0,0,0,0,0,0,0,0]}]})"},
      {"negative number", R"({"target":[{"LvNum":[-1],"LvType":[1,0,0,0,0,0,0,0,0]}]})"},
      {"fraction", R"({"target":[{"LvNum":[1.5],"LvType":[1,0,0,0,0,0,0,0,0]}]})"},
      {"string number", R"({"target":[{"LvNum":["3"],"LvType":[1,0,0,0,0,0,0,0,0]}]})"},
      {"code above 255", R"({"target":[{"LvNum":[1],"LvType":[300,0,0,0,0,0,0,0,0]}]})"},
      {"unknown code 11", R"({"target":[{"LvNum":[1],"LvType":[11,0,0,0,0,0,0,0,0]}]})"},
      {"unknown code 22", R"({"target":[{"LvNum":[1],"LvType":[22,0,0,0,0,0,0,0,0]}]})"},
      {"unknown code 27", R"({"target":[{"LvNum":[1],"LvType":[27,0,0,0,0,0,0,0,0]}]})"},
      {"partial row", R"({"target":[{"LvNum":[1],"LvType":[1,0,0]}]})"},
      {"fewer numbers than tiles", R"({"target":[{"LvNum":[4],"LvType":[1,2,21,0,0,0,0,0,0]}]})"},
      {"bad second level",
       R"({"target":[{"LvNum":[],"LvType":[]},{"LvNum":[1],"LvType":[23,0,0,0,0,0,0,0,0]}]})"},
  };
  for (const Case& c : cases) {
    // Created anew for each case, so the count below belongs to that text alone.
    testsupport::ErrorLines errors;
    // One bad record refuses the whole file: in the last case the first level is fine and still
    // isn't returned.
    EXPECT_FALSE(ParseLevelFile(c.text)) << c.name;
    EXPECT_EQ(errors.lines.size(), 1u) << c.name;
  }
}

TEST(LevelFile, AcceptsEveryKnownCodeAndExtraNumbers) {
  // Codes 1..10, 18..21, 24..26 in three rows; 12 of them take a number; 13 numbers given.
  const std::string text =
      R"({"target":[{"LvNum":[1,2,3,4,5,6,7,8,9,10,11,12,13],)"
      R"("LvType":[1,2,3,4,5,6,7,8,9,10,18,19,20,21,24,25,26,0,0,0,0,0,0,0,0,0,0]}]})";
  // Numbers left over after the last numbered tile are no error; only too few are.
  auto levels = ParseLevelFile(text);
  ASSERT_TRUE(levels);
  EXPECT_EQ(LevelCodes::NumberedTiles((*levels)[0].LvType), 11);
}

TEST(BallFile, ReadsAndRefuses) {
  auto balls = ParseBallFile(R"({"target":[66,0,255]})");
  ASSERT_TRUE(balls);
  // 0 and 255 are the ends of the accepted range, since each count is kept in one byte.
  EXPECT_EQ(*balls, (std::vector<std::uint8_t>{66, 0, 255}));
  // An empty list is fine here, while a level file with an empty target is refused.
  EXPECT_TRUE(ParseBallFile(R"({"target":[]})"));

  // Keys are case-sensitive, so "Target" counts as missing, and one bad element (256 or null)
  // refuses the entire list.
  for (const char* bad :
       {"66", R"({"target":[66,256]})", R"({"target":[-3]})", R"({"target":"66"})",
        R"({"Target":[1]})", R"({"target":[1,null]})", "not json"}) {
    testsupport::ErrorLines errors;
    EXPECT_FALSE(ParseBallFile(bad)) << bad;
    EXPECT_EQ(errors.lines.size(), 1u) << bad;
  }
}

TEST(HelpRecord, ParsesAndFallsBack) {
  std::string error;
  auto help = JsHelp::Parse(R"({"time":1200,"LvData":"http://a/lv","Ball":"http://a/b"})", error);
  ASSERT_TRUE(help);
  EXPECT_EQ(help->time, 1200);
  EXPECT_EQ(help->LvData, "http://a/lv");
  EXPECT_EQ(help->ToJson(), R"({"time":1200,"LvData":"http://a/lv","Ball":"http://a/b"})");

  // A field of the wrong type refuses the record even when the others are good: a quoted time
  // isn't converted, and a numeric LvData isn't skipped.
  for (const char* bad : {"<html>", R"({"time":"1200"})", R"({"time":1,"LvData":5})", "[]"}) {
    EXPECT_FALSE(JsHelp::Parse(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  // The built-in record appends fixed paths to the server address, which is passed without a
  // trailing slash.
  const JsHelp builtIn = JsHelp::BuiltIn("https://cdn.example");
  EXPECT_EQ(builtIn.time, 1112);
  EXPECT_EQ(builtIn.LvData, "https://cdn.example/BrickData/lvdata");
  EXPECT_EQ(builtIn.Ball, "https://cdn.example/BrickData/ball");
}

}  // namespace
