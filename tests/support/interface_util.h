#pragma once
// Helpers for tests of windows: the shipped interface package on a fresh interface root, a tap,
// and toolkit time run in logic ticks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/vector2.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"

namespace testsupport {

// Loads the package "Game" from `assetRoot` (the shipped assets by default) onto a fresh root at
// the design size, in English, with no missing name recorded; null when it cannot be loaded.
inline gui::UIPackage* LoadGamePackage(
    const std::string& assetRoot = std::string(NINEFOLD_SOURCE_DIR) + "/assets/ui") {
  gui::UIPackage::RemoveAllPackages();
  gui::UIPackage::SetAssetRoot(assetRoot);
  gui::UIPackage::ClearMissingNames();
  gui::UIPackage::SetLanguage("English");
  gui::GRoot::inst().Reset();
  gui::GRoot::inst().SetDesignSize(640, 1136, 1.0f);
  return gui::UIPackage::AddPackage("Game");
}

// Takes the interface down: the root's objects, the packages and the missing-name record.
inline void UnloadPackages() {
  gui::GRoot::inst().Reset();
  gui::UIPackage::RemoveAllPackages();
  gui::UIPackage::ClearMissingNames();
}

// A tap: a touch that begins and ends at one point.
inline void Tap(engine::Vector2 p) {
  gui::GRoot::inst().TouchBegin(0, p);
  gui::GRoot::inst().TouchEnd(0, p);
}

// A click on `object` as its button would report it.
inline void Click(gui::GObject* object) {
  ASSERT_NE(object, nullptr);
  gui::EventContext ctx;
  ctx.sender = object;
  object->onClick.Call(ctx);
}

// Calls fn for every text field under `o`, loaders' components included.
inline void ForEachText(gui::GObject* o, const std::function<void(gui::GTextField&)>& fn) {
  if (o == nullptr) return;
  if (gui::GTextField* t = o->AsTextField()) fn(*t);
  if (gui::GLoader* l = o->AsLoader()) ForEachText(l->component(), fn);
  if (gui::GComponent* c = o->AsCom()) {
    for (int i = 0; i < c->numChildren(); ++i) ForEachText(c->GetChildAt(i), fn);
  }
}

// Advances the toolkit's game time in 16 ms steps.
inline void RunInterface(float seconds) {
  for (float t = 0; t < seconds - 1e-4f; t += 0.016f) gui::GRoot::inst().Advance(0.016f);
}

}  // namespace testsupport
