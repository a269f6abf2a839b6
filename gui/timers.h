#pragma once
// Delayed and repeated calls on game time, advanced by the root.
#include <cstdint>
#include <functional>

namespace gui {

// Identifies a scheduled call; 0 is none.
using TimerId = std::uint32_t;

class Timers {
 public:
  // Calls fn once after `seconds` of game time (next update when seconds <= 0).
  static TimerId CallLater(float seconds, std::function<void()> fn);
  // Calls fn every `interval` seconds, `repeat` times (0: until removed).
  static TimerId Add(float interval, int repeat, std::function<void()> fn);
  // Cancels a call; harmless for ids that already ran or are 0.
  static void Remove(TimerId id);
  static bool Exists(TimerId id);
  // Advances by dt seconds of game time and runs what is due, in order of due time.
  static void Update(float dt);
  // Number of pending calls.
  static int PendingCount();
  // Cancels everything (tests).
  static void Clear();
};

}  // namespace gui
