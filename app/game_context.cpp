#include "app/game_context.h"

#include "engine/settings_store.h"

GameContext::GameContext(std::unique_ptr<engine::SettingsStore> store) {
  // Every slot is fresh now. The store comes first of what a game adds: the profile, the
  // tasks and the language read it.
  engine::SettingsStore::SetInstance(store ? std::move(store) : engine::SettingsStore::InMemory());
}

// The slots are left in reverse order: the store set here closes after everything built in
// the context that could still write to it.
GameContext::~GameContext() = default;
