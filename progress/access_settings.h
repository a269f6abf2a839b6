#pragma once
// The settings for players who see, hear or move differently, kept in the settings store with
// the others and written through when they change: a colour scheme for colour-blind players,
// larger interface text, reduced motion, a high-contrast aim guide and captions for the sounds
// that carry meaning. Each screen reads them when it draws.
#include <array>
#include <string_view>

enum class AccessOption : int { ColourBlind, LargeText, ReducedMotion, ContrastAim, Captions };

class AccessSettings {
 public:
  static constexpr int kCount = 5;
  // The stored key of each option, in AccessOption order (1 on, absent or 0 off).
  static constexpr std::array<std::string_view, kCount> kKeys = {
      "access_colour_blind", "access_large_text", "access_reduced_motion", "access_contrast_aim",
      "access_captions"};
  // How much larger the interface text is with the option on.
  static constexpr float kLargeTextScale = 1.2f;

  // The options of the current store (read at first use and after Reload).
  static const AccessSettings& Get();
  // Reads the store again (a new store, a new run).
  static void Reload();
  // Turns an option on or off and stores it; the callback of Changed runs.
  static void Set(AccessOption option, bool on);
  // Called after every change (the interface applies its text size).
  static void OnChanged(void (*callback)());
  // The defaults a platform suggests (a browser's reduced motion and more contrast), taken only
  // for options the player never set.
  static void SuggestDefault(AccessOption option, bool on);

  bool On(AccessOption option) const { return on_[static_cast<std::size_t>(option)]; }
  bool colourBlind() const { return On(AccessOption::ColourBlind); }
  bool largeText() const { return On(AccessOption::LargeText); }
  bool reducedMotion() const { return On(AccessOption::ReducedMotion); }
  bool contrastAim() const { return On(AccessOption::ContrastAim); }
  bool captions() const { return On(AccessOption::Captions); }

 private:
  std::array<bool, kCount> on_{};
  bool loaded_ = false;
};
