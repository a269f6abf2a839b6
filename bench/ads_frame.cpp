// The per-frame cost of the advert orchestrator polling its seven managers (units loaded and
// idle, the usual state during play), and of queueing one analytics event on disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "ads/tarn_utils_ads.h"
#include "app/game_context.h"
#include "engine/clock.h"
#include "engine/config.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "services/analytics.h"
#include "services/consent_form.h"
#include "services/local_ad_network.h"
#include "services/native_layer.h"

namespace {

void BM_OrchestratorFrame(benchmark::State& state) {
  GameContext context;
  // The consent answer is stored before the form is made, so the warm-up gets past consent without
  // a player.
  engine::SettingsStore::inst().SetString(services::ConsentForm::kStoreKey, "PERSONALIZED");
  engine::Config::inst().Clear();
  AdsData::Load();  // the local network's own ids
  services::LocalAdNetwork primary{services::LocalAdSettings{}};
  services::LocalAdSettings second;
  second.reloadsItself = true;
  services::LocalAdNetwork secondary{second};
  services::ConsentForm consent(engine::SettingsStore::inst(), nullptr);
  services::NativeLayer native({}, {});
  native.SetConsentForm(&consent);
  auto scene = std::make_unique<engine::Scene>();
  AdServices ads;
  ads.primary = &primary;
  ads.secondary = &secondary;
  ads.native = &native;
  scene->CreateObject("ads").AddComponent<TarnUtilsAds>(ads);
  TarnUtilsAds::OnShowBannerBtm();
  // Past consent, every unit loaded.
  for (int i = 0; i < 300; ++i) {
    // 300 frames of 1/60 s are 5 s of clock time for the units to load. The networks are stepped
    // before the scene, so the orchestrator can see their news in the same frame.
    engine::Clock::inst().BeginFrame(1.0 / 60);
    native.Deliver();
    primary.Update(1.0 / 60);
    secondary.Update(1.0 / 60);
    scene->Frame();
  }
  TarnUtilsAds* orchestrator = TarnUtilsAds::inst;
  for (auto _ : state) {
    // Update is called directly, leaving the scene, the networks and the native layer's delivery
    // out of the measured loop. The clock still advances, so that time passes between polls; its
    // own cost is included.
    engine::Clock::inst().BeginFrame(1.0 / 60);
    orchestrator->Update();
  }
  benchmark::DoNotOptimize(TarnUtilsAds::CanLookVideo());
  // Destroys the component while the networks and the native layer it was given still exist.
  scene.reset();
}
BENCHMARK(BM_OrchestratorFrame);

void BM_AnalyticsAppend(benchmark::State& state) {
  // The process id keeps two benchmark runs at the same time from sharing a folder.
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("ninefold-bench-" + std::to_string(getpid())))
          .string();
  std::filesystem::create_directories(folder);
  services::Analytics::Settings settings;
  settings.queuePath = folder + "/q.jsonl";
  settings.capacity = 1u << 30;  // never full: the append alone
  {
    // The inner scope ends the Analytics object before its folder is deleted.
    services::Analytics analytics(settings, nullptr);
    for (auto _ : state) analytics.Event("level_start", "17");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AnalyticsAppend);

}  // namespace

BENCHMARK_MAIN();
