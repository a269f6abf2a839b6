#pragma once
// The engine clock: a fixed 16 ms logic tick and the drawn frame.
// The time scale sets how many fixed steps run per real second (none at 0). Game time is
// scaled and advances 16 ms with every executed tick, so it repeats exactly headless;
// real time is unscaled.
// The target frame rate paces only the drawing: a frame loop runs ticks for all the real
// time that passed, and draws a frame when DrawDue() says so.
#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr int kTickMs = 16;
  static constexpr double kTickSeconds = 0.016;
  static constexpr float kMaxTimeScale = 8.0f;
  // At most this much real time of one frame is counted (a hitch does not run away).
  static constexpr double kMaxFrameSeconds = 0.25;
  // Frames drawn per second until someone sets a target.
  static constexpr int kDefaultFrameRate = 60;
  // Frames drawn per second at a target of 0 (no rate asked for, the screen left alone):
  // enough that the window repaints when uncovered and shows what has changed.
  static constexpr int kIdleFrameRate = 5;

  // Time scale in [0, kMaxTimeScale]; values outside are clamped, NaN is ignored.
  void SetTimeScale(float scale);
  float TimeScale() const { return timeScale_; }

  // Windowed loop: adds one frame of real time (seconds; negative or NaN count as 0) and
  // answers how many fixed ticks are due: (real time x time scale) accumulated, in whole
  // 16 ms steps, with the remainder kept for the next frame. At most kMaxFrameSeconds of a
  // frame is counted. The caller runs that many ticks, calling OnTick after each.
  int BeginFrame(double realSeconds);
  // Records one executed tick (advances game time by 16 ms).
  void OnTick();

  // Drawn frames per second wanted; 0 or less asks for kIdleFrameRate. Ticks do not change.
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
  int TargetFrameRate() const { return targetFrameRate_; }
  // The rate actually drawn at: the target, or kIdleFrameRate for a target of 0 or less.
  int DrawnFrameRate() const { return targetFrameRate_ > 0 ? targetFrameRate_ : kIdleFrameRate; }
  // Whether the frame begun last is to be drawn: one frame in every 1 / DrawnFrameRate()
  // seconds of real time. A loop faster than the rate skips the frames in between; a frame
  // loop at or below the rate draws every frame.
  bool DrawDue() const { return drawDue_; }

  // Scaled game time in seconds (16 ms per executed tick).
  double GameTime() const { return static_cast<double>(ticks_) * kTickSeconds; }
  // Unscaled real time in seconds since start (the sum of frame durations).
  double RealTime() const { return realTime_; }
  // Duration of the last frame in seconds of scaled time.
  double DeltaTime() const { return deltaTime_; }
  // Duration of the last frame in real seconds.
  double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  std::int64_t Ticks() const { return ticks_; }
  std::int64_t Frames() const { return frames_; }

  // Back to the start: no time, no ticks, time scale 1.
  void Reset();

  static Clock& inst();

 private:
  static constexpr std::int64_t kTickNanos = 16'000'000;

  float timeScale_ = 1.0f;
  std::int64_t accumulatorNanos_ = 0;  // scaled time not yet run as ticks, in ns
  double realTime_ = 0.0;
  double deltaTime_ = 0.0;
  double unscaledDeltaTime_ = 0.0;
  std::int64_t ticks_ = 0;
  std::int64_t frames_ = 0;
  int targetFrameRate_ = kDefaultFrameRate;
  double sinceDrawn_ = 0.0;  // real seconds since the last drawn frame
  bool drawDue_ = true;
};

}  // namespace engine
