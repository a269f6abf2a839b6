#pragma once
// The calls the platform services make into the game above them: the localised texts of the
// interface package, task progress of a share, the start of the interface once the screen is
// measured, the profile's running score, and the version banner over the main screen. Each
// link starts as the least that keeps the services working (the key as its own text, nothing
// started or shown); app/wiring.cpp wires the real calls, and tests replace single links.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct PlatformLinks {
  // A text of the interface package in the current language.
  std::function<std::string(std::string_view key)> Text;
  // Task progress: the player shared the game.
  std::function<void()> OnShare;
  // The bridge has measured the screen (notch, width, usable height): the interface starts.
  std::function<void(int notch, int width, int usableHeight)> ScreenReady;
  // The profile's running endless score; none without a profile.
  std::function<std::optional<std::int64_t>()> ProfileScore;
  // True while the main screen is open.
  std::function<bool()> MainScreenOpen;
  // Opens the banner that tells of a newer version; the banner lives as long as the handle.
  std::function<std::shared_ptr<void>(float newest)> ShowVersionBanner;

  static PlatformLinks Defaults();
  // The links in use; replaceable for tests.
  static PlatformLinks& inst();
};
