// Settings writes per second: every write is its own committed statement on the store file.
#include "engine/settings_store.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWrites = 10000;

class TempFolder {
 public:
  // mkdtemp writes the folder's real name over the XXXXXX, so it needs the string's own writable
  // buffer.
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ninefold-bench-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  // The error_code overload is used because a throw out of a destructor would end the program.
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// With 200 keys, the 10,000 writes of one iteration hit each key 50 times, so nearly all of them
// replace a stored value.
std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 200; ++i) keys.push_back("LvNum" + std::to_string(i + 1));
  return keys;
}

void BM_SetInt(benchmark::State& state) {
  // The folder is declared before the store, so the store is destroyed first and its file is no
  // longer held when the folder is removed.
  TempFolder folder;
  auto store = engine::SettingsStore::Open(folder.Path() + "/settings.db");
  const auto keys = Keys();
  for (auto _ : state) {
    for (int i = 0; i < kWrites; ++i) store->SetInt(keys[i % keys.size()], i);
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}
// Wall time is measured because waiting for the disk uses no processor time and would be missing
// from the rate.
BENCHMARK(BM_SetInt)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SetString(benchmark::State& state) {
  TempFolder folder;
  auto store = engine::SettingsStore::Open(folder.Path() + "/settings.db");
  const auto keys = Keys();
  // About the size of a saved endless board.
  const std::string value(400, '1');
  for (auto _ : state) {
    for (int i = 0; i < kWrites; ++i) store->SetString(keys[i % keys.size()], value);
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_SetString)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
