#pragma once
// Tells the player that the store has a newer version than the one running: a banner at the top
// of the screen (the window "VersionWnd") once the main screen is up. A tap on it or
// kShowSeconds of game time close it. Told at most once per run.
#include <memory>
#include <optional>
#include <string>

#include "engine/scene.h"
#include "ui/ui_base.h"

class VersionWnd : public UIBase {
 public:
  static constexpr float kShowSeconds = 6.0f;
  explicit VersionWnd(float newest);
  ~VersionWnd() override;

 private:
  gui::TimerId closeTimer_ = 0;
};

class VersionNotice : public engine::Component {
 public:
  VersionNotice();
  ~VersionNotice() override;
  static VersionNotice* inst();

  // Remembers `newest`; the banner opens on the first frame with the main screen up.
  void Tell(float newest);
  // Every drawn frame: opens the banner when one is due and the main screen shows.
  void Update() override;

  // The banner, while it is open (null before and after).
  VersionWnd* Banner() const { return wnd_ && wnd_->IsOpen() ? wnd_.get() : nullptr; }
  // The text of the banner for `newest` in the current language.
  static std::string Text(float newest);

 private:
  std::optional<float> pending_;
  std::unique_ptr<VersionWnd> wnd_;
};
