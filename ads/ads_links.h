#pragma once
// The calls the advert orchestration makes into the game above it: how many times the game
// has been launched (the app-open advert's companion threshold falls with it). Each link
// starts as the least that keeps adverts working; app/wiring.cpp wires the real calls, and
// tests replace single links.
#include <functional>

struct AdsLinks {
  std::function<int()> LaunchCount;

  static AdsLinks Defaults();
  // The links in use; replaceable for tests.
  static AdsLinks& inst();
};
