// JSON shapes of the stored containers: exact texts out, lenient-free reading in.
#include "progress/serialization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(Serialization, ListWritesCompactTarget) {
  EXPECT_EQ(Serialization<int>({4, -7, 0}).ToJson(), R"({"target":[4,-7,0]})");
  // Bytes must come out as numbers, not as characters; 0 and 255 are the ends of their range.
  EXPECT_EQ(Serialization<std::uint8_t>({0, 21, 255}).ToJson(), R"({"target":[0,21,255]})");
  // An empty list still writes its "target" member, because reading refuses a text without it.
  EXPECT_EQ(Serialization<int>().ToJson(), R"({"target":[]})");
  EXPECT_EQ(ArrayWrap<std::string>({"a", "\"b\""}).ToJson(), R"({"target":["a","\"b\""]})");
}

TEST(Serialization, MapWritesKeysThenValuesInInsertionOrder) {
  OrderedMap<int, std::string> balls;
  balls.Add(30, "28_12_01");
  balls.Add(2, "20_12_03");  // bought later, listed later even though the index is smaller
  Serialization<int, std::string> record(balls);
  EXPECT_EQ(record.ToJson(), R"({"keys":[30,2],"values":["28_12_01","20_12_03"]})");
}

TEST(Serialization, MapReadsBackToTheSameText) {
  // The keys are deliberately unsorted, so the comparison at the end fails if reading or writing
  // reorders them.
  const std::string text = R"({"keys":[7,3,12],"values":[2,0,3]})";
  auto record = Serialization<std::uint16_t, std::uint8_t>::FromJson(text);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->ToDictionary().Count(), 3u);
  // A value of 0 is an entry of its own, not a missing key.
  EXPECT_EQ(*record->ToDictionary().Find(3), 0);
  EXPECT_EQ(record->ToJson(), text);
}

TEST(Serialization, MapUsesOnlyThePairsBothListsHave) {
  // Pairs are made by position: 1 gets 3 and 2 gets 2, while keys 3 and 4 have no value and are
  // dropped.
  auto shortValues =
      Serialization<std::uint16_t, std::uint8_t>::FromJson(R"({"keys":[1,2,3,4],"values":[3,2]})");
  ASSERT_TRUE(shortValues);
  EXPECT_EQ(shortValues->ToDictionary().Count(), 2u);
  EXPECT_FALSE(shortValues->ToDictionary().Contains(3));

  auto shortKeys = Serialization<int, std::string>::FromJson(R"({"keys":[30],"values":["a","b"]})");
  ASSERT_TRUE(shortKeys);
  EXPECT_EQ(shortKeys->ToDictionary().Count(), 1u);
  EXPECT_EQ(*shortKeys->ToDictionary().Find(30), "a");
}

TEST(Serialization, RepeatedKeyKeepsItsFirstValue) {
  auto record = Serialization<int, int>::FromJson(R"({"keys":[5,5],"values":[1,2]})");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->ToDictionary().Count(), 1u);
  // The second 5 is skipped together with its value 2, and this is not treated as an error.
  EXPECT_EQ(*record->ToDictionary().Find(5), 1);
}

TEST(Serialization, ListIgnoresUnknownMembers) {
  auto record = Serialization<int>::FromJson(R"({"extra":true,"target":[1,2]})");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->ToList(), (std::vector<int>{1, 2}));
}

TEST(Serialization, BrokenTextsAreRefusedWithAReason) {
  struct Case {
    const char* text;
    const char* why;
  };
  // The cases follow the order of the checks: valid JSON, then an object, then the array member,
  // then its elements. Elements are numbered from 0, so in [1,256] the refused one is element 1.
  // No number is rounded or wrapped to fit a byte.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"target\":[1,2]", "not valid JSON"},
      {"[1,2,3]", "not a JSON object"},
      {"{}", "member \"target\" is missing or not an array"},
      {R"({"target":5})", "member \"target\" is missing or not an array"},
      {R"({"target":[1,"2"]})", "element 1 of \"target\" has the wrong type or is out of range"},
      {R"({"target":[1,256]})", "element 1 of \"target\" has the wrong type or is out of range"},
      {R"({"target":[-1]})", "element 0 of \"target\" has the wrong type or is out of range"},
      {R"({"target":[1.5]})", "element 0 of \"target\" has the wrong type or is out of range"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Serialization<std::uint8_t>::FromJson(c.text, &why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

TEST(Serialization, MapNeedsBothLists) {
  std::string why;
  // The extra parentheses keep the macro from splitting its argument at the comma between the
  // template types.
  EXPECT_FALSE((Serialization<int, int>::FromJson(R"({"keys":[1]})", &why)));
  EXPECT_EQ(why, "member \"values\" is missing or not an array");
  // 3000000000 is above 2147483647, the largest 32-bit int, so the key is refused and not wrapped
  // to a negative one. The new reason replaces the earlier text in why.
  EXPECT_FALSE((Serialization<int, int>::FromJson(R"({"keys":[3000000000],"values":[1]})", &why)));
  EXPECT_EQ(why, "element 0 of \"keys\" has the wrong type or is out of range");
}
