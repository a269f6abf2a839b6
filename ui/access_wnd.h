#pragma once
// The window of the settings for access ("AccessWnd"), opened from the settings window: five
// switches (colour-blind colours, larger text, reduced motion, a high-contrast aim line,
// captions for sounds) and the list of the keys and gamepad buttons. Each switch is stored at
// once and every screen follows it.
#include <string_view>

#include "progress/access_settings.h"
#include "ui_framework/ui_base.h"

class AccessWnd : public UIBase {
 public:
  // The switch of each option, in AccessOption order.
  static constexpr const char* kButtons[AccessSettings::kCount] = {
      "ColourBlindBtn", "LargeTextBtn", "ReducedMotionBtn", "ContrastAimBtn", "CaptionsBtn"};

  AccessWnd();

 private:
  void ShowSwitches();
};

namespace accessibility {

// Makes the interface follow the stored options: the text size, and the captions of the
// sounds that carry meaning. Run at start-up and after every change.
void Apply();
// The caption key of a sound that carries meaning (a loss, a win, coins, a countdown); empty
// for the others.
std::string_view CaptionFor(std::string_view sound);

}  // namespace accessibility
