// Reading the version from a store page as large as a download may be (8 MiB), shaped to be
// the worst for the search: many blocks that open and never close on their line.
#include "platform/store_version.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string HostilePage() {
  std::string page;
  const std::string open = "AF_initDataCallback(包含廣告 [[[\"1.";
  while (page.size() < (8u << 20)) page += open;
  page += "\nAF_initDataCallback(包含廣告 [[[\"2.5\"]],)";
  return page;
}

void BM_StorePageParse(benchmark::State& state) {
  const std::string page = HostilePage();
  for (auto _ : state) benchmark::DoNotOptimize(store_version::Parse(page));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_StorePageParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
