// Painted play: a level played by the bot headless with every frame drawn as a window would
// draw it (the board, the game screen with its labels and buttons, the overlay), from start to
// result. Reports the drawing time per frame (median and 95th percentile) over the frames of the
// game; the ticks and the bot's thinking are not counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/flags.h"
#include "app/game_context.h"
#include "app/run.h"
#include "engine/canvas.h"
#include "engine/headless_backend.h"
#include "tests/support/test_util.h"

namespace {

// Times each frame from the start of its drawing to its end.
class TimingBackend : public engine::HeadlessBackend {
 public:
  engine::Canvas* BeginFrame() override {
    start_ = std::chrono::steady_clock::now();
    return HeadlessBackend::BeginFrame();
  }
  void EndFrame() override {
    HeadlessBackend::EndFrame();
    const auto end = std::chrono::steady_clock::now();
    frames.push_back(std::chrono::duration<double, std::milli>(end - start_).count());
  }
  std::vector<double> frames;  // ms

 private:
  std::chrono::steady_clock::time_point start_;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void BM_PaintedPlay(benchmark::State& state) {
  std::vector<double> frames;
  for (auto _ : state) {
    GameContext context;
    testsupport::TempDir data;
    TimingBackend backend;
    AppOptions options;
    options.headless = true;
    options.level = state.range(0);
    options.autoplay = true;
    options.noAds = true;
    options.seed = 1;
    options.dataDir = data.Path();
    options.maxTicks = 3000;
    // A screenshot at the end makes the headless run paint every frame.
    options.screenshot = data.Path() + "/last.png";
    RunApp(options, &backend);  // prints the game's result line
    frames.insert(frames.end(), backend.frames.begin(), backend.frames.end());
  }
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p95_ms"] = Percentile(frames, 0.95);
}
BENCHMARK(BM_PaintedPlay)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
