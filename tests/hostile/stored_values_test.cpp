// Stored values the game cannot have written (edited, damaged, or left by a counter at its
// end) are brought into range with one error line: the game starts at once, never wraps a
// counter, and never reports a game it did not play.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "tests/hostile/hostile_util.h"
#include "tests/support/test_util.h"

namespace {

TEST(StoredValues, OutOfRangeValuesAreClampedAndCountersSaturate) {
  struct Case {
    const char* key;
    long long value;
    const char* errorPart;  // empty: no error line is due
    long long storedAfter;  // the key's value after the run
    const char* resultPart = "\"result\":\"stopped\"";
    const char* flags = "--rounds 2";
  };
  const Case cases[] = {
      // 10,000 balls start at once; their first volley is cut short to keep the test quick.
      {"EndLessBallNum", 100000000, "EndLessBallNum 100000000 -> 10000", 100000000,
       "\"result\":\"stopped\"", "--max-ticks 100"},
      {"EndLessBallNum", -5, "EndLessBallNum -5 -> 1", -5},
      {"EndLessHeight", INT_MAX, "EndLessHeight 2147483647 -> 1000010", INT_MAX},
      {"EndLessHeight", 100000000, "EndLessHeight 100000000 -> 1000010", 100000000},
      {"EndLessIndex", INT_MIN, "EndLessIndex -2147483648 -> 0", INT_MIN},
      {"EndLessScore", -7, "EndLessScore -7 -> 0", -7},
      // The score goes on from the saved one and stops at the top.
      {"EndLessScore", INT_MAX, "", INT_MAX, "\"score\":2147483647,"},
      {"_Login", INT_MAX, "", INT_MAX},
      {"OpenScreenNum", INT_MAX, "", INT_MAX},
      {"_LV", -3, "stored level -3", -3},
      // Tool counts at the top of int reach the game screen's buttons without overflowing.
      {"BomNum", INT_MAX, "", INT_MAX},
      {"onelineNum", INT_MAX, "", INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
    testsupport::TempDir data;
    {
      auto store = engine::SettingsStore::Open(data.File("settings.db"));
      store->SetInt(c.key, static_cast<int>(c.value));
    }
    // The two rounds must be over long before the run's time limit.
    const hostile::GameRun run =
        hostile::RunGame(data.Path(), std::string("--endless --autoplay --seed 1 ") + c.flags);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(c.resultPart), std::string::npos) << run.out;
    int errorLines = 0;
    for (std::size_t at = 0; (at = run.err.find("[error]", at)) != std::string::npos; ++at)
      ++errorLines;
    EXPECT_EQ(errorLines, *c.errorPart ? 1 : 0) << run.err;
    EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
    // Clamping only reads; a counter at its end stays there instead of wrapping.
    const int after = engine::SettingsStore::Open(data.File("settings.db"))->GetInt(c.key, 0);
    EXPECT_EQ(after, c.storedAfter);
  }
}

TEST(StoredValues, ScoresAndLevelsStopAtTheTopOfInt) {
  engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  MyData::Links() = ProfileLinks::Defaults();
  MyData profile(0.0);
  profile._Lv_Score = INT_MAX - 50;
  int destroyed = 0;
  // A shot that destroys block after block: each scores more than the one before.
  for (int i = 0; i < 100000; ++i) profile.AddScore(1, false, destroyed);
  EXPECT_EQ(profile._Lv_Score, INT_MAX);
  EXPECT_GT(profile._Step_Score, 0);

  profile.openMaxLv = INT_MAX;
  profile.UpdateLevel(INT_MAX);
  EXPECT_EQ(profile.openMaxLv, INT_MAX);
  engine::SettingsStore::SetInstance(nullptr);
}

}  // namespace
