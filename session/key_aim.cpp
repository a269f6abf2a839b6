#include "session/key_aim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "session/game_wnd.h"

namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

float Snap(float v) {
  return std::round(v * 16.0f) / 16.0f;
}

}  // namespace

bool KeyAim::Waits(const GameWnd& wnd) {
  return GameWnd::inst == &wnd && wnd.CanCtl() && !wnd.BackPanelVisible() && !wnd.IsStopTime() &&
         !wnd.IsGameOver() && !wnd.IsFail();
}

engine::Vector2 KeyAim::TouchFor(engine::Vector2 launch, float degrees) {
  const float a = degrees * kRadians;
  return {Snap(launch.x + kReach * std::sin(a)), Snap(launch.y - kReach * std::cos(a))};
}

bool KeyAim::Turn(GameWnd& wnd, float degrees) {
  if (!Waits(wnd)) return false;
  const Shot shot{&wnd, GameWnd::Level(), wnd.Launches(), wnd.LaunchPoint()};
  if (!aiming_ || !(shot_ == shot)) {
    // A new aim (a new shot, level or game) starts where the last shot went.
    const engine::Vector2 dir = wnd.LaunchDir();
    degrees_ = std::atan2(dir.x, -dir.y) / kRadians;
    aiming_ = false;
    shot_ = shot;
  }
  degrees_ = std::clamp(degrees_ + degrees, -kMaxDegrees, kMaxDegrees);
  last_ = TouchFor(wnd.LaunchPoint(), degrees_);
  const engine::TouchPhase phase = aiming_ ? engine::TouchPhase::Moved : engine::TouchPhase::Began;
  wnd.OnTouch({0, phase, last_ + wnd.Boxs().origin});
  aiming_ = true;
  return true;
}

bool KeyAim::Launch(GameWnd& wnd) {
  // The touch is (re)made at the aim first, so that the release always has a touch to end.
  if (!Turn(wnd, 0.0f)) return false;
  aiming_ = false;
  wnd.OnTouch({0, engine::TouchPhase::Ended, last_ + wnd.Boxs().origin});
  return true;
}
