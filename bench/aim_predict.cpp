// Cost of one aim-guide update at a touch move: the golden aim (three segments of the real
// path, bounded by its 1,000 steps of 2 ms) over a board of bricks and over an empty board (the
// longest paths), and the plain guide.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/game_context.h"
#include "progress/my_data.h"
#include "session/aim_guide.h"
#include "session/board_harness.h"
#include "session/game_wnd.h"

namespace {

// Rows 4 to 8 of bricks with gaps, and ten balls at the launch point.
void LayBoard(BoardHarness& h) {
  std::vector<BoardHarness::Block> blocks;
  for (int row = 4; row <= 8; ++row) {
    for (int col = 0; col < 9; ++col) {
      if ((row + col) % 3 == 0) continue;
      blocks.push_back({static_cast<short>(col + 9 * row), BlockType::ZfxBlock, 20});
    }
  }
  h.Layout(blocks, 10);
}

void Aim(benchmark::State& state, int goldenAims, bool bricks = true) {
  GameContext context;
  BoardHarness h;
  if (bricks) {
    LayBoard(h);
  } else {
    h.Layout({}, 10);
  }
  Guidelines guide;
  guide.Start(h.wnd());
  MyData::openTarget = goldenAims;
  const auto walls = h.wnd().wallMgr.GetBlock();
  const Vector2 from = h.wnd().LaunchPoint();
  long steps = 0;
  long updates = 0;
  int k = 0;
  for (auto _ : state) {
    // The finger sweeps across the board as a drag would.
    const float x = -300.0f + static_cast<float>((k++ * 7) % 600);
    const Vector2 dir = guide.Drawing(from, {x, -400.0f}, walls);
    benchmark::DoNotOptimize(dir);
    steps += guide.LastSteps();
    ++updates;
  }
  guide.DrawEnd();
  MyData::openTarget = 0;
  state.counters["steps"] = updates > 0 ? static_cast<double>(steps) / updates : 0.0;
}

void BM_GoldenAim(benchmark::State& state) {
  Aim(state, 5);
}
BENCHMARK(BM_GoldenAim)->Unit(benchmark::kMicrosecond);

// An empty board: the path runs to the top wall and all the way back, near the step bound.
void BM_GoldenAimLongPath(benchmark::State& state) {
  Aim(state, 5, false);
}
BENCHMARK(BM_GoldenAimLongPath)->Unit(benchmark::kMicrosecond);

void BM_PlainGuide(benchmark::State& state) {
  Aim(state, 0);
}
BENCHMARK(BM_PlainGuide)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
