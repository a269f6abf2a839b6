#pragma once
// One game's process-wide state, set up in one place and torn down in one place: the clock,
// the process's random stream, input, screen, configuration, the settings store, the language,
// the interface (root, tweens, transitions, delayed calls, window list, held windows) and the
// single instances the game reaches through `inst` (game screen, profile, bootstrap, task
// manager, play session, ...). While a GameContext
// lives they are its own, fresh; when it ends the ones it found come back. A run of the game,
// each test and each benchmark run have one; the bot's thinking has a context of its own too.
#include <memory>

#include "engine/context.h"
#include "engine/settings_store.h"

class GameContext {
 public:
  // A fresh context over `store` (an empty one in memory when null); its random stream starts
  // at the default seed.
  explicit GameContext(std::unique_ptr<engine::SettingsStore> store = nullptr);
  // The game's objects built in the context (screens, profile) must be gone by now; the
  // windows the interface still holds are closed here; what they left in the store is closed
  // with it.
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

 private:
  engine::Context slots_;
};
