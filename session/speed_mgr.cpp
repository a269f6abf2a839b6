/*
 * Counts flight time and turns it into speed steps. UpdateSpeed picks the target speed, and UpUp
 * then moves the clock's time scale a little towards it on each call.
 */
#include "session/speed_mgr.h"

#include "engine/clock.h"
#include "gui/transition.h"
#include "gui/widgets.h"

SpeedMgr::SpeedMgr(gui::GTextField* text, gui::Transition* transition, engine::Clock* clock)
    : _text(text),
      transition(transition),
      clock_(clock != nullptr ? *clock : engine::Clock::inst()) {}

void SpeedMgr::ShowLabel() {
  if (_text != nullptr) _text->SetText(Label());
}

void SpeedMgr::Reset() {
  if (transition != nullptr && transition->playing()) transition->Stop();
  cur_lv_speed_ = 0;
  CurTime_ = 0;
  end_speed_ = speed_lv[0];
  clock_.SetTimeScale(1.0f);
  ShowLabel();
}

void SpeedMgr::UpdateSpeed(int tick, bool canctl) {
  // Tested before the reset below, so a tick of 0 while paused or waiting resets nothing.
  if (clock_.TimeScale() < 0.1f || canctl) return;
  if (tick == 0) Reset();
  CurTime_ += tick;
  if (CurTime_ > StepSpeedTime) {
    if (cur_lv_speed_ > 3) {
      cur_lv_speed_ = 4;
    } else {
      ++cur_lv_speed_;
      if (transition != nullptr) transition->Play();
    }
    end_speed_ = speed_lv[static_cast<std::size_t>(cur_lv_speed_)];
    ShowLabel();
    // The excess is dropped: a count of 8010 restarts at 0, not 10.
    CurTime_ = 0;
  }
  UpUp();
}

void SpeedMgr::UpUp() {
  const float scale = clock_.TimeScale();
  // The last raise may end above the target, by less than half a tick.
  if (scale < end_speed_) {
    clock_.SetTimeScale(scale + static_cast<float>(engine::Clock::kTickSeconds) * 0.5f);
  }
}
