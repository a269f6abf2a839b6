/*
 * Turns one reading of the engine's tick count per frame into callbacks. Registering an event
 * appends it to the chain whose head has the same type, or makes it the head of a new chain. The
 * dispatch then walks the heads and applies one timing rule per type: the per-frame kinds are
 * timed by their head alone, while each interval event is timed by its own LastTime. The same
 * clock carries the Unix time stamp forward from the last synchronisation, so currentTime has to
 * be set before SetTimesTamp runs.
 */
#include "progress/time_mgr.h"

#include <cmath>
#include <limits>

#include "engine/clock.h"
#include "engine/context.h"
#include "engine/log.h"
#include "progress/device_clock.h"

TimeEvent::TimeEvent(TimeState type, CallBackIntFloat back, double now, int interval, int loopCount,
                     int sumIndex)
    : TimeEventBase(type, std::move(back)),
      LastTime(now),
      Interval(interval),
      oldInterval(interval),
      loop(loopCount),
      SumIndex(sumIndex) {}

// The comparison uses the count before the increment: with a loop of 3, the due times at counts 0,
// 1 and 2 answer true and the fourth answers false, which is when the event is unlinked.
bool TimeEvent::CanRun() {
  if (loop == -1) return true;
  return curLoop++ < loop;
}

namespace {

// Each context starts without the timer service; the one built in it sets the pointer.
engine::PointerSlot<TimeMgr> instSlot{TimeMgr::Instance};
engine::ValueSlot<int> nowSlot{TimeMgr::MsTime};

// The engine's game time in ms, exact: 16 ms per executed tick.
double GameTimeMs() {
  return static_cast<double>(engine::Clock::inst().Ticks()) * TimeMgr::Interval;
}

}  // namespace

TimeMgr::TimeMgr() : TimeMgr(GameTimeMs()) {}

TimeMgr::TimeMgr(double gameTimeMs) : currentTime(gameTimeMs) {
  Instance = this;
  MsTime = static_cast<int>(currentTime);
  SetTimesTamp();
  // The interval chain's head: never due in practice, and without a callback.
  _mgr.push_back(std::make_shared<TimeEvent>(TimeState::InterTimer, nullptr, currentTime,
                                             std::numeric_limits<int>::max(), 1));
}

TimeMgr::~TimeMgr() {
  // Unlink iteratively: a long chain must not free itself by deep recursion.
  for (auto& head : _mgr) {
    std::shared_ptr<TimeEvent> next = std::move(head->Next);
    while (next) next = std::move(next->Next);
  }
  // A service built later may have taken the pointer over, so only the current one clears it.
  if (Instance == this) Instance = nullptr;
}

void TimeMgr::SetTimesTamp() {
  SetTimesTamp(static_cast<double>(DeviceClock::Now()) * 1000.0);
}

void TimeMgr::SetTimesTamp(double ts) {
  ms = std::nearbyint(ts);  // ties to even in the default rounding mode
  // msTimestamp adds the clock's advance since startTime to ms, so the two must change together.
  startTime = currentTime;
}

std::shared_ptr<TimeEvent> TimeMgr::Append(std::shared_ptr<TimeEvent> event) {
  for (auto& head : _mgr) {
    if (head->Type != event->Type) continue;
    TimeEvent* last = head.get();
    while (last->Next) last = last->Next.get();
    last->Next = event;
    return event;
  }
  // The first event of a per-frame kind becomes the head itself, and its LastTime then times every
  // event chained behind it.
  _mgr.push_back(event);
  return event;
}

std::shared_ptr<TimeEvent> TimeMgr::AddInterEvent(CallBackIntFloat callback, int interTime,
                                                  int loop) {
  TimeMgr* mgr = Instance;
  if (mgr == nullptr) {
    engine::Log::Error("TimeMgr: an interval timer registered before the service exists");
    // The caller still gets a real handle, linked into no chain, so it can be cancelled without a
    // null check.
    return std::make_shared<TimeEvent>(TimeState::InterTimer, nullptr, 0.0, interTime, 0);
  }
  return mgr->Append(std::make_shared<TimeEvent>(TimeState::InterTimer, std::move(callback),
                                                 mgr->currentTime, interTime, loop));
}

std::shared_ptr<TimeEvent> TimeMgr::AddEvent(TimeState inter, CallBackIntFloat callback) {
  if (!callback) {
    engine::Log::Error("TimeMgr: a per-frame event needs a callback");
    return std::make_shared<TimeEvent>(inter, nullptr, currentTime, 0, 0);
  }
  return Append(std::make_shared<TimeEvent>(inter, std::move(callback), currentTime, 0, -1));
}

void TimeMgr::Update() {
  Dispatch(GameTimeMs());
}

void TimeMgr::RunInterChain(TimeEvent& head) {
  TimeEvent* prev = &head;
  while (prev->Next) {
    // Held while its callback runs, so that a callback may cancel or outlive its own event.
    std::shared_ptr<TimeEvent> cur = prev->Next;
    if (currentTime - cur->LastTime < cur->Interval) {
      prev = cur.get();
      continue;
    }
    // LastTime moves by one interval, not to the present: with an interval of 100 and LastTime 0,
    // a dispatch at 250 runs once and leaves 100, so the next frame is due again.
    cur->LastTime += cur->Interval;
    if (!cur->Back) {
      prev = cur.get();
      continue;
    }
    if (cur->CanRun()) {
      cur->Back(0, static_cast<float>(currentTime));
      prev = cur.get();
    } else {
      // prev stays where it is, because its Next is now the event that followed cur and must still
      // be examined.
      prev->Next = std::move(cur->Next);
    }
  }
}

namespace {

// Calls the head's callback and every chained one with the same arguments.
void RunAll(TimeEvent& head, int t1, float t2) {
  for (TimeEvent* e = &head; e != nullptr; e = e->Next.get()) {
    if (e->Back) e->Back(t1, t2);
  }
}

}  // namespace

void TimeMgr::Dispatch(double nowMs) {
  currentTime = nowMs;
  MsTime = static_cast<int>(currentTime);
  // The count is fixed before the loop, so a chain that a callback starts waits for the next
  // frame.
  const std::size_t heads = _mgr.size();
  for (std::size_t i = 0; i < heads; ++i) {
    TimeEvent& h = *_mgr[i];
    const double e = currentTime - h.LastTime;
    const int s = static_cast<int>(e * 0.0625);
    switch (h.Type) {
      case TimeState::InterTimer:
        RunInterChain(h);
        break;
      case TimeState::Index:
        h.SumIndex += s;
        // Only whole steps are used up: 40 ms gives s = 2, moves LastTime by 32 and leaves 8 ms
        // for the next frame.
        h.LastTime += s * Interval;
        RunAll(h, s * Interval, 0.0f);
        break;
      case TimeState::Float:
        h.LastTime = currentTime;
        RunAll(h, 0, static_cast<float>(e));
        break;
      case TimeState::Share: {
        float value = static_cast<float>(e);
        // From 301 steps (4816 ms) the backlog is not sliced and callbacks get the full time at
        // once. Between 6 and 300 steps they get 80 ms and the rest stays due: 200 ms leaves 120.
        // Up to 5 steps pass unchanged.
        if (s >= 301) {
          h.LastTime = currentTime;
        } else if (s > Number) {
          h.LastTime += Number * Interval;
          value = static_cast<float>(Number * Interval);
        } else {
          h.LastTime = currentTime;
        }
        RunAll(h, 0, value);
        break;
      }
    }
  }
}
