#pragma once
// Walks every window of the program: each is opened as the game opens it (with its defaults),
// handed to the test, and taken down again before the next; the interface is unloaded after the
// last. Start the interface, the timers and the profile first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gui/groot.h"
#include "session/game_wnd.h"
#include "tests/support/interface_util.h"
#include "ui/wnd_registry.h"
#include "ui_framework/screen_links.h"

namespace testsupport {

// `beforeOpen` runs before each window is made (for the language it should open in).
inline void ForEachWindow(const std::function<void(UIBase&)>& fn,
                          const std::function<void()>& beforeOpen = nullptr) {
  for (const WndEntry& entry : WndRegistry::All()) {
    SCOPED_TRACE(entry.name);
    if (beforeOpen) beforeOpen();
    std::unique_ptr<UIBase> wnd = entry.open();
    ASSERT_TRUE(wnd && wnd->IsOpen());
    fn(*wnd);
    wnd.reset();
    gui::GRoot::inst().Reset();
    GameWnd::links = {};
  }
  ScreenLinks::inst() = ScreenLinks::Defaults();
  UnloadPackages();
}

}  // namespace testsupport
