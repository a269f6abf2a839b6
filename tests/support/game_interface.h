#pragma once
// The start of a test of the game's real windows: the shipped package on a fresh interface
// root at the design size, windows centred on the design's middle, a fresh in-memory settings
// store and the default links of the profile and the screens.
#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "tests/support/interface_util.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/ui_base.h"

namespace testsupport {

// Null when the package cannot be loaded.
inline gui::UIPackage* StartGameInterface() {
  gui::UIPackage* pkg = LoadGamePackage();
  UIBase::offxy = {320, 568};
  engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  MyData::Links() = ProfileLinks::Defaults();
  MyData::SUM_LV = 1000;
  ScreenLinks::inst() = ScreenLinks::Defaults();
  return pkg;
}

}  // namespace testsupport
