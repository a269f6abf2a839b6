#pragma once
// The speed-up of long rounds: after every 8 s of flight the round plays one step faster
// (x1.0, x1.5, x2.5, x3.0, x4.5), through the engine's time scale, which climbs smoothly to
// each new step. Waiting for a shot or a paused game (time scale near 0) stops it.
#include <array>
#include <string_view>

namespace engine {
class Clock;
}
namespace gui {
class GTextField;
class Transition;
}  // namespace gui

class SpeedMgr {
 public:
  static constexpr std::array<float, 5> speed_lv = {1.0f, 1.5f, 2.5f, 3.0f, 4.5f};
  static constexpr std::array<std::string_view, 5> speed_str = {"x1.0", "x1.5", "x2.5", "x3.0",
                                                                "x4.5"};
  static constexpr int StepSpeedTime = 8000;  // ms of flight per step (the count must exceed it)

  // `text` is the label "speedLab", `transition` the screen's "AddSpeed"; either may be null.
  // The time scale is the one of `clock` (the engine's clock when none is given).
  SpeedMgr(gui::GTextField* text, gui::Transition* transition, engine::Clock* clock = nullptr);

  // Back to x1.0: the transition stops, the time scale and the label return to 1.
  void Reset();
  // The screen's tick: adds `tick` ms of flight (0 resets first) and steps up past 8000 ms;
  // ignored while the game waits (`canctl`) or the time scale is below 0.1 (paused).
  void UpdateSpeed(int tick, bool canctl);
  // Raises the time scale by half a tick in seconds while it is below the target.
  void UpUp();

  int cur_lv_speed() const { return cur_lv_speed_; }
  int CurTime() const { return CurTime_; }
  float end_speed() const { return end_speed_; }
  // The text shown on the label.
  std::string_view Label() const { return speed_str[static_cast<std::size_t>(cur_lv_speed_)]; }

 private:
  void ShowLabel();

  gui::GTextField* _text;
  gui::Transition* transition;
  engine::Clock& clock_;
  int cur_lv_speed_ = 0;
  int CurTime_ = 0;
  float end_speed_ = 1.0f;
};
