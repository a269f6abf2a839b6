#pragma once
// The calls the advert orchestration makes into the game above it: how many times the game
// has been launched (the app-open advert's companion threshold falls with it), and telling
// the player that a video they asked for could not be shown. Each link
// starts as the least that keeps adverts working; app/wiring.cpp wires the real calls, and
// tests replace single links.
#include <functional>

struct AdsLinks {
  std::function<int()> LaunchCount;
  std::function<void()> VideoNotShown;

  static AdsLinks Defaults();
  // The links in use; replaceable for tests.
  static AdsLinks& inst();
};
