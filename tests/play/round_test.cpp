// Rounds played through touches: special blocks during a volley, the first ball to land, the
// automatic descent's temporary balls, the star thresholds and the score of a round, and a
// volley in flight that allocates nothing.
#include <cmath>
#include <string>

#include "tests/play/play_fixture.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/game_wnd_test_access.h"

namespace playtest {
namespace {

const Vector2 kUp{0.0f, -1.0f};

class Rounds : public PlayFixture {};

TEST_F(Rounds, TriangleDeflectsIntoABombThatClearsItsRow) {
  // Straight up from x = 318 the ball meets the triangle's slanted side in column 4, turns
  // right along row 3 and breaks the row bomb in column 2, which takes the whole row.
  SetLevels({LevelFromText({
                "50 . . . . . . . .",
                ". . . . . . . . .",
                ". . . . . . . . .",
                ". 50 . . T50 . B1 . 50",
                ". . . . . . . . .",
                ". . . . . . . . .",
            })},
            {1});
  ASSERT_TRUE(StartLevel(1));
  ASSERT_EQ(HpAt(At(4, 3)), 50);
  ASSERT_EQ(HpAt(At(2, 3)), 1);

  ASSERT_TRUE(Round(kUp));
  for (int column : {0, 2, 4, 7}) EXPECT_EQ(HpAt(At(column, 3)), -1) << column;
  EXPECT_GT(HpAt(At(8, 6)), 0);
  EXPECT_FALSE(wnd->IsGameOver());
  EXPECT_GE(profile->_Lv_Score, 10 + 20 + 30 + 40);
}

TEST_F(Rounds, FirstBallToLandFixesTheLaunchPointWhenTwoLandInOneTick) {
  // Two balls up and to the left; the first breaks the brick and turns back, and the pair
  // reaches the launch line in the same tick.
  SetLevels({LevelFromText({". . . 1 . . . . ."})}, {2});
  ASSERT_TRUE(StartLevel(1));
  const float rad = (-170.0f + 23.75f * (160.0f / 59.0f)) * 3.14159265f / 180.0f;
  Shoot({std::cos(rad), std::sin(rad)});

  int landing = -1;
  int roundEnd = -1;
  for (int t = 1; t < 3000 && roundEnd < 0; ++t) {
    const bool before = GameWndTestAccess::isFirstDowning(*wnd);
    Tick();
    if (before && !GameWndTestAccess::isFirstDowning(*wnd)) {
      landing = t;
      // Both reached the line in this tick: one fixed the point, the other was counted.
      ASSERT_EQ(GameWndTestAccess::_BallDownNum(*wnd), 2) << "the balls no longer land together";
      EXPECT_EQ(wnd->LaunchPoint().y, GameWnd::btm - static_cast<float>(wnd->GetBall(0)->radius()));
      EXPECT_NE(wnd->LaunchPoint().x, 318.0f);
      EXPECT_STREQ(GameWndTestAccess::ballNumLab(*wnd).text.data(), "x2");
    }
    if (landing > 0 && wnd->CanCtl()) roundEnd = t;
  }
  ASSERT_GT(landing, 0);
  // The second ball slides to the launch point for 0.5 s before the round can end.
  EXPECT_GE(roundEnd - landing, 500 / 16);
  EXPECT_LE(roundEnd - landing, 500 / 16 + 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(wnd->GetBall(i)->_Pos.x, wnd->LaunchPoint().x);
    EXPECT_EQ(wnd->GetBall(i)->_Pos.y, wnd->LaunchPoint().y);
  }
}

TEST_F(Rounds, AutomaticDescentGivesTemporaryDoubleBallsForOneRound) {
  // Above level 3 a board whose blocks stand above row 5 comes down by itself, a row every
  // 100 ms, and each step gives half the permanent balls again until the next round ends.
  const LvUnit high = LevelFromText({
      ". . . . 99 . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
  });
  SetLevels({high, high, high, high}, {40, 40, 40, 40});
  // The tutorial levels leave the board where it stands.
  ASSERT_TRUE(StartLevel(2));
  EXPECT_EQ(HpAt(At(4, 7)), 99);
  EXPECT_EQ(wnd->_BallNum(), 40);

  ASSERT_TRUE(StartLevel(4));
  // Rows 7 -> 6 -> 5: two steps, 20 balls each.
  EXPECT_EQ(HpAt(At(4, 5)), 99);
  EXPECT_EQ(wnd->_BallNum(), 80);
  EXPECT_EQ(GameWndTestAccess::_SubBallNum(*wnd), 40);
  int doubles = 0;
  for (int i = 0; i < wnd->_BallNum(); ++i) doubles += wnd->GetBall(i)->_AtkNum() == 2;
  // Each step ends like a round, which switches every ball back to single attack: only the
  // balls of the latest step hit twice.
  EXPECT_EQ(doubles, 20);
  EXPECT_STREQ(GameWndTestAccess::ballNumLab(*wnd).text.data(), "x40+40");
  EXPECT_EQ(wnd->Rounds(), 0);  // the steps are no rounds

  ASSERT_TRUE(Round(kUp));
  EXPECT_EQ(wnd->_BallNum(), 40);
  EXPECT_EQ(GameWndTestAccess::_SubBallNum(*wnd), 0);
  EXPECT_FALSE(wnd->IsFail());
  EXPECT_EQ(wnd->Rounds(), 1);
}

TEST_F(Rounds, AFixedBlockHighUpNeverLetsTheAutomaticDescentLoseTheLevel) {
  // The fixed block is the lowest block and never moves; the bricks beside it would come down
  // to the launch line if the descent went on while the fixed block stands above row 5.
  const LvUnit held = LevelFromText({
      ". 5 . . . . . 5 .",
      ". . . . . . . . .",
      ". . . . F9 . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
  });
  // A fixed brick in row 1 would make every descent a loss: there is none before the shot.
  const LvUnit low = LevelFromText({
      ". 5 . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . . . . . .",
      ". . . . F9 . . . .",
  });
  SetLevels({held, held, held, held, low}, {3, 3, 3, 3, 3});
  ASSERT_TRUE(StartLevel(4));
  EXPECT_FALSE(wnd->IsFail());
  EXPECT_TRUE(Aiming());
  EXPECT_EQ(HpAt(At(7, 5)), 5) << "the bricks come down to row 5 and stop there";
  EXPECT_EQ(HpAt(At(4, 7)), 9);
  ASSERT_TRUE(StartLevel(5));
  EXPECT_FALSE(wnd->IsFail());
  EXPECT_TRUE(Aiming());
  EXPECT_EQ(HpAt(At(7, 9)), 5) << "no descent while a brick stands next to the line";
}

TEST_F(Rounds, StarThresholdsAndTheScoreOfARound) {
  // 20 blocks on the board and 10 waiting above it: a maximum of 780 + 550 = 1330, three
  // stars from 465 points and two from 325. Five balls straight up break the column of five
  // 1-point bricks one by one: 10 + 20 + 30 + 40 + 50.
  SetLevels({LevelFromText({
                "9 9 9 9 . 9 9 9 9",
                "9 . . . . . . . 9",
                "9 9 . . . . . 9 9",
                "9 . . . 1 . . . 9",
                "9 . . . 1 . . . 9",
                "9 . . . 1 . . . 9",
                "9 . . . 1 . . . 9",
                "9 . . . 1 . . . 9",
                "9 . . . . . . . .",
                ". . . . . . . . .",
                ". . . . . . . . .",
            })},
            {5});
  ASSERT_TRUE(StartLevel(1));
  ASSERT_EQ(wnd->blocks.GetLastBoxNum(), 20);
  EXPECT_EQ(profile->MaxScore, 1330);
  EXPECT_EQ(profile->_Star3, 465);
  EXPECT_EQ(profile->_Star2, 325);

  ASSERT_TRUE(Round(kUp));
  EXPECT_EQ(profile->_Lv_Score, 150);
  EXPECT_EQ(GameWndTestAccess::_CurAtkNum(*wnd), 5);
  EXPECT_EQ(profile->ShowStarNum(), 1);
}

TEST_F(Rounds, VolleyInFlightAllocatesNothingOnceWarm) {
  SetLevels({LevelFromText({
                ". 3 . T5 . . B2 . .",
                "4 . 2 . . 6 . . 5",
                ". . 7 . A . 3 . .",
            })},
            {30});
  ASSERT_TRUE(StartLevel(1));
  const Vector2 aim{0.4f, -1.0f};
  ASSERT_TRUE(Round(aim));  // warms the pools and the lists
  Shoot(aim);
  testsupport::AllocationScope scope;
  for (int t = 0; t < 60; ++t) Tick();
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_FALSE(wnd->CanCtl());  // still in flight
}

}  // namespace
}  // namespace playtest
