#pragma once
// Every window of the program by its component name, with a way to open it for tools and
// tests: the names test opens each one and checks that the package had every name the code
// asked for, and `ninefold --window NAME` draws one to a picture. A new window adds its row to
// the table in wnd_registry.cpp.
#include <memory>
#include <span>
#include <string_view>

#include "ui_framework/ui_base.h"

struct WndEntry {
  const char* name;                   // the component name ("GoldPanel", "SplashWnd", ...)
  std::unique_ptr<UIBase> (*open)();  // opens the window as the game would, with defaults
};

class WndRegistry {
 public:
  // Every window, in table order.
  static std::span<const WndEntry> All();
  // Opens the window named `name`; null when no row has that name.
  static std::unique_ptr<UIBase> Open(std::string_view name);
};

// A window of any component with no behaviour of its own (splash, previews).
class PlainWnd : public UIBase {
 public:
  explicit PlainWnd(std::string_view name) { Init(name); }
};
