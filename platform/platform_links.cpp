#include "platform/platform_links.h"

#include "engine/context.h"

PlatformLinks PlatformLinks::Defaults() {
  PlatformLinks links;
  links.Text = [](std::string_view key) { return std::string(key); };
  links.OnShare = [] {};
  links.ScreenReady = [](int, int, int) {};
  links.ProfileScore = [] { return std::optional<std::int64_t>(); };
  links.MainScreenOpen = [] { return false; };
  links.ShowVersionBanner = [](float) { return std::shared_ptr<void>(); };
  return links;
}

PlatformLinks& PlatformLinks::inst() {
  static PlatformLinks links = Defaults();
  return links;
}

namespace {

// A context keeps the links as the program wired them; what it sets stays in it.
engine::KeptSlot<PlatformLinks> linksSlot{PlatformLinks::inst()};

}  // namespace
