#pragma once
// The timer service: callbacks that run every so many milliseconds of game time, and the
// running Unix time stamp the timed rewards compare with stored ones.
//
// The clock is the engine's scaled game time, read once per drawn frame: it stands still while
// the game is paused (time scale 0), runs faster while it is sped up, and an interval timer
// keeps its rhythm because its next due time moves on by exactly its interval. After a stall a
// timer that missed several intervals runs once per frame until it has caught up.
//
// Events live in chains, one per kind, each singly linked behind its head. The interval chain's
// head is a placeholder that never runs. A cancelled timer stays linked, silent, until its next
// due time, when the dispatch unlinks it; the dispatch allocates nothing.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene.h"

// Kind of a registered event.
enum class TimeState : std::uint8_t {
  InterTimer = 1,  // fixed-interval callbacks with a repeat count
  Index = 16,      // told how many whole 16 ms steps have passed
  Float = 32,      // told the milliseconds since the previous frame
  Share = 64,      // like Float, catching up in slices of 80 ms after a short stall
};

// (t1, t2): an interval timer gets (0, clock in ms); the per-frame kinds see TimeMgr::Dispatch.
using CallBackIntFloat = std::function<void(int, float)>;

class TimeEvent;

class TimeEventBase {
 public:
  TimeEventBase(TimeState type, CallBackIntFloat back) : Type(type), Back(std::move(back)) {}
  virtual ~TimeEventBase() = default;

  const TimeState Type;
  const CallBackIntFloat Back;      // may be empty (a chain head)
  std::shared_ptr<TimeEvent> Next;  // next event of the same chain
};

class TimeEvent final : public TimeEventBase {
 public:
  TimeEvent(TimeState type, CallBackIntFloat back, double now, int interval, int loopCount,
            int sumIndex = 0);

  // Cancels: the callback never runs again; the event is unlinked at its next due time.
  void Destroy() {
    loop = 0;
    curLoop = 0;
  }
  // The repeat check: true without a limit (-1); else counts one more due time and is true
  // while the count before it was below the limit.
  bool CanRun();

  double LastTime;  // ms of the clock from which the next interval is measured
  int Interval;     // ms; 0 for the per-frame kinds
  int oldInterval;  // the interval given at construction
  int loop;         // runs allowed; -1 for no limit
  int curLoop = 0;  // due times counted so far
  int SumIndex;     // whole 16 ms steps passed (Index)
};

class TimeMgr : public engine::Component {
 public:
  static constexpr int Interval = 16;  // one step, ms
  static constexpr int Number = 5;     // steps a Share event catches up per frame
  // The service, set while it exists.
  static inline TimeMgr* Instance = nullptr;
  // Clock in whole ms, as of the last dispatch.
  static inline int MsTime = 0;

  // Starts the clock at game time `gameTimeMs` (the engine clock's when not given) and
  // synchronises the time stamp with the device clock.
  TimeMgr();
  explicit TimeMgr(double gameTimeMs);
  ~TimeMgr() override;

  // Registers an interval timer: `callback` runs every `interTime` ms of game time, `loop`
  // times (-1: no limit). The handle cancels it. Without a service the timer never runs.
  static std::shared_ptr<TimeEvent> AddInterEvent(CallBackIntFloat callback, int interTime,
                                                  int loop);
  // Registers a per-frame event of kind `inter` (a callback is required).
  std::shared_ptr<TimeEvent> AddEvent(TimeState inter, CallBackIntFloat callback);

  // Every drawn frame: dispatches on the engine's game time.
  void Update() override;
  // One frame's dispatch at clock `nowMs` (ms of game time).
  void Dispatch(double nowMs);

  // Unix time: in ms and in whole seconds, running on the game clock since the last
  // synchronisation.
  double msTimestamp() const { return ms + (currentTime - startTime); }
  std::int64_t sTimestamp() const {
    return static_cast<std::int64_t>(std::floor(msTimestamp() / 1000.0));
  }
  // Synchronises the time stamp with the device clock, or with Unix time `ts` in ms.
  void SetTimesTamp();
  void SetTimesTamp(double ts);

  double currentTime = 0;  // the clock, ms of game time
  double ms = 0;           // Unix ms at the last synchronisation
  double startTime = 0;    // the clock at that moment

 private:
  std::shared_ptr<TimeEvent> Append(std::shared_ptr<TimeEvent> event);
  void RunInterChain(TimeEvent& head);

  std::vector<std::shared_ptr<TimeEvent>> _mgr;  // chain heads
};
