// Cost of one interface frame with the package of the game: a window that animates (the
// splash playing "show", redrawn every frame) and one in which nothing changed (the cached
// layers composited over the frame).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/canvas.h"
#include "gui/groot.h"
#include "gui/transition.h"
#include "gui/ui_package.h"
#include "ui/wnd_registry.h"

namespace {

void Setup() {
  gui::UIPackage::SetAssetRoot(std::string(NINEFOLD_SOURCE_DIR) + "/assets/ui");
  gui::UIPackage::AddPackage("Game");
  gui::GRoot::inst().Reset();
  gui::GRoot::inst().SetDesignSize(640, 1136, 1.0f);
  UIBase::offxy = {320, 568};
}

void BM_AnimatingWindowFrame(benchmark::State& state) {
  Setup();
  PlainWnd splash("SplashWnd");
  splash.Act("show")->Play(nullptr, -1);
  auto canvas = engine::Canvas::Create(640, 1136);
  for (auto _ : state) {
    gui::GRoot::inst().Advance(0.016f);
    gui::GRoot::inst().Draw(*canvas);
    benchmark::DoNotOptimize(canvas->Pixels());
  }
}
BENCHMARK(BM_AnimatingWindowFrame)->Unit(benchmark::kMillisecond);

void BM_UnchangedWindowFrame(benchmark::State& state) {
  Setup();
  PlainWnd splash("SplashWnd");
  gui::Transition* show = splash.Act("show");
  show->Play();
  // Stopped while the whole picture shows (the end of "show" fades it out).
  for (int i = 0; i < 90; ++i) gui::GRoot::inst().Advance(0.016f);
  show->Stop(false);
  auto canvas = engine::Canvas::Create(640, 1136);
  gui::GRoot::inst().Draw(*canvas);
  for (auto _ : state) {
    gui::GRoot::inst().Advance(0.016f);
    gui::GRoot::inst().Draw(*canvas);
    benchmark::DoNotOptimize(canvas->Pixels());
  }
}
BENCHMARK(BM_UnchangedWindowFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
