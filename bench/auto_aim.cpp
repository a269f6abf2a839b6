// The autoplay bot's thinking: one choice of direction on boards of growing size (every
// candidate volley played to its landing on a private board), and one simulated volley.
#include "session/auto_aim.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_context.h"
#include "engine/settings_store.h"
#include "progress/my_data.h"

namespace {

// Rows 4 up to 4 + rows - 1 filled but for every third tile, numbers growing upwards.
AimBoard Board(int rows, int balls) {
  AimBoard board;
  board.balls = balls;
  for (int row = 4; row < 4 + rows; ++row) {
    for (int col = 0; col < 9; ++col) {
      if ((col + row) % 3 == 0) continue;
      const int hp = 5 * row;
      board.blocks.push_back({static_cast<short>(col + 9 * row), BlockType::ZfxBlock, hp, hp});
    }
  }
  return board;
}

struct Profile {
  Profile() {
    MyData::_GameModel = GameModel::Level;
    profile = std::make_unique<MyData>(0.0);
    profile->_Level = 100;
  }
  GameContext context;  // first: the profile lives in it
  std::unique_ptr<MyData> profile;
};

void BM_Choose(benchmark::State& state) {
  Profile p;
  const AimBoard board = Board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::int64_t volleys = 0;
  std::int64_t ticks = 0;
  for (auto _ : state) {
    AutoAim bot;
    benchmark::DoNotOptimize(bot.Choose(board));
    volleys += bot.volleys();
    ticks += bot.ticks();
  }
  state.counters["volleys"] =
      benchmark::Counter(static_cast<double>(volleys), benchmark::Counter::kAvgIterations);
  state.counters["sim ticks/s"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Choose)->Args({2, 10})->Args({4, 30})->Args({6, 60})->Unit(benchmark::kMillisecond);

void BM_OneVolley(benchmark::State& state) {
  Profile p;
  const AimBoard board = Board(4, static_cast<int>(state.range(0)));
  AutoAim bot;
  for (auto _ : state) benchmark::DoNotOptimize(bot.Try(board, {0.3f, -0.95f}));
}
BENCHMARK(BM_OneVolley)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
