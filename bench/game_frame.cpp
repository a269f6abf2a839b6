// One drawn frame of the busiest screen: the game screen of the interface package with 80
// bricks and 500 balls on its board, drawn with the headless canvas at the design size. The
// full frame moves every ball and changes one brick; the unchanged frame asks whether anything
// changed and draws the board only from its caches; the skipped frame is a host that keeps its
// pixels and draws nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "board/hp_block.h"
#include "engine/canvas.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "session/board_harness.h"
#include "session/board_painter.h"
#include "session/game_wnd.h"

namespace {

constexpr int kBalls = 500;

class BusyScreen {
 public:
  BusyScreen() {
    gui::UIPackage::SetAssetRoot(std::string(NINEFOLD_SOURCE_DIR) + "/assets/ui");
    gui::GRoot& root = gui::GRoot::inst();
    root.Reset();
    root.SetDesignSize(640, 1136, 1.0f);
    if (gui::UIPackage::AddPackage("Game") != nullptr) {
      std::unique_ptr<gui::GObject> wnd = gui::UIPackage::CreateObject("Game", "GameWnd");
      if (gui::GComponent* com = wnd->AsCom()) {
        if (gui::GObject* boxs = com->FindChild("boxs")) origin_ = boxs->LocalToGlobal({0, 0});
        root.AddChild(std::move(wnd));
      }
    }
    // 80 bricks: rows 1 to 9 full but one tile, hit points 1 to 400.
    std::vector<BoardHarness::Block> blocks;
    for (int row = 1; row <= 9; ++row) {
      for (int col = 0; col < 9; ++col) {
        if (row == 9 && col == 4) continue;
        blocks.push_back({static_cast<short>(col + 9 * row), BlockType::ZfxBlock,
                          1 + (row * 37 + col * 11) % 400});
      }
    }
    harness_.Layout(blocks, kBalls);
    harness_.wnd().blocks.Update();
    for (int i = 0; i < kBalls; ++i) {
      Ball* ball = harness_.wnd().GetBall(i);
      ball->box.visible = true;
      ball->box.pos = {20.0f + static_cast<float>((i * 53) % 600),
                       20.0f + static_cast<float>((i * 97) % 720)};
    }
    canvas_ = engine::Canvas::Create(640, 1136);
  }

  // Every ball moves a little and one brick loses a hit point.
  void Step(int frame) {
    for (int i = 0; i < kBalls; ++i) {
      Ball* ball = harness_.wnd().GetBall(i);
      ball->box.pos.x = 20.0f + static_cast<float>((i * 53 + frame * 3) % 600);
    }
    std::vector<BlockBase*>& list = harness_.wnd().blocks.blocks_list;
    if (HPBlock* hp = BlockMgr::AsHP(list[static_cast<std::size_t>(frame) % list.size()])) {
      hp->HP(hp->HP() > 1 ? hp->HP() - 1 : 400);
    }
    harness_.wnd().blocks.Update();
  }

  // Draws the whole screen: the interface, then the board at its container's place.
  void Draw(bool forceInterface) {
    gui::GRoot::inst().Draw(*canvas_, forceInterface);
    canvas_->Save();
    canvas_->Translate(origin_.x, origin_.y);
    painter_.Draw(*canvas_, View());
    canvas_->Restore();
  }

  BoardView View() { return BoardView::Of(harness_.wnd(), 1.0, false); }
  engine::Canvas& canvas() { return *canvas_; }
  BoardPainter& painter() { return painter_; }
  engine::Vector2 origin() const { return origin_; }

 private:
  GameContext context_;  // first: the board lives in it
  BoardHarness harness_;
  BoardPainter painter_;
  std::unique_ptr<engine::Canvas> canvas_;
  engine::Vector2 origin_{0, 200};
};

void BM_FullFrame(benchmark::State& state) {
  BusyScreen screen;
  screen.Draw(true);
  // NINEFOLD_FRAME_PNG=path keeps a picture of the frame for a look at it.
  if (const char* png = std::getenv("NINEFOLD_FRAME_PNG")) screen.canvas().SavePng(png);
  int frame = 0;
  for (auto _ : state) {
    screen.Step(++frame);
    screen.Draw(true);
    benchmark::DoNotOptimize(screen.canvas().Pixels());
  }
  state.counters["brickBuilds"] = screen.painter().stats().brickBuilds;
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
  BusyScreen screen;
  screen.Draw(true);
  for (auto _ : state) {
    // The host's question; nothing changed, so only the caches are copied.
    const bool changed = screen.painter().Changed(screen.canvas(), screen.View());
    benchmark::DoNotOptimize(changed);
    screen.Draw(false);
  }
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrameSkipped(benchmark::State& state) {
  BusyScreen screen;
  screen.Draw(true);
  for (auto _ : state) {
    // A host that keeps its pixels draws nothing when neither layer changed.
    if (screen.painter().Changed(screen.canvas(), screen.View())) screen.Draw(false);
    benchmark::DoNotOptimize(screen.canvas().Pixels());
  }
}
BENCHMARK(BM_UnchangedFrameSkipped)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
