#pragma once
// The continue offer after a lost game ("ContinueWnd"): pay 100 coins times the number of this
// continue in the level, or sit out a 10 s countdown that ends in an interstitial video, to blast
// away the three lowest rows and play on. Closing without continuing leads to the result screen.
#include <memory>

#include "gui/tween.h"
#include "progress/economy.h"
#include "ui_framework/ui_base.h"

class GameWnd;

class ContinueWnd : public UIBase {
 public:
  static constexpr float kCountdownSeconds = 10.0f;  // game time
  static constexpr float kClearDelay = 0.7f;         // from the continue to the blast
  static constexpr float kResultDelay = 0.5f;        // from closing to the result screen
  static constexpr int kPricePerContinue = economy::kContinuePricePerRow;  // times _ClearLineNum

  // The window while it is open.
  static inline ContinueWnd* _inst = nullptr;

  explicit ContinueWnd(int _LineNum);
  ~ContinueWnd() override;

  // Pays for the continue; without the coins, pauses the countdown and opens the shop.
  void OnNextBtn();
  // Pauses the countdown and opens the shop (from the overlay's coin button).
  void StopTime();
  // Continues: no result screen, the window closes and the three lowest rows go after 0.7 s.
  void Continue();
  // Called by the tick while the window exists: the countdown stands still while the shop
  // opened from here is open and goes on when it closes.
  void Update(int tick) override;
  void close(gui::EventContext* context) override;

  // The game screen lost: offers the continue when the player could pay for it (the first one
  // of a level always), else opens the result screen.
  static void GameFail(GameWnd& wnd);
  // The continue's effect on the game screen: rows 0 to 2 blasted, the blocks below row 3
  // destroyed, the cleared board checked; the game waits for the next shot.
  static void Clear3Line(GameWnd& wnd);
  // Drops a closed window (all: any window); called from the tick, never from the window's own
  // callbacks.
  static void Reap(bool all = false);
  // Whether the countdown is running (not paused and not over).
  bool CountdownRunning() const { return tween.IsRunning(); }

  int _ClearLineNum = 0;
  bool isFail = true;
  bool _IsClose = true;
  gui::TweenHandle tween;
  std::unique_ptr<UIBase> _ShopWnd;

 private:
  void StartCountdown(float from);
  void PauseCountdown();
  void CountdownOver();

  bool countdownPaused_ = false;
  float countdownValue_ = 0.0f;
  gui::TimerId clearTimer_ = 0;
};
