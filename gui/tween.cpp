/*
 * Moves values from a start to an end over game time, with one pool of reusable tweeners per
 * context. GTween::To takes a tweener from the pool and puts it on the active list at once; the
 * chained setters then configure it before the next update. Each update turns the elapsed time
 * into a fraction of the current run, eases it, writes the value to the target property and calls
 * the callbacks. Killing only sets a flag, and the sweep at the end of GTween::Update moves killed
 * tweeners to the spare list. A generation number tells a handle whether its tweener has been
 * reused since.
 */
#include "gui/tween.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/context.h"

namespace gui {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Four pieces of the same parabola, each shifted in t and raised so that they join at 1. The later
// three dip to 0.75, 0.9375 and 0.984375, so the bounces get smaller.
float BounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The pool of tweeners: running ones in `active`, finished ones reused from `spare`.
struct TweenPool {
  // Owns the tweeners; the other two lists only point to them. Each is allocated on its own, so
  // its address holds when this vector grows.
  std::vector<std::unique_ptr<GTweener>> all;
  std::vector<GTweener*> active;
  std::vector<GTweener*> spare;
  bool updating = false;
};

struct ReservedTweenPool : TweenPool {
  ReservedTweenPool() {
    all.reserve(256);
    active.reserve(256);
    spare.reserve(256);
  }
};

// Each game context runs its own tweens. Outside every context the pool is never destroyed:
// objects freed at exit still call Kill.
engine::LazySlot<ReservedTweenPool> poolSlot;

TweenPool& Pool() {
  return poolSlot.Get();
}

}  // namespace

float Ease(EaseType type, float t) {
  // The ends are returned directly because some curves miss them: ExpoIn would give about 0.001 at
  // 0 instead of 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float s = 1.70158f;
  switch (type) {
    case EaseType::Linear:
      return t;
    case EaseType::SineIn:
      return 1 - std::cos(t * kPi / 2);
    case EaseType::SineOut:
      return std::sin(t * kPi / 2);
    case EaseType::SineInOut:
      return -0.5f * (std::cos(kPi * t) - 1);
    case EaseType::QuadIn:
      return t * t;
    case EaseType::QuadOut:
      return -t * (t - 2);
    case EaseType::QuadInOut:
      return t < 0.5f ? 2 * t * t : -2 * t * t + 4 * t - 1;
    case EaseType::CubicIn:
      return t * t * t;
    case EaseType::CubicOut: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case EaseType::CubicInOut: {
      if (t < 0.5f) return 4 * t * t * t;
      // The second half maps t to u from -1 to 0: at 0.75, u is -0.5 and the result 0.9375. Both
      // halves give 0.5 in the middle.
      float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case EaseType::QuartIn:
      return t * t * t * t;
    case EaseType::QuartOut: {
      float u = t - 1;
      return 1 - u * u * u * u;
    }
    case EaseType::QuartInOut: {
      if (t < 0.5f) return 8 * t * t * t * t;
      float u = t - 1;
      return 1 - 8 * u * u * u * u;
    }
    case EaseType::QuintIn:
      return t * t * t * t * t;
    case EaseType::QuintOut: {
      float u = t - 1;
      return u * u * u * u * u + 1;
    }
    case EaseType::QuintInOut: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u * u * u + 1;
    }
    case EaseType::ExpoIn:
      return std::pow(2.0f, 10 * (t - 1));
    case EaseType::ExpoOut:
      return 1 - std::pow(2.0f, -10 * t);
    case EaseType::ExpoInOut:
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10)
                      : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case EaseType::CircIn:
      return 1 - std::sqrt(1 - t * t);
    case EaseType::CircOut: {
      float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case EaseType::CircInOut: {
      if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
      float u = 2 * t - 2;
      return 0.5f * (std::sqrt(1 - u * u) + 1);
    }
    case EaseType::ElasticIn: {
      float p = 0.3f;
      float u = t - 1;
      // The sine repeats every p, and the shift by p / 4 puts it at -1 when u is 0, so the curve
      // arrives at 1 while the power of two makes the swings grow towards the end.
      return -std::pow(2.0f, 10 * u) * std::sin((u - p / 4) * (2 * kPi) / p);
    }
    case EaseType::ElasticOut: {
      float p = 0.3f;
      return std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * (2 * kPi) / p) + 1;
    }
    case EaseType::ElasticInOut: {
      float p = 0.45f;
      // u runs from -1 to 1. At 0 both formulas give 0.5, so the growing and the fading swings
      // join there.
      float u = 2 * t - 1;
      if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - p / 4) * (2 * kPi) / p);
      return std::pow(2.0f, -10 * u) * std::sin((u - p / 4) * (2 * kPi) / p) * 0.5f + 1;
    }
    case EaseType::BackIn:
      // Negative while t is below s / (s + 1), about 0.63: the value first backs away from the end
      // before it moves towards it.
      return t * t * ((s + 1) * t - s);
    case EaseType::BackOut: {
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case EaseType::BackInOut: {
      float s2 = s * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
      u -= 2;
      return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    case EaseType::BounceIn:
      // The bounce played backwards and upside down; BounceInOut squeezes this form and the plain
      // one into half the time and half the height each.
      return 1 - BounceOut(1 - t);
    case EaseType::BounceOut:
      return BounceOut(t);
    case EaseType::BounceInOut:
      return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) * 0.5f : BounceOut(2 * t - 1) * 0.5f + 0.5f;
  }
  return t;
}

// Case, dots, underscores and spaces do not count: Quad.Out and quad_out both become quadout.
EaseType EaseFromName(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c != '.' && c != '_' && c != ' ') {
      key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
  }
  // The index in this table is cast to EaseType, so the names must stay in the order of the enum;
  // a new easing needs its entry at the same position in both.
  static const char* const kNames[] = {
      "linear",       "sinein",  "sineout",  "sineinout",  "quadin",    "quadout",
      "quadinout",    "cubicin", "cubicout", "cubicinout", "quartin",   "quartout",
      "quartinout",   "quintin", "quintout", "quintinout", "expoin",    "expoout",
      "expoinout",    "circin",  "circout",  "circinout",  "elasticin", "elasticout",
      "elasticinout", "backin",  "backout",  "backinout",  "bouncein",  "bounceout",
      "bounceinout"};
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
    if (key == kNames[i]) return static_cast<EaseType>(i);
  }
  return kDefaultEase;
}

// TweenHandle -------------------------------------------------------------------------------

bool TweenHandle::IsRunning() const {
  return tweener_ != nullptr && tweener_->generation_ == generation_ && tweener_->active_ &&
         !tweener_->killed_;
}

void TweenHandle::Kill(bool complete) {
  if (IsRunning()) tweener_->Kill(complete);
}

GTweener* TweenHandle::get() const {
  return IsRunning() ? tweener_ : nullptr;
}

// GTweener ----------------------------------------------------------------------------------

GTweener& GTweener::SetEase(EaseType ease) {
  ease_ = ease;
  return *this;
}
GTweener& GTweener::SetDelay(float seconds) {
  delay_ = seconds;
  return *this;
}
GTweener& GTweener::SetRepeat(int times, bool yoyo) {
  repeat_ = times;
  yoyo_ = yoyo;
  return *this;
}
// With the property None nothing is written to the object, but the tween still belongs to it:
// IsTweening, Kill and Forget find it by target.
GTweener& GTweener::SetTarget(GObject* target, TweenProp prop) {
  target_ = target;
  prop_ = prop;
  return *this;
}
GTweener& GTweener::OnUpdate(std::function<void(GTweener&)> cb) {
  onUpdate_ = std::move(cb);
  return *this;
}
GTweener& GTweener::OnComplete(std::function<void()> cb) {
  onComplete_ = std::move(cb);
  return *this;
}
GTweener& GTweener::SetUserData(int data) {
  userData_ = data;
  return *this;
}

// Leaves the generation alone: starting it over would let old handles match a new tween.
void GTweener::Reset() {
  start_ = end_ = value_ = delta_ = TweenValue{};
  dims_ = 1;
  duration_ = delay_ = elapsed_ = normalized_ = 0;
  repeat_ = 0;
  yoyo_ = false;
  ease_ = kDefaultEase;
  target_ = nullptr;
  prop_ = TweenProp::None;
  onUpdate_ = nullptr;
  onComplete_ = nullptr;
  userData_ = 0;
  killed_ = false;
  ended_ = false;
}

// The tweener stays in the active list, flagged, until the next sweep, and is not reused before
// that. Completing writes the end value and runs the completion callback but not the update
// callback. The ended flag is set first, so a nested Kill from SetProp cannot complete it a second
// time.
void GTweener::Kill(bool complete) {
  if (killed_ || !active_) return;
  if (complete && !ended_) {
    ended_ = true;
    ApplyValue(1.0f);
    if (target_ != nullptr && prop_ != TweenProp::None) target_->SetProp(prop_, value_);
    auto cb = std::move(onComplete_);
    onComplete_ = nullptr;
    // Set before the callback, so that code in it already sees the tween as stopped.
    killed_ = true;
    if (cb) cb();
    return;
  }
  killed_ = true;
}

void GTweener::ApplyValue(float fraction) {
  float e = Ease(ease_, fraction);
  normalized_ = e;
  TweenValue old = value_;
  value_.x = start_.x + (end_.x - start_.x) * e;
  value_.y = start_.y + (end_.y - start_.y) * e;
  value_.z = start_.z + (end_.z - start_.z) * e;
  value_.w = start_.w + (end_.w - start_.w) * e;
  if (fraction >= 1.0f && !(yoyo_ && repeat_ != 0)) value_ = end_;
  // Measured against the value before this call, so the change after a repeat wraps around can
  // point backwards.
  delta_ = {value_.x - old.x, value_.y - old.y, value_.z - old.z, value_.w - old.w};
}

void GTweener::Update(float dt) {
  if (killed_) return;
  if (delay_ > 0) {
    delay_ -= dt;
    if (delay_ > 0) return;
    // Time beyond the delay counts for the first run: a delay of 0.1 and a step of 0.25 leave
    // 0.15.
    dt = -delay_;
    delay_ = 0;
  }
  elapsed_ += dt;
  bool done = false;
  float fraction;
  if (duration_ <= 0) {
    fraction = 1;
    done = true;
  } else {
    // Number of runs completed so far. With a duration of 2 and 2.5 seconds elapsed it is 1 and
    // the fraction 0.25, or 0.75 when yoyo turns that run around. The tween is done once the
    // number exceeds the repeats; a negative repeat count never gets there.
    int run = static_cast<int>(elapsed_ / duration_);
    if (repeat_ >= 0 && run > repeat_) {
      fraction = 1;
      done = true;
      if (yoyo_ && repeat_ % 2 == 1) fraction = 0;
    } else {
      fraction = (elapsed_ - run * duration_) / duration_;
      if (yoyo_ && run % 2 == 1) fraction = 1 - fraction;
    }
  }
  ApplyValue(fraction);
  // The last value is set exactly, without rounding from the interpolation. An odd number of yoyo
  // repeats ends on a backward run, hence at the start value: one repeat goes there and back.
  if (done) value_ = (yoyo_ && repeat_ % 2 == 1) ? start_ : end_;
  if (target_ != nullptr && prop_ != TweenProp::None) target_->SetProp(prop_, value_);
  if (onUpdate_) onUpdate_(*this);
  // SetProp or the update callback may have killed the tween. If that kill completed it, the
  // completion callback has already run and must not run again.
  if (killed_) return;
  if (done) {
    ended_ = true;
    killed_ = true;
    // Move the callback out first: it may start new tweens that reuse this tweener.
    auto cb = std::move(onComplete_);
    onComplete_ = nullptr;
    if (cb) cb();
  }
}

// GTween ------------------------------------------------------------------------------------

GTweener& GTween::To(const TweenValue& start, const TweenValue& end, float duration, int dims) {
  // Does not touch the target: its property is first written by the next update, after any delay.
  // Earlier tweens of the same object go on.
  TweenPool& p = Pool();
  GTweener* t;
  if (!p.spare.empty()) {
    t = p.spare.back();
    p.spare.pop_back();
  } else {
    p.all.push_back(std::make_unique<GTweener>());
    t = p.all.back().get();
  }
  t->Reset();
  // Makes handles from the tweener's previous use stale.
  ++t->generation_;
  t->start_ = start;
  t->end_ = end;
  t->value_ = start;
  t->dims_ = dims;
  t->duration_ = duration;
  t->active_ = true;
  p.active.push_back(t);
  return *t;
}

GTweener& GTween::To(float start, float end, float duration) {
  TweenValue s, e;
  s.x = start;
  e.x = end;
  return To(s, e, duration, 1);
}

GTweener& GTween::To(engine::Vector2 start, engine::Vector2 end, float duration) {
  TweenValue s, e;
  s.x = start.x;
  s.y = start.y;
  e.x = end.x;
  e.y = end.y;
  return To(s, e, duration, 2);
}

GTweener& GTween::DelayedCall(float seconds) {
  // Duration 0 makes the tween finish in the update in which its delay ends; with no delay, in the
  // next update.
  return To(0.0f, 1.0f, 0.0f).SetDelay(seconds);
}

bool GTween::IsTweening(const GObject* target, TweenProp prop) {
  for (GTweener* t : Pool().active) {
    // Killed tweens can still be in the list until the sweep, so they are left out here and in
    // RunningCount. Delayed ones count although they have not moved yet.
    if (!t->killed_ && t->target_ == target && (prop == TweenProp::None || t->prop_ == prop)) {
      return true;
    }
  }
  return false;
}

void GTween::Kill(const GObject* target, bool complete) {
  if (target == nullptr) return;
  TweenPool& p = Pool();
  // Walks by index and reads the size each time, because a completion callback may start tweens
  // and make the vector reallocate.
  for (std::size_t i = 0; i < p.active.size(); ++i) {
    GTweener* t = p.active[i];
    if (!t->killed_ && t->target_ == target) {
      if (!complete) t->target_ = nullptr;  // the object may be going away
      t->Kill(complete);
    }
  }
}

// Unlike Kill, which looks only in the current context, this visits each pool made so far and
// clears the pointer, so no tween reaches the freed object.
void GTween::Forget(const GObject* target) {
  if (target == nullptr) return;
  poolSlot.ForEachMade([target](TweenPool& p) {
    for (GTweener* t : p.active) {
      if (!t->killed_ && t->target_ == target) {
        t->target_ = nullptr;
        t->Kill(false);
      }
    }
  });
}

void GTween::Update(float dt) {
  TweenPool& p = Pool();
  if (p.updating) return;
  p.updating = true;
  // Tweens started during the update are appended and first advance next time.
  std::size_t n = p.active.size();
  for (std::size_t i = 0; i < n; ++i) p.active[i]->Update(dt);
  std::size_t w = 0;
  // Covers the whole list, including tweens appended during the loop above, and closes the gaps
  // while keeping the order.
  for (std::size_t i = 0; i < p.active.size(); ++i) {
    GTweener* t = p.active[i];
    if (t->killed_) {
      t->active_ = false;
      // The callbacks are released here and not in Kill, which may be called from inside the
      // update callback and would destroy it while it runs.
      t->onUpdate_ = nullptr;
      t->onComplete_ = nullptr;
      t->target_ = nullptr;
      p.spare.push_back(t);
    } else {
      p.active[w++] = t;
    }
  }
  p.active.resize(w);
  p.updating = false;
}

int GTween::RunningCount() {
  int n = 0;
  for (GTweener* t : Pool().active) n += t->killed_ ? 0 : 1;
  return n;
}

void GTween::Clear() {
  for (GTweener* t : Pool().active) t->killed_ = true;
  // A step of 0 moves nothing, as all are flagged, and only sweeps. Called from a callback during
  // an update it returns at once, and the outer update does the sweep.
  Update(0);
}

}  // namespace gui
