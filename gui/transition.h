#pragma once
// A transition: keyframed properties of a component and its children, played on game time with
// a completion callback. Items either set a value at their time (duration 0) or tween from one
// value to another.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas_color.h"
#include "gui/gobject.h"
#include "gui/tween.h"

namespace gui {

class GComponent;

enum class TransitionProp { XY, Size, Scale, Alpha, Rotation, Color, Visible, Pivot, Sound };

struct TransitionItem {
  std::string target;  // child name; empty for the component itself
  TransitionProp prop = TransitionProp::Alpha;
  float time = 0;         // start, seconds from the beginning
  float duration = 0;     // 0: a keyframe that sets `to` at `time`
  bool hasFrom = true;    // without a start value the tween starts from the current value
  bool relative = false;  // from and to are offsets from the value when the item starts
  TweenValue from, to;
  engine::Color fromColor, toColor;
  std::string sound;  // Sound items: resource name played once
  EaseType ease = kDefaultEase;
  // Resolved at play time:
  GObject* object = nullptr;
  bool started = false;
  bool finished = false;
  TweenValue startValue;
  TweenValue base;
  bool baseTaken = false;  // base is kept when the transition restarts while playing
};

class Transition {
 public:
  Transition(GComponent* owner, std::string_view name, std::vector<TransitionItem> items);
  ~Transition();
  Transition(const Transition&) = delete;
  Transition& operator=(const Transition&) = delete;

  const std::string& name() const { return name_; }
  // Plays from the start; onComplete runs once after the last run (times < 0: loops forever).
  // Playing again while playing restarts without running the earlier callback.
  void Play(std::function<void()> onComplete = nullptr, int times = 1, float delay = 0);
  // Stops; with setToComplete the end values are applied; with processCallback the completion
  // callback runs.
  void Stop(bool setToComplete = true, bool processCallback = false);
  bool playing() const { return playing_; }
  // Length of one run in seconds.
  float totalDuration() const { return total_; }
  // Speeds the playing up (> 1) or slows it down.
  void SetTimeScale(float scale) { timeScale_ = scale; }

  // Advances by dt seconds of game time; the root calls it for playing transitions.
  void Update(float dt);
  GComponent* owner() const { return owner_; }
  // Drops items that drive `object` (it is being freed).
  void Forget(const GObject* object);

 private:
  void Resolve();
  void ApplyItem(TransitionItem& item, float elapsed);
  void Finish();

  GComponent* owner_;
  std::string name_;
  std::vector<TransitionItem> items_;
  std::function<void()> onComplete_;
  float total_ = 0;
  float elapsed_ = 0;
  float delay_ = 0;
  float timeScale_ = 1;
  int times_ = 1;
  bool playing_ = false;
  bool resolved_ = false;
  bool registered_ = false;
};

// The playing transitions, advanced by the root on game time.
class TransitionRunner {
 public:
  static void Add(Transition* t);
  static void Remove(Transition* t);
  static void Update(float dt);
  static int PlayingCount();
  // An object is being freed: playing transitions stop driving it.
  static void ForgetObject(const GObject* object);
};

}  // namespace gui
