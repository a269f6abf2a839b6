#pragma once
// The ball gift ("SendBallWnd"): at level 10 the gift skin is offered for 100 coins or, for a
// player with fewer coins while a video can be shown, for a rewarded video watched to the end.
// The skin is the player's as soon as it is paid (in one transaction with the coins); the icon
// then flies to the game screen's skin button. The action given runs after the window closes.
#include <functional>
#include <memory>

#include "ui_framework/ui_base.h"

class SendBallWnd : public UIBase {
 public:
  static constexpr float kFlight = 1.4f;
  static inline SendBallWnd* _inst = nullptr;

  // Opens the gift over the game, kept here until it closes; cb runs after it has closed.
  static SendBallWnd* Open(std::function<void()> cb);
  static void DropHeld();

  explicit SendBallWnd(std::function<void()> cb);
  ~SendBallWnd() override;
  void ClaimByCoins();
  void ClaimByVideo();
  void close(gui::EventContext* context) override;

  bool isClaim = false;

 private:
  void Grant(const char* analytics);
  std::function<void()> cb_;
  UIBase* shop_ = nullptr;
};
