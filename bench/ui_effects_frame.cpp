// The interface's effects at their busiest: the falling fireworks over the result screen with
// its three star bursts, a firefly and the shop's sparkle restarted now and then, advanced and
// drawn on a headless canvas of the design's size (one drawn frame per iteration).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/canvas.h"
#include "ui_framework/ui_effects.h"
#include "ui_framework/ui_effects_draw.h"

namespace {

void BM_InterfaceEffectsFrame(benchmark::State& state) {
  UiEffects& effects = UiEffects::inst();
  effects.Clear();
  UiEffectLayer layer;
  auto canvas = engine::Canvas::Create(640, 1136);
  effects.Start(PoolType::Firework, layer, {}, {640, 1136});
  UiEffects::Handle fly = 0;
  int frame = 0;
  for (auto _ : state) {
    if (frame % 60 == 0) {
      for (float x : {200.0f, 320.0f, 440.0f}) effects.Start(PoolType::StarEffect, layer, {x, 380});
      effects.Start(PoolType::BlockEffect, layer, {320, 600}, {50, 50});
      if (!effects.Restart(fly, {80, 1086})) {
        fly = effects.Start(PoolType::Effect_firefly, layer, {80, 1086});
      }
    }
    ++frame;
    effects.Advance(0.016f);
    effects.ForEachOn(layer, [&](const UiEffect& e) {
      DrawUiEffect(*canvas, e, static_cast<float>(effects.Now() - e.start));
    });
  }
  state.counters["effects"] = effects.InUse();
  effects.Clear();
}
BENCHMARK(BM_InterfaceEffectsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
