/*
 * Sells the switch-on of the target button for coins, in one window held here. Open returns the
 * window already showing or builds a new one. Claim takes the price, starts the icon's flight and
 * sets the target flag, and the end of the flight closes the window.
 */
#include "ui/coin_wnd.h"

#include "gui/gcomponent.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "session/main_script.h"
#include "ui/held_window.h"
#include "ui/shop_wnd.h"
#include "ui_framework/screen_links.h"

namespace {

HeldWindow<std::unique_ptr<CoinWnd>> heldWindow;
engine::PointerSlot<CoinWnd> instSlot{CoinWnd::_inst};

std::unique_ptr<CoinWnd>& Held() {
  return heldWindow.Get();
}

// A root point at the centre of `o`, or the window's centre when there is none.
engine::Vector2 RootCentre(gui::GObject* o) {
  if (o == nullptr) return UIBase::offxy;
  return o->LocalToGlobal({o->width() * 0.5f, o->height() * 0.5f});
}

}  // namespace

CoinWnd* CoinWnd::Open() {
  std::unique_ptr<CoinWnd>& held = Held();
  if (held && held->IsOpen()) return held.get();
  held.reset();
  held = std::make_unique<CoinWnd>();
  // The holder keeps ownership; the pointer is good only until DropHeld or a later Open replaces
  // the window.
  return held.get();
}

void CoinWnd::DropHeld() {
  Held().reset();
}

CoinWnd::CoinWnd() {
  Init("HJYWnd");
  _inst = this;
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(true);
  if (Wnd == nullptr) return;
  if (gui::GObject* title = Wnd->GetChild("title")) title->SetText(ScreenText("Pkg1Desc"));
  if (gui::GObject* claim = Wnd->GetChild("ClaimBtn2")) {
    claim->onClick.Add([this](gui::EventContext&) { Claim(); });
  }
}

CoinWnd::~CoinWnd() {
  if (_inst == this) _inst = nullptr;
}

void CoinWnd::Claim() {
  // The window stays open while the icon flies, so claimed_ stops a second click from paying
  // again. A target button that is already on can't be bought either.
  if (claimed_ || Wnd == nullptr || IsClosing() || MyData::_OpenTargetBtn()) return;
  if (MyData::inst == nullptr || !MyData::inst->SetReward(-MyData::BuyHJY)) {
    ShopWnd::Open(3, ShopWnd::kFreeCoinsPage);
    return;
  }
  // Set only after the payment went through, so a refused claim can be tried again.
  claimed_ = true;
  gui::GObject* target = GameWnd::inst != nullptr && GameWnd::inst->IsOpen()
                             ? GameWnd::inst->Wnd->GetChild("targetBtn")
                             : nullptr;
  // The charges are granted at once; the icon shows where they went.
  std::weak_ptr<const int> alive = LifeToken();
  // With no open game screen there is no button to fly to, and the zero point is passed instead.
  const engine::Vector2 to = target != nullptr ? RootCentre(target) : engine::Vector2{};
  ShopWnd::FlyHJY(this, RootCentre(Wnd->GetChild("icon")), to, [this, alive] {
    // The window may be destroyed before the flight ends; the expired token then keeps the
    // callback from using a dead this.
    if (!alive.expired()) Close();
  });
  MyData::Set_OpenTargetBtn(true);
}

void CoinWnd::close(gui::EventContext* context) {
  if (Wnd == nullptr || IsClosing()) return;
  // Cleared at the start of closing, and the destructor's own check then leaves a newer window's
  // pointer alone.
  if (_inst == this) _inst = nullptr;
  UIBase::close(context);
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(false);
}
