// The local games service's leaderboards with 100,000 rival scores: a rank look-up, the page
// around the player, and a new best of the player climbing a few places.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/score_book.h"
#include "services/local_games_service.h"

namespace {

constexpr int kRivals = 100000;

std::unique_ptr<services::LocalGamesService> MakeService() {
  services::LocalGamesOptions o;
  o.rivals = kRivals;
  o.answerFrames = 1;
  o.boards = {{"endless", "BoardEndless", 5000}};
  auto service = std::make_unique<services::LocalGamesService>(nullptr, o);
  service->SignIn(false, nullptr);
  service->Pump();
  service->Pump();
  service->SubmitScore("endless", 5000);
  return service;
}

services::LocalGamesService& Service() {
  static std::unique_ptr<services::LocalGamesService> service = MakeService();
  return *service;
}

void BM_RankLookup(benchmark::State& state) {
  services::LocalGamesService& service = Service();
  std::int64_t value = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(service.RankOf("endless", value));
    value = (value * 7919 + 13) % 20000;
  }
  state.counters["entries"] = service.EntryCount("endless");
}
BENCHMARK(BM_RankLookup);

void BM_PageAroundThePlayer(benchmark::State& state) {
  services::LocalGamesService& service = Service();
  for (auto _ : state) {
    const services::LeaderboardPage page = service.PageAt("endless", kRivals / 2, 25);
    benchmark::DoNotOptimize(page.entries.data());
  }
}
BENCHMARK(BM_PageAroundThePlayer);

void BM_NewBestClimbs(benchmark::State& state) {
  services::LocalGamesService& service = Service();
  std::int64_t best = *service.BestOf("endless");
  for (auto _ : state) service.SubmitScore("endless", ++best);
}
BENCHMARK(BM_NewBestClimbs)->Iterations(2000);

// The first use of a board: the field of 100,000 rivals made, stored and sorted.
void BM_FieldMadeAndStored(benchmark::State& state) {
  for (auto _ : state) {
    services::LocalGamesOptions o;
    o.rivals = kRivals;
    services::LocalGamesService service(engine::ScoreBook::Open(""), o);
    benchmark::DoNotOptimize(service.EntryCount("endless"));
  }
}
BENCHMARK(BM_FieldMadeAndStored)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
