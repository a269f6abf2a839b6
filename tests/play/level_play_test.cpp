// Whole levels played through touches: a cleared board wins and opens the next level, a brick
// on the launch line loses, the tutorial levels never descend.
#include "tests/play/play_fixture.h"

namespace playtest {
namespace {

const Vector2 kUp{0.0f, -1.0f};

class LevelPlay : public PlayFixture {};

TEST_F(LevelPlay, ClearedBoardWinsAndTheNextLevelOpens) {
  // One brick right above the launch point.
  SetLevels({LevelFromText({". . . . 1 . . . ."}), LevelFromText({". . . . 5 . . . ."})}, {1, 1});
  ASSERT_TRUE(StartLevel(1));
  EXPECT_EQ(wnd->LaunchPoint().x, 318.0f);
  EXPECT_EQ(HpAt(At(4, 1)), 1);

  ASSERT_TRUE(Round(kUp));
  EXPECT_TRUE(wnd->IsGameOver());
  EXPECT_TRUE(wnd->BackPanelVisible());
  EXPECT_EQ(wnd->Launches(), 1);
  EXPECT_EQ(profile->_Lv_Score, 10);
  // One brick: thresholds 13 and 9 of a maximum of 39, so 10 points are two stars.
  EXPECT_EQ(profile->ShowStarNum(), 2);

  // The result waits 1.6 s; with no result screen the next level follows with its intro.
  Ticks(GameWnd::kGameOverMs / 16 + 1);
  ASSERT_TRUE(RunUntilAiming());
  EXPECT_EQ(profile->_Level, 2);
  EXPECT_EQ(profile->_OpenMaxLevel(), 2);
  EXPECT_EQ(profile->GetStar(1), 2);
  EXPECT_FALSE(wnd->IsGameOver());
  EXPECT_EQ(HpAt(At(4, 1)), 5);
  EXPECT_EQ(wnd->Launches(), 0);
}

TEST_F(LevelPlay, BrickOnTheLaunchLineLosesAboveLevelThree) {
  // A full row of strong bricks in row 1: after the first round it moves onto the launch line.
  const LvUnit wall = LevelFromText({"90 90 90 90 90 90 90 90 90"});
  SetLevels({wall, wall, wall, wall}, {1, 1, 1, 1});
  struct Case {
    int level;
    bool lost;
  };
  for (Case c : {Case{2, false}, Case{4, true}}) {
    SCOPED_TRACE(c.level);
    ASSERT_TRUE(StartLevel(c.level));
    ASSERT_TRUE(Round(kUp));
    ASSERT_TRUE(Round(kUp));
    EXPECT_EQ(wnd->IsFail(), c.lost);
    if (!c.lost) {
      // The tutorial levels keep the bricks where they stand.
      EXPECT_EQ(wnd->Launches(), 2);
      EXPECT_EQ(HpAt(At(4, 1)), 88);
      EXPECT_TRUE(Aiming());
    } else {
      EXPECT_EQ(wnd->Launches(), 1);
      EXPECT_FALSE(Aiming());
    }
  }
}

TEST_F(LevelPlay, TouchesThatDoNotLaunch) {
  SetLevels({LevelFromText({". . . . 9 . . . ."})}, {3});
  ASSERT_TRUE(StartLevel(1));
  struct Case {
    const char* what;
    int finger;
    Vector2 at;  // board units
  };
  for (const Case& c : {Case{"a second finger", 1, {318.0f, 300.0f}},
                        Case{"below the touch limit", 0, {318.0f, 761.0f}}}) {
    Touch(engine::TouchPhase::Began, c.at, c.finger);
    Touch(engine::TouchPhase::Moved, c.at, c.finger);
    Touch(engine::TouchPhase::Ended, c.at, c.finger);
    Ticks(3);
    EXPECT_EQ(wnd->Launches(), 0) << c.what;
    EXPECT_TRUE(wnd->CanCtl()) << c.what;
  }
  // An aim that ends below the limit is cancelled: lifting the finger there launches nothing.
  Touch(engine::TouchPhase::Began, {318.0f, 300.0f});
  Touch(engine::TouchPhase::Moved, {318.0f, 761.0f});
  Touch(engine::TouchPhase::Ended, {318.0f, 761.0f});
  Ticks(3);
  EXPECT_EQ(wnd->Launches(), 0);
  // While the intro of the next game runs the board takes no aim.
  wnd->SelectLv(1);
  Shoot(kUp);
  EXPECT_EQ(wnd->Launches(), 0);
  ASSERT_TRUE(RunUntilAiming());
  Shoot(kUp);
  EXPECT_EQ(wnd->Launches(), 1);
}

TEST_F(LevelPlay, ExtraBallsRewardGivesTwentyBallsOncePerLevel) {
  const LvUnit board = LevelFromText({". . . . 90 . . . ."});
  SetLevels({board, board}, {5, 5});
  wnd->SetExtraBallsActive(true);
  ASSERT_TRUE(StartLevel(1));
  Tick();
  EXPECT_EQ(wnd->_BallNum(), 25);
  ASSERT_TRUE(Round(kUp));
  Tick();
  EXPECT_EQ(wnd->_BallNum(), 25);
  // The next level gives them again.
  ASSERT_TRUE(StartLevel(2));
  Tick();
  EXPECT_EQ(wnd->_BallNum(), 25);
}

}  // namespace
}  // namespace playtest
