#pragma once
// The small yes/no question window ("FixWnd", or "FixWnd2" with two panels). The answer reaches
// the action 0.5 s after "YesBtn" or "NoBtn" closed the window; a close through the window's own
// close button or panel answers no at once.
#include <functional>
#include <memory>
#include <string_view>

#include "ui_framework/ui_base.h"

class FixWnd : public UIBase {
 public:
  static constexpr float kAnswerDelay = 0.5f;  // seconds of game time

  FixWnd(std::function<void(bool)> action, std::string_view _title, bool isTwoPanel);
  ~FixWnd() override;

  void close(gui::EventContext* context) override;

  // Opens the question; the window is kept until the next one opens.
  static FixWnd* Open(std::function<void(bool)> action, std::string_view title, bool isTwoPanel);
  // The question opened last (open or not), or null.
  static FixWnd* Last();
  // Drops the questions that are closed and answered (all: every question).
  static void Reap(bool all = false);

  std::function<void(bool)> _Action;

 private:
  // Closes and answers after kAnswerDelay; only the first answer counts.
  void Answer(bool yes);
  bool answered_ = false;
  gui::TimerId answerTimer_ = 0;
};
