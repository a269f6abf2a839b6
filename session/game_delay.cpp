/*
 * Waiting calls stand in an unsorted list, and each step of a tick searches it for the earliest
 * one due.
 */
#include "session/game_delay.h"

#include <algorithm>

int GameDelay::Add(double nowSeconds, double delaySeconds, std::function<void()> call) {
  const int id = nextId_++;
  calls_.push_back(Call{nowSeconds + delaySeconds, id, std::move(call)});
  return id;
}

void GameDelay::Cancel(int id) {
  std::erase_if(calls_, [id](const Call& c) { return c.id == id; });
}

void GameDelay::Tick(double nowSeconds) {
  for (;;) {
    // Earliest due call, ties broken by the order of adding (ids grow).
    auto it = std::min_element(calls_.begin(), calls_.end(), [](const Call& a, const Call& b) {
      return a.due < b.due || (a.due == b.due && a.id < b.id);
    });
    if (it == calls_.end() || it->due > nowSeconds) return;
    // The call leaves the list before it runs, since it may add or cancel calls and so invalidate
    // the iterator.
    std::function<void()> call = std::move(it->call);
    calls_.erase(it);
    call();
  }
}
