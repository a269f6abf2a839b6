/*
 * Pays the reward for a long absence no more than once per window. The plain button, a double
 * video watched to the end and an early close all meet in Claim, which pays, locks the window and
 * starts the coin flight. The end of that flight closes the window, and this time close finds the
 * reward claimed and goes through. Meanwhile a repeating timer keeps the double button in step
 * with whether a video can be shown.
 */
#include "ui/off_line_wnd.h"

#include <string>

#include "engine/settings_store.h"
#include "gui/gcomponent.h"
#include "progress/my_data.h"
#include "progress/time_mgr.h"
#include "ui/add_ball_reward.h"
#include "ui/global_wnd.h"
#include "ui/ui_utils.h"
#include "ui_framework/screen_links.h"

namespace {

ScreenLinks& Links() {
  return ScreenLinks::inst();
}

// A root point at the centre of a child of the window.
engine::Vector2 CentreOf(const UIBase& wnd, gui::GObject* child) {
  if (child == nullptr || wnd.Wnd == nullptr) return UIBase::offxy;
  const engine::Vector2 global =
      child->LocalToGlobal({child->width() * 0.5f, child->height() * 0.5f});
  const engine::Vector2 local = wnd.Wnd->GlobalToLocal(global);
  // Moves the origin from the window's corner to its centre: in a window 720 wide, a child centred
  // at x 360 gives 0 before offxy is added.
  return engine::Vector2{local.x - wnd.Wnd->width() * 0.5f, local.y - wnd.Wnd->height() * 0.5f} +
         UIBase::offxy;
}

}  // namespace

OffLineWnd::OffLineWnd() {
  Init("OffLineWnd");
  _double = 1;
  Links().OnShowBannerBtm();
  if (Wnd == nullptr) return;
  if (gui::GObject* claim = Wnd->GetChild("claim")) {
    claim->onClick.Add([this](gui::EventContext&) { Claim(); });
  }
  claimx2 = Wnd->GetChild("claimx2");
  if (claimx2 != nullptr) claimx2->onClick.Add([this](gui::EventContext&) { ClaimDouble(); });
  _time = TimeMgr::AddInterEvent([this](int, float) { Refresh(); }, kRefreshMs, -1);
  Refresh();
}

OffLineWnd::~OffLineWnd() {
  if (_time) _time->Destroy();
}

void OffLineWnd::Refresh() {
  const bool video = Links().CanLookVideo();
  if (claimx2 != nullptr) claimx2->SetEnabled(!claimed_ && video);
  // A greyed double says why: no video can be shown now.
  if (Wnd != nullptr) {
    if (gui::GObject* why = Wnd->GetChild("noVideo")) why->SetVisible(!claimed_ && !video);
  }
}

void OffLineWnd::ClaimDouble() {
  if (claimed_) return;
  std::weak_ptr<const int> alive = LifeToken();
  WatchVideo([this, alive](bool watched) {
    // The token is tested before claimed_, which cannot be read once the window is gone. A plain
    // claim made while the video ran has already paid, so the double then adds nothing.
    if (!watched || alive.expired() || claimed_) return;
    _double = 2;
    Claim();
  });
}

void OffLineWnd::Claim() {
  if (claimed_ || Wnd == nullptr) return;
  // Set before anything is paid, so a second click or a close during the flight cannot pay again.
  claimed_ = true;
  Wnd->SetTouchable(false);
  {
    engine::SettingsGroup group(engine::SettingsStore::inst());
    if (MyData::inst != nullptr) MyData::inst->SetReward(kCoins * _double);
    engine::SettingsStore::inst().SetInt(kDueKey, 0);
  }
  AddBallWnd::SetBuffTIme(kBonusSeconds * _double);
  Links().Event("AddIcon", "离线奖励 x" + std::to_string(_double));
  const engine::Vector2 gold = GlobalWnd::GoldPos(Wnd);
  UIUtils::ShowCoin(nullptr, CentreOf(*this, Wnd->GetChild("buff")), gold, this, "yx_buff_jiaqiu");
  std::weak_ptr<const int> alive = LifeToken();
  UIUtils::ShowCoins(
      [this, alive] {
        if (!alive.expired()) Close();
      },
      CentreOf(*this, Wnd->GetChild("coin")), gold, this);
}

void OffLineWnd::close(gui::EventContext* context) {
  if (Wnd == nullptr || IsClosing()) return;
  // Closed before a claim: the close takes the single reward, since the player was given
  // the reward and only offered the double (the claim's flight closes the window).
  if (!claimed_) {
    Claim();
    return;
  }
  if (_time) _time->Destroy();
  UIBase::close(context);
}
