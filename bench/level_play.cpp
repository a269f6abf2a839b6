// Whole levels of the shipped set played headless on the game screen by the autoplay bot,
// through touches as a player would: whole levels per second of real time and the speed-up
// over real time (game time played per second), with the bot's thinking counted in; logic
// ticks per second, and the bot's simulated ticks apart.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_context.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "session/auto_aim.h"
#include "session/game_wnd.h"
#include "session/lv_data.h"

namespace {

struct Game {
  GameContext context;  // first: the game state below lives in it
  LvData data{"/nonexistent", ""};
  std::unique_ptr<MyData> profile;
  std::unique_ptr<GameWnd> wnd;

  Game() {
    data.LoadBuiltInFrom(NINEFOLD_SOURCE_DIR "/assets");
    MyData::SUM_LV = static_cast<int>(data.LvDatas.size());
    MyData::_GameModel = GameModel::Level;
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    wnd = std::make_unique<GameWnd>();
  }
  ~Game() {
    wnd.reset();
    profile.reset();
  }

  // Plays `level` to its end (or 200 rounds); the logic ticks it took.
  std::int64_t Play(int level, AutoAim& bot) {
    engine::Random::Seed(5);
    engine::Clock::inst().Reset();
    engine::Input& input = engine::Input::inst();
    input.Reset();
    wnd->SelectLv(level);
    std::int64_t ticks = 0;
    while (!wnd->IsGameOver() && !wnd->IsFail() && wnd->Launches() < 200) {
      input.Dispatch(wnd.get());
      engine::Clock::inst().OnTick();
      wnd->Update(16);
      ++ticks;
      if (wnd->CanCtl() && !wnd->BackPanelVisible() && !wnd->IsStopTime() && !wnd->IsGameOver() &&
          !wnd->IsFail()) {
        const engine::Vector2 at =
            AutoAim::TouchFor(wnd->LaunchPoint(), bot.Choose(*wnd)) + wnd->Boxs().origin;
        input.Push({0, engine::TouchPhase::Began, at});
        input.Push({0, engine::TouchPhase::Ended, at});
      }
    }
    return ticks;
  }
};

void BM_LevelPlayedByBot(benchmark::State& state) {
  Game game;
  const int level = static_cast<int>(state.range(0));
  std::int64_t ticks = 0;
  std::int64_t thought = 0;
  int rounds = 0;
  for (auto _ : state) {
    AutoAim bot;
    ticks += game.Play(level, bot);
    thought += bot.ticks();
    rounds += game.wnd->Launches();
  }
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  state.counters["bot ticks/s"] =
      benchmark::Counter(static_cast<double>(thought), benchmark::Counter::kIsRate);
  state.counters["rounds"] =
      benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kAvgIterations);
  state.counters["levels/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // A tick is 16 ms of game time: seconds of game time per second of real time.
  state.counters["x real time"] =
      benchmark::Counter(static_cast<double>(ticks) * 0.016, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelPlayedByBot)
    ->Arg(2)
    ->Arg(10)
    ->Arg(40)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
