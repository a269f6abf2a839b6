// The level validator as the level designers run it: every 20th level of the shipped set at
// 5 seeds with the exact bot and the player model, in 2 processes and in one per core, as wall
// time (the program is started as it is from the command line). The whole set is the same run
// without --every: about twenty times as long.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

const std::string kTool = std::string(NINEFOLD_BINARY_DIR) + "/tools/level_check";

void BM_LevelCheck(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const std::string command =
      kTool + " --every 20 --seeds 5 --jobs " + std::to_string(jobs) + " --quiet > /dev/null 2>&1";
  if (access(kTool.c_str(), X_OK) != 0) {
    state.SkipWithError("build the level_check tool first");
    return;
  }
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("level_check failed");
      return;
    }
  }
  state.counters["levels"] = 50;
  state.counters["processes"] = jobs;
}

}  // namespace

BENCHMARK(BM_LevelCheck)
    ->Arg(2)
    ->Arg(static_cast<int>(std::max(2u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK_MAIN();
