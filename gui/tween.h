#pragma once
// Tweens on game time: a value (one to four floats) moves from a start to an end in a duration
// with an easing, optionally driving a property of an interface object. Tweeners are pooled and
// reused; hold a TweenHandle, not a pointer, to stop one later.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/vector2.h"
#include "gui/gobject.h"

namespace gui {

enum class EaseType {
  Linear,
  SineIn,
  SineOut,
  SineInOut,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  QuartIn,
  QuartOut,
  QuartInOut,
  QuintIn,
  QuintOut,
  QuintInOut,
  ExpoIn,
  ExpoOut,
  ExpoInOut,
  CircIn,
  CircOut,
  CircInOut,
  ElasticIn,
  ElasticOut,
  ElasticInOut,
  BackIn,
  BackOut,
  BackInOut,
  BounceIn,
  BounceOut,
  BounceInOut,
};

// The easing used when none is given.
inline constexpr EaseType kDefaultEase = EaseType::QuadOut;

// Eased fraction for t in [0, 1] (0 at 0, 1 at 1; back and elastic curves overshoot between).
float Ease(EaseType type, float t);
// Easing by name ("Linear", "Quad.Out", "QuadOut", "backOut", ...); kDefaultEase when unknown.
EaseType EaseFromName(std::string_view name);

class GTweener;

// A weak reference to a running tweener; harmless once the tween has ended.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(GTweener* t, std::uint32_t generation) : tweener_(t), generation_(generation) {}
  // Whether the tween still runs.
  bool IsRunning() const;
  // Stops it; with complete, jumps to the end value and runs the completion callback.
  void Kill(bool complete = false);
  GTweener* get() const;

 private:
  GTweener* tweener_ = nullptr;
  std::uint32_t generation_ = 0;
};

class GTweener {
 public:
  GTweener& SetEase(EaseType ease);
  // Seconds of game time before the tween starts.
  GTweener& SetDelay(float seconds);
  // Repeats after the first run (-1: forever); yoyo runs every other repeat backwards.
  GTweener& SetRepeat(int times, bool yoyo = false);
  // Drives a property of an object; the tween stops when the object is disposed.
  GTweener& SetTarget(GObject* target, TweenProp prop = TweenProp::None);
  GTweener& OnUpdate(std::function<void(GTweener&)> cb);
  GTweener& OnComplete(std::function<void()> cb);
  GTweener& SetUserData(int data);

  // Current value (x for one float, x and y for two).
  float value() const { return value_.x; }
  engine::Vector2 value2() const { return {value_.x, value_.y}; }
  const TweenValue& values() const { return value_; }
  // Change of the value in the latest update.
  float deltaValue() const { return delta_.x; }
  const TweenValue& startValue() const { return start_; }
  const TweenValue& endValue() const { return end_; }
  // Eased progress in [0, 1] of the current run (may overshoot with back curves).
  float normalizedTime() const { return normalized_; }
  float duration() const { return duration_; }
  GObject* target() const { return target_; }
  int userData() const { return userData_; }

  TweenHandle Handle() { return TweenHandle(this, generation_); }
  void Kill(bool complete = false);

 private:
  friend class GTween;
  friend class TweenHandle;
  void Reset();
  void Update(float dt);
  void ApplyValue(float fraction);

  TweenValue start_, end_, value_, delta_;
  int dims_ = 1;
  float duration_ = 0;
  float delay_ = 0;
  float elapsed_ = 0;
  float normalized_ = 0;
  int repeat_ = 0;
  bool yoyo_ = false;
  EaseType ease_ = kDefaultEase;
  GObject* target_ = nullptr;
  TweenProp prop_ = TweenProp::None;
  std::function<void(GTweener&)> onUpdate_;
  std::function<void()> onComplete_;
  int userData_ = 0;
  bool active_ = false;
  bool killed_ = false;
  bool ended_ = false;
  std::uint32_t generation_ = 1;
};

// The tween engine: starts tweens and advances them.
class GTween {
 public:
  static GTweener& To(float start, float end, float duration);
  static GTweener& To(engine::Vector2 start, engine::Vector2 end, float duration);
  static GTweener& To(const TweenValue& start, const TweenValue& end, float duration, int dims);
  // A tween of nothing that only waits: its completion is a delayed call.
  static GTweener& DelayedCall(float seconds);
  // Whether a tween drives the object (any property when prop is None).
  static bool IsTweening(const GObject* target, TweenProp prop = TweenProp::None);
  // Stops every tween of an object.
  static void Kill(const GObject* target, bool complete = false);
  // An object is being freed: its tweens stop without completing, in every context (it may be
  // freed while another context is current).
  static void Forget(const GObject* target);
  // Advances every tween by dt seconds of game time. Called by the root.
  static void Update(float dt);
  // Number of running tweens.
  static int RunningCount();
  // Stops everything (tests).
  static void Clear();
};

}  // namespace gui
