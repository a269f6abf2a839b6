#pragma once
// The rating prompt ("GoodWnd") and its counter: after a won level the game screen asks
// GoodMgr whether to offer it; the prompt's button opens the store page.
#include <functional>

#include "ui_framework/ui_base.h"

// When to offer the rating prompt. Only whether the player went to the store is stored.
class GoodMgr {
 public:
  GoodMgr() = delete;
  // The settings key of "the player went to the store" (1 when so).
  static constexpr const char* kJumpOkKey = "jumpOk";

  // Counts one rating opportunity of this run and answers whether to offer the prompt now:
  // the 5th, 8th, 11th, ... opportunity, never once the player went to the store.
  static bool JumpGoodWnd();
  // Records that the player went to the store; answers true.
  static bool JumGoodOk();
  // Forgets this run's count and the flag read (a fresh run; tests).
  static void Reset();

  static inline bool GoodOk = false;
  static inline int lvAdd = 0;
  static inline bool init = false;
};

class GoodWnd : public UIBase {
 public:
  // Delays of the interface: the close after the button; the caller's action after the close.
  static constexpr float kCloseDelay = 0.3f;
  static constexpr float kActionDelay = 0.5f;

  explicit GoodWnd(std::function<void()> action);
  ~GoodWnd() override;

  // Runs the held action once, 0.5 s after the close, whether the player rated or not.
  void close(gui::EventContext* context) override;

  // Opens the store page, records it, reports it and counts it for the tasks.
  static void Good();
  // A rating opportunity (a won level): when the prompt is due, opens it with `then` as its
  // continuation and answers true; otherwise answers false and `then` is the caller's to run.
  static bool Offer(std::function<void()> then);
  // Drops the prompt kept by Offer (the interface is being taken down).
  static void Drop();

  std::function<void()> act;

 private:
  gui::TimerId closeTimer_ = 0;
};
