// The busiest round drawn with its effects: bombs and beams going off among triangles and
// bricks, 300 balls in flight, the floating scores and shards of every broken block, plus the
// victory's confetti and fireworks and the screen bomb's ring, drawn by the board painter on
// the headless canvas (one tick and one frame per iteration). And the sound manager's cost per
// drawn frame with a stream of hits, on SDL's dummy sound driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_context.h"
#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "session/board_harness.h"
#include "session/board_painter.h"
#include "session/game_wnd.h"
#include "ui_framework/sound_mgr.h"

namespace {

void BM_BusiestRoundFrameWithEffects(benchmark::State& state) {
  GameContext context;
  engine::Random::Seed(5);
  BoardHarness h;
  h.LayoutText(kBusiestBoard, 300, 10);
  GameWnd& wnd = h.wnd();
  BoardPainter painter;
  auto canvas = engine::Canvas::Create(640, 828);
  canvas->Translate(0, 20);
  engine::Clock& clock = engine::Clock::inst();
  const Vector2 aim{0.31f, -0.95f};
  h.Launch(aim);
  int t = 0;
  std::int64_t live = 0;
  for (auto _ : state) {
    clock.OnTick();
    if (h.Tick()) {
      h.EndRound(false);
      h.LayoutText(kBusiestBoard, 300, 10);
      h.Launch(aim);
    }
    if (t++ % 60 == 0) {
      const double now = clock.GameTime();
      wnd.Effects().Start(PoolType::Lipao, {320, 40}, {}, 0, now);
      wnd.Effects().Start(PoolType::Firework, {}, {}, 0, now);
      wnd.Effects().Start(PoolType::BomEffect, {320, 368}, {}, 0, now);
    }
    wnd.DrawUpdate(16);
    painter.Draw(*canvas, BoardView::Of(wnd, clock.GameTime(), false));
    live += wnd.Effects().Live();
  }
  state.counters["effects"] =
      benchmark::Counter(static_cast<double>(live) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BusiestRoundFrameWithEffects)->Unit(benchmark::kMillisecond);

void BM_SoundPerFrameWithAStreamOfHits(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Audio& audio = engine::Audio::inst();
  audio.SetFolder(std::string(NINEFOLD_SOURCE_DIR) + "/assets/sounds");
  if (!audio.Open()) {
    state.SkipWithError("no sound device");
    return;
  }
  {
    SoundMgr sound;
    int frame = 0;
    for (auto _ : state) {
      // One frame at 60 per second: one fixed step, hits every step, a bomb now and then.
      sound.isHitSound = true;
      sound.isShandianSound = frame % 7 == 0;
      sound.isZhaDanSound = frame % 30 == 0;
      sound.PlayAudio();
      sound.Update(16);
      ++frame;
    }
    state.counters["started"] = static_cast<double>(audio.Started());
  }
  audio.Close();
}
BENCHMARK(BM_SoundPerFrameWithAStreamOfHits)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
