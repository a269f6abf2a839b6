#pragma once
// The golden aim offer ("HJYWnd"): 50 golden aim charges for 10 coins, switching the automatic
// purchase of charges on. Offered by the game screen when the charges run out and at some
// level starts; too few coins open the shop's free-coins page instead.
#include <memory>

#include "ui_framework/ui_base.h"

class CoinWnd : public UIBase {
 public:
  static inline CoinWnd* _inst = nullptr;
  // Opens the offer over the game, kept here until it closes (one at a time).
  static CoinWnd* Open();
  static void DropHeld();

  CoinWnd();
  ~CoinWnd() override;
  void Claim();
  void close(gui::EventContext* context) override;

 private:
  bool claimed_ = false;
};
