/*
 * Runs a daily prize wheel with a free turn and then one more after a video. UpdateTime compares
 * the local day with _Day and opens the window; SetRotate picks the angle, pays the prize and
 * stores the day before the animation starts; ShowImg and UpdateBtn then present the prize and
 * free the interface. COUNT tells which turn is open, spinning_ blocks a second one meanwhile, and
 * g_pendingDay carries the day until a turn or the close stores it. Callbacks of the turn, the
 * video and the close check a life token first, since the window may be gone.
 */
#include "ui/zhuan_pan_wnd.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/timers.h"
#include "gui/transition.h"
#include "gui/tween.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "progress/device_clock.h"
#include "progress/my_data.h"
#include "progress/time_mgr.h"
#include "ui/held_window.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/sound_mgr.h"

namespace {

ScreenLinks& Links() {
  return ScreenLinks::inst();
}

HeldWindow<std::unique_ptr<ZhuanPanWnd>> heldWindow;
engine::PointerSlot<ZhuanPanWnd> instSlot{ZhuanPanWnd::_inst};

std::unique_ptr<ZhuanPanWnd>& Held() {
  return heldWindow.Get();
}

// The day granted in this run but not yet stored: stored with the free spin or the close.
std::int32_t g_pendingDay = 0;

// Each context checks the day afresh, as a new run would.
engine::ValueSlot<int> checkTicksSlot{ZhuanPanWnd::_UpdateTime};
engine::ValueSlot<bool> canRotateSlot{ZhuanPanWnd::_CanRotate};
engine::ValueSlot<std::int32_t> daySlot{ZhuanPanWnd::_Day};
engine::ValueSlot<std::int32_t> pendingDaySlot{g_pendingDay};

float Reduce(float r) {
  float m = std::fmod(r, 360.0f);
  if (m < 0) m += 360.0f;
  return m;
}

void SetShown(gui::GObject* o, bool shown) {
  if (o != nullptr) o->SetVisible(shown);
}

void StorePendingDay() {
  if (g_pendingDay == 0) return;
  ZhuanPanWnd::SetDay(g_pendingDay);
  g_pendingDay = 0;
}

}  // namespace

// Numbers the local calendar day by adding the zone offset before dividing. At UTC+2, 23:30 UTC on
// day 100 is 8,724,600 + 7,200 = 8,731,800 s, which gives day 101.
std::int32_t ZhuanPanWnd::Today() {
  const std::time_t now = static_cast<std::time_t>(DeviceClock::Now());
  std::tm local{};
  localtime_r(&now, &local);
  const std::int64_t localSeconds = static_cast<std::int64_t>(now) + local.tm_gmtoff;
  return static_cast<std::int32_t>(localSeconds / 86400);
}

std::int64_t ZhuanPanWnd::NextFreeSpin() {
  InitDay();
  const std::int32_t today = Today();
  if (_Day == 0 || _Day < today) return 0;
  const std::time_t now = static_cast<std::time_t>(DeviceClock::Now());
  std::tm local{};
  localtime_r(&now, &local);
  const std::int64_t localSeconds = static_cast<std::int64_t>(now) + local.tm_gmtoff;
  // Seconds to the midnight that ends _Day. With _Day 101 and local time 8,731,800 s this is 102 *
  // 86400 - 8,731,800 = 81,000, shown as 22:30:00.
  return (static_cast<std::int64_t>(_Day) + 1) * 86400 - localSeconds;
}

std::string ZhuanPanWnd::NextSpinText(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char clock[32];
  // Hours are not wrapped at 24, so 90,000 s reads 25:00:00.
  std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  std::string text = ScreenText("NextSpin");
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, clock);
  return text;
}

void ZhuanPanWnd::InitDay() {
  // Zero means no day is known yet. Once _Day is set the store is not read again, so _Day may run
  // ahead of the stored day.
  if (_Day == 0) _Day = engine::SettingsStore::inst().GetInt(kDayKey, 0);
}

void ZhuanPanWnd::SetDay(std::int32_t d) {
  engine::SettingsStore::inst().SetInt(kDayKey, d);
}

void ZhuanPanWnd::Reset() {
  _UpdateTime = 64000;
  _CanRotate = false;
  _Day = 0;
  g_pendingDay = 0;
  DropHeld();
}

void ZhuanPanWnd::DropHeld() {
  Held().reset();
}

void ZhuanPanWnd::UpdateTime(int tick) {
  _UpdateTime += tick;
  // Once a spin is offered, _CanRotate ends the checks until it is cleared, as Reset does.
  if (_CanRotate || _UpdateTime <= kCheckTicks) return;
  _UpdateTime = 0;
  InitDay();
  const std::int32_t d = Today();
  // A stored day far ahead of today was stored under a clock set forward: it counts as
  // yesterday, once (a day just ahead gives nothing until it comes).
  const bool farAhead = static_cast<std::int64_t>(_Day) - d > DeviceClock::kDaysBackTolerated;
  if (farAhead) {
    engine::Log::Error("wheel: the stored day " + std::to_string(_Day) + " lies after today " +
                       std::to_string(d) + " (the clock was set forward); it counts as yesterday");
  }
  if (_Day == 0 || _Day < d || farAhead) {
    _CanRotate = true;
    // _Day moves at once, but the store waits for StorePendingDay. A run that ends before a turn
    // or a close leaves the old day stored, and the next run offers the spin again.
    _Day = d;
    g_pendingDay = d;
    Held() = std::make_unique<ZhuanPanWnd>();
  } else {
    _CanRotate = false;
  }
}

ZhuanPanWnd::ZhuanPanWnd() {
  Init("ZhuanPanWnd");
  _inst = this;
  if (Wnd == nullptr) return;
  Links().OnShowBannerBtm();
  _Panel = Wnd->GetCom("panel");
  if (_Panel == nullptr) return;
  _Zizheng = _Panel->GetChild("zizheng");
  for (int i = 0; i < 6; ++i) img6[i] = _Panel->GetChild("i" + std::to_string(i));
  _SpinBtn = _Panel->GetChild("SpinBtn");
  _LookSpinBtn = _Panel->GetChild("LookSpinBtn");
  _CloseBtn = _Panel->GetChild("CloseBtn");
  smallcloseBtn = _Panel->GetChild("smallcloseBtn");
  _NextTime = _Panel->GetChild("nextTime");
  if (_SpinBtn != nullptr) _SpinBtn->onClick.Add([this](gui::EventContext&) { OnClick(); });
  if (_LookSpinBtn != nullptr) {
    _LookSpinBtn->onClick.Add([this](gui::EventContext&) { OnLookSpin(); });
  }
  for (gui::GObject* b : {_CloseBtn, smallcloseBtn}) {
    if (b != nullptr) b->onClick.Add([this](gui::EventContext& ctx) { close(&ctx); });
  }
  SetShown(_LookSpinBtn, false);
  SetShown(_CloseBtn, false);
  CloseImg6();
  InitLight();
  _time = TimeMgr::AddInterEvent(
      [this](int, float) {
        LightUpdate();
        ShowNextSpin();
      },
      1000, -1);
  _CloseEff = Act("Close");
  ShowNextSpin();
}

void ZhuanPanWnd::ShowNextSpin() {
  if (_NextTime == nullptr) return;
  // While the free spin is offered there is nothing to wait for.
  const bool waiting = COUNT <= 0;
  SetShown(_NextTime, waiting);
  if (waiting) _NextTime->SetText(NextSpinText(NextFreeSpin()));
}

ZhuanPanWnd::~ZhuanPanWnd() {
  if (_time) _time->Destroy();
  // When Held() is reassigned, the new window has set _inst before the old one is destroyed, so
  // the old one must leave it alone.
  if (_inst == this) _inst = nullptr;
  // The turn's callbacks do nothing once the window is gone, so the loop sound and the refused
  // touches end here.
  if (spinning_) {
    SoundMgr::RotateStop();
    gui::GRoot::inst().SetTouchable(true);
  }
}

// Six sectors of 60 degrees: 2690 reduces to 170 and gives sector 2, -30 reduces to 330 and gives
// 5. The clamp catches a tiny negative angle that rounds to 360.
int ZhuanPanWnd::SectorOf(float r) {
  const int s = static_cast<int>(Reduce(r) / 60.0f);
  return s < 0 ? 0 : (s > 5 ? 5 : s);
}

// Sectors 0, 2 and 4 each add one to a counter in MyData; 1, 3 and 5 pay the coins of their
// kPrizes row. The sector must be 0 to 5, as SectorOf answers.
void ZhuanPanWnd::Grant(int sector) {
  MyData* p = MyData::inst;
  if (p == nullptr) return;
  switch (sector) {
    case 0:
      p->SetTaotaoNum(p->TaotaoNum() + 1);
      break;
    case 2:
      p->SetBomNum(p->BomNum() + 1);
      break;
    case 4:
      p->SetOneLineNum(p->OneLineNum() + 1);
      break;
    default:
      p->SetReward(kPrizes[sector].coins);
      break;
  }
}

void ZhuanPanWnd::InitLight() {
  if (_Panel == nullptr) return;
  for (int k = 1; k <= kLights; ++k) {
    gui::GComponent* light = _Panel->GetCom(std::to_string(k));
    lights[k - 1] = light != nullptr ? light->GetController("show") : nullptr;
    if (lights[k - 1] != nullptr) lights[k - 1]->SetSelectedIndex(k % 4);
  }
}

void ZhuanPanWnd::LightUpdate() {
  ++Light_Ding_COUNT;
  for (int i = 0; i < kLights; ++i) {
    // Neighbouring lights sit one page apart: at count 5, lights 0 to 3 show pages 1, 2, 3 and 0.
    if (lights[i] != nullptr) lights[i]->SetSelectedIndex((Light_Ding_COUNT + i) % 4);
  }
}

void ZhuanPanWnd::CloseImg6() {
  for (gui::GObject* img : img6) SetShown(img, false);
}

void ZhuanPanWnd::OnClick() {
  // The free turn needs COUNT above zero, the video turn exactly zero. From 1, the free turn
  // leaves 0 and the video turn -1, which rules out both.
  if (spinning_ || COUNT <= 0) return;
  COUNT -= 1;
  ShowNextSpin();
  SetRotate();
}

void ZhuanPanWnd::OnLookSpin() {
  if (spinning_ || COUNT != 0) return;
  std::weak_ptr<const int> alive = LifeToken();
  // Only a video watched to the end turns the wheel.
  WatchVideo([this, alive](bool watched) {
    // Checked again, since the window or the count may have changed while the video ran.
    if (!watched || alive.expired() || Wnd == nullptr || spinning_ || COUNT != 0) return;
    COUNT -= 1;
    SetRotate();
  });
}

void ZhuanPanWnd::SetRotate() {
  if (_Zizheng == nullptr) return;
  spinning_ = true;
  stopSoundPlayed_ = false;
  gui::GRoot::inst().SetTouchable(false);
  // The turn takes its button out of use where the player sees it, not only for touches.
  for (gui::GObject* button : {_SpinBtn, _LookSpinBtn}) {
    if (button != nullptr) button->SetEnabled(false);
  }
  SetShown(_Img, false);
  const float start = _Zizheng->rotation();
  // Seven to eight full turns on from the resting angle. The sector comes from this target, so the
  // prize paid below is the one the disc stops at: 90 plus 2600 gives 2690, sector 2.
  const float target = start + static_cast<float>(engine::Random::Range(2520, 2880));
  const int sector = SectorOf(target);
  {
    // The prize and the day are the player's before the turn starts.
    engine::SettingsGroup group(engine::SettingsStore::inst());
    Grant(sector);
    // Does nothing on the video turn, as the free turn has already stored the day.
    StorePendingDay();
  }
  SoundMgr::RotatePlay();
  std::weak_ptr<const int> alive = LifeToken();
  gui::GTween::To(start, target, kTurnSeconds)
      .SetTarget(_Zizheng, gui::TweenProp::Rotation)
      .OnUpdate([this, alive](gui::GTweener& t) {
        if (alive.expired()) return;
        CloseImg6();
        SetShown(img6[SectorOf(t.value())], true);
      })
      .OnComplete([this, alive, target] {
        if (alive.expired() || _Zizheng == nullptr) return;
        // Brought back under 360, so angles do not grow from turn to turn and lose float
        // precision.
        _Zizheng->SetRotation(Reduce(target));
        // The loop stops and the stop sound plays as the disc comes to rest.
        if (!stopSoundPlayed_) {
          SoundMgr::RotateStop();
          gui::GRoot::inst().PlayOneShotSound(SoundMgr::kRotateEnd);
        }
        stopSoundPlayed_ = true;
        ShowImg(SectorOf(target));
      });
}

void ZhuanPanWnd::ShowImg(int sector) {
  _Img = img6[sector];
  std::weak_ptr<const int> alive = LifeToken();
  gui::Timers::CallLater(1.0f, [this, alive, sector] {
    if (alive.expired() || Wnd == nullptr) return;
    if (gui::GLoader* icon = _Panel->GetLoader("icon")) {
      icon->SetURL(gui::UIPackage::GetItemURL(PkgName, kPrizes[sector].icon));
    }
    gui::Transition* show = _Panel->GetTransition("ShowItem");
    if (show == nullptr) {
      // UpdateBtn must run even without the transition, as it clears spinning_ and gives touches
      // back.
      UpdateBtn();
      return;
    }
    show->Play([this, alive] {
      if (!alive.expired()) UpdateBtn();
    });
  });
}

void ZhuanPanWnd::UpdateBtn() {
  SetShown(_SpinBtn, false);
  // After the free turn COUNT is 0, and the video turn is offered, or the close button when no
  // video can be shown. Another value, such as -1 after the video turn, brings up the close
  // button.
  if (COUNT != 0) {
    SetShown(_LookSpinBtn, false);
    SetShown(_CloseBtn, true);
  } else {
    const bool video = Links().CanLookVideo();
    if (_LookSpinBtn != nullptr) _LookSpinBtn->SetEnabled(true);
    SetShown(_LookSpinBtn, video);
    SetShown(_CloseBtn, !video);
  }
  spinning_ = false;
  gui::GRoot::inst().SetTouchable(true);
}

void ZhuanPanWnd::close(gui::EventContext* context) {
  if (isClose || Wnd == nullptr) return;
  // Set before the closing animation, so a second tap during it does not start another close.
  isClose = true;
  // Closed without spinning: the day counts as granted.
  StorePendingDay();
  std::weak_ptr<const int> alive = LifeToken();
  (void)context;
  auto finish = [this, alive] {
    if (alive.expired()) return;
    UIBase::close(nullptr);
    if (_time) _time->Destroy();
    Links().AddBallOnReward();
  };
  if (_CloseEff == nullptr) {
    finish();
    return;
  }
  _CloseEff->Play(finish);
}
