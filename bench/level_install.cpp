// From the end of a download to the new level set in use: the answer of the level file
// arriving, its check, the atomic write of the cache file, the read back and the level set
// replaced (the shipped 1,000 levels, packed as the content server serves them).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/asset_pack.h"
#include "engine/data_folder.h"
#include "platform/download_json.h"
#include "session/lv_data.h"
#include "session/lv_unit.h"

namespace {

// Answers every request with the packed level file at once.
class ReadyTransport : public DownloadTransport {
 public:
  explicit ReadyTransport(const std::string& body) : body_(body) {}
  void Get(const std::string&, std::function<void(HttpAnswer)> done) override {
    done(HttpAnswer{true, body_});
  }

 private:
  const std::string& body_;
};

void BM_DownloadToLevelSetInUse(benchmark::State& state) {
  const std::string levels =
      engine::ReadFile(NINEFOLD_SOURCE_DIR "/assets/levels/lvdata.json").value_or("");
  const std::string packed = engine::PackAssets({{"lvdata", true, levels}});
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ninefold-install-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  DownloadJson downloader(dir.string(), std::make_unique<ReadyTransport>(packed));
  LvData data(dir.string(), "");
  data.links.updateSumLevels = [](int) {};
  std::size_t installed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The request was answered; what is timed starts when the frame delivers that answer.
    DownloadJson::DownJson(
        "http://content.example/BrickData/lvdata",
        [&](const std::string& stored) {
          if (stored.empty()) return;
          DownloadJson::LoadABJson("file://" + (dir / LvData::kLevelCache).string(),
                                   [&](const std::string& text) {
                                     if (data.UpdateLv(text)) installed = data.LvDatas.size();
                                   });
        },
        LvData::kLevelCache,
        [](const std::string& text) { return ParseLevelFile(text).has_value(); });
    state.ResumeTiming();
    while (downloader.Pending() > 0) downloader.Update();
  }
  state.counters["levels"] = static_cast<double>(installed);
  state.counters["bytes"] = static_cast<double>(packed.size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DownloadToLevelSetInUse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
