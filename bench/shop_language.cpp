// Switching the interface language with every window of the program open (each relabels
// itself and its list items), and drawing the shop's page of ball skins.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "engine/canvas.h"
#include "engine/settings_store.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "platform/language_setting.h"
#include "progress/my_data.h"
#include "progress/time_mgr.h"
#include "ui/shop_wnd.h"
#include "ui/wnd_registry.h"

namespace {

struct Interface {
  Interface() {
    gui::UIPackage::SetAssetRoot(std::string(NINEFOLD_SOURCE_DIR) + "/assets/ui");
    gui::UIPackage::AddPackage("Game");
    gui::GRoot::inst().Reset();
    gui::GRoot::inst().SetDesignSize(640, 1136, 1.0f);
    UIBase::offxy = {320, 568};
    profile._Start();
  }
  ~Interface() { gui::GRoot::inst().Reset(); }
  GameContext context;  // first: the profile and the timers live in it
  TimeMgr timers{0.0};
  MyData profile{0.0};
};

void BM_SwitchLanguageWithEveryWindowOpen(benchmark::State& state) {
  Interface ui;
  std::vector<std::unique_ptr<UIBase>> windows;
  for (const WndEntry& entry : WndRegistry::All()) windows.push_back(entry.open());
  auto canvas = engine::Canvas::Create(640, 1136);
  std::size_t next = 0;
  for (auto _ : state) {
    LanguageSetting::UseForRun(LanguageSetting::Lge[next++ % LanguageSetting::Lge.size()]);
    UIBase::InitLanguageAll();
    // The frame after the switch lays every changed text out again.
    gui::GRoot::inst().Advance(0.016f);
    gui::GRoot::inst().Draw(*canvas);
    benchmark::DoNotOptimize(canvas->Pixels());
  }
  state.counters["windows"] = static_cast<double>(windows.size());
  windows.clear();
}
BENCHMARK(BM_SwitchLanguageWithEveryWindowOpen)->Unit(benchmark::kMillisecond);

void BM_DrawShopSkinPage(benchmark::State& state) {
  Interface ui;
  ShopWnd shop(3, ShopWnd::kSkinsPage);
  auto canvas = engine::Canvas::Create(640, 1136);
  for (int i = 0; i < 60; ++i) gui::GRoot::inst().Advance(0.016f);  // the open effect ends
  gui::GList* list = shop.Wnd->GetList("ballList");
  float pos = 0;
  for (auto _ : state) {
    // Scrolled a little every frame: new cards are rendered and every card drawn.
    pos = pos > 2000.0f ? 0.0f : pos + 37.0f;
    list->SetScrollPos(pos);
    gui::GRoot::inst().Advance(0.016f);
    gui::GRoot::inst().Draw(*canvas);
    benchmark::DoNotOptimize(canvas->Pixels());
  }
}
BENCHMARK(BM_DrawShopSkinPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
