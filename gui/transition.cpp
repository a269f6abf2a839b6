/*
 * Plays timed items on a component and its children, with one list per context of the transitions
 * now playing. Play looks up the target objects, enters the transition in that list and applies
 * the items due at time 0; the runner's update then moves the clocks of the listed transitions and
 * hands the elapsed time to ApplyItem. Started and finished flags on each item make it sample its
 * start value once per run and stop after its end. Finish and Stop leave the list before they run
 * the completion callback.
 */
#include "gui/transition.h"

#include <algorithm>

#include "engine/context.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"

namespace gui {
namespace {

struct RunnerState {
  // Pointers that are not owned. A removed transition leaves a null behind until the next update,
  // so indexes stay valid while Update walks the list.
  std::vector<Transition*> playing;
  bool updating = false;
};

struct ReservedRunnerState : RunnerState {
  ReservedRunnerState() { playing.reserve(64); }
};

// Each game context plays its own transitions; outside every context the list is never
// destroyed, as components freed at exit still take their transitions off it.
engine::LazySlot<ReservedRunnerState> runnerSlot;

RunnerState& Runner() {
  return runnerSlot.Get();
}

// Color, Visible, Pivot and Sound map to None; ApplyItem treats them in cases of their own.
TweenProp PropOf(TransitionProp p) {
  switch (p) {
    case TransitionProp::XY:
      return TweenProp::XY;
    case TransitionProp::Size:
      return TweenProp::Size;
    case TransitionProp::Scale:
      return TweenProp::Scale;
    case TransitionProp::Alpha:
      return TweenProp::Alpha;
    case TransitionProp::Rotation:
      return TweenProp::Rotation;
    default:
      return TweenProp::None;
  }
}

}  // namespace

void TransitionRunner::Add(Transition* t) {
  auto& v = Runner().playing;
  if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
}

void TransitionRunner::Remove(Transition* t) {
  // In whichever context it plays: a component may be freed while another one is current.
  runnerSlot.ForEachMade([t](RunnerState& r) {
    for (auto& p : r.playing) {
      if (p == t) p = nullptr;
    }
  });
}

void TransitionRunner::Update(float dt) {
  RunnerState& r = Runner();
  if (r.updating) return;
  r.updating = true;
  // The count is fixed first, so a transition started by a callback is appended and first advances
  // in the next update.
  std::size_t n = r.playing.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (Transition* t = r.playing[i]) t->Update(dt);
  }
  r.playing.erase(std::remove(r.playing.begin(), r.playing.end(), nullptr), r.playing.end());
  r.updating = false;
}

void TransitionRunner::ForgetObject(const GObject* object) {
  runnerSlot.ForEachMade([object](RunnerState& r) {
    for (Transition* t : r.playing) {
      if (t != nullptr) t->Forget(object);
    }
  });
}

void Transition::Forget(const GObject* object) {
  for (auto& it : items_) {
    // ApplyItem skips items with a null object, so the rest plays on and the length of the run
    // does not change.
    if (it.object == object) it.object = nullptr;
  }
}

int TransitionRunner::PlayingCount() {
  int n = 0;
  for (auto* t : Runner().playing) n += t != nullptr ? 1 : 0;
  return n;
}

Transition::Transition(GComponent* owner, std::string_view name, std::vector<TransitionItem> items)
    : owner_(owner), name_(name), items_(std::move(items)) {
  // A run lasts until its latest item ends: one at 0 for 0.3 seconds and one at 0.5 for 0.2 give
  // 0.7.
  for (const auto& it : items_) total_ = std::max(total_, it.time + it.duration);
}

Transition::~Transition() {
  if (registered_) TransitionRunner::Remove(this);
}

void Transition::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  for (auto& it : items_) {
    it.object =
        it.target.empty() ? static_cast<GObject*>(owner_) : owner_->GetChildByPath(it.target);
  }
}

void Transition::Play(std::function<void()> onComplete, int times, float delay) {
  resolved_ = false;  // children may have changed since the last play
  Resolve();
  onComplete_ = std::move(onComplete);
  times_ = times == 0 ? 1 : times;
  delay_ = delay;
  elapsed_ = 0;
  // A restart while playing keeps the offsets of relative items from where they began, so
  // that the object does not end displaced.
  const bool restart = playing_;
  for (auto& it : items_) {
    it.started = it.finished = false;
    if (!restart) it.baseTaken = false;
  }
  playing_ = true;
  if (!registered_) {
    registered_ = true;
    TransitionRunner::Add(this);
  }
  // Keyframes at time 0 take effect at once, so the first frame already shows them.
  if (delay_ <= 0) {
    for (auto& it : items_) {
      if (it.time <= 0) ApplyItem(it, 0);
    }
  }
}

void Transition::ApplyItem(TransitionItem& it, float elapsed) {
  if (it.finished || elapsed < it.time || it.object == nullptr) return;
  GObject* o = it.object;
  if (!it.started) {
    it.started = true;
    if (it.prop == TransitionProp::Color) {
      if (!it.hasFrom) it.fromColor = o->color();
    } else if (it.prop != TransitionProp::Visible && it.prop != TransitionProp::Sound &&
               it.prop != TransitionProp::Pivot) {
      TweenValue now = o->GetProp(PropOf(it.prop));
      if (it.relative) {
        // The base is taken once and kept through loops and restarts. With a base of 100 and an
        // end offset of 50 the item heads for 150 in each run.
        if (!it.baseTaken) it.base = now;
        it.baseTaken = true;
        it.startValue = {now.x + it.from.x, now.y + it.from.y};
      } else {
        it.startValue = it.hasFrom ? it.from : now;
      }
    }
  }
  float f = 1;
  if (it.duration > 0) f = std::min(1.0f, (elapsed - it.time) / it.duration);
  float e = it.duration > 0 ? Ease(it.ease, f) : 1.0f;
  switch (it.prop) {
    case TransitionProp::Visible:
      o->SetVisible(it.to.x > 0);
      break;
    case TransitionProp::Sound:
      GRoot::inst().PlayOneShotSound(it.sound, it.to.x > 0 ? it.to.x : 1.0f);
      break;
    case TransitionProp::Pivot:
      o->SetPivot(it.to.x, it.to.y, o->pivotAsAnchor());
      break;
    case TransitionProp::Color:
      o->SetColor(engine::Lerp(it.fromColor, it.toColor, e));
      break;
    default: {
      TweenValue v;
      const TweenValue& a = it.startValue;
      float tx = it.relative ? it.base.x + it.to.x : it.to.x;
      float ty = it.relative ? it.base.y + it.to.y : it.to.y;
      v.x = a.x + (tx - a.x) * e;
      v.y = a.y + (ty - a.y) * e;
      o->SetProp(PropOf(it.prop), v);
      break;
    }
  }
  // An item of zero duration gets here on its first call, which is why such a sound is heard once
  // per run and not in each frame.
  if (f >= 1) it.finished = true;
}

void Transition::Update(float dt) {
  if (!playing_) return;
  dt *= timeScale_;
  if (delay_ > 0) {
    delay_ -= dt;
    if (delay_ > 0) return;
    // The part of the frame beyond the delay is played: a delay of 0.1 and a step of 0.25 leave
    // 0.15.
    dt = -delay_;
    delay_ = 0;
  }
  elapsed_ += dt;
  for (auto& it : items_) ApplyItem(it, elapsed_);
  if (elapsed_ < total_) return;
  if (times_ < 0 || times_ > 1) {
    if (times_ > 1) --times_;
    // The excess carries over, so loops keep time: 1.1 in a run of 1.0 starts the next one at 0.1.
    // One update ends at most one run; a larger excess is worked off in later updates.
    elapsed_ = total_ > 0 ? elapsed_ - total_ : 0;
    for (auto& it : items_) it.started = it.finished = false;
    for (auto& it : items_) ApplyItem(it, elapsed_);
    return;
  }
  Finish();
}

void Transition::Finish() {
  // The state is cleared before the callback, which may call Play again and must find the
  // transition stopped and off the list to enter it anew.
  playing_ = false;
  registered_ = false;
  TransitionRunner::Remove(this);
  // The callback may dispose the owner and with it this transition: touch nothing after it.
  auto cb = std::move(onComplete_);
  onComplete_ = nullptr;
  if (cb) cb();
}

void Transition::Stop(bool setToComplete, bool processCallback) {
  if (!playing_) return;
  if (setToComplete) {
    for (auto& it : items_) {
      // A sound has no end state to reach, and would otherwise be heard on an early stop.
      if (it.prop == TransitionProp::Sound) continue;
      // Taking the later of the two times also brings items that have not begun to their end;
      // finished ones return at once.
      ApplyItem(it, std::max(elapsed_, it.time + it.duration));
    }
  }
  playing_ = false;
  registered_ = false;
  TransitionRunner::Remove(this);
  // The callback leaves the member even when it is not to run, so a stopped transition does not
  // hold on to what it captured.
  auto cb = std::move(onComplete_);
  onComplete_ = nullptr;
  if (processCallback && cb) cb();
}

}  // namespace gui
