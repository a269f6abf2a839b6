/*
 * Keeps one cached set of options per context: the first Get fills it from the settings store, Set
 * changes cache and store, and SuggestDefault changes the cache alone. Either change ends in the
 * registered callback; Reload runs none.
 */
#include "progress/access_settings.h"

#include <string>

#include "engine/context.h"
#include "engine/settings_store.h"

namespace {

struct State {
  AccessSettings settings;
  void (*changed)() = nullptr;
};

// Each context reads its own store.
engine::OwnedSlot<State> stateSlot;

}  // namespace

const AccessSettings& AccessSettings::Get() {
  AccessSettings& s = stateSlot.Get().settings;
  if (!s.loaded_) Reload();
  return s;
}

void AccessSettings::Reload() {
  AccessSettings& s = stateSlot.Get().settings;
  const engine::SettingsStore& store = engine::SettingsStore::inst();
  for (int i = 0; i < kCount; ++i) {
    s.on_[static_cast<std::size_t>(i)] = store.GetInt(kKeys[static_cast<std::size_t>(i)], 0) != 0;
  }
  s.loaded_ = true;
}

void AccessSettings::Set(AccessOption option, bool on) {
  Get();
  State& state = stateSlot.Get();
  const auto i = static_cast<std::size_t>(option);
  state.settings.on_[i] = on;
  engine::SettingsStore::inst().SetInt(kKeys[i], on ? 1 : 0);
  if (state.changed != nullptr) state.changed();
}

void AccessSettings::OnChanged(void (*callback)()) {
  stateSlot.Get().changed = callback;
}

void AccessSettings::SuggestDefault(AccessOption option, bool on) {
  const auto i = static_cast<std::size_t>(option);
  // A stored 0 is a choice too, so an option the player turned off stays off.
  if (engine::SettingsStore::inst().HasKey(kKeys[i])) return;
  // Loads first, since a later first load would read the absent key as off and lose the
  // suggestion.
  Get();
  State& state = stateSlot.Get();
  state.settings.on_[i] = on;
  if (state.changed != nullptr) state.changed();
}
