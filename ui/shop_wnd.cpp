/*
 * Runs the shop's three pages over a copy of the skin records, made when the window is built. A
 * tap on a skin card goes to the handler RenderItem chose for its state; the handler changes
 * MyData first, then the local record, then redraws the list, so the two have to be kept in step.
 * Video rewards arrive in callbacks that may outlive the window, so these test a life token and
 * still pay the player. A timer calls Refresh to follow whether a video can be shown, and close
 * stops it. Open keeps one overlay shop in a held slot.
 */
#include "ui/shop_wnd.h"

#include <algorithm>
#include <memory>
#include <string>

#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "progress/economy.h"
#include "progress/my_data.h"
#include "progress/time_mgr.h"
#include "session/game_wnd.h"
#include "session/main_script.h"
#include "ui/global_wnd.h"
#include "ui/held_window.h"
#include "ui/ui_utils.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/ui_effects.h"

namespace {

ScreenLinks& Links() {
  return ScreenLinks::inst();
}

// The overlay shop opened by Open(), owned here until it has closed.
HeldWindow<std::unique_ptr<ShopWnd>> heldWindow;
engine::PointerSlot<ShopWnd> instSlot{ShopWnd::_inst};

std::unique_ptr<ShopWnd>& Held() {
  return heldWindow.Get();
}

void SetTitle(gui::GObject* o, const std::string& text) {
  if (o != nullptr) o->SetText(text);
}

}  // namespace

ShopWnd::ShopWnd(int index, int page) : _index(index) {
  // The owned skins must be loaded before they are shown.
  if (MyData::inst != nullptr && !MyData::inst->Started()) MyData::inst->_Start();
  _BallData = shop::MakeBallData(MyData::inst);
  Init("ShopWnd");
  _inst = this;
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(true);
  if (Wnd == nullptr) return;
  // Entries 2 to 4 lie over another screen and need a way back; entry 0 gets no Back handler.
  if (index > 1) {
    Wnd->GetController("Model")->SetSelectedIndex(1);
    Wnd->GetButton("BackBtn")->onClick.Add([this](gui::EventContext& ctx) { close(&ctx); });
  }
  _swtich = Wnd->GetController("Swtich");
  // Pages out of range are pulled in: -1 shows page 0 and 7 shows page 2.
  _swtich->SetSelectedIndex(std::clamp(page, 0, 2));
  if (MainScript::inst != nullptr) MainScript::inst->ShowBlock(true);
  // The page tabs.
  for (int p = 0; p < 3; ++p) {
    Wnd->GetButton("sw" + std::to_string(p))->onClick.Add([this, p](gui::EventContext&) {
      if (_swtich != nullptr) _swtich->SetSelectedIndex(p);
    });
  }

  // Free coins: what the video pays is fixed for as long as this shop lives.
  freeCoins_ = economy::CoinVideoCoins();
  if (gui::GComponent* panel = Wnd->GetCom("shopPanel")) {
    free_btn = panel->GetButton("freePanel");
    if (free_btn != nullptr) {
      free_btn->GetChild("tongji")->SetText(std::to_string(freeCoins_));
      free_btn->onClick.Add([this](gui::EventContext&) { OnFreeCoins(); });
      PlaceSparkle();
      UIUtils::MoveXPanel(free_btn, 0.0f, -640.0f, free_btn->x());
    }
  }

  ballList = Wnd->GetList("ballList");
  // Items of a virtual list are reused for other records as it scrolls, so RenderItem has to fill
  // a card whatever it showed before.
  ballList->SetVirtual();
  ballList->itemRenderer = [this](int k, gui::GObject* item) { RenderItem(k, item); };
  ballList->SetNumItems(static_cast<int>(_BallData.size()));

  if (gui::GComponent* pkg = Wnd->GetCom("_PkgPanel")) {
    pkg1 = pkg->GetButton("pkg1");
    if (pkg1 != nullptr) pkg1->onClick.Add([this](gui::EventContext&) { OnGoldenAim(); });
  }
  // Needs free_btn, pkg1 and ballList, so it runs once they have been looked up.
  InitLanguage();
  // The event calls into this window, so both close and the destructor have to destroy it.
  _time = TimeMgr::AddInterEvent([this](int, float) { Refresh(); }, 1000, -1);
  // videoShown_ starts false, so when a video is ready this first call redraws the list and its
  // free cards lose their grey.
  Refresh();
}

void ShopWnd::PlaceSparkle() {
  gui::GObject* icon = free_btn->GetChild("icon");
  if (icon == nullptr) return;
  // On the panel, so that it slides in with it.
  auto layer = std::make_unique<UiEffectLayer>();
  // Taken before the move below, after which `layer` no longer owns the effect.
  UiEffectLayer& sparkle = *layer;
  free_btn->AddChild(std::move(layer));
  const engine::Vector2 centre =
      free_btn->GlobalToLocal(icon->LocalToGlobal({icon->width() / 2, icon->height() / 2}));
  UiEffects::inst().Start(PoolType::BlockEffect, sparkle, centre, {kSparkleSize, kSparkleSize});
}

ShopWnd::~ShopWnd() {
  if (_time) _time->Destroy();
  if (_inst == this) _inst = nullptr;
}

ShopWnd* ShopWnd::Open(int index, int page) {
  std::unique_ptr<ShopWnd>& held = Held();
  // An open shop is kept and only turned to the page asked for. Its entry index stays: opened with
  // 4 and asked for again with 2, it still closes as entry 4.
  if (held && held->IsOpen()) {
    if (held->_swtich != nullptr) held->_swtich->SetSelectedIndex(std::clamp(page, 0, 2));
    return held.get();
  }
  held.reset();
  held = std::make_unique<ShopWnd>(index, page);
  return held.get();
}

void ShopWnd::DropHeld() {
  Held().reset();
}

int ShopWnd::Page() const {
  return _swtich != nullptr ? _swtich->selectedIndex() : -1;
}

void ShopWnd::InitLanguage() {
  UIBase::InitLanguage();
  if (Wnd == nullptr) return;
  if (free_btn != nullptr) {
    SetTitle(free_btn->GetChild("btn"), ScreenText("Free"));
    SetTitle(free_btn->GetChild("t"), ScreenText("Free"));
    SetTitle(free_btn->GetChild("title"), ScreenText("FreeTitle"));
  }
  if (pkg1 != nullptr) {
    SetTitle(pkg1->GetChild("descLab"), ScreenText("Pkg1Desc"));
    LabelGoldenAim();
  }
  if (ballList != nullptr) ballList->RefreshVirtualList();
}

// The button's state and label both come from the switch in MyData, so call this after changing
// that switch.
void ShopWnd::LabelGoldenAim() {
  if (pkg1 == nullptr) return;
  const bool on = MyData::_OpenTargetBtn();
  pkg1->SetSelected(on);
  SetTitle(pkg1->GetChild("freeLab"), ScreenText(on ? "KeepOn" : "Claim"));
}

void ShopWnd::Refresh() {
  if (Wnd == nullptr) return;
  const bool video = Links().CanLookVideo();
  // The list is redrawn only when the answer changes, not on each tick.
  if (video != videoShown_) {
    videoShown_ = video;
    if (ballList != nullptr) ballList->RefreshVirtualList();
  }
  if (free_btn != nullptr) {
    free_btn->SetEnabled(video);
    // Why the panel is grey: no advert can be shown at the moment.
    if (gui::GObject* why = free_btn->GetChild("noVideo")) why->SetVisible(!video);
  }
  if (pkg1 != nullptr) pkg1->SetEnabled(CanGet());
}

bool ShopWnd::CanGet() {
  return Links().CanLookVideo() || (MyData::inst != nullptr && MyData::inst->_Coin() > 9);
}

void ShopWnd::RenderItem(int k, gui::GObject* object) {
  if (k < 0 || k >= static_cast<int>(_BallData.size())) return;
  const shop::BallData& r = _BallData[k];
  gui::GComponent* item = object->AsCom();
  if (item == nullptr) return;
  // The card shows the skin's larger picture when the package has one.
  const gui::UIPackage* pkg = gui::UIPackage::GetByName(PkgName);
  const std::string card = "shop_" + r.name;
  item->GetLoader("icon")->SetURL(
      pkg != nullptr && pkg->HasPicture(card) ? gui::UIPackage::GetItemURL(PkgName, card) : r.icon);
  item->GetChild("title")->SetText(r.desc);
  item->GetChild("tip")->SetText(ScreenText("TIP"));
  item->GetController("hot")->SetSelectedIndex(r.selectedIndex);
  gui::Controller* status = item->GetController("status");
  const int index = r.index;
  object->SetData(index);
  // In use is tested before owned, since I_Box lets only an owned skin be put in use. Owned comes
  // before the offers, so a video skin the player has is not offered again.
  if (r._CurIndex) {
    status->SetSelectedIndex(2);
    SetTitle(item->GetChild("used_title"), ScreenText("Inuse"));
    // Set replaces the handler of an earlier rendering; with Add a reused item would keep the old
    // ones too.
    object->onClick.Set([this, index](gui::EventContext&) { U_Box(index); });
  } else if (r.isHave) {
    status->SetSelectedIndex(3);
    SetTitle(item->GetChild("Inuse_title"), ScreenText("Use"));
    object->onClick.Set([this, index](gui::EventContext&) { I_Box(index); });
  } else if (economy::IsVideoSkin(index)) {
    status->SetSelectedIndex(0);
    gui::GObject* free = item->GetChild("free_Title");
    SetTitle(free, ScreenText("Free"));
    // Grey while no advert can be shown: the skin is given for a video only.
    if (free != nullptr) free->SetGrayed(!videoShown_);
    object->onClick.Set([this, index](gui::EventContext&) { F_Box(index); });
  } else {
    status->SetSelectedIndex(1);
    if (gui::GComponent* mbtn = item->GetCom("mbtn")) {
      mbtn->GetChild("old_m")->SetText("500");
      mbtn->GetChild("title")->SetText(std::to_string(economy::SkinPrice(index)));
    }
    object->onClick.Set([this, index](gui::EventContext&) { M_Box(index); });
  }
}

void ShopWnd::OnFreeCoins() {
  // Copied, because the callback may run when the window and its field are gone.
  const int coins = freeCoins_;
  std::weak_ptr<const int> alive = LifeToken();
  // Paid only for a video watched to the end: without an advert there is nothing to pay for.
  WatchVideo([this, alive, coins](bool watched) {
    if (!watched) return;
    economy::CoinVideoWatched();
    // With the window gone there is nothing to fly a coin over, so the amount is booked directly.
    if (alive.expired()) {
      if (MyData::inst != nullptr) MyData::inst->SetReward(coins);
      return;
    }
    GetCoin(coins);
  });
}

void ShopWnd::GetCoin(int coin) {
  if (Wnd == nullptr) {
    if (MyData::inst != nullptr) MyData::inst->SetReward(coin);
    return;
  }
  // The coins are booked in the callback, which holds only the amount and so does not depend on
  // the window.
  UIUtils::ShowCoin(
      [coin] {
        if (MyData::inst != nullptr) MyData::inst->SetReward(coin);
      },
      offxy, GlobalWnd::GoldPos(Wnd), this);
}

void ShopWnd::FlyHJY(const UIBase* _Wnd, engine::Vector2 pos, engine::Vector2 endPos,
                     std::function<void()> _a) {
  // Compares the squared length: {} gives 0 and means the counter, {3, 4} gives 25 and is used as
  // it stands.
  const bool toCounter = endPos.x * endPos.x + endPos.y * endPos.y < 1e-10f;
  const engine::Vector2 target =
      toCounter ? GlobalWnd::GoldPos(_Wnd != nullptr ? _Wnd->Wnd : nullptr) : endPos;
  // The charges are the player's at once; the icon only shows where they went.
  MyData::Set_OpenTarget(MyData::_OpenTarget() + kHJYCharges);
  Links().Event("pos", "试用黄金瞳");
  UIUtils::ShowCoin(
      [toCounter, a = std::move(_a)] {
        if (!toCounter && MainScript::inst != nullptr) MainScript::inst->SetTopLayer(false);
        if (a) a();
      },
      pos, target, _Wnd, "shop_miaoz_b");
}

void ShopWnd::SendBall() {
  if (MyData::inst != nullptr) MyData::inst->MBall(SendBallIndex, SendBallString);
}

void ShopWnd::OnGoldenAim() {
  if (!MyData::_OpenTargetBtn()) {
    engine::Vector2 from = offxy;
    if (gui::GObject* icon = pkg1->GetChild("icon")) {
      const engine::Vector2 global =
          icon->LocalToGlobal({icon->width() * 0.5f, icon->height() * 0.5f});
      const engine::Vector2 local = Wnd->GlobalToLocal(global);
      // Turns a position from the window's corner into one from its centre: in a window 640 wide a
      // local x of 400 becomes 80, plus offxy.x.
      from = engine::Vector2{local.x - Wnd->width() * 0.5f, local.y - Wnd->height() * 0.5f} + offxy;
    }
    // The negative reward is the payment; a false answer means it was not made, and the video is
    // tried instead.
    if (MyData::inst != nullptr && MyData::inst->SetReward(-MyData::BuyHJY)) {
      FlyHJY(this, from, {});
      MyData::Set_OpenTargetBtn(true);
    } else {
      // Renewal is switched on only with charges bought: on with none, nothing would renew
      // and the offer would never come back.
      std::weak_ptr<const int> alive = LifeToken();
      WatchVideo([this, alive, from](bool watched) {
        if (!watched) return;
        // The charges are given even when the shop is gone; FlyHJY then gets null in place of the
        // destroyed window.
        FlyHJY(alive.expired() ? nullptr : this, from, {});
        MyData::Set_OpenTargetBtn(true);
        if (!alive.expired()) LabelGoldenAim();
      });
    }
  } else {
    MyData::Set_OpenTargetBtn(false);
  }
  // While a video is still pending the switch has not changed, so this shows the old label and the
  // callback labels again.
  LabelGoldenAim();
}

void ShopWnd::ClaimBox(int index) {
  for (shop::BallData& r : _BallData) {
    if (r.index == index) r.isHave = true;
  }
}

void ShopWnd::I_Box(int index) {
  // A skin the player does not own cannot be put in use, whatever the card shows.
  if (MyData::inst == nullptr || !MyData::inst->_BallData().Contains(index)) return;
  const int old = MyData::inst->curBallIndex();
  MyData::inst->SetCurBall(index);
  for (shop::BallData& r : _BallData) {
    if (r.index == index) r._CurIndex = true;
    // Picking the skin already in use must not clear it: with old and index both 5, the line above
    // sets the mark and this test leaves it.
    if (r.index == old && old != index) r._CurIndex = false;
  }
  if (ballList != nullptr) ballList->RefreshVirtualList();
}

void ShopWnd::M_Box(int index) {
  if (MyData::inst == nullptr) return;
  // Only a purchase changes the record and the list; a lack of coins turns to the free-coins page.
  switch (shop::BuySkin(*MyData::inst, index)) {
    case shop::BuyResult::NotEnoughCoins:
      if (_swtich != nullptr) _swtich->SetSelectedIndex(kFreeCoinsPage);
      return;
    case shop::BuyResult::Bought:
      ClaimBox(index);
      if (ballList != nullptr) ballList->RefreshVirtualList();
      Links().UseTool("购买球 ID=" + MyData::GetBallName(index), 1, MyData::BuyBall);
      return;
    case shop::BuyResult::AlreadyOwned:
    case shop::BuyResult::NotForCoins:
      return;
  }
}

void ShopWnd::F_Box(int index) {
  std::weak_ptr<const int> alive = LifeToken();
  // Given for a video watched to the end only (see OnFreeCoins).
  WatchVideo([this, alive, index](bool watched) {
    if (!watched || MyData::inst == nullptr) return;
    // The skin is given before the window is checked, so closing the shop during the video does
    // not lose it.
    MyData::inst->MBall(index, MyData::GetBallName(index));
    if (alive.expired()) return;
    ClaimBox(index);
    if (ballList != nullptr) ballList->RefreshVirtualList();
  });
}

void ShopWnd::close(gui::EventContext* context) {
  if (Wnd == nullptr || IsClosing()) return;
  // Cleared before the closing starts, so that code comparing with _inst already sees this shop as
  // gone.
  if (_inst == this) _inst = nullptr;
  if (_time) _time->Destroy();
  UIBase::close(context);
  // Entries 2 and 3 pass the chosen skin to the game, if there is one, and update the banner;
  // entries 0 and 4 do neither.
  if (_index > 1 && _index != 4) {
    if (GameWnd::inst != nullptr) GameWnd::inst->SetBallType();
    Links().OnShowBannerBtm();
  }
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(false);
  // Later, so that the follow-up may drop this window.
  if (onClosed) gui::Timers::CallLater(0.0f, onClosed);
}
