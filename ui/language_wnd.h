#pragma once
// The language window ("LanguageWnd"): ten buttons named "0" to "9" after the language index.
// A click makes that language current and stored, and every window there is, shown or hidden,
// follows at once, as do the items made later. Closing it runs `afterClose` 0.5 s later (the
// settings window shows itself again).
#include <functional>
#include <string_view>

#include "ui_framework/ui_base.h"

class LanguageWnd : public UIBase {
 public:
  static constexpr float kAfterCloseDelay = 0.5f;

  LanguageWnd();
  ~LanguageWnd() override;

  bool _IsBatching() const override { return true; }
  void close(gui::EventContext* context) override;

  // Makes language `index` (0..9) current: stores it and refreshes every window.
  void Change(int index);

  // Run 0.5 s after the window closed; may be empty.
  std::function<void()> afterClose;

 private:
  void SelectButton(int index);

  gui::TimerId afterTimer_ = 0;
};
