// Whole levels of the shipped set played headless on the game screen by the autoplay bot,
// through touches as a player would: the logic ticks per second of real time, with the bot's
// thinking counted in (its simulated ticks are reported apart).
#include <benchmark/benchmark.h>

#include <memory>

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
  LvData data{"/nonexistent", ""};
  std::unique_ptr<MyData> profile;
  std::unique_ptr<GameWnd> wnd;

  Game() {
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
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
    while (!wnd->_IsGameOver && !wnd->_IsFail && wnd->CtlIndex < 200) {
      input.Dispatch(wnd.get());
      engine::Clock::inst().OnTick();
      wnd->Update(16);
      ++ticks;
      if (wnd->CanCtl() && !wnd->backPanelVisible && !wnd->isStopTime && !wnd->_IsGameOver &&
          !wnd->_IsFail) {
        const engine::Vector2 at =
            AutoAim::TouchFor(wnd->endDot, bot.Choose(*wnd)) + wnd->boxs.origin;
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
    rounds += game.wnd->CtlIndex;
  }
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  state.counters["bot ticks/s"] =
      benchmark::Counter(static_cast<double>(thought), benchmark::Counter::kIsRate);
  state.counters["rounds"] =
      benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelPlayedByBot)->Arg(2)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
