/*
 * Checks the JSON helpers for writing, parsing and typed reading. DumpJson writes compactly and
 * keeps members in the order they were added; floats go through FloatJson or JsonArray so that
 * they print in their short form. ParseJson gives no value for bad text instead of throwing, and
 * JsonAs and JsonMember do the same when a value is absent, has the wrong type or does not fit the
 * type asked for.
 */
#include "engine/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using engine::Json;
using engine::JsonAs;
using engine::JsonMember;
using engine::ParseJson;

TEST(Json, WritesMembersInInsertionOrderCompactly) {
  Json record;
  record["keys"] = engine::JsonArray(std::vector<int>{30, 5, -1});
  record["values"] = engine::JsonArray(std::vector<std::string>{"28_12_01", "b", "c"});
  record["_Claimed"] = false;
  // Above 2147483647, the largest 32-bit int, so it shows that 64-bit values are written whole.
  record["big"] = std::int64_t{4000000000};
  // Widened to double, 0.1f would print as 0.10000000149011612; the expected text has the shortest
  // digits that still give the same float.
  record["f"] = engine::JsonArray(std::vector<float>{0.1f, 3.9f, 0.333f, 2.0f});
  EXPECT_EQ(engine::DumpJson(record),
            R"({"keys":[30,5,-1],"values":["28_12_01","b","c"],"_Claimed":false,)"
            R"("big":4000000000,"f":[0.1,3.9,0.333,2.0]})");
}

TEST(Json, FloatsPrintShortestAndReadBack) {
  for (float f : {0.1f, 0.35f, 1.7f, -123.456f, 1e-7f, 3.4028235e38f, 0.0f}) {
    SCOPED_TRACE(f);
    const std::string text = engine::DumpJson(engine::FloatJson(f));
    EXPECT_EQ(JsonAs<float>(*ParseJson(text)), f);
    EXPECT_LE(text.size(), 15u);
  }
  EXPECT_EQ(engine::FloatText(0.1f), "0.1");
  // FloatText drops the fraction of a whole number, while the JSON form above keeps it as 2.0.
  EXPECT_EQ(engine::FloatText(2.0f), "2");
  EXPECT_EQ(engine::DumpJson(engine::FloatJson(0.1f)), "0.1");
}

TEST(Json, ParseFailuresAreValues) {
  // Includes a byte that is not valid UTF-8, single quotes, a trailing comma and a second value
  // after the first.
  const char* bad[] = {"",        "   ", "{",   "[1,2",   R"({"a":})",
                       "{'a':1}", "1 2", "nul", "\"\xff", "[1,]"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseJson(text));
  }
  // Well-formed but nested 100000 deep, and refused for that alone; 200 levels are still accepted
  // below.
  EXPECT_FALSE(ParseJson(std::string(100000, '[') + std::string(100000, ']')));
  // Brackets inside strings are not nesting.
  EXPECT_TRUE(ParseJson("\"" + std::string(1000, '[') + "\""));
  EXPECT_TRUE(ParseJson(std::string(200, '[') + std::string(200, ']')));
}

TEST(Json, TypedReadsReportWrongShapes) {
  const auto doc = ParseJson(
      R"({"i":7,"neg":-3,"big":70000,"f":1.5,"s":"x","b":true,"l":[1,2,3],"mixed":[1,"a"]})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(JsonMember<int>(*doc, "i"), 7);
  EXPECT_EQ(JsonMember<std::uint16_t>(*doc, "i"), 7);
  // Numbers are never wrapped or cut to fit: -3 has no unsigned form, 70000 exceeds 65535, and 1.5
  // is not an int. The other way round, the integer 7 does read as a float.
  EXPECT_FALSE(JsonMember<std::uint8_t>(*doc, "neg"));
  EXPECT_FALSE(JsonMember<std::uint16_t>(*doc, "big"));
  EXPECT_FALSE(JsonMember<int>(*doc, "f"));
  EXPECT_EQ(JsonMember<float>(*doc, "i"), 7.0f);
  EXPECT_EQ(JsonMember<float>(*doc, "f"), 1.5f);
  EXPECT_FALSE(JsonMember<int>(*doc, "s"));
  EXPECT_EQ(JsonMember<std::string>(*doc, "s"), "x");
  EXPECT_FALSE(JsonMember<std::string>(*doc, "i"));
  EXPECT_EQ(JsonMember<bool>(*doc, "b"), true);
  EXPECT_FALSE(JsonMember<bool>(*doc, "i"));
  EXPECT_EQ(JsonMember<std::vector<int>>(*doc, "l"), (std::vector<int>{1, 2, 3}));
  // One element of the wrong type fails the whole list; no partial result comes back.
  EXPECT_FALSE(JsonMember<std::vector<int>>(*doc, "mixed"));
  EXPECT_FALSE(JsonMember<std::vector<int>>(*doc, "i"));
  EXPECT_FALSE(JsonMember<int>(*doc, "absent"));
  // Looking up a member in something that is not an object gives no value either.
  EXPECT_FALSE(JsonMember<int>(Json::array({1}), "i"));
  // Beyond float range is not a float (and not infinity).
  const auto huge = ParseJson("1e39");
  ASSERT_TRUE(huge);
  EXPECT_FALSE(JsonAs<float>(*huge));
  EXPECT_TRUE(JsonAs<double>(*huge));
}
