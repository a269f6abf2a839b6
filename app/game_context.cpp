#include "app/game_context.h"

#include "app/process_wide.h"
#include "engine/settings_store.h"
#include "ui/held_window.h"

GameContext::GameContext(std::unique_ptr<engine::SettingsStore> store) {
  // Every slot is fresh now. The store comes first of what a game adds: the profile, the
  // tasks and the language read it.
  engine::SettingsStore::SetInstance(store ? std::move(store) : engine::SettingsStore::InMemory());
}

// The windows the interface kept open close first, while the root, delayed calls and store
// their destructors reach are still this context's. The slots are then left in reverse order:
// the store set here closes after everything built in the context that could still write to it.
GameContext::~GameContext() {
  DropHeldWindows();
}
