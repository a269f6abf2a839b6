#include "platform/version_notice.h"

#include <charconv>

#include "engine/context.h"
#include "gui/gcomponent.h"
#include "gui/transition.h"
#include "gui/widgets.h"
#include "ui/main_wnd.h"
#include "ui/screen_links.h"

namespace {
VersionNotice* g_inst = nullptr;
// Each context starts without a version notice.
engine::PointerSlot<VersionNotice> instSlot{g_inst};
}  // namespace

VersionWnd::VersionWnd(float newest) {
  Init("VersionWnd");
  if (Wnd == nullptr) return;
  if (gui::GButton* banner = Wnd->GetButton("banner")) {
    if (gui::GObject* title = banner->GetChild("title"))
      title->SetText(VersionNotice::Text(newest));
    banner->onClick.Add([this](gui::EventContext&) { Close(); });
  }
  if (gui::Transition* show = Act("show")) show->Play();
  closeTimer_ = gui::Timers::CallLater(kShowSeconds, [this] {
    closeTimer_ = 0;
    Close();
  });
}

VersionWnd::~VersionWnd() {
  gui::Timers::Remove(closeTimer_);
}

VersionNotice::VersionNotice() {
  g_inst = this;
}

VersionNotice::~VersionNotice() {
  if (g_inst == this) g_inst = nullptr;
}

VersionNotice* VersionNotice::inst() {
  return g_inst;
}

void VersionNotice::Tell(float newest) {
  if (!wnd_) pending_ = newest;
}

void VersionNotice::Update() {
  if (!pending_ || MainWnd::inst == nullptr || !MainWnd::inst->IsOpen()) return;
  wnd_ = std::make_unique<VersionWnd>(*pending_);
  pending_.reset();
}

std::string VersionNotice::Text(float newest) {
  char digits[32];
  auto result = std::to_chars(digits, digits + sizeof digits, newest);
  std::string text = ScreenText("NewVersion");
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::string(digits, result.ptr));
  return text;
}
