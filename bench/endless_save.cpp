// The endless mode's saved game: the cost of one save of a busy board to the settings store on
// disk, of one resume from it, and the bytes written per round (a save every ninth row).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_context.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "session/lv_data.h"

namespace {

// A profile over a store file, and an endless game some rounds in.
struct EndlessScene {
  GameContext context;  // first: the profile and the game live in it
  EndlessScene() {
    dir = std::filesystem::temp_directory_path() / ("ninefold-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::SettingsStore::SetInstance(engine::SettingsStore::Open((dir / "settings.db").string()));
    engine::Random::Seed(5);
    MyData::_GameModel = GameModel::EndLess;
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    data = std::make_unique<LvData>("/nonexistent", "");
    game = std::make_unique<GameWnd>();
    game->SelectLv(1);
    // Eight rounds without a shot: eight rows on the board.
    for (int r = 0; r < 8 && !game->IsFail(); ++r) game->DownBoxing(true);
    profile->_Lv_Score = 12345;
  }
  ~EndlessScene() {
    game.reset();
    data.reset();
    profile.reset();
    engine::SettingsStore::SetInstance(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::unique_ptr<MyData> profile;
  std::unique_ptr<LvData> data;
  std::unique_ptr<GameWnd> game;
};

// Bytes of one saved game: the four integers and the two texts.
std::size_t SavedBytes() {
  engine::SettingsStore& store = engine::SettingsStore::inst();
  return 4 * sizeof(int) + store.GetString("BlockTypeArr").size() +
         store.GetString("BlockNumArr").size();
}

void BM_EndlessSave(benchmark::State& state) {
  EndlessScene scene;
  for (auto _ : state) scene.game->SaveEndless(2);
  const double bytes = static_cast<double>(SavedBytes());
  state.counters["bytes_per_save"] = bytes;
  // The block manager saves at every ninth model row, and one row enters per round.
  state.counters["bytes_per_round"] = bytes / 9.0;
  state.counters["blocks"] = static_cast<double>(scene.game->blocks.blocks_list.size());
}
BENCHMARK(BM_EndlessSave)->Unit(benchmark::kMicrosecond);

void BM_EndlessResume(benchmark::State& state) {
  EndlessScene scene;
  scene.game->SaveEndless(2);
  for (auto _ : state) {
    // A start of the mode after a restart: the saved game read from the store, then the
    // counter, score, balls and board rebuilt from it.
    scene.profile->InitEndLess();
    scene.game->NextLevel(false, false);
    benchmark::DoNotOptimize(scene.game->blocks.blocks_list.size());
  }
  state.counters["blocks"] = static_cast<double>(scene.game->blocks.blocks_list.size());
}
BENCHMARK(BM_EndlessResume)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
