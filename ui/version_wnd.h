#pragma once
// The banner at the top of the screen (the window "VersionWnd") that tells the player the store
// has a newer version than the one running. A tap on it or kShowSeconds of game time close it.
#include <string>

#include "ui_framework/ui_base.h"

class VersionWnd : public UIBase {
 public:
  static constexpr float kShowSeconds = 6.0f;
  explicit VersionWnd(float newest);
  ~VersionWnd() override;

  // The text of the banner for `newest` in the current language.
  static std::string Text(float newest);

 private:
  gui::TimerId closeTimer_ = 0;
};
