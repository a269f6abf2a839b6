// The board as the settings for access draw it: the colour-blind scheme tells the bricks apart
// by brightness and pattern with their numbers kept, reduced motion flashes nothing and pulses
// nothing while a hit still shows, and the high-contrast guide has dark-rimmed dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "board/hp_block.h"
#include "engine/canvas.h"
#include "progress/access_settings.h"
#include "progress/my_data.h"
#include "session/aim_guide.h"
#include "session/board_harness.h"
#include "session/board_painter.h"
#include "session/game_wnd.h"

namespace {

int Luma(std::uint32_t p) {
  return (299 * static_cast<int>((p >> 16) & 0xff) + 587 * static_cast<int>((p >> 8) & 0xff) +
          114 * static_cast<int>(p & 0xff)) /
         1000;
}

class AccessLook : public ::testing::Test {
 protected:
  void SetUp() override {
    MyData::openTarget = 0;
    canvas = engine::Canvas::Create(640, 828);
    canvas->Translate(0, 20);
  }
  void TearDown() override {
    for (int i = 0; i < AccessSettings::kCount; ++i)
      AccessSettings::Set(static_cast<AccessOption>(i), false);
  }
  void Layout(std::string_view rows, int balls) {
    ASSERT_TRUE(harness.LayoutText(rows, balls));
    harness.wnd().blocks.Update();
  }
  BoardView View(double time = 0.0, bool warning = false, const Guidelines* guide = nullptr) {
    return BoardView::Of(harness.wnd(), time, warning, guide);
  }
  std::uint32_t At(float x, float y) {
    return canvas->PixelAt(static_cast<int>(x), static_cast<int>(y) + 20) & 0xffffffu;
  }
  static Vector2 Cell(int column, int row) {
    return GameLayout::GetPos(column, row) - Vector2(GameLayout::PX, GameLayout::PX);
  }
  // The brightness of a brick's own colour (the commonest on its face, beside its number) and
  // the number of distinct colours there.
  std::pair<int, std::size_t> Face(Vector2 cell) {
    std::map<std::uint32_t, int> colours;
    for (int y = 46; y < 60; ++y) {
      for (int x = 10; x < 58; ++x) {
        ++colours[At(cell.x + static_cast<float>(x), cell.y + static_cast<float>(y))];
      }
    }
    const auto commonest =
        std::max_element(colours.begin(), colours.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return {Luma(commonest->first), colours.size()};
  }

  BoardHarness harness;
  std::unique_ptr<engine::Canvas> canvas;
  BoardPainter painter;
};

TEST_F(AccessLook, TheColourBlindSchemeTellsBricksApartByBrightnessAndPatternAndKeepsNumbers) {
  // Hit points 7, 1, 2, ..., 6 are the colour classes 0 to 6.
  Layout("1 2 3 4 5 6 7 . .", 1);
  painter.Draw(*canvas, View());
  const std::uint32_t hueFace = At(Cell(8, 1).x + 12, Cell(8, 1).y + 56);
  AccessSettings::Set(AccessOption::ColourBlind, true);
  painter.Draw(*canvas, View());
  canvas->SavePng(testing::TempDir() + "colour_blind_board.png");
  EXPECT_NE(At(Cell(8, 1).x + 12, Cell(8, 1).y + 56), hueFace) << "the scheme did not change";
  int darker = -1;
  for (int colourClass = 0; colourClass < 7; ++colourClass) {
    const int hp = colourClass == 0 ? 7 : colourClass;
    const Vector2 cell = Cell(9 - hp, 1);
    const auto [luma, colours] = Face(cell);
    EXPECT_GT(luma, darker + 20) << "class " << colourClass
                                 << " is not brighter than the one before";
    darker = luma;
    if (colourClass > 0) {
      EXPECT_GT(colours, 2u) << "class " << colourClass << " has no pattern";
    }
    int light = 0;  // the number, white with a dark edge, still in the middle
    for (int dx = -8; dx <= 8; ++dx) {
      for (int dy = -10; dy <= 10; ++dy)
        light += Luma(At(cell.x + 34 + dx, cell.y + 34 + dy)) > 230;
    }
    EXPECT_GT(light, 10) << "class " << colourClass << " lost its number";
  }
}

TEST_F(AccessLook, ReducedMotionFlashesAndPulsesNothingButStillShowsAHit) {
  AccessSettings::Set(AccessOption::ReducedMotion, true);
  Layout(". . . . 5 . . . .", 1);
  BoardView view = View(1.0);
  painter.Draw(*canvas, view);
  const std::uint32_t wall = At(5, 300);
  view.wallHits[0] += 1;
  painter.Draw(*canvas, view);
  EXPECT_EQ(At(5, 300), wall) << "the wall flashed";

  // The warning stands still instead of pulsing.
  painter.Draw(*canvas, View(0.25, true));
  const std::uint32_t quarter = At(300, 700);
  painter.Draw(*canvas, View(0.75, true));
  EXPECT_EQ(At(300, 700), quarter);

  // A hit brick shows it: an outline for a moment, and its number drops.
  const Vector2 cell = Cell(4, 1);
  painter.Draw(*canvas, View(2.0));
  const std::uint32_t edgeBefore = At(cell.x + 4, cell.y + 34);
  BlockMgr::AsHP(harness.wnd().blocks.blocks_list.front())->SubHP(1, false);
  harness.wnd().blocks.Update();
  painter.Draw(*canvas, View(2.05));
  EXPECT_NE(At(cell.x + 4, cell.y + 34), edgeBefore) << "the hit is not shown";
}

TEST_F(AccessLook, TheHighContrastGuideHasLargeDarkRimmedDots) {
  Layout(". . . . . . . . .", 4);
  Guidelines guide;
  guide.Start(harness.wnd());
  guide.Drawing(harness.wnd().LaunchPoint(), {0, -1}, harness.wnd().wallMgr.GetBlock());
  const Vector2 dot = guide.Dots()[3].pos;
  painter.Draw(*canvas, View(0, false, &guide));
  const std::uint32_t plainRim = At(dot.x + 7.5f, dot.y);
  AccessSettings::Set(AccessOption::ContrastAim, true);
  painter.Draw(*canvas, View(0, false, &guide));
  EXPECT_GT(Luma(At(dot.x, dot.y)), 230);
  EXPECT_LT(Luma(At(dot.x + 7.5f, dot.y)), 40) << "no dark rim";
  EXPECT_NE(At(dot.x + 7.5f, dot.y), plainRim);
  // Between two dots the dark band runs under the path.
  const Vector2 mid = (guide.Dots()[3].pos + guide.Dots()[4].pos) / 2.0f;
  EXPECT_LT(Luma(At(mid.x, mid.y)), 40);
}

}  // namespace
