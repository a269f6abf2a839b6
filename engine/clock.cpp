#include "engine/clock.h"

#include <algorithm>
#include <cmath>

#include "engine/context.h"

namespace engine {
namespace {

// Each context runs on a clock of its own.
OwnedSlot<Clock> clockSlot;

}  // namespace

void Clock::SetTimeScale(float scale) {
  if (std::isnan(scale)) return;
  timeScale_ = std::clamp(scale, 0.0f, kMaxTimeScale);
}

int Clock::BeginFrame(double realSeconds) {
  if (!(realSeconds > 0.0)) realSeconds = 0.0;  // also catches NaN
  ++frames_;
  unscaledDeltaTime_ = realSeconds;
  realTime_ += realSeconds;
  const double counted = std::min(realSeconds, kMaxFrameSeconds);
  deltaTime_ = counted * static_cast<double>(timeScale_);
  // Whole nanoseconds keep the step count exact: 16 ms of scaled time is one tick, however
  // the frames slice it.
  accumulatorNanos_ += std::llround(deltaTime_ * 1e9);
  const std::int64_t steps = accumulatorNanos_ / kTickNanos;
  accumulatorNanos_ -= steps * kTickNanos;
  // A frame is drawn once the interval of the rate has nearly passed: a tenth of slack, so
  // that 16 ms frames at a target of 60 are all drawn, and what is left over is dropped
  // rather than owed, so that a slow frame does not cause a burst of drawing after it.
  const double interval = 1.0 / DrawnFrameRate();
  sinceDrawn_ += realSeconds;
  drawDue_ = sinceDrawn_ >= interval * 0.9;
  if (drawDue_) sinceDrawn_ = 0.0;
  return static_cast<int>(steps);
}

void Clock::OnTick() {
  ++ticks_;
}

void Clock::Reset() {
  *this = Clock();
}

Clock& Clock::inst() {
  return clockSlot.Get();
}

}  // namespace engine
