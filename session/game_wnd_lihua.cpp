// The falling fireworks that celebrate a cleared level over its result screen.
#include "engine/context.h"
#include "engine/screen.h"
#include "gui/timers.h"
#include "progress/time_mgr.h"
#include "session/game_wnd.h"
#include "ui_framework/sound_mgr.h"
#include "ui_framework/ui_effects.h"

namespace {

// Counts the stops, so that a start delayed past a stop does not run.
std::uint32_t g_lihuaStops = 0;

engine::ValueSlot<std::uint32_t> stopsSlot{g_lihuaStops};
engine::ValueSlot<std::uint32_t> louyanSlot{GameWnd::_louyan};
engine::ValueSlot<std::shared_ptr<TimeEvent>> lihuaEventSlot{GameWnd::lihuaEvent};

}  // namespace

void GameWnd::PlayFireworkSound() {
  if (inst != nullptr && inst->soundMgr) inst->soundMgr->Yanhua();
}

void GameWnd::StartLihuaLater() {
  // The pending start keeps the stop count it was made under. If it was 3 and ResetLihua has since
  // raised it to 4, the callback finds a mismatch and starts nothing.
  const std::uint32_t stops = g_lihuaStops;
  gui::Timers::CallLater(kLihuaDelay, [stops] {
    if (stops == g_lihuaStops) LihuaLuoxia();
  });
}

void GameWnd::LihuaLuoxia() {
  // A repeated call while the sound event exists adds no second one, so the sounds do not double
  // up.
  if (lihuaEvent == nullptr) {
    lihuaEvent = TimeMgr::AddInterEvent([](int, float) { PlayFireworkSound(); }, kLihuaEveryMs, -1);
    PlayFireworkSound();
  }
  UiEffects& effects = UiEffects::inst();
  // The handle in _louyan allows one live firework at a time and lets ResetLihua return it.
  if (effects.Live(_louyan) || links.fireworksLayer == nullptr) return;
  if (UiEffectLayer* layer = links.fireworksLayer()) {
    const engine::Vector2 size{static_cast<float>(engine::Screen::kDesignWidth),
                               static_cast<float>(engine::Screen::kDesignHeight)};
    _louyan = effects.Start(PoolType::Firework, *layer, {0, 0}, size);
  }
}

void GameWnd::ResetLihua() {
  // Counted even when nothing is playing yet, since a delayed start may still be waiting.
  ++g_lihuaStops;
  UiEffects::inst().Return(_louyan);
  if (lihuaEvent != nullptr) {
    lihuaEvent->Destroy();
    lihuaEvent.reset();
  }
}
