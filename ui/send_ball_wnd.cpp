/*
 * Offers the gift skin for coins or for a rewarded video; the constructor picks one from the
 * balance and the advert state and wires only that button. Both claims set isClaim, hand over the
 * skin through ShopWnd::SendBall and meet in Grant, which flies the icon and then closes the
 * window. When the coins do not suffice the claim opens the shop instead and stays available. Open
 * keeps one window in a held slot, and close starts the caller's callback on a later step.
 */
#include "ui/send_ball_wnd.h"

#include "engine/settings_store.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/timers.h"
#include "gui/tween.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "session/main_script.h"
#include "ui/held_window.h"
#include "ui/shop_wnd.h"
#include "ui/ui_utils.h"
#include "ui_framework/screen_links.h"

namespace {

ScreenLinks& Links() {
  return ScreenLinks::inst();
}

HeldWindow<std::unique_ptr<SendBallWnd>> heldWindow;
engine::PointerSlot<SendBallWnd> instSlot{SendBallWnd::_inst};

std::unique_ptr<SendBallWnd>& Held() {
  return heldWindow.Get();
}

}  // namespace

SendBallWnd* SendBallWnd::Open(std::function<void()> cb) {
  std::unique_ptr<SendBallWnd>& held = Held();
  if (held && held->IsOpen()) return held.get();
  held.reset();
  held = std::make_unique<SendBallWnd>(std::move(cb));
  return held.get();
}

void SendBallWnd::DropHeld() {
  Held().reset();
}

SendBallWnd::SendBallWnd(std::function<void()> cb) : cb_(std::move(cb)) {
  Init("SendBallWnd");
  _inst = this;
  Links().OnShowBannerBtm();
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(true);
  if (Wnd == nullptr) return;
  // At a price of 100, a player with 99 coins gets the video offer if a video can be shown; with
  // 100 coins, or without a video, the coin button stays.
  const bool byVideo = MyData::inst != nullptr && MyData::inst->_Coin() < MyData::SEND_BIGBALL &&
                       Links().CanLookVideo();
  Wnd->GetController("Model")->SetSelectedIndex(byVideo ? 1 : 0);
  if (byVideo) {
    Wnd->GetChild("adsBtn")->onClick.Add([this](gui::EventContext&) { ClaimByVideo(); });
  } else {
    Wnd->GetChild("ClaimBtn2")->onClick.Add([this](gui::EventContext&) { ClaimByCoins(); });
  }
}

SendBallWnd::~SendBallWnd() {
  if (_inst == this) _inst = nullptr;
}

void SendBallWnd::ClaimByCoins() {
  if (isClaim || Wnd == nullptr || IsClosing() || MyData::inst == nullptr) return;
  {
    // The payment and the skin belong to one group, and its block ends before Grant starts the
    // animation.
    engine::SettingsGroup group(engine::SettingsStore::inst());
    if (MyData::inst->SetReward(-MyData::SEND_BIGBALL)) {
      isClaim = true;
      ShopWnd::SendBall();
    }
  }
  if (isClaim) {
    Grant("只是为了10关加球_花了100金币");
  } else if (shop_ == nullptr || ShopWnd::_inst != shop_) {
    // shop_ is only compared, never dereferenced: while the shop opened here is still
    // ShopWnd::_inst, another tap opens nothing.
    shop_ = ShopWnd::Open(4, ShopWnd::kFreeCoinsPage);
  }
}

void SendBallWnd::ClaimByVideo() {
  if (isClaim) return;
  std::weak_ptr<const int> alive = LifeToken();
  WatchVideo([this, alive](bool watched) {
    // The token is tested before isClaim, because the callback must not read a member of a
    // destroyed window.
    if (!watched || alive.expired() || isClaim) return;
    isClaim = true;
    ShopWnd::SendBall();
    Grant("只是为了10关加球_看视频获得");
  });
}

void SendBallWnd::Grant(const char* analytics) {
  Links().Event("AddIcon", analytics);
  gui::GRoot::inst().PlayOneShotSound(UIUtils::kCoinSound);
  gui::GObject* icon = Wnd != nullptr ? Wnd->GetChild("icon") : nullptr;
  gui::GObject* skinBtn = GameWnd::inst != nullptr && GameWnd::inst->IsOpen()
                              ? GameWnd::inst->Wnd->GetChild("SwtichBall_Btn")
                              : nullptr;
  std::weak_ptr<const int> alive = LifeToken();
  auto done = [this, alive] {
    if (alive.expired()) return;
    if (Wnd != nullptr) {
      if (gui::GObject* i = Wnd->GetChild("icon")) i->SetVisible(false);
    }
    Close();
  };
  // Without both ends of the flight the window still closes after the same time.
  if (icon == nullptr || skinBtn == nullptr) {
    gui::Timers::CallLater(kFlight, done);
    return;
  }
  // The icon flies in the window's frame to where the skin button lies.
  const engine::Vector2 target = Wnd->GlobalToLocal(
      skinBtn->LocalToGlobal({skinBtn->width() * 0.5f, skinBtn->height() * 0.5f}));
  const engine::Vector2 start{icon->x(), icon->y()};
  // x and y are the icon's corner, so half its size is taken off: for a target of (300, 500) and
  // an 80 by 60 icon the flight ends at (260, 470).
  const engine::Vector2 end{target.x - icon->width() * 0.5f, target.y - icon->height() * 0.5f};
  gui::GTween::To(start, end, kFlight).SetTarget(icon, gui::TweenProp::XY).OnComplete(done);
}

void SendBallWnd::close(gui::EventContext* context) {
  if (Wnd == nullptr || IsClosing()) return;
  if (_inst == this) _inst = nullptr;
  Links().OnShowBannerBtm();
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(false);
  UIBase::close(context);
  if (cb_) gui::Timers::CallLater(0.0f, cb_);
}
