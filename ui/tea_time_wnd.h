#pragma once
// The tea-time reward ("TeaTimeWnd"): 30 coins after the game screen's periodic advertising
// break, paid as the window opens; any click on it closes it.
#include "progress/economy.h"
#include "ui_framework/ui_base.h"

class TeaTimeWnd : public UIBase {
 public:
  static constexpr int kCoins = economy::kTeaTimeCoins;
  TeaTimeWnd();
  // Opens with "down_in" and closes with "down_out".
  void InitEffect() override;
};
