// The board painter: bricks in their colour class with their numbers inside the tile, balls and
// guide dots where the board has them, wall flashes and the danger warning, and the caches that
// keep an unchanged frame from being drawn again.
#include "session/board_painter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "board/hp_block.h"
#include "engine/canvas.h"
#include "gui/groot.h"
#include "progress/my_data.h"
#include "session/aim_guide.h"
#include "session/board_harness.h"
#include "session/board_painter_host.h"
#include "session/game_wnd.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr std::uint32_t kBrickFill[7] = {0xff6b6b, 0xffa94d, 0xffd43b, 0x69db7c,
                                         0x38d9a9, 0x4dabf7, 0xb197fc};
constexpr std::uint32_t kLeftWall = 0xff6c7bd0;

std::uint32_t Opaque(std::uint32_t rgb) {
  return 0xff000000u | rgb;
}
int Red(std::uint32_t p) {
  return static_cast<int>((p >> 16) & 0xff);
}
int Green(std::uint32_t p) {
  return static_cast<int>((p >> 8) & 0xff);
}
int Blue(std::uint32_t p) {
  return static_cast<int>(p & 0xff);
}
bool Whitish(std::uint32_t p) {
  return Red(p) > 200 && Green(p) > 200 && Blue(p) > 200;
}

// A board on a game screen and a canvas of the painted area (board y -20 at pixel row 0).
class PainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MyData::openTarget = 0;
    canvas = engine::Canvas::Create(640, 828);
    canvas->Translate(0, 20);
  }
  void Layout(std::string_view rows, int balls) {
    ASSERT_TRUE(harness.LayoutText(rows, balls));
    harness.wnd().blocks.Update();  // numbers and colours, as a drawn frame does
  }
  BoardView View(double time = 0.0, bool warning = false, const Guidelines* guide = nullptr) {
    return BoardView::Of(harness.wnd(), time, warning, guide);
  }
  std::uint32_t At(float x, float y) {
    return canvas->PixelAt(static_cast<int>(x), static_cast<int>(y) + 20);
  }
  std::vector<std::uint8_t> Bytes() {
    const std::uint8_t* p = canvas->Pixels();
    return {p, p + static_cast<std::size_t>(canvas->Stride()) * 828};
  }
  // Top-left corner of the cell of tile (column, row).
  static Vector2 Cell(int column, int row) {
    return GameLayout::GetPos(column, row) - Vector2(GameLayout::PX, GameLayout::PX);
  }

  BoardHarness harness;
  std::unique_ptr<engine::Canvas> canvas;
  BoardPainter painter;
};

TEST_F(PainterTest, BricksShowTheirColourClassAndTheirNumberInsideTheTile) {
  // Row 1, from the left: hit points 1..7 give the colour classes 1..6 and 0.
  Layout("1 2 3 4 5 6 7 . 1000", 1);
  painter.Draw(*canvas, View());
  for (int hp = 1; hp <= 7; ++hp) {
    const Vector2 cell = Cell(9 - hp, 1);
    // Beside the number, inside the brick's face.
    EXPECT_EQ(At(cell.x + 12, cell.y + 56), Opaque(kBrickFill[hp % 7])) << "hp " << hp;
    // The number is drawn in the middle of the tile.
    int light = 0;
    for (int dx = -8; dx <= 8; ++dx) {
      for (int dy = -10; dy <= 10; ++dy) light += Whitish(At(cell.x + 34 + dx, cell.y + 34 + dy));
    }
    EXPECT_GT(light, 10) << "hp " << hp;
  }
  // A long number shrinks to stay inside its tile (column 0, an empty tile beside it).
  const Vector2 big = Cell(0, 1);
  int inside = 0;
  for (int dx = 4; dx < 64; ++dx) inside += Whitish(At(big.x + dx, big.y + 34));
  EXPECT_GT(inside, 4);
  const std::uint32_t emptyTile = At(Cell(1, 1).x + 34, Cell(1, 1).y + 10);
  for (int dy = 20; dy <= 48; dy += 4) {
    EXPECT_EQ(At(big.x - 3, big.y + dy), emptyTile) << "digits spill into the empty tile";
  }
}

TEST_F(PainterTest, UnchangedFramesAreCopiedAndChangesRedrawOnlyWhatMoved) {
  Layout(". . . . 9 . . . .", 2);
  GameWnd& wnd = harness.wnd();
  Ball* ball = wnd.GetBall(0);
  ball->box.visible = true;
  ball->box.pos = {100, 500};
  painter.Draw(*canvas, View());
  const std::vector<std::uint8_t> first = Bytes();
  EXPECT_FALSE(Whitish(At(300, 500)));
  EXPECT_NE(At(100, 500), At(125, 500)) << "the ball is drawn where its picture is";

  EXPECT_FALSE(painter.Changed(*canvas, View()));
  painter.Draw(*canvas, View());
  EXPECT_EQ(Bytes(), first);
  EXPECT_EQ(painter.stats().brickBuilds, 1);
  EXPECT_EQ(painter.stats().frameBuilds, 1);

  // A ball moves: the frame is composed again, the bricks are not.
  ball->box.pos = {300, 500};
  EXPECT_TRUE(painter.Changed(*canvas, View()));
  painter.Draw(*canvas, View());
  EXPECT_EQ(painter.stats().brickBuilds, 1);
  EXPECT_EQ(painter.stats().frameBuilds, 2);
  EXPECT_EQ(At(100, 500), At(125, 500)) << "nothing left where the ball was";

  // A brick is hit: its number changes and the brick layer is drawn again.
  HPBlock* brick = BlockMgr::AsHP(wnd.blocks.blocks_list.front());
  ASSERT_NE(brick, nullptr);
  brick->SubHP(1, false);
  wnd.blocks.Update();
  EXPECT_TRUE(painter.Changed(*canvas, View()));
  painter.Draw(*canvas, View());
  EXPECT_EQ(painter.stats().brickBuilds, 2);

  // A hidden ball is not drawn.
  ball->box.visible = false;
  painter.Draw(*canvas, View());
  EXPECT_EQ(At(300, 500), At(325, 500));
  EXPECT_EQ(painter.stats().fieldBuilds, 1);
}

TEST_F(PainterTest, AWallFlashesOnceWhenHitAndIsNotRestartedWhileShowing) {
  Layout(". . . . . . . . .", 1);
  BoardView view = View(1.0);
  painter.Draw(*canvas, view);
  EXPECT_EQ(At(5, 300), kLeftWall);

  view.wallHits[0] += 1;  // a ball hits the left wall
  painter.Draw(*canvas, view);
  const std::uint32_t flash = At(5, 300);
  EXPECT_GT(Red(flash), Red(kLeftWall) + 60);
  EXPECT_EQ(Red(At(635, 300)), Red(kLeftWall)) << "the right wall was not hit";

  // A second hit 0.2 s later does not restart it: it fades out 0.3 s after the first.
  view.wallHits[0] += 1;
  view.time = 1.2;
  painter.Draw(*canvas, view);
  EXPECT_GT(Red(At(5, 300)), Red(kLeftWall));
  view.time = 1.31;
  EXPECT_TRUE(painter.Changed(*canvas, view));
  painter.Draw(*canvas, view);
  EXPECT_EQ(At(5, 300), kLeftWall);
}

TEST_F(PainterTest, DangerWarningTintsTheRowNextToTheLaunchLine) {
  Layout(". . . . . . . . .", 1);
  painter.Draw(*canvas, View(0.25, false));
  const std::uint32_t calm = At(300, 700);
  painter.Draw(*canvas, View(0.25, true));
  const std::uint32_t warned = At(300, 700);
  EXPECT_GT(Red(warned), Red(calm) + 10);
  EXPECT_LE(Blue(warned), Blue(calm));
  painter.Draw(*canvas, View(0.25, false));
  EXPECT_EQ(At(300, 700), calm);
}

TEST_F(PainterTest, GuideDotsShowPlainOrGolden) {
  Layout(". . . . . . . . .", 4);
  Guidelines guide;
  guide.Start(harness.wnd());
  const auto walls = harness.wnd().wallMgr.GetBlock();
  guide.Drawing(harness.wnd().LaunchPoint(), {0, -1}, walls);
  ASSERT_FALSE(guide.golden());
  const Vector2 dot = guide.Dots()[3].pos;
  painter.Draw(*canvas, View(0, false, &guide));
  EXPECT_TRUE(Whitish(At(dot.x, dot.y)));

  MyData::openTarget = 1;
  guide.Drawing(harness.wnd().LaunchPoint(), {0, -1}, walls);
  ASSERT_TRUE(guide.golden());
  const Vector2 golden = guide.Dots()[3].pos;
  painter.Draw(*canvas, View(0, false, &guide));
  const std::uint32_t p = At(golden.x, golden.y);
  EXPECT_GT(Red(p), 200);
  EXPECT_LT(Blue(p), 120) << "golden dots are gold";
  MyData::openTarget = 0;

  guide.DrawEnd();
  painter.Draw(*canvas, View(0, false, &guide));
  EXPECT_FALSE(Whitish(At(dot.x, dot.y)));
}

TEST_F(PainterTest, ANewCanvasScaleRasterisesThePicturesAgain) {
  Layout("3 . . . . . . . .", 1);
  painter.Draw(*canvas, View());
  auto small = engine::Canvas::Create(320, 414);
  small->Scale(0.5f, 0.5f);
  small->Translate(0, 20);
  EXPECT_TRUE(painter.Changed(*small, View()));
  painter.Draw(*small, View());
  EXPECT_EQ(painter.stats().fieldBuilds, 2);
  const Vector2 cell = Cell(8, 1);
  EXPECT_EQ(
      small->PixelAt(static_cast<int>((cell.x + 12) / 2), static_cast<int>((cell.y + 56 + 20) / 2)),
      Opaque(kBrickFill[3]));
}

}  // namespace

namespace {

// Drawing a busy board allocates nothing once every picture it needs exists.
TEST_F(PainterTest, AWarmFrameAllocatesNothing) {
  Layout("1 2 3 4 5 6 7 8 9\n9 8 7 6 5 4 3 2 1", 20);
  GameWnd& wnd = harness.wnd();
  for (int i = 0; i < 20; ++i) {
    Ball* ball = wnd.GetBall(i);
    ball->box.visible = true;
    ball->box.pos = {40.0f + 25.0f * static_cast<float>(i), 600};
  }
  HPBlock* brick = BlockMgr::AsHP(wnd.blocks.blocks_list.front());
  ASSERT_NE(brick, nullptr);
  auto frame = [&](int k) {
    for (int i = 0; i < 20; ++i) wnd.GetBall(i)->box.pos.y = 600.0f - static_cast<float>(k);
    brick->HP(1 + k % 9);  // numbers and colour classes that are on the board already
    wnd.blocks.Update();
    BoardView view = View(0.1 * k, k % 2 == 0);
    view.wallHits[k % 4] = k;
    painter.Draw(*canvas, view);
  };
  for (int k = 0; k < 10; ++k) frame(k);
  testsupport::AllocationScope scope;
  for (int k = 10; k < 30; ++k) frame(k);
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_GE(painter.stats().brickBuilds, 20);
}

}  // namespace

namespace {

// Hosted in the interface: drawn with the interface, and a changed board asks for a redraw.
TEST_F(PainterTest, TheHostDrawsWithTheInterfaceAndAsksForRedraws) {
  Layout("3 . . . . . . . .", 1);
  Ball* ball = harness.wnd().GetBall(0);
  ball->box.visible = true;
  ball->box.pos = {300, 500};
  gui::GRoot& root = gui::GRoot::inst();
  root.Reset();
  root.SetDesignSize(640, 1136, 1.0f);
  auto boxs = std::make_unique<gui::GComponent>();
  boxs->SetXY(0, 200);
  auto host = std::make_unique<BoardPainterHost>([this] { return View(); });
  BoardPainterHost* painterHost = host.get();
  boxs->AddChild(std::move(host));
  root.AddChild(std::move(boxs));

  auto screen = engine::Canvas::Create(640, 1136);
  ASSERT_TRUE(root.Draw(*screen, true));
  const Vector2 cell = Cell(8, 1);
  EXPECT_EQ(screen->PixelAt(static_cast<int>(cell.x + 12), static_cast<int>(cell.y + 56 + 200)),
            Opaque(kBrickFill[3]));
  EXPECT_FALSE(painterHost->touchable());

  painterHost->Refresh();
  EXPECT_FALSE(root.Draw(*screen)) << "nothing changed: the interface keeps its pixels";
  ball->box.pos = {320, 500};
  painterHost->Refresh();
  EXPECT_TRUE(root.Draw(*screen));
  root.Reset();
}

}  // namespace

namespace {

TEST_F(PainterTest, AHitBrickLightsUpBrieflyAndADescentDoesNot) {
  Layout("9 . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .", 1);
  GameWnd& wnd = harness.wnd();
  HPBlock* brick = BlockMgr::AsHP(wnd.blocks.blocks_list.front());
  ASSERT_NE(brick, nullptr);
  auto face = [&] {
    const Vector2 cell = brick->box.pos - Vector2{68, 68};
    return At(cell.x + 12, cell.y + 56);
  };
  painter.Draw(*canvas, View(1.0));
  const std::uint32_t still = face();

  brick->SubHP(6, false);  // 9 -> 3: colour class 3
  wnd.blocks.Update();
  painter.Draw(*canvas, View(1.0));
  EXPECT_GT(Blue(face()), Blue(Opaque(kBrickFill[3])) + 40) << "lit up by the hit";
  painter.Draw(*canvas, View(1.0 + BoardPainter::kHitSeconds));
  EXPECT_EQ(face(), Opaque(kBrickFill[3]));
  EXPECT_NE(face(), still);

  // The board moves down a row: the same number one tile lower, without a flash.
  bool lastPush = false;
  ASSERT_FALSE(wnd.blocks.DownBoxing(lastPush));
  wnd.blocks.Update();
  painter.Draw(*canvas, View(2.0));
  EXPECT_EQ(face(), Opaque(kBrickFill[3]));
}

}  // namespace

namespace {

// A hit or a broken brick redraws only its cell, and the picture is the one a whole build makes,
// at the design's scale and at a scale whose cells fall between pixels.
TEST_F(PainterTest, AChangedBrickRedrawsItsCellAsAWholeBuildWould) {
  for (const float scale : {1.0f, 0.83f}) {
    SCOPED_TRACE(scale);
    Layout("12 7 . 30 5 . 8 9 40\n3 . 20 6 . 11 4 . 2", 1);
    GameWnd& wnd = harness.wnd();
    auto canvasAt = [&] {
      auto c = engine::Canvas::Create(static_cast<int>(std::ceil(640 * scale)),
                                      static_cast<int>(std::ceil(828 * scale)));
      c->Scale(scale, scale);
      c->Translate(0, 20);
      return c;
    };
    auto bytes = [](engine::Canvas& c) {
      return std::vector<std::uint8_t>(c.Pixels(), c.Pixels() + c.Stride() * c.Height());
    };
    BoardPainter kept;
    auto keptCanvas = canvasAt();
    double time = 0.0;
    kept.Draw(*keptCanvas, View(time));
    const int wholeBuilds = kept.stats().brickBuilds;

    std::vector<HPBlock*> bricks;
    for (BlockBase* block : wnd.blocks.blocks_list) {
      if (HPBlock* hp = BlockMgr::AsHP(block)) bricks.push_back(hp);
    }
    ASSERT_GE(bricks.size(), 4u);
    // Hits on bricks of both rows and neighbours, then one brick broken.
    const std::pair<std::size_t, int> hits[] = {{0, 1}, {3, 2}, {4, 1}, {bricks.size() - 1, 2}};
    for (const auto& [which, damage] : hits) {
      bricks[which]->SubHP(damage, false);
      wnd.blocks.Update();
      kept.Draw(*keptCanvas, View(time += 0.016));  // the hit lights up
      keptCanvas->Clear(engine::Color::Transparent());
      kept.Draw(*keptCanvas, View(time += 1.0));  // and goes out
      BoardPainter whole;
      auto wholeCanvas = canvasAt();
      whole.Draw(*wholeCanvas, View(time));
      EXPECT_EQ(bytes(*keptCanvas), bytes(*wholeCanvas)) << "after the hit on brick " << which;
    }
    EXPECT_GT(kept.stats().cellRedraws, 0);
    EXPECT_EQ(kept.stats().fieldBuilds, 1);
    EXPECT_GE(kept.stats().brickBuilds, wholeBuilds + 8) << "each hit and its light redrawn";
  }
}

}  // namespace
