#pragma once
// The offline reward ("OffLineWnd"): after more than three days away the player gets 200
// coins and two hours of the extra-ball bonus, both doubled for a rewarded video watched to
// the end. The reward is due from the moment the main screen decides it ("OffLineDue" in the
// store, written with the start time) until it is claimed: a run killed before the claim offers
// it again, and the claim pays and clears it in one transaction, so it is never paid twice.
// Closing the window before a claim claims the single reward.
#include <memory>

#include "progress/economy.h"
#include "ui_framework/ui_base.h"

class TimeEvent;

namespace gui {
class GObject;
}

class OffLineWnd : public UIBase {
 public:
  static constexpr const char* kDueKey = "OffLineDue";
  static constexpr int kCoins = economy::kOfflineCoins;
  static constexpr int kBonusSeconds = economy::kOfflineBonusSeconds;
  static constexpr int kRefreshMs = 80;

  OffLineWnd();
  ~OffLineWnd() override;

  void Claim();
  void ClaimDouble();
  void close(gui::EventContext* context) override;

  int _double = 1;
  bool Claimed() const { return claimed_; }

 private:
  void Refresh();
  gui::GObject* claimx2 = nullptr;
  std::shared_ptr<TimeEvent> _time;
  bool claimed_ = false;
};
