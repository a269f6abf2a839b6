/*
 * Keeps the scheduled calls of each game context and runs them once the clock, advanced by Update,
 * reaches their time. Scheduling turns a delay into an absolute due time, and Update picks the
 * earliest due entry again and again until none is left. Meanwhile new entries go to a second list
 * and removals only mark, so the main list stays put; the sweep at the end drops the marked
 * entries and merges the new ones.
 */
#include "gui/timers.h"

#include <vector>

#include "engine/context.h"

namespace gui {
namespace {

struct Entry {
  TimerId id = 0;
  double due = 0;
  float interval = 0;
  int remaining = 0;  // runs left; 0 = forever for repeating entries
  bool repeating = false;
  bool removed = false;
  std::function<void()> fn;
};

struct TimerState {
  TimerState() {
    entries.reserve(64);
    added.reserve(16);
  }
  std::vector<Entry> entries;
  std::vector<Entry> added;  // scheduled while updating
  double now = 0;
  TimerId nextId = 1;
  bool updating = false;
};

// Each context has its own set of calls.
engine::OwnedSlot<TimerState> timersSlot;

TimerState& State() {
  return timersSlot.Get();
}

TimerId Schedule(float delay, float interval, int repeat, bool repeating,
                 std::function<void()> fn) {
  TimerState& s = State();
  Entry e;
  // Ids count up and skip 0 when the counter wraps, since 0 means no call.
  e.id = s.nextId++;
  if (s.nextId == 0) s.nextId = 1;
  // During an update the clock already includes the whole frame, so a call scheduled from a
  // callback counts from the end of that frame.
  e.due = s.now + (delay > 0 ? delay : 0);
  e.interval = interval;
  e.remaining = repeat;
  e.repeating = repeating;
  e.fn = std::move(fn);
  TimerId id = e.id;
  (s.updating ? s.added : s.entries).push_back(std::move(e));
  return id;
}

}  // namespace

TimerId Timers::CallLater(float seconds, std::function<void()> fn) {
  return Schedule(seconds, 0, 1, false, std::move(fn));
}

TimerId Timers::Add(float interval, int repeat, std::function<void()> fn) {
  return Schedule(interval, interval, repeat, true, std::move(fn));
}

void Timers::Remove(TimerId id) {
  if (id == 0) return;
  TimerState& s = State();
  for (auto& e : s.entries) {
    if (e.id == id) e.removed = true;
  }
  for (auto& e : s.added) {
    if (e.id == id) e.removed = true;
  }
}

bool Timers::Exists(TimerId id) {
  if (id == 0) return false;
  TimerState& s = State();
  for (auto& e : s.entries) {
    if (e.id == id && !e.removed) return true;
  }
  for (auto& e : s.added) {
    if (e.id == id && !e.removed) return true;
  }
  return false;
}

void Timers::Update(float dt) {
  TimerState& s = State();
  if (s.updating) return;
  s.updating = true;
  s.now += dt;
  // Run due entries in order of due time (then of scheduling); a callback may schedule or
  // remove others.
  while (true) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(s.entries.size()); ++i) {
      const Entry& e = s.entries[i];
      if (e.removed || e.due > s.now) continue;
      if (best < 0 || e.due < s.entries[best].due ||
          (e.due == s.entries[best].due && e.id < s.entries[best].id)) {
        best = i;
      }
    }
    if (best < 0) break;
    // Entries do not move while updating (new ones wait in `added`, removal only marks), so
    // the callback runs in place even if it removes itself.
    Entry& e = s.entries[best];
    // A count of 3 goes to 2, then 1, and the run at 1 marks the entry removed; 0 is left alone
    // and repeats until removed.
    if (e.repeating && (e.remaining == 0 || e.remaining > 1)) {
      if (e.remaining > 1) --e.remaining;
      // Stepping from the old due time keeps the rhythm and catches up: a new entry with interval
      // 0.5 runs three times in an update of 1.6 seconds. The 0.001 lets the loop end for
      // intervals of 0 or less.
      e.due += e.interval > 0 ? e.interval : 0.001;
    } else {
      e.removed = true;
    }
    if (e.fn) e.fn();
  }
  std::size_t w = 0;
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    if (!s.entries[i].removed) {
      if (w != i) s.entries[w] = std::move(s.entries[i]);
      ++w;
    }
  }
  s.entries.resize(w);
  for (auto& e : s.added) {
    if (!e.removed) s.entries.push_back(std::move(e));
  }
  s.added.clear();
  s.updating = false;
}

int Timers::PendingCount() {
  TimerState& s = State();
  int n = 0;
  for (auto& e : s.entries) n += e.removed ? 0 : 1;
  for (auto& e : s.added) n += e.removed ? 0 : 1;
  return n;
}

void Timers::Clear() {
  TimerState& s = State();
  // The caller may be a callback stored in this very list, so entries are only marked; clearing
  // would destroy the function while it runs.
  if (s.updating) {
    for (auto& e : s.entries) e.removed = true;
    for (auto& e : s.added) e.removed = true;
    return;
  }
  s.entries.clear();
  s.added.clear();
}

}  // namespace gui
