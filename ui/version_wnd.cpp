/*
 * Shows the new-version banner, plays its entry and arranges the close by tap or by timer.
 */
#include "ui/version_wnd.h"

#include "engine/json.h"
#include "gui/gcomponent.h"
#include "gui/transition.h"
#include "gui/widgets.h"
#include "ui_framework/screen_links.h"

VersionWnd::VersionWnd(float newest) {
  Init("VersionWnd");
  if (Wnd == nullptr) return;
  if (gui::GButton* banner = Wnd->GetButton("banner")) {
    if (gui::GObject* title = banner->GetChild("title")) title->SetText(Text(newest));
    banner->onClick.Add([this](gui::EventContext&) { Close(); });
  }
  if (gui::Transition* show = Act("show")) show->Play();
  closeTimer_ = gui::Timers::CallLater(kShowSeconds, [this] {
    // The timer has fired, so its id is cleared and the destructor has no old id to remove.
    closeTimer_ = 0;
    Close();
  });
}

VersionWnd::~VersionWnd() {
  gui::Timers::Remove(closeTimer_);
}

std::string VersionWnd::Text(float newest) {
  std::string text = ScreenText("NewVersion");
  const std::size_t at = text.find("{0}");
  // The placeholder is three characters long; a text without it is shown unchanged.
  if (at != std::string::npos) text.replace(at, 3, engine::FloatText(newest));
  return text;
}
