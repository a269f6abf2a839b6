// The level map of the main screen, its start-up choice and its interstitial gate.
#include "ui/main_wnd_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Stars: level 11 has 2, every other level 3.
int TestStars(int level, const void*) {
  return level == 11 ? 2 : 3;
}

TEST(LevelMap, PositionsShowTheSerpentinePath) {
  struct Case {
    int index, level, dir;
  };
  const Case cases[] = {
      {0, 1000, 1},                                                      // the top position: a turn
      {4, 996, 2},  {5, 991, 0}, {6, 992, 0}, {8, 994, 0}, {9, 995, 1},  // the other turn
      {995, 1, 0},  {996, 2, 0}, {999, 5, 1},
  };
  for (const Case& c : cases) {
    LevelItem item = LevelItemAt(c.index, 1000, 1, TestStars);
    EXPECT_EQ(item.level, c.level) << "position " << c.index;
    EXPECT_EQ(item.dir, c.dir) << "position " << c.index;
  }
}

TEST(LevelMap, EveryLevelAppearsOnce) {
  for (int sum : {1000, 40, 10}) {
    std::multiset<int> shown;
    for (int i = 0; i < sum; ++i) shown.insert(LevelItemAt(i, sum, 1, TestStars).level);
    for (int lv = 1; lv <= sum; ++lv) EXPECT_EQ(shown.count(lv), 1u) << lv << " of " << sum;
  }
}

TEST(LevelMap, CurrentLockedAndCompletedLevels) {
  auto find = [](int level) {
    for (int i = 0; i < 1000; ++i) {
      LevelItem item = LevelItemAt(i, 1000, 12, TestStars);
      if (item.level == level) return item;
    }
    return LevelItem{};
  };
  LevelItem current = find(12), locked = find(13), done = find(11);
  EXPECT_EQ(current.lvType, 2);
  EXPECT_EQ(current.lv, 0);
  EXPECT_TRUE(current.clickable);
  EXPECT_EQ(locked.lvType, 0);
  EXPECT_EQ(locked.lv, 4);
  EXPECT_FALSE(locked.clickable);
  EXPECT_EQ(done.lvType, 1);
  EXPECT_EQ(done.lv, 2);
  EXPECT_TRUE(done.clickable);
}

TEST(LevelMap, ScrollsToTheHighestUnlockedRow) {
  EXPECT_EQ(LevelListScrollTarget(1000, 1), 999);
  EXPECT_EQ(LevelListScrollTarget(1000, 12), 988);
  // Past the end of a shorter level file the list stays at the top.
  EXPECT_EQ(LevelListScrollTarget(20, 25), 0);
}

TEST(FirstScreenFlow, FirstRunThenOfflineAfterMoreThanThreeDays) {
  const long long t0 = 1'700'000'000;
  EXPECT_EQ(DecideFirstScreen(true, 0, t0), FirstScreen::FirstRun);
  // A first run never shows the offline reward, however old the stored time.
  EXPECT_EQ(DecideFirstScreen(true, t0 - 999'999, t0), FirstScreen::FirstRun);
  EXPECT_EQ(DecideFirstScreen(false, t0 - 259'200, t0), FirstScreen::DailyOffers);
  EXPECT_EQ(DecideFirstScreen(false, t0 - 259'201, t0), FirstScreen::OfflineReward);
}

TEST(LevelInterstitial, AskedAtMostOncePer90Seconds) {
  float videoTime = 0.0f;
  EXPECT_FALSE(TakeLevelInterstitial(30.0f, videoTime));  // soon after start: none
  EXPECT_TRUE(TakeLevelInterstitial(90.5f, videoTime));   // first click after 90 s
  EXPECT_EQ(videoTime, 90.5f);
  EXPECT_FALSE(TakeLevelInterstitial(150.0f, videoTime));  // within 90 s of the request
  EXPECT_EQ(videoTime, 90.5f);
  EXPECT_TRUE(TakeLevelInterstitial(181.0f, videoTime));
}

}  // namespace
