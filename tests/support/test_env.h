#pragma once
// The environment every suite runs in: no display, no sound device, English.
#include <cstdlib>

inline void PrepareTestEnvironment() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The game takes its language from the locale: tests start in English whatever the
  // developer's desktop speaks (a test that wants a locale sets it).
  unsetenv("LC_ALL");
  setenv("LC_MESSAGES", "C", 1);
}
