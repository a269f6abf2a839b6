// Whole flights of balls over small boards: a graze of a corner costs a hit or two, no ball's
// centre ever enters a live brick, a ball flying flat between two faces is tilted out of its
// line, and a random-direction block throws a ball once per visit of its cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/hp_block.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "session/board_harness.h"
#include "session/game_wnd.h"

namespace {

using Blocks = std::vector<BoardHarness::Block>;

constexpr int kHuge = 1000000;  // bricks that never break

int HitPointsLeft(const BoardHarness& h) {
  int sum = 0;
  for (const BoardHarness::Remaining& b : h.Blocks()) sum += b.hp;
  return sum;
}

// Strictly inside the convex outline of a hit-point block still on the board.
bool InsideLiveBrick(GameWnd& wnd, Vector2 p) {
  for (BlockBase* block : wnd.blocks.blocks_list) {
    if (block->_Release() || BlockMgr::AsHP(block) == nullptr) continue;
    const PointList& pts = block->_Points;
    bool inside = pts.size() >= 3;
    float side = 0.0f;
    for (std::size_t i = 0; i < pts.size() && inside; ++i) {
      const Vector2 a = pts[i];
      const Vector2 b = pts[(i + 1) % pts.size()];
      const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      if (cross == 0.0f || (side != 0.0f && (cross > 0.0f) != (side > 0.0f))) inside = false;
      side = cross;
    }
    if (inside) return true;
  }
  return false;
}

// One ball of radius 10 flying from `from` along `dir` over `blocks`, shielded so that it
// keeps bouncing off the bottom line.
struct Flight {
  Flight(const Blocks& blocks, Vector2 from, Vector2 dir) {
    h.Layout(blocks, 1, 10);
    ball = h.wnd()._ballmgr.Getball(0);
    ball->SetPos(from);
    ball->pushTime = 0;
    ball->Launch(dir.Normalized(), false);
    ball->_TaoTaoBuff = kHuge;
  }
  // Pooled balls keep their shield: the next user of this one must not.
  ~Flight() { ball->_TaoTaoBuff = 0; }
  bool Flat() const { return std::fabs(ball->dir().x) < 0.02f || std::fabs(ball->dir().y) < 0.02f; }
  BoardHarness h;
  Ball* ball = nullptr;
};

}  // namespace

// Seeded flights at a corner of one brick and at the corners where two bricks meet (side by
// side, one above the other, and the pockets of two bricks standing corner to corner), from
// every direction and offset: a clean bounce takes one hit point, touching both bricks of a
// pair at once two, never more.
TEST(FlightTest, AGrazeOfACornerTakesAtMostTwoHitPoints) {
  struct Corner {
    const char* name;
    Blocks blocks;
    Vector2 at;
  };
  // Tile 49 (column 4, row 5) has its outline at x 285..351, y 341..407.
  const Corner corners[] = {
      {"one brick", {{49, BlockType::ZfxBlock, kHuge}}, {351, 407}},
      {"side by side",
       {{49, BlockType::ZfxBlock, kHuge}, {48, BlockType::ZfxBlock, kHuge}},
       {352, 407}},
      {"one above the other",
       {{49, BlockType::ZfxBlock, kHuge}, {58, BlockType::ZfxBlock, kHuge}},
       {351, 340}},
      {"corner to corner, up right",
       {{49, BlockType::ZfxBlock, kHuge}, {57, BlockType::ZfxBlock, kHuge}},
       {352, 340}},
      {"corner to corner, up left",
       {{49, BlockType::ZfxBlock, kHuge}, {59, BlockType::ZfxBlock, kHuge}},
       {284, 340}},
  };
  for (const Corner& c : corners) {
    int worst = 0;
    for (int seed = 0; seed < 400; ++seed) {
      engine::Random::Seed(static_cast<std::uint64_t>(seed));
      const float angle = engine::Random::Range(0.0f, 6.2831853f);
      const Vector2 dir{std::cos(angle), std::sin(angle)};
      const Vector2 target = c.at + Vector2{engine::Random::Range(-12.0f, 12.0f),
                                            engine::Random::Range(-12.0f, 12.0f)};
      Flight f(c.blocks, target - dir * 150.0f, dir);
      if (InsideLiveBrick(f.h.wnd(), f.ball->_Pos)) continue;  // no flight starts in a brick
      const int before = HitPointsLeft(f.h);
      for (int t = 0; t < 20; ++t) f.ball->Update(16);  // 320 units: in, off the corner, out
      worst = std::max(worst, before - HitPointsLeft(f.h));
    }
    EXPECT_LE(worst, 2) << c.name;
  }
}

// A volley on `h` until it lands (or `maxTicks`); counts the ball centres found inside a live
// brick after a tick, and names the first.
struct VolleyWatch {
  bool Run(BoardHarness& h, Vector2 dir, int maxTicks, const std::string& name) {
    h.Launch(dir);
    for (int t = 0; t < maxTicks; ++t) {
      engine::Clock::inst().OnTick();
      const bool landed = h.Tick();
      ++ticks;
      for (const Ball* ball : h.wnd()._ballmgr.balls) {
        if (!InsideLiveBrick(h.wnd(), ball->_Pos)) continue;
        if (++inside == 1) {
          first = name + " tick " + std::to_string(t) + " at " + std::to_string(ball->_Pos.x) +
                  "," + std::to_string(ball->_Pos.y);
        }
      }
      if (landed) return true;
    }
    return false;
  }
  int ticks = 0;
  int inside = 0;
  std::string first;
};

// Random boards of every kind of block, random volleys, and a shot of a shipped level that
// once left a ball in a brick (thrown back and forth by a random-direction block beside it):
// after every tick no ball's centre lies inside a live brick, and every volley lands.
TEST(FlightTest, NoBallEverEntersALiveBrick) {
  const BlockType kinds[] = {
      BlockType::ZfxBlock,          BlockType::ZfxBlockDouble,  BlockType::LeftDownTrigngle,
      BlockType::RightDownTrigngle, BlockType::RightUpTrigngle, BlockType::LeftUpTrigngle,
      BlockType::BombOnePai,        BlockType::BombOneRow,      BlockType::BombShiZi,
      BlockType::Bomb3x3,           BlockType::AtkOnePai,       BlockType::AtkOneRow,
      BlockType::AtkShiZi,          BlockType::AddBlock,        BlockType::RandomDirBlock,
      BlockType::ShowAddBlock,      BlockType::FixedBlock,
  };
  VolleyWatch watch;
  for (int seed = 1; seed <= 40; ++seed) {
    engine::Random::Seed(static_cast<std::uint64_t>(seed));
    Blocks blocks;
    for (short index = 9; index < 90; ++index) {
      if (engine::Random::Value() < 0.4f) continue;
      const BlockType kind = kinds[engine::Random::Range(0, static_cast<int>(std::size(kinds)))];
      blocks.push_back({index, kind, engine::Random::Range(1, 60)});
    }
    BoardHarness h;
    h.Layout(blocks, 30, 10 + 2 * engine::Random::Range(0, 5));  // every skin size
    const float x = engine::Random::Range(-0.95f, 0.95f);
    EXPECT_TRUE(watch.Run(h, {x, -std::sqrt(1.0f - x * x)}, 20000, "board " + std::to_string(seed)))
        << "seed " << seed;
  }
  constexpr const char* kLevelBoard =
      ". 25 #3:30 #4:32 . #8:24 39 33 33\n"
      ". #3:28 . . 30 . 25 26 #18\n"
      "#2:52 29 29 21 . #3:34 . . .\n"
      ". . . . . 23 #24 22 .\n"
      "#21 26 . #2:42 . . . #2:50 23\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .\n"
      ". . . . . . . . .";
  for (int seed = 0; seed < 40; ++seed) {
    engine::Random::Seed(static_cast<std::uint64_t>(seed));
    BoardHarness h;
    ASSERT_TRUE(h.LayoutText(kLevelBoard, 22, 14));
    EXPECT_TRUE(watch.Run(h, {278.4973f, -714.42f}, 20000, "level shot " + std::to_string(seed)));
  }
  EXPECT_EQ(watch.inside, 0) << "first: " << watch.first;
  EXPECT_GT(watch.ticks, 20000);  // the volleys really flew
}

// A ball flying along a row or a column between two faces would bounce on the same line for
// ever; within a few contacts it is tilted out of it, whatever the faces are.
TEST(FlightTest, AFlatBallIsTiltedWithinAFewContacts) {
  struct Case {
    const char* name;
    Blocks blocks;
    Vector2 from, dir;
  };
  const Case cases[] = {
      {"between the side walls", {}, {318, 300}, {-1, 0}},
      {"between a side wall and a brick", {{49, BlockType::ZfxBlock, kHuge}}, {150, 380}, {-1, 0}},
      {"between a brick and the top wall", {{49, BlockType::ZfxBlock, kHuge}}, {318, 300}, {0, -1}},
      {"between two bricks in a column",
       {{13, BlockType::ZfxBlock, kHuge}, {67, BlockType::ZfxBlock, kHuge}},
       {318, 400},
       {0, 1}},
      // A triangle turns the row into a column and back: side wall, triangle, top wall, ...
      {"through a triangle", {{45, BlockType::RightDownTrigngle, kHuge}}, {150, 374}, {1, 0}},
  };
  for (const Case& c : cases) {
    Flight f(c.blocks, c.from, c.dir);
    int contacts = 0;
    for (int t = 0; t < 5000 && f.Flat(); ++t) {
      const Vector2 before = f.ball->dir();
      f.ball->Update(1);
      if (!(f.ball->dir() == before)) ++contacts;
    }
    EXPECT_FALSE(f.Flat()) << c.name;
    EXPECT_LE(contacts, 10) << c.name;
    EXPECT_GE(contacts, 2) << c.name << ": a single bounce is no loop";
  }
}

// A random-direction block right under a brick: the ball is thrown once as it enters the cell,
// hits the brick once, and leaves; it is not thrown again while it is still inside.
TEST(FlightTest, ARandomDirectionCellThrowsABallOncePerVisit) {
  // The block on tile 40 (column 4, row 4), the brick on the tile above.
  const Blocks blocks = {{40, BlockType::RandomDirBlock, 0}, {49, BlockType::ZfxBlock, kHuge}};
  const float cellLeft = 284, cellRight = 352, cellTop = 408, cellBottom = 476;
  int worstHits = 0;
  int longestVisit = 0;
  for (int seed = 0; seed < 200; ++seed) {
    engine::Random::Seed(static_cast<std::uint64_t>(seed));
    const float x = engine::Random::Range(-0.5f, 0.5f);
    Flight f(blocks, {engine::Random::Range(300.0f, 336.0f), 500}, {x, -1});
    const int before = HitPointsLeft(f.h);
    int visit = 0;
    bool entered = false;
    for (int t = 0; t < 60; ++t) {
      f.ball->Update(16);
      const Vector2 p = f.ball->_Pos;
      const bool in = p.x > cellLeft && p.x < cellRight && p.y > cellTop && p.y < cellBottom;
      if (!in && entered) break;  // the first visit is over
      entered = entered || in;
      visit += in ? 1 : 0;
    }
    EXPECT_TRUE(entered) << "seed " << seed;
    longestVisit = std::max(longestVisit, visit);
    worstHits = std::max(worstHits, before - HitPointsLeft(f.h));
  }
  EXPECT_LE(worstHits, 2);
  EXPECT_LE(longestVisit, 12);  // about 190 units: up to the brick and back out
}

// A ball sent at a shallow slope into the strip between the top wall and a top row with
// one-tile gaps keeps its slope off every face it meets (walls and brick tops are axis-aligned)
// and could orbit there for minutes, a hit point per touch. It is steepened off that path and
// lands within the bound, from wherever it starts.
TEST(FlightTest, ABallOrbitingAboveTheTopRowLandsSoon) {
  constexpr int kBound = 1200;  // ticks: about 19 s of game time
  // Row 9 (tiles 81..89) under the top wall, with gaps at these columns.
  const std::vector<std::vector<int>> gapsOf = {{1, 4, 7}, {3}};
  for (const std::vector<int>& gaps : gapsOf) {
    Blocks topRow;
    for (short column = 0; column < 9; ++column) {
      if (std::find(gaps.begin(), gaps.end(), column) != gaps.end()) continue;
      topRow.push_back({static_cast<short>(81 + column), BlockType::ZfxBlock, kHuge});
    }
    for (const float slope : {0.03f, 0.08f, 0.104f}) {
      for (const float x : {40.0f, 100.0f, 200.0f, 318.0f, 400.0f, 500.0f, 590.0f}) {
        BoardHarness h;
        h.Layout(topRow, 1, 14);
        Ball* ball = h.wnd()._ballmgr.Getball(0);
        ball->SetPos({x, 40.0f});
        ball->pushTime = 0;
        ball->Launch(Vector2{std::sqrt(1.0f - slope * slope), -slope}, false);
        int ticks = 0;
        // A landed ball is parked: it stops.
        for (; ticks < kBound && ball->V() > 0.0f; ++ticks) ball->Update(16);
        EXPECT_LT(ticks, kBound) << gaps.size() << " gaps, slope " << slope << " from x " << x
                                 << ": still flies at " << ball->_Pos.x << "," << ball->_Pos.y;
      }
    }
  }
}
