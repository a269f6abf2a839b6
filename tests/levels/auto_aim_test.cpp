// The autoplay bot: it finds the shot a board asks for, repeats its choice, keeps within the
// allowed angles, and thinking leaves the live game exactly as it was.
#include "session/auto_aim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "board/pools.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "gui/timers.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "session/board_harness.h"
#include "session/game_wnd.h"

using engine::Vector2;

namespace {

class AutoAimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    MyData::_GameModel = GameModel::Level;
    profile = std::make_unique<MyData>();
    profile->_Level = 10;
    engine::Random::Seed(7);
  }
  void TearDown() override { profile.reset(); }

  std::unique_ptr<MyData> profile;
};

AimBoard OneBlock(short index, int hp, int balls) {
  AimBoard board;
  board.blocks.push_back({index, BlockType::ZfxBlock, hp, hp});
  board.balls = balls;
  return board;
}

// Boards with a shot that clears them, and few that do: a single block far to one side, a
// block behind a wall of others.
TEST_F(AutoAimTest, FindsTheClearingShot) {
  struct Case {
    const char* name;
    AimBoard board;
  };
  AimBoard hidden;
  hidden.balls = 1;
  hidden.blocks = {{17 + 9 * 2, BlockType::ZfxBlock, 1, 1}};  // column 8, row 3 (far left)
  Case cases[] = {
      {"far right, low", OneBlock(9 + 0, 1, 1)},
      {"far left, high", OneBlock(8 + 9 * 7, 1, 1)},
      {"left column", hidden},
  };
  for (const Case& c : cases) {
    AutoAim bot;
    EXPECT_FALSE(bot.Try(c.board, {0.0f, -1.0f}).cleared) << c.name << ": needs no aiming";
    const Vector2 dir = bot.Choose(c.board);
    EXPECT_TRUE(bot.Try(c.board, dir).cleared) << c.name;
  }
}

TEST_F(AutoAimTest, ThreeBallsForAThreeHitBlockOrAClear) {
  // Three balls and a block of 3: only a shot that hits it with all three clears it.
  AimBoard board = OneBlock(4 + 9 * 5, 3, 3);
  AutoAim bot;
  const AimOutcome out = bot.Try(board, bot.Choose(board));
  EXPECT_TRUE(out.cleared);
  EXPECT_EQ(out.damage, 3);
}

TEST_F(AutoAimTest, PrefersTheBlockAtTheLineOverBiggerPrey) {
  // A block of 2 in row 1 loses the game at the end of this round unless it goes; the blocks of 30
  // higher up are worth more hit points but can wait.
  AimBoard board;
  board.balls = 2;
  board.blocks = {{8 + 9 * 1, BlockType::ZfxBlock, 2, 2}};
  for (short col = 0; col < 5; ++col)
    board.blocks.push_back({static_cast<short>(col + 9 * 8), BlockType::ZfxBlock, 30, 30});
  AutoAim bot;
  int losing = 0;
  for (int i = 1; i < 30; ++i) {
    const float a = 3.14159265f * static_cast<float>(i) / 30.0f;
    losing += bot.Try(board, {std::cos(a), -std::sin(a)}).lost ? 1 : 0;
  }
  EXPECT_GT(losing, 0);
  const AimOutcome out = bot.Try(board, bot.Choose(board));
  EXPECT_FALSE(out.lost);
}

TEST_F(AutoAimTest, TheSameBoardGivesTheSameChoice) {
  AimBoard board;
  board.balls = 6;
  for (short i = 18; i < 54; i += 2) board.blocks.push_back({i, BlockType::ZfxBlock, 5, 5});
  const Vector2 a = AutoAim().Choose(board);
  const Vector2 b = AutoAim().Choose(board);
  EXPECT_EQ(a, b);
}

TEST_F(AutoAimTest, DirectionsStayWithinTheAllowedAngles) {
  struct Case {
    Vector2 in;
    Vector2 out;
  };
  const float flat = std::sqrt(0.99f * 0.99f + 0.14f * 0.14f);
  const Case cases[] = {
      {{-1.0f, 0.0f}, {-0.99f / flat, -0.14f / flat}},  // sideways, left
      {{1.0f, 0.2f}, {0.99f / flat, -0.14f / flat}},    // downwards, right
      {{0.0f, -2.0f}, {0.0f, -1.0f}},                   // straight up stays
  };
  for (const Case& c : cases) {
    const Vector2 d = AutoAim::Allowed(c.in);
    EXPECT_NEAR(d.x, c.out.x, 1e-5f);
    EXPECT_NEAR(d.y, c.out.y, 1e-5f);
  }
  // Whatever the board, the chosen direction is one of them.
  AimBoard board = OneBlock(9, 1, 1);
  const Vector2 chosen = AutoAim().Choose(board);
  EXPECT_LE(chosen.y, -0.139f);
  EXPECT_NEAR(chosen.Magnitude(), 1.0f, 1e-4f);
}

TEST_F(AutoAimTest, TheTouchPointAimsAlongTheDirectionFromInsideTheBoard) {
  const Vector2 launches[] = {{318.0f, 733.0f}, {20.0f, 733.0f}, {620.0f, 729.0f}};
  const Vector2 dirs[] = {{-0.99f, -0.14f}, {0.3f, -0.95f}, {0.0f, -1.0f}, {0.8f, -0.6f}};
  for (Vector2 launch : launches) {
    for (Vector2 dir : dirs) {
      const Vector2 touch = AutoAim::TouchFor(launch, dir);
      EXPECT_GT(touch.x, 10.0f);
      EXPECT_LT(touch.x, 630.0f);
      EXPECT_GT(touch.y, 0.0f);
      EXPECT_LT(touch.y, launch.y);
      const Vector2 back = AutoAim::Allowed(touch - launch);
      const Vector2 want = AutoAim::Allowed(dir);
      EXPECT_NEAR(back.x, want.x, 1e-4f);
      EXPECT_NEAR(back.y, want.y, 1e-4f);
    }
  }
}

TEST_F(AutoAimTest, TheTutorialDirectionIsTakenWhenTheAimIsNearIt) {
  // The only clearing shot lies along the tutorial direction, which is what the game snaps to.
  AimBoard board = OneBlock(4 + 9 * 6, 1, 1);
  board.tutorial = Vector2{-0.8f, -121.5f};
  const Vector2 dir = AutoAim().Choose(board);
  const Vector2 t = AutoAim::Allowed(*board.tutorial);
  EXPECT_NEAR(dir.x, t.x, 1e-6f);
  EXPECT_NEAR(dir.y, t.y, 1e-6f);
}

// Thinking must not touch the game it thinks about: the live screen stays the instance, its
// blocks and balls stay as they were, the random generator, the game clock, the delayed
// calls, the pools, the score and the progress of a task that counts destroyed blocks are as
// before, and the round played afterwards is the round that would have been played without
// thinking.
TEST_F(AutoAimTest, ThinkingLeavesTheLiveGameAsItWas) {
  const char* rows =
      ". 3 . 5 . 7 . 2 .\n"
      "4 . 6 . 8 . 3 . 2\n"
      ". . . 9 9 9 . . .\n";
  const Vector2 dir{0.35f, -0.9f};
  TaskData breaks;
  breaks._ID = 1;
  breaks.bType = TaskType::AtkBox;
  breaks.IntParams = 1000;
  struct Played {
    std::uint64_t hash = 0;
    int score = 0;
    int broken = 0;  // the task's progress in this game
    bool operator==(const Played&) const = default;
  };
  auto play = [&](bool think) -> Played {
    engine::Random::Seed(99);
    // The progress is stored: the second game's task manager starts where the first ended.
    TaskMgr tasks({breaks});
    const int start = tasks.GetStatus(breaks._ID)._Parms;
    BoardHarness live;
    EXPECT_TRUE(live.LayoutText(rows, 12));
    profile->_Lv_Score = 40;
    profile->CtrlIndex = 3;
    if (think) {
      const std::uint64_t hash = live.Hash();
      const engine::Random::State random = engine::Random::Save();
      const std::int64_t ticks = engine::Clock::inst().Ticks();
      gui::Timers::CallLater(5.0f, [] {});
      const int pending = gui::Timers::PendingCount();
      // The pools, as the live board left them (every ball is out on the board).
      PoolBase* balls = live.wnd().World().pools.Find(PoolType::Ball);
      PoolBase* squares = live.wnd().World().pools.Find(PoolType::ZfxBlock);
      if (balls == nullptr || squares == nullptr) {
        ADD_FAILURE() << "the live board made no pools";
        return Played{};
      }
      const int ballsMade = balls->CreateCount();
      const int ballsWaiting = balls->Waiting();
      const int squaresMade = squares->CreateCount();
      const int squaresWaiting = squares->Waiting();
      const int broken = tasks.GetStatus(breaks._ID)._Parms;
      AutoAim bot;
      const AimBoard board = AutoAim::Capture(live.wnd());
      EXPECT_EQ(board.balls, 12);
      EXPECT_EQ(board.blocks.size(), 12u);
      bot.Choose(board);
      EXPECT_GT(bot.volleys(), 10);
      EXPECT_EQ(GameWnd::inst, &live.wnd());
      EXPECT_EQ(live.Hash(), hash);
      const engine::Random::State after = engine::Random::Save();
      for (int i = 0; i < 4; ++i) EXPECT_EQ(after.s[i], random.s[i]);
      EXPECT_EQ(engine::Clock::inst().Ticks(), ticks);
      EXPECT_EQ(gui::Timers::PendingCount(), pending);
      EXPECT_EQ(profile->_Lv_Score, 40);
      EXPECT_EQ(profile->CtrlIndex, 3);
      EXPECT_EQ(tasks.GetStatus(breaks._ID)._Parms, broken);
      EXPECT_EQ(live.wnd().World().pools.Find(PoolType::Ball), balls);
      EXPECT_EQ(balls->CreateCount(), ballsMade);
      EXPECT_EQ(balls->Waiting(), ballsWaiting);
      EXPECT_EQ(squares->CreateCount(), squaresMade);
      EXPECT_EQ(squares->Waiting(), squaresWaiting);
      gui::Timers::Clear();
    }
    live.Launch(dir);
    EXPECT_GT(live.RunUntilLanded(), 0);
    live.EndRound(true);
    return Played{live.Hash(), profile->_Lv_Score, tasks.GetStatus(breaks._ID)._Parms - start};
  };
  const auto plain = play(false);
  const auto thought = play(true);
  EXPECT_GT(plain.broken, 0) << "the round counted no destroyed block: the task checks nothing";
  EXPECT_EQ(thought, plain);
}

}  // namespace
