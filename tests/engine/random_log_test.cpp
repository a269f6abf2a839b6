/*
 * Checks the seeded random source and the log's dispatch to its subscribers. The random tests
 * reseed the shared static generator before they draw, so each one fixes its own sequence whatever
 * ran earlier. The log test registers its listeners first, logs one line per level, then compares
 * what each listener saw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "tests/support/test_util.h"

using engine::Log;
using engine::LogLevel;
using engine::Random;

TEST(Random, SameSeedSameDrawsAndBoundsHold) {
  // The lambda reseeds on every call, so calling it twice with 7 replays the same 200 draws
  // instead of continuing one sequence.
  auto draws = [](std::uint64_t seed) {
    Random::Seed(seed);
    std::vector<int> out;
    for (int i = 0; i < 200; ++i) out.push_back(Random::Range(0, 1000000));
    return out;
  };
  EXPECT_EQ(draws(7), draws(7));
  EXPECT_NE(draws(7), draws(8));

  Random::Seed(1);
  bool sawMin = false, sawLast = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 3);  // the upper bound is exclusive
    // Only six values, -3 to 2, are possible, so 2000 draws leave both ends practically certain to
    // appear.
    sawMin |= v == -3;
    sawLast |= v == 2;
    const float f = Random::Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    const float r = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(r, -1.5f);
    ASSERT_LE(r, 2.5f);
  }
  EXPECT_TRUE(sawMin && sawLast);
  // The whole int range has no overflow, and an empty range answers its minimum.
  for (int i = 0; i < 100; ++i) Random::Range(INT_MIN, INT_MAX);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, -2), 5);
}

TEST(Random, IntDrawIsUniform) {
  Random::Seed(99);
  // Range(0, 9) yields 0 to 8, so nine counters cover every index.
  int counts[9] = {};
  constexpr int kDraws = 90000;
  for (int i = 0; i < kDraws; ++i) ++counts[Random::Range(0, 9)];
  // Each count has mean 10000 and standard deviation sqrt(90000 * 1/9 * 8/9), about 94.
  for (int c : counts) EXPECT_NEAR(c, kDraws / 9, 400);  // about 4 standard deviations
}

TEST(Log, SubscribersGetEveryLevelAndMayUnsubscribeThemselves) {
  Log::SetEchoLevel(LogLevel::Error);
  testsupport::LogCapture all;
  std::vector<std::string> once;
  // Declared before the lambda that captures it by reference; the handler reads it when a message
  // arrives, after Subscribe has returned the id.
  int selfId = 0;
  selfId = Log::Subscribe([&](LogLevel, std::string_view message) {
    once.emplace_back(message);
    Log::Unsubscribe(selfId);
  });
  int nestedCalls = 0;
  const int adderId = Log::Subscribe([&](LogLevel, std::string_view) {
    // Subscribing from inside a dispatch must be safe; the new one sees later lines only.
    if (nestedCalls++ == 0) Log::Subscribe([](LogLevel, std::string_view) {});
  });

  Log::Info("one");
  Log::Warning("two");
  Log::Error("three");
  // This listener refers to the local nestedCalls, so it has to be gone before the test returns.
  Log::Unsubscribe(adderId);
  Log::SetEchoLevel(LogLevel::Info);

  ASSERT_EQ(all.Lines().size(), 3u);
  EXPECT_EQ(all.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(all.Lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(all.Lines()[2].level, LogLevel::Error);
  EXPECT_EQ(all.Lines()[2].text, "three");
  // The first listener removed itself while handling "one", so "two" and "three" never reach it.
  EXPECT_EQ(once, std::vector<std::string>{"one"});
  EXPECT_EQ(nestedCalls, 3);
}
