// Nothing of an endless game is lost to a killed process: the saved game is written all at
// once, and the program killed at random moments always starts again on a whole saved game
// that is no older than the last one it had written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/json.h"
#include "engine/settings_store.h"
#include "progress/serialization.h"
#include "session/lv_unit.h"
#include "tests/support/spawn.h"
#include "tests/support/test_util.h"

namespace {

TEST(EndlessSaveKill, GroupedWritesAreKeptWholeOrNotAtAll) {
  testsupport::TempDir dir;
  const std::string path = dir.File("settings.db");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = engine::SettingsStore::Open(path);
    store->SetInt("EndLessIndex", 5);
    store->BeginGroup();
    store->SetInt("EndLessIndex", 9);
    store->SetString("BlockTypeArr", R"({"target":[1]})");
    raise(SIGKILL);  // between two writes of one saved game
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto store = engine::SettingsStore::Open(path);
  EXPECT_EQ(store->GetInt("EndLessIndex", -1), 5);
  EXPECT_FALSE(store->HasKey("BlockTypeArr"));
  // A group that ended is kept.
  store->BeginGroup();
  store->SetInt("EndLessIndex", 9);
  store->SetString("BlockTypeArr", R"({"target":[1]})");
  store->EndGroup();
  store.reset();
  store = engine::SettingsStore::Open(path);
  EXPECT_EQ(store->GetInt("EndLessIndex", -1), 9);
  EXPECT_TRUE(store->HasKey("BlockTypeArr"));
}

// What the store holds of the saved endless game.
struct Saved {
  int index = 0, score = 0, height = 0, balls = 1, coins = 0;
  std::vector<std::uint8_t> types;
  std::vector<int> nums;
};

Saved ReadSaved(const std::string& path) {
  auto store = engine::SettingsStore::Open(path);
  Saved s;
  s.index = store->GetInt("EndLessIndex", 0);
  s.score = store->GetInt("EndLessScore", 0);
  s.height = store->GetInt("EndLessHeight", 0);
  s.balls = store->GetInt("EndLessBallNum", 1);
  s.coins = store->GetInt("Coin", 100);
  if (auto t = Serialization<std::uint8_t>::FromJson(store->GetString("BlockTypeArr", "")))
    s.types = t->target;
  if (auto n = Serialization<int>::FromJson(store->GetString("BlockNumArr", "")))
    s.nums = n->target;
  return s;
}

// A saved game the program can resume: a new game, or a whole board with one number for
// every numbered tile.
void ExpectWhole(const Saved& s, int run) {
  EXPECT_GE(s.index, 0) << run;
  EXPECT_GE(s.score, 0) << run;
  EXPECT_GE(s.balls, 1) << run;
  if (s.height == 0) {
    EXPECT_TRUE(s.types.empty()) << run;
    EXPECT_TRUE(s.nums.empty()) << run;
    return;
  }
  EXPECT_GT(s.height, 10) << run;
  ASSERT_EQ(s.types.size(), 99u) << run;
  for (std::uint8_t code : s.types) EXPECT_TRUE(LevelCodes::IsKnown(code)) << int(code);
  EXPECT_EQ(static_cast<int>(s.nums.size()), LevelCodes::NumberedTiles(s.types)) << run;
}

// The value of an integer member of a one-line JSON record.
int Member(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const auto at = line.find(key);
  if (at == std::string::npos) return -1;
  return std::stoi(line.substr(at + key.size()));
}

TEST(EndlessSaveKill, KilledAtRandomMomentsItAlwaysResumesTheLastSave) {
  const std::string binary = std::string(NINEFOLD_BINARY_DIR) + "/app/ninefold";
  ASSERT_TRUE(std::filesystem::exists(binary)) << "build the program first: " << binary;
  testsupport::TempDir dir;
  const std::string db = dir.File("settings.db");
  const std::string out = dir.File("out.txt");
  auto Args = [&](const std::vector<std::string>& extra) {
    std::vector<std::string> args = {binary,       "--headless", "--endless",
                                     "--autoplay", "--data-dir", dir.Path()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };

  // A game saved one row before its next save point (the top model row 17; the block manager
  // saves at every ninth row), so that the first run saves within its first round.
  {
    auto store = engine::SettingsStore::Open(db);
    std::vector<std::uint8_t> types(99, 0);
    std::vector<int> nums;
    for (int j = 72; j < 81; j += 2) {
      types[static_cast<std::size_t>(j)] = 1;
      nums.push_back(3);
    }
    store->SetInt("EndLessIndex", 7);
    store->SetInt("EndLessScore", 500);
    store->SetInt("EndLessHeight", 17);
    store->SetInt("EndLessBallNum", 5);
    store->SetString("BlockTypeArr", Serialization<std::uint8_t>(types).ToJson());
    store->SetString("BlockNumArr", Serialization<int>(nums).ToJson());
  }
  Saved last = ReadSaved(db);
  int status = 0;
  {
    // The first run ends by itself after one round, past the save point.
    const pid_t first = testsupport::Spawn(Args({"--seed", "99", "--rounds", "1"}), out);
    ASSERT_GT(first, 0);
    waitpid(first, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Saved saved = ReadSaved(db);
    ExpectWhole(saved, -1);
    ASSERT_EQ(saved.height, 18) << testsupport::ReadBytes(out);
    EXPECT_GT(saved.index, last.index);
    last = saved;
  }

  std::mt19937 rng(20261223);  // the moments of the kills are the same every run
  std::uniform_int_distribution<int> lifeMs(30, 600);
  for (int run = 0; run < 6; ++run) {
    const pid_t pid =
        testsupport::Spawn(Args({"--seed", std::to_string(run), "--max-ticks", "1000000"}), out);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(rng)));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);

    const Saved now = ReadSaved(db);
    ExpectWhole(now, run);
    // Newer than or as new as the last save, unless the game was lost (a new game).
    if (now.height != 0) {
      EXPECT_GE(now.index, last.index) << run;
    }
    EXPECT_GE(now.coins, last.coins) << run;

    // The next start resumes it: stopped at once, it reports the saved score.
    const pid_t check = testsupport::Spawn(Args({"--seed", "1", "--rounds", "0"}), out);
    ASSERT_GT(check, 0);
    waitpid(check, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << run;
    EXPECT_EQ(WEXITSTATUS(status), 0) << run;
    const std::string line = testsupport::ReadBytes(out);
    ASSERT_NE(line.find("\"mode\":\"endless\""), std::string::npos) << run << ": " << line;
    EXPECT_EQ(Member(line, "score"), now.score) << run << ": " << line;
    last = now;
  }
  // No start found a damaged store.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  }
}

}  // namespace
