// The player profile over an in-memory settings store: first start, write-through and reading
// back after a restart, exact stored texts, broken stored records, coins, stars and scores.
#include "progress/my_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "platform/language_setting.h"
#include "tests/support/alloc_counter.h"

namespace {

// What the profile reported to the rest of the game.
struct Reports {
  int sounds = 0;
  int targetUses = 0;
  int levelsPassed = 0;
  int leaderboardPosts = 0;
  // Holds the argument of each Complete3Star call, which is the number of newly gained stars and
  // not a count of three-star clears: improving a level from one star to three adds a 2 here.
  std::vector<int> threeStar;
  // Receives the size of the owned skin list, default skin included, when the list is loaded and
  // again when a skin is added.
  std::vector<int> ownedCounts;
  // The volume is the inverse of isSound: a profile with isSound false reports 1.0 and one with
  // isSound true reports 0.0, so the flag acts as a mute.
  std::vector<float> volumes;
};

class MyDataTest : public ::testing::Test {
 protected:
  // Leaves profile empty, so that a test can fill the store first and then choose between
  // Restart() and constructing the profile itself to watch the delayed step.
  void SetUp() override {
    // A fresh store for each test keeps one test's saved values out of the next.
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    // A restart starts the program's statics afresh.
    MyData::SUM_LV = 1000;
    MyData::_GameModel = GameModel::Level;
    MyData::openTarget = 0;
    MyData::NowTargetNumZore = false;
    MyData::target_btn = false;

    ProfileLinks& links = MyData::Links();
    links = ProfileLinks::Defaults();
    links.PlayOneShot = [this](std::string_view name) {
      // The name is checked inside the link, so a different sound fails whichever test caused it,
      // even one that does not look at the count.
      EXPECT_EQ(name, "Sound/line_dingding");
      ++reports.sounds;
    };
    links.SetSoundVolume = [this](float v) { reports.volumes.push_back(v); };
    links.OnTarget = [this] { ++reports.targetUses; };
    links.CompleteLv = [this] { ++reports.levelsPassed; };
    links.Complete3Star = [this](int s) { reports.threeStar.push_back(s); };
    links.ComleteBall = [this](int n) { reports.ownedCounts.push_back(n); };
    links.ReportStarLeaderboard = [this](int) { ++reports.leaderboardPosts; };

    // The callback captures this fixture, so the subscription must end before the fixture is
    // destroyed; TearDown does that. Levels other than Error are ignored, which lets tests demand
    // an exact number of error lines.
    logId = engine::Log::Subscribe([this](engine::LogLevel level, std::string_view) {
      if (level == engine::LogLevel::Error) ++errors;
    });
  }

  // The log goes first, so that nothing logged while the profile is destroyed is counted. The
  // links come last because their lambdas point into this fixture and must not outlive it.
  void TearDown() override {
    engine::Log::Unsubscribe(logId);
    profile.reset();
    MyData::Links() = ProfileLinks::Defaults();
  }

  engine::SettingsStore& store() { return engine::SettingsStore::inst(); }

  // A new run over the same store, with the delayed start step done.
  MyData& Restart() {
    // Destroys the old profile before the new one is built; assigning over it would construct the
    // second while the first still exists. References returned by an earlier Restart() dangle from
    // here on.
    profile.reset();
    // The statics are cleared directly because Set_OpenTarget and Set_OpenTargetBtn also write to
    // the store, and the values to be read back would be lost.
    MyData::openTarget = 0;
    MyData::NowTargetNumZore = false;
    MyData::target_btn = false;
    profile = std::make_unique<MyData>();
    // Runs the delayed step at once, without the half second that UpdateDelayed would wait for.
    profile->_Start();
    return *profile;
  }

  std::unique_ptr<MyData> profile;
  Reports reports;
  int errors = 0;
  int logId = 0;
};

TEST_F(MyDataTest, FirstStartOnAnEmptyStore) {
  MyData& d = Restart();
  EXPECT_EQ(MyData::inst, &d);
  EXPECT_EQ(d._Coin(), 100);
  EXPECT_EQ(d.BomNum(), 3);
  EXPECT_EQ(d.OneLineNum(), 3);
  EXPECT_EQ(d.TaotaoNum(), 3);
  EXPECT_EQ(d.AddBallNum(), 3);
  EXPECT_EQ(MyData::_OpenTarget(), 0);
  EXPECT_FALSE(MyData::_OpenTargetBtn());
  EXPECT_EQ(d._OpenMaxLevel(), 1);
  EXPECT_EQ(d._Level, 1);
  EXPECT_FALSE(d.isSound);
  EXPECT_EQ(reports.volumes, std::vector<float>{1.0f});
  EXPECT_EQ(d.curBallIndex(), 30);
  EXPECT_EQ(d.ballType(), "ui://Game/28_12_01");
  ASSERT_EQ(d._BallData().Count(), 1u);
  EXPECT_EQ(*d._BallData().Find(30), "28_12_01");
  // One report with the count 1: the default skin counts as owned.
  EXPECT_EQ(reports.ownedCounts, std::vector<int>{1});
  EXPECT_EQ(d.EndLessIndex, 0);
  EXPECT_EQ(d.EndLessScore, 0);
  EXPECT_EQ(d.EndLessHeight, 0);
  EXPECT_EQ(d.EndLessBallNum, 1);
  EXPECT_TRUE(d.BlockTypeArr.empty());
  EXPECT_TRUE(d.BlockNumArr.empty());
  EXPECT_EQ(d.GetSumStar(), 0);

  // Coins and stocks are written at once; the default skin list is not stored until it changes.
  EXPECT_EQ(store().GetInt("Coin", -1), 100);
  EXPECT_EQ(store().GetInt("onelineNum", -1), 3);
  EXPECT_FALSE(store().HasKey("BallData"));
  EXPECT_FALSE(store().HasKey("_StarLv"));
  EXPECT_EQ(errors, 0);
}

TEST_F(MyDataTest, DelayedStartLoadsSkinsEndlessAndSwitchHalfASecondLater) {
  store().SetString("BallData", R"({"keys":[30,5],"values":["28_12_01","20_12_06"]})");
  store().SetInt("BallIndex", 5);
  store().SetInt("EndLessIndex", 4);
  store().SetInt("_OpenTargetBtn", 1);
  // The argument is the construction time. The delayed step falls due at 10.0 + 0.5 = 10.5, so
  // 10.49 is still too early and 10.5 itself is enough.
  profile = std::make_unique<MyData>(10.0);
  // Until the delayed step has run the index reads 0, which is neither the stored 5 nor the
  // default 30.
  EXPECT_EQ(profile->curBallIndex(), 0);
  EXPECT_TRUE(profile->_BallData().Empty());
  EXPECT_EQ(profile->EndLessIndex, 0);
  EXPECT_FALSE(MyData::target_btn);

  profile->UpdateDelayed(10.49);
  EXPECT_FALSE(profile->Started());
  profile->UpdateDelayed(10.5);
  EXPECT_TRUE(profile->Started());
  EXPECT_EQ(profile->curBallIndex(), 5);
  EXPECT_EQ(profile->ballType(), "ui://Game/20_12_06");
  EXPECT_EQ(profile->EndLessIndex, 4);
  EXPECT_TRUE(MyData::target_btn);
  EXPECT_EQ(reports.ownedCounts, std::vector<int>{2});

  profile->UpdateDelayed(11.0);  // runs once only
  EXPECT_EQ(reports.ownedCounts.size(), 1u);
}

TEST_F(MyDataTest, CoinsToolsAndGoldenAimSurviveARestart) {
  MyData& d = Restart();
  d.Set_Coin(1234);
  // Zero is a real stored count: it must come back as 0 and not be mistaken for a missing key,
  // which would give the starting 3.
  d.SetBomNum(0);
  d.SetOneLineNum(7);
  d.SetTaotaoNum(1);
  d.SetAddBallNum(9);
  MyData::Set_OpenTarget(50);
  MyData::Set_OpenTargetBtn(true);
  d.SetSound(true);

  MyData& e = Restart();
  EXPECT_EQ(e._Coin(), 1234);
  EXPECT_EQ(e.BomNum(), 0);
  EXPECT_EQ(e.OneLineNum(), 7);
  EXPECT_EQ(e.TaotaoNum(), 1);
  EXPECT_EQ(e.AddBallNum(), 9);
  EXPECT_EQ(MyData::_OpenTarget(), 50);
  EXPECT_TRUE(MyData::_OpenTargetBtn());
  EXPECT_TRUE(e.isSound);
  // The reports run on across restarts, so the last volume is the one that belongs to the reloaded
  // profile.
  EXPECT_EQ(reports.volumes.back(), 0.0f);
}

// A stored coin count below 0 (an edited store) starts at 0 with one error line, so that a
// charge can never be taken from a debt the player sees on the main screen.
TEST_F(MyDataTest, NegativeStoredCoinsStartAtZero) {
  store().SetInt("Coin", -500);
  MyData& d = Restart();
  EXPECT_EQ(d._Coin(), 0);
  EXPECT_EQ(errors, 1);
  // The corrected count is written back, so the next start finds a valid 0.
  EXPECT_EQ(store().GetInt("Coin", -1), 0);
  EXPECT_FALSE(d.SetReward(-1));
}

TEST_F(MyDataTest, NegativeToolCountIsHeldButNotStored) {
  MyData& d = Restart();
  d.SetBomNum(2);
  d.SetBomNum(-1);
  EXPECT_EQ(d.BomNum(), -1);
  // The store kept the last count that was not negative, so the -1 lasts no longer than the
  // profile holding it.
  EXPECT_EQ(Restart().BomNum(), 2);
}

TEST_F(MyDataTest, SetRewardPaysChargesAndRefusesToGoNegative) {
  struct Case {
    int coins;
    int reward;
    bool ok;
    int after;
    int sounds;
  };
  // Paying down to exactly 0 is allowed, while 59 - 60 is refused and leaves the coins alone. The
  // sound belongs to rewards of 0 or more; a successful charge is silent.
  const Case cases[] = {
      {59, -60, false, 59, 0}, {60, -60, true, 0, 0}, {100, 0, true, 100, 1},
      {100, 25, true, 125, 1}, {0, -1, false, 0, 0},
  };
  MyData& d = Restart();
  int refreshes = 0;
  MyData::Links().SetGlobalData = [&] { ++refreshes; };
  for (const Case& c : cases) {
    d.Set_Coin(c.coins);
    // Cleared after Set_Coin, so that only what SetReward itself triggers is counted.
    reports.sounds = 0;
    refreshes = 0;
    EXPECT_EQ(d.SetReward(c.reward), c.ok) << c.coins << " " << c.reward;
    EXPECT_EQ(refreshes, c.ok ? 1 : 0) << c.coins << " " << c.reward;
    EXPECT_EQ(d._Coin(), c.after) << c.coins << " " << c.reward;
    EXPECT_EQ(store().GetInt("Coin", -1), c.after) << c.coins << " " << c.reward;
    EXPECT_EQ(reports.sounds, c.sounds) << c.coins << " " << c.reward;
  }
}

TEST_F(MyDataTest, SkinsAreStoredExactlyAndSurviveARestart) {
  MyData& d = Restart();
  d.MBall(44, "32_12_15");
  d.MBall(2, "20_12_03");
  // Keys keep the order in which the skins were added, not numeric order, and each name sits at
  // the same position in the second list.
  EXPECT_EQ(store().GetString("BallData"),
            R"({"keys":[30,44,2],"values":["28_12_01","32_12_15","20_12_03"]})");
  // The 1 comes from the load in Restart(), the 2 and 3 from the two additions.
  EXPECT_EQ(reports.ownedCounts, (std::vector<int>{1, 2, 3}));
  d.SetCurBall(44);

  MyData& e = Restart();
  EXPECT_EQ(e._BallData().Count(), 3u);
  EXPECT_EQ(e.curBallIndex(), 44);
  // The URL is built from the name stored with the skin, which is why that name has to survive the
  // restart.
  EXPECT_EQ(e.ballType(), "ui://Game/32_12_15");
}

TEST_F(MyDataTest, OwnedSkinAgainChangesNothing) {
  MyData& d = Restart();
  d.MBall(44, "32_12_15");
  const std::string stored = store().GetString("BallData");
  reports.ownedCounts.clear();
  d.MBall(44, "something else");
  d.MBall(30, "28_12_01");
  EXPECT_EQ(store().GetString("BallData"), stored);
  // The second name for the same index was dropped; the first one stands.
  EXPECT_EQ(*d._BallData().Find(44), "32_12_15");
  EXPECT_TRUE(reports.ownedCounts.empty());
}

TEST_F(MyDataTest, UnownedOrUnknownSkinSelectsTheDefault) {
  MyData& d = Restart();
  d.MBall(75, "40_12_01");  // outside the catalogue: refused
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(d._BallData().Contains(75));
  // 3 is in the catalogue but not owned, -1 and 1000 are far outside it, and 75 is the first index
  // past its end.
  for (int index : {3, -1, 75, 1000}) {
    d.SetCurBall(index);
    EXPECT_EQ(d.curBallIndex(), 30) << index;
    EXPECT_EQ(store().GetInt("BallIndex", -1), 30) << index;
  }
}

TEST_F(MyDataTest, BallCatalogue) {
  struct Case {
    int index;
    const char* name;
    int diameter;
    int price;
  };
  // The names fit groups of 15 skins, each group 4 wider than the last. Index 74 is group 74 / 15
  // = 4 and place 74 % 15 + 1 = 15, so its diameter is 20 + 4 * 4 = 36 and its name 36_12_15. The
  // rows for 9 and 10 pin the point where the price drops from 350 back to 150.
  const Case cases[] = {
      {0, "20_12_01", 20, 150},  {1, "20_12_02", 20, 350},  {9, "20_12_10", 20, 350},
      {10, "20_12_11", 20, 150}, {14, "20_12_15", 20, 150}, {15, "24_12_01", 24, 150},
      {30, "28_12_01", 28, 150}, {74, "36_12_15", 36, 150},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MyData::GetBallName(c.index), c.name);
    EXPECT_EQ(MyData::GetBallDiameter(c.index), c.diameter) << c.index;
    EXPECT_EQ(MyData::GetBallPrice(c.index), c.price) << c.index;
  }
  EXPECT_EQ(MyData::GetBallName(75), "");
}

TEST_F(MyDataTest, StarsPerLevelAreKeptAtTheirBest) {
  MyData& d = Restart();
  d.JsAllScore(0, 10);  // MaxScore 390, three stars at 136, two at 95
  // The star figures on the screen are refreshed whenever the stored sum changes.
  std::vector<int> shownSums;
  // The sum is read inside the link, so the list also shows that the new stars are already counted
  // when the refresh is called.
  MyData::Links().SetGlobalData = [&] { shownSums.push_back(d.GetSumStar()); };

  // First clear with three stars: all three are new.
  d.SelectLvl(4);
  d._Lv_Score = 200;
  // OverGame returns the stars gained over the level's previous best, not the stars of this clear.
  // Here the previous best is 0, so the two agree.
  EXPECT_EQ(d.OverGame(), 3);
  EXPECT_EQ(reports.threeStar, std::vector<int>{3});
  EXPECT_EQ(reports.levelsPassed, 1);

  // Replay with fewer, then equal stars: nothing new, nothing stored or reported.
  const std::string stored = store().GetString("_StarLv");
  // A score of 0 still earns one star and 136 exactly reaches three. Neither beats the stored
  // three, so both calls return 0.
  for (int score : {0, 136}) {
    d._Lv_Score = score;
    EXPECT_EQ(d.OverGame(), 0);
  }
  EXPECT_EQ(store().GetString("_StarLv"), stored);
  EXPECT_EQ(reports.threeStar.size(), 1u);
  EXPECT_EQ(reports.leaderboardPosts, 1);

  // Level 2 first with one star, then improved to three: two new stars.
  d.SelectLvl(2);
  d._Lv_Score = 0;
  EXPECT_EQ(d.OverGame(), 1);
  d._Lv_Score = 500;
  // 500 points earn three stars and one was already stored, so 3 - 1 = 2 are new.
  EXPECT_EQ(d.OverGame(), 2);
  EXPECT_EQ(reports.threeStar, (std::vector<int>{3, 1, 2}));
  // Improving a level that was already cleared does not count as passing it again: the two passes
  // are levels 4 and 2.
  EXPECT_EQ(reports.levelsPassed, 2);
  // Level 4 brings the sum to 3, the first clear of level 2 to 4 and its improvement to 6; the
  // replays cause no refresh.
  EXPECT_EQ(shownSums, (std::vector<int>{3, 4, 6}));
  // The link refers to d, which the Restart() below destroys, so it has to be replaced first.
  MyData::Links().SetGlobalData = [] {};

  // Improving level 2 replaced its value in place, so a level has a single entry, in order of
  // first clear.
  EXPECT_EQ(store().GetString("_StarLv"), R"({"keys":[4,2],"values":[3,3]})");
  MyData& e = Restart();
  EXPECT_EQ(e.GetStar(4), 3);
  EXPECT_EQ(e.GetStar(2), 3);
  EXPECT_EQ(e.GetStar(3), 0);
  EXPECT_EQ(e.GetStar(-5), 0);
  EXPECT_EQ(e.GetSumStar(), 6);
}

TEST_F(MyDataTest, EndlessGameEarnsNoStarsButIsStillRecorded) {
  MyData& d = Restart();
  d.EndLessScore = 420;
  // Called without arguments, it takes the running score from EndLessScore and leaves no star
  // thresholds.
  d.JsAllScore();
  EXPECT_EQ(d._Lv_Score, 420);
  EXPECT_EQ(d.ShowStarNum(), 0);
  // A level cleared with no thresholds is entered with 0 stars.
  EXPECT_EQ(d.OverGame(), 0);
  // Contains is needed here because GetStar returns 0 both for a level cleared with no stars and
  // for one that has no entry.
  EXPECT_TRUE(d._StarLv().Contains(1));
  EXPECT_EQ(reports.levelsPassed, 1);
}

TEST_F(MyDataTest, ThresholdsAndStarsOfTheRunningScore) {
  MyData& d = Restart();
  d.JsAllScore(0, 10);
  EXPECT_EQ(d.MaxScore, 390);
  EXPECT_EQ(d._Star3, 136);
  EXPECT_EQ(d._Star2, 95);
  EXPECT_EQ(d.CtrlIndex, -1);

  d.JsAllScore(12, 40);  // 1560 + 780 = 2340 -> 819 and 573
  EXPECT_EQ(d.MaxScore, 2340);
  // The marks fit 35% of MaxScore and 70% of that, rounded down: 2340 gives 819 and then 573.3, so
  // 573. For 390 it is 136.5 to 136 and 95.2 to 95.
  EXPECT_EQ(d._Star3, 819);
  EXPECT_EQ(d._Star2, 573);

  // Each mark is tried one point below and exactly on it: reaching a mark is enough to earn its
  // star.
  const std::pair<int, int> scoreToStars[] = {{0, 1}, {572, 1}, {573, 2}, {818, 2}, {819, 3}};
  for (auto [score, stars] : scoreToStars) {
    d._Lv_Score = score;
    EXPECT_EQ(d.ShowStarNum(), stars) << score;
  }
}

TEST_F(MyDataTest, PointsGrowWithinAShotAndUndoRestoresTheScore) {
  MyData& d = Restart();
  d.JsAllScore(0, 10);
  int blocks = 0;
  int score = 0;
  // Within one launch each block is worth 10 more than the one before: 10 + 20 + 30 + 40 + 50 =
  // 150.
  for (int k = 0; k < 5; ++k) score = d.AddScore(1, false, blocks);
  EXPECT_EQ(score, 150);
  EXPECT_EQ(blocks, 5);

  EXPECT_EQ(d.AddScore(2, false, blocks), 160);  // a new launch starts at 10 again
  EXPECT_EQ(blocks, 1);
  // The previous block gave 10, and the bonus makes the step 30 instead of 10, so this one gives
  // 40.
  EXPECT_EQ(d.AddScore(2, true, blocks), 160 + 40);  // score bonus: +30 on the step
  // Undo takes back everything launch 2 scored, 10 + 40, and not just the last block.
  EXPECT_EQ(d.BackScore(), 150);

  MyData::Links().ExtraBallBonusRunning = [] { return true; };
  // While the extra ball bonus runs, the first block of a launch gives 50 instead of 10.
  EXPECT_EQ(d.AddScore(3, false, blocks), 150 + 50);
}

// Scoring runs inside the logic tick, once per destroyed block.
TEST_F(MyDataTest, ScoringAllocatesNothing) {
  MyData& d = Restart();
  d.JsAllScore(5, 20);
  int blocks = 0;
  // Opened after the profile and the thresholds are set up, so that their allocations are not
  // counted.
  testsupport::AllocationScope scope;
  for (int launch = 0; launch < 50; ++launch)
    for (int k = 0; k < 9; ++k) d.AddScore(launch, k % 2 == 0, blocks);
  d.BackScore();
  EXPECT_EQ(scope.Count(), 0u);
  // Shows that the calls really scored: the undo removes the last launch and leaves the points of
  // the other 49.
  EXPECT_GT(d._Lv_Score, 0);
}

TEST_F(MyDataTest, GoldenAimCountsDownToZeroAndStaysThere) {
  Restart();
  MyData::Set_OpenTarget(2);
  EXPECT_FALSE(MyData::NowTargetNumZore);
  // Four launches with two aims left: 2 to 1, 1 to 0, then two attempts at -1 that are held at 0.
  for (int launch = 0; launch < 4; ++launch) MyData::Set_OpenTarget(MyData::_OpenTarget() - 1);
  EXPECT_EQ(MyData::_OpenTarget(), 0);
  EXPECT_TRUE(MyData::NowTargetNumZore);
  // Only the two launches that really lowered the count are reported as uses; setting it to 2
  // beforehand was not one.
  EXPECT_EQ(reports.targetUses, 2);
  MyData::Set_OpenTargetBtn(false);
  EXPECT_FALSE(MyData::NowTargetNumZore);

  Restart();
  EXPECT_EQ(MyData::_OpenTarget(), 0);
  // Loading the stored 0 does not count as a use either.
  EXPECT_EQ(reports.targetUses, 2);
}

TEST_F(MyDataTest, OnlyWinningTheHighestLevelUnlocksTheNext) {
  MyData& d = Restart();
  d.UpdateLevel(1);
  d.UpdateLevel(1);  // now an older level
  EXPECT_EQ(d._OpenMaxLevel(), 2);
  d.UpdateLevel(2);
  EXPECT_EQ(d._OpenMaxLevel(), 3);

  MyData& e = Restart();
  EXPECT_EQ(e._OpenMaxLevel(), 3);
  // A new run starts on the highest unlocked level.
  EXPECT_EQ(e._Level, 3);
}

TEST_F(MyDataTest, LevelStartsAndTheFirstStartAreCounted) {
  MyData& d = Restart();
  // The call that returns true also records the first start, so later calls return false, even
  // after a restart.
  EXPECT_TRUE(d.IsFrist());
  EXPECT_FALSE(d.IsFrist());
  d.SelectLvl(7);
  // Reading the number also raises it and stores it under the level's own key, so it must be
  // called once per level start.
  EXPECT_EQ(d.GetAtkLvNum(), 1);
  EXPECT_EQ(d.GetAtkLvNum(), 2);
  d.SelectLvl(8);
  EXPECT_EQ(d.GetAtkLvNum(), 1);

  MyData& e = Restart();
  EXPECT_FALSE(e.IsFrist());
  e.SelectLvl(7);
  EXPECT_EQ(e.GetAtkLvNum(), 3);
  EXPECT_EQ(store().GetInt("LvNum7"), 3);
}

TEST_F(MyDataTest, EndlessGameIsStoredExactlyAndResumes) {
  MyData& d = Restart();
  d.EndLessIndex = 12;
  d.EndLessScore = 3450;
  d.EndLessHeight = 22;
  d.EndLessBallNum = 17;
  d.BlockTypeArr = {0, 1, 21, 0, 26};
  d.BlockNumArr = {5, 120, 7};
  d.SaveEndLess();
  EXPECT_EQ(store().GetString("BlockTypeArr"), R"({"target":[0,1,21,0,26]})");
  EXPECT_EQ(store().GetString("BlockNumArr"), R"({"target":[5,120,7]})");

  // Restart() leaves the game mode alone, so the new profile runs in endless mode.
  MyData::_GameModel = GameModel::EndLess;
  MyData& e = Restart();
  EXPECT_EQ(e.EndLessIndex, 12);
  EXPECT_EQ(e.EndLessScore, 3450);
  EXPECT_EQ(e.EndLessHeight, 22);
  EXPECT_EQ(e.EndLessBallNum, 17);
  EXPECT_EQ(e.EndLessBlockType(), (std::vector<std::uint8_t>{0, 1, 21, 0, 26}));
  EXPECT_EQ(e.EndLessBlockNumArr(), (std::vector<int>{5, 120, 7}));
  EXPECT_EQ(e.DownCount(), 11);
  MyData::_GameModel = GameModel::Level;
  // The result follows the current mode: the same profile with the same endless data gives 0 as
  // soon as the mode is Level.
  EXPECT_EQ(e.DownCount(), 0);
}

TEST_F(MyDataTest, ShortValuesListLoadsOnlyThePairedLevels) {
  store().SetString("_StarLv", R"({"keys":[1,2,3],"values":[3,2]})");
  MyData& d = Restart();
  EXPECT_EQ(d.GetStar(1), 3);
  EXPECT_EQ(d.GetStar(2), 2);
  EXPECT_EQ(d.GetStar(3), 0);
  // Level 3 has a key but no value, so it gets no entry at all instead of one with 0 stars. A
  // short list is accepted without an error line, unlike a broken record.
  EXPECT_EQ(d._StarLv().Count(), 2u);
  EXPECT_EQ(errors, 0);
}

// A broken stored record reads as its defaults with one error line; every other stored value
// still loads, and the load writes nothing over the broken text.
class BrokenRecordTest
    : public MyDataTest,
      public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {};

TEST_P(BrokenRecordTest, ReadsAsDefaultsAndLeavesOtherKeys) {
  const auto& [key, broken] = GetParam();
  store().SetString("_StarLv", R"({"keys":[1],"values":[2]})");
  store().SetString("BallData", R"({"keys":[30,3],"values":["28_12_01","20_12_04"]})");
  store().SetString("BlockTypeArr", R"({"target":[1,2]})");
  store().SetString("BlockNumArr", R"({"target":[9]})");
  store().SetInt("Coin", 77);
  store().SetInt("BallIndex", 3);
  // Replaces one of the four good records above, so the other three show whether the damage stays
  // contained.
  store().SetString(key, broken);

  MyData& d = Restart();
  // With a broken skin list the stored choice 3 is no longer owned either, yet falling back to 30
  // must not add a second error line.
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(store().GetString(key), broken);
  EXPECT_EQ(d._Coin(), 77);

  using Codes = std::vector<std::uint8_t>;
  using Numbers = std::vector<int>;
  EXPECT_EQ(d.GetStar(1), key == "_StarLv" ? 0 : 2);
  // A broken skin list still leaves the default skin owned, hence 1 and not 0.
  EXPECT_EQ(d._BallData().Count(), key == "BallData" ? 1u : 2u);
  EXPECT_EQ(d.curBallIndex(), key == "BallData" ? 30 : 3);
  EXPECT_EQ(d.BlockTypeArr, key == "BlockTypeArr" ? Codes() : Codes({1, 2}));
  EXPECT_EQ(d.BlockNumArr, key == "BlockNumArr" ? Numbers() : Numbers({9}));
}

// Every key meets every text, 4 * 4 = 16 cases: a cut-off object, a list in place of an object, a
// string in place of a list, and a 300 that is neither a valid star count nor a skin name and
// comes without the target list that the block records need.
INSTANTIATE_TEST_SUITE_P(
    StoredRecords, BrokenRecordTest,
    ::testing::Combine(::testing::Values("_StarLv", "BallData", "BlockTypeArr", "BlockNumArr"),
                       ::testing::Values("{\"keys\":[1", "[1,2]", R"({"target":"x"})",
                                         R"({"keys":[1],"values":[300]})")));

TEST_F(MyDataTest, LevelCountRefreshesTheLevelList) {
  int refreshed = 0;
  MyData::Links().RefreshLevelList = [&] { ++refreshed; };
  MyData::UpdateSUMLV(512);
  // The level count is static and outlives the test; SetUp puts it back to 1000 for the next one.
  EXPECT_EQ(MyData::SUM_LV, 512);
  EXPECT_EQ(refreshed, 1);
}

TEST_F(MyDataTest, LanguageIsTheStoredChoiceElseEnglish) {
  // No profile is built here: GetLanguage is static and answers without one.
  EXPECT_EQ(MyData::GetLanguage(), "English");
  store().SetString("lge", "Korean");
  LanguageSetting::Forget();  // a restart
  EXPECT_EQ(MyData::GetLanguage(), "Korean");
}

}  // namespace

namespace {

TEST_F(MyDataTest, AStoredSkinChoiceNotOwnedFallsBackToTheDefaultWithOneErrorLine) {
  for (int stored : {5, 75, -1, 1000}) {
    SCOPED_TRACE(stored);
    // Both records are written anew in each round, because the fallback overwrites the stored
    // choice with 30.
    store().SetString("BallData", R"({"keys":[30,3],"values":["28_12_01","20_12_04"]})");
    store().SetInt("BallIndex", stored);
    // The counter runs over the whole test, so it is cleared to get the error lines of this round
    // alone.
    errors = 0;
    MyData& d = Restart();
    EXPECT_EQ(d.curBallIndex(), 30);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(store().GetInt("BallIndex"), 30);
  }
  // An owned choice is kept, silently; choosing a skin not owned selects the default.
  store().SetInt("BallIndex", 3);
  errors = 0;
  // The skin list of the last round is still stored, so 30 and 3 are owned and 5 is not.
  MyData& d = Restart();
  EXPECT_EQ(d.curBallIndex(), 3);
  EXPECT_EQ(errors, 0);
  d.SetCurBall(5);
  EXPECT_EQ(d.curBallIndex(), 30);
}

}  // namespace
