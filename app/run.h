#pragma once
// One run of the game: sets up the data folder, the settings store, the configuration, the
// random seed, the backend and the bootstrap, then runs the loop until the window closes or
// the tick limit is reached, and writes the screenshot.
#include "app/flags.h"

namespace engine {
class Backend;
}

// Runs the game; returns the exit status (0 success, 1 when the run cannot start or the
// screenshot cannot be written). `backend` replaces the one the options choose (tests pass
// a headless backend they keep); it is borrowed. The run plays in the caller's GameContext
// (app/game_context.h): the program makes one in main, each test has its own.
int RunApp(const AppOptions& options, engine::Backend* backend = nullptr);

#ifdef __EMSCRIPTEN__
// Starts the game in the browser page and returns at once: the page's animation frames run the
// loop from then on, in the caller's GameContext (which must outlive the page's run). False
// when it cannot start.
bool RunInPage(const AppOptions& options);
#endif
