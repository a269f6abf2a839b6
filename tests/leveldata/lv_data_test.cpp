// The level data at start-up and its refresh from the content server.
#include "session/lv_data.h"

#include <gtest/gtest.h>

#include "engine/data_folder.h"
#include "engine/settings_store.h"
#include "tests/leveldata/fake_transport.h"
#include "tests/support/test_util.h"

namespace {

// Runs the level data against a fake transport, a temporary folder and an in-memory settings
// store. A test starts it, answers requests as the server would, runs frames so the downloader can
// deliver, and moves time with Tick until delayed downloads fall due. The downloader and the level
// data share one folder, so cached files can be planted before a start and checked after a
// download. A refresh goes in stages: the help record, then the ball counts and the level file,
// and the stamp is stored once both are installed. The tests after the fixture's own cover a game
// with no server, the shipped files and the delay queue by itself.
const std::string kTwoLevels =
    R"({"target":[{"LvNum":[3],"LvType":[1,0,0,0,0,0,0,0,0]},{"LvNum":[],"LvType":[21,0,0,0,0,0,0,0,0]}]})";
const std::string kBalls = R"({"target":[5,6,7]})";
const std::string kHelp =
    R"({"time":1200,"LvData":"http://server/new/lv","Ball":"http://server/new/ball"})";

class LevelData : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    // Reads openMax at the time of the call, so a test can change the field after SetUp, and
    // copies of the links see the change too.
    data.links.openMaxLevel = [this] { return openMax; };
    data.links.currentLevel = [] { return 7; };
    data.links.updateSumLevels = [this](int n) { sums.push_back(n); };
    data.links.analytics = [this](const std::string& e, const std::string& t) {
      events.push_back(e + ":" + t);
    };
    // The data that ships with the game: one level, one ball count.
    data.LvDatas = {LvUnit{{9}, {26, 0, 0, 0, 0, 0, 0, 0, 0}}};
    // Differs from the test downloads (two levels; counts 5, 6, 7), so a check can tell kept data
    // from installed data.
    data.ballNum = {40};
  }
  // Leaves an empty store behind, so a stamp saved by one test cannot suppress the refresh in the
  // next.
  void TearDown() override {
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  }

  // Cached files are delivered while the downloader updates, not inside Start, so results are
  // checked only after some frames.
  void Frames(int n = 3) {
    for (int i = 0; i < n; ++i) downloader.Update();
  }
  // Starts, lets the help record arrive, and returns the delayed downloads waiting.
  int StartWithHelp(const std::string& helpText) {
    data.Start();
    EXPECT_TRUE(Answer(net, "/BrickData_Lumo/help.json", true, helpText));
    Frames();
    return data.Delays().Waiting();
  }

  testsupport::TempDir folder;
  FakeTransport::State net;
  DownloadJson downloader{folder.Path(), std::make_unique<FakeTransport>(net)};
  LvData data{folder.Path(), "http://server/"};
  // Above the bound of 800 that a refresh requires, so tests that leave it alone get their
  // downloads scheduled.
  int openMax = 900;
  std::vector<int> sums;
  std::vector<std::string> events;
};

TEST_F(LevelData, StartLoadsTheCacheFilesAndAsksForTheHelpRecord) {
  ASSERT_TRUE(engine::WriteFileAtomic(folder.File("LvDatav2"), kTwoLevels));
  ASSERT_TRUE(engine::WriteFileAtomic(folder.File("Ballv2"), kBalls));
  data.Start();
  EXPECT_EQ(data.timesave(), 2);
  ASSERT_EQ(net.requests.size(), 1u);
  EXPECT_EQ(net.requests[0].url, "http://server/BrickData_Lumo/help.json");
  EXPECT_EQ(data.LvDatas.size(), 1u) << "the cached files arrive later, not inside Start";
  Frames();
  EXPECT_EQ(data.LvDatas.size(), 2u);
  EXPECT_EQ(data.ballNum, (std::vector<std::uint8_t>{5, 6, 7}));
  EXPECT_EQ(sums, std::vector<int>{2});
}

// Code 99 is refused although the JSON is well formed, and the ball file is not JSON at all.
// Neither replaces what is loaded, and the level sum is not reported again.
TEST_F(LevelData, BrokenCacheFilesKeepTheDataInUse) {
  ASSERT_TRUE(engine::WriteFileAtomic(
      folder.File("LvDatav2"), R"({"target":[{"LvNum":[1],"LvType":[99,0,0,0,0,0,0,0,0]}]})"));
  ASSERT_TRUE(engine::WriteFileAtomic(folder.File("Ballv2"), "garbage"));
  testsupport::ErrorLines errors;
  data.Start();
  Frames();
  EXPECT_EQ(data.LvDatas.size(), 1u);
  EXPECT_EQ(data.LvDatas[0].LvType[0], 26);
  EXPECT_EQ(data.ballNum, std::vector<std::uint8_t>{40});
  EXPECT_TRUE(sums.empty());
  EXPECT_EQ(errors.lines.size(), 2u);
}

TEST_F(LevelData, RefreshIsScheduledOnlyForANewStampAndAdvancedPlayers) {
  struct {
    int stored;  // -1: no stamp stored
    int openMax;
    int waiting;
  } cases[] = {{1200, 900, 0}, {-1, 800, 0}, {-1, 801, 2}, {1111, 5000, 2}};
  // The help record carries stamp 1200. A stored 1200 schedules nothing; a missing stamp or 1111
  // schedules both downloads, provided the open level is above 800: 800 gives 0 waiting, 801 gives
  // 2.
  for (auto c : cases) {
    // A new store for each case, or a stamp from an earlier case would decide a later one.
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    if (c.stored >= 0) engine::SettingsStore::inst().SetInt("jshelp_time", c.stored);
    openMax = c.openMax;
    LvData fresh{folder.Path(), "http://server"};
    fresh.links = data.links;
    fresh.Start();
    ASSERT_TRUE(Answer(net, "help.json", true, kHelp));
    Frames();
    ASSERT_TRUE(fresh.help);
    EXPECT_EQ(fresh.help->time, 1200);
    EXPECT_EQ(fresh.Delays().Waiting(), c.waiting) << c.stored << " " << c.openMax;
  }
}

TEST_F(LevelData, BothDownloadsInstallTheSetAndStoreTheStamp) {
  ASSERT_EQ(StartWithHelp(kHelp), 2);
  data.Tick(479.9);
  EXPECT_TRUE(net.requests.empty());
  // The ball counts are due at 480 and not yet at 479.9; the level file has been requested by 541.
  data.Tick(480.0);
  ASSERT_TRUE(Answer(net, "http://server/new/ball", true, kBalls));
  Frames();
  EXPECT_EQ(data.ballNum, (std::vector<std::uint8_t>{5, 6, 7}));
  // Counts the files still to be installed: 2 after Start, 1 with the ball counts in, 0 with the
  // levels in.
  EXPECT_EQ(data.timesave(), 1);
  // A stamp stored now would make the next start skip the refresh with only half of the set
  // installed.
  EXPECT_FALSE(engine::SettingsStore::inst().HasKey("jshelp_time"));

  data.Tick(541.0);
  ASSERT_TRUE(Answer(net, "http://server/new/lv", true, kTwoLevels));
  Frames();
  EXPECT_EQ(data.LvDatas.size(), 2u);
  EXPECT_EQ(sums, std::vector<int>{2});
  EXPECT_EQ(data.timesave(), 0);
  EXPECT_EQ(engine::SettingsStore::inst().GetInt("jshelp_time"), 1200);
  EXPECT_EQ(events, std::vector<std::string>{"UpdatePkg:在7关卡"});
  // The cache holds the downloaded text byte for byte, under the name Start reads.
  EXPECT_EQ(engine::ReadFile(folder.File("LvDatav2")), std::optional<std::string>(kTwoLevels));
}

TEST_F(LevelData, FailedOrRefusedDownloadsKeepTheDataAndTheCount) {
  ASSERT_EQ(StartWithHelp(kHelp), 2);
  data.Tick(600.0);
  ASSERT_TRUE(Answer(net, "new/ball", false, "not found"));
  ASSERT_TRUE(Answer(net, "new/lv", true, "<html>maintenance</html>"));
  // Begins collecting before the frames, since that is when the outcomes of both downloads are
  // handled.
  testsupport::ErrorLines errors;
  Frames();
  EXPECT_EQ(data.ballNum, std::vector<std::uint8_t>{40});
  EXPECT_EQ(data.LvDatas.size(), 1u);
  EXPECT_EQ(data.timesave(), 2);
  EXPECT_FALSE(engine::SettingsStore::inst().HasKey("jshelp_time"));
  EXPECT_TRUE(events.empty());
  // One line per download: the failed ball counts, the refused level file; the refused file
  // never reached the cache.
  ASSERT_EQ(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[0].find("\"Ballv2\" failed"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[1].find("level file refused"), std::string::npos) << errors.lines[1];
  // A refused file must stay out of the cache, or the next start would read it again.
  EXPECT_FALSE(engine::ReadFile(folder.File("LvDatav2")));
}

TEST_F(LevelData, BrokenHelpRecordFallsBackToTheBuiltInOne) {
  testsupport::ErrorLines errors;
  // A server's page with a terminal escape sequence and a long tail: the log gets its start,
  // printable, and its length.
  const std::string page = "<html>\x1b]0;pwned\x07oops\n</html>" + std::string(5000, 'x');
  ASSERT_EQ(StartWithHelp(page), 2);
  ASSERT_EQ(errors.lines.size(), 1u);
  const std::string& line = errors.lines[0];
  // The line break after the heading is the log's own; the one inside the page is written as \x0a.
  // The page is 28 + 5000 = 5028 bytes, yet the whole line stays under 600.
  EXPECT_EQ(line.rfind("异常：", 0), 0u) << line;
  EXPECT_NE(line.find("\n<html>\\x1b]0;pwned\\x07oops\\x0a</html>xxx"), std::string::npos) << line;
  EXPECT_EQ(line.find('\x1b'), std::string::npos);
  EXPECT_LT(line.size(), 600u);
  EXPECT_NE(line.find("(" + std::to_string(page.size()) + " bytes)"), std::string::npos) << line;
  ASSERT_TRUE(data.help);
  // The built-in record has stamp 1112 and its own addresses under the same server, so the refresh
  // goes on with those.
  EXPECT_EQ(data.help->time, 1112);
  data.Tick(541.0);
  EXPECT_TRUE(Answer(net, "http://server/BrickData/ball", false));
  EXPECT_TRUE(Answer(net, "http://server/BrickData/lvdata", false));
}

// Unlike an unreadable record, a failed download does not fall back to the built-in one: help
// stays unset and nothing is scheduled.
TEST_F(LevelData, FailedHelpDownloadEndsTheRefresh) {
  data.Start();
  ASSERT_TRUE(Answer(net, "help.json", false));
  Frames();
  EXPECT_FALSE(data.help);
  EXPECT_EQ(data.Delays().Waiting(), 0);
  EXPECT_EQ(data.timesave(), 2);
}

TEST(LevelDataOffline, NoContentServerFailsAtOnce) {
  testsupport::TempDir folder;
  FakeTransport::State net;
  DownloadJson downloader{folder.Path(), std::make_unique<FakeTransport>(net)};
  LvData data{folder.Path(), ""};
  // High enough for a refresh, so the missing server is what stops it.
  data.links.openMaxLevel = [] { return 5000; };
  data.Start();
  EXPECT_TRUE(net.requests.empty());
  downloader.Update();
  EXPECT_FALSE(data.help);
  EXPECT_EQ(data.Delays().Waiting(), 0);
}

TEST(LevelDataBuiltIn, ShippedFilesAreAcceptedLevels) {
  LvData data{"/nonexistent", ""};
  data.LoadBuiltIn(std::string(NINEFOLD_SOURCE_DIR) + "/assets/levels/lvdata.json",
                   std::string(NINEFOLD_SOURCE_DIR) + "/assets/levels/ball.json");
  EXPECT_FALSE(data.LvDatas.empty());
  EXPECT_EQ(data.ballNum.size(), data.LvDatas.size());
}

// Calls are due at 2, 1, 1.5 (cancelled) and 1. The late tick at 5 runs them by due time, and
// equal times in the order added: 1, 11, 2. The tick at 6 shows that none runs twice.
TEST(GameDelayCalls, RunInDueOrderOnce) {
  GameDelay delay;
  std::vector<int> ran;
  delay.Add(0.0, 2.0, [&] { ran.push_back(2); });
  delay.Add(0.0, 1.0, [&] { ran.push_back(1); });
  const int dropped = delay.Add(0.0, 1.5, [&] { ran.push_back(99); });
  delay.Add(0.0, 1.0, [&] { ran.push_back(11); });
  delay.Cancel(dropped);
  delay.Tick(0.5);
  EXPECT_TRUE(ran.empty());
  delay.Tick(5.0);
  delay.Tick(6.0);
  EXPECT_EQ(ran, (std::vector<int>{1, 11, 2}));
  EXPECT_EQ(delay.Waiting(), 0);
}

}  // namespace
