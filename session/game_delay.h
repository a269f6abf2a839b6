#pragma once
// Delayed calls on game time: each call runs once, from the first Tick at or after its due
// time, in due order (calls due at the same time run in the order they were added).
#include <functional>
#include <vector>

class GameDelay {
 public:
  // Schedules `call` to run `delaySeconds` of game time after `nowSeconds`; returns its id.
  int Add(double nowSeconds, double delaySeconds, std::function<void()> call);
  // Drops a scheduled call; unknown ids are ignored.
  void Cancel(int id);
  // Runs every call due at `nowSeconds` (game time in seconds). Calls added meanwhile whose
  // time has come run in the same Tick.
  void Tick(double nowSeconds);
  // Calls still waiting.
  int Waiting() const { return static_cast<int>(calls_.size()); }
  void Clear() { calls_.clear(); }

 private:
  struct Call {
    double due;
    int id;
    std::function<void()> call;
  };
  std::vector<Call> calls_;
  int nextId_ = 1;
};
