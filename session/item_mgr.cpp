/*
 * Keeps the state of one tool button and mirrors it onto the interface when there is a button.
 * Update picks the page, title and enabled flag from the stocks, and Apply then writes them to the
 * controller and labels. The highlight and the shield glow share one light, so ShowUp leaves it
 * alone while lightOn is set. The unlock announcement runs on a timer that the destructor must
 * cancel.
 */
#include "session/item_mgr.h"

#include <string>
#include <utility>

#include "board/ball_mgr.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/timers.h"
#include "gui/transition.h"
#include "gui/widgets.h"
#include "progress/game_model.h"
#include "progress/my_data.h"
#include "session/tool_help.h"
#include "ui_framework/screen_links.h"

namespace {

// Without a profile, level 1 counts as the highest open one.
int OpenMaxLevel() {
  return MyData::inst != nullptr ? MyData::inst->_OpenMaxLevel() : 1;
}

engine::Color ColorOf(const float (&c)[4]) {
  return {c[0], c[1], c[2], c[3]};
}

}  // namespace

// _Locked starts true when the level is already past the lock level, which keeps ShowPanel silent.
// With lock level 5, a start at level 8 announces nothing, while a start at 5 still can.
ItemMgr::ItemMgr(gui::GButton* btn, int _lv, int _coin, int itemIndex, std::function<void()> cb)
    : _Btn(btn),
      _LockLv(_lv),
      _Coin(_coin),
      _CoinTitle("x" + std::to_string(_coin)),
      _ItemIndex(itemIndex),
      _Locked(_lv < OpenMaxLevel()),
      title(_CoinTitle) {
  if (_Btn == nullptr) return;
  _Btn->onClick.Add([cb = std::move(cb)](gui::EventContext&) {
    if (cb) cb();
  });
  ToolHelp::Attach(_Btn, itemIndex);
  upText_ = _Btn->GetChild("time");
  _Status = _Btn->GetController("lock");
  _Show = _Btn->GetTransition("show");
  _Light = _Btn->GetChild("light");
  lock_font = _Btn->GetTextField("lock_font");
  titleText_ = _Btn->GetTextField("title");
}

ItemMgr::~ItemMgr() {
  // The pending callback uses this object and must not outlive it.
  gui::Timers::Remove(closeTimer_);
}

// Free uses hide owned ones, and owned ones hide the price: sendNum 2 with num 5 shows "x2" on
// page 3.
void ItemMgr::Update(int num, int sendNum) {
  const bool endless = MyData::_GameModel == GameModel::EndLess;
  if (endless || OpenMaxLevel() >= _LockLv) {
    if (sendNum > 0) {
      title = "x" + std::to_string(sendNum);
      free = true;
      page = 3;
    } else if (num > 0) {
      title = "x" + std::to_string(num);
      free = false;
      page = 2;
    } else {
      title = _CoinTitle;
      free = false;
      page = 1;
    }
    enabled = true;
  } else {
    page = 0;
    enabled = false;
  }
  Apply();
  const int coins = MyData::inst != nullptr ? MyData::inst->_Coin() : 0;
  if (!endless && OpenMaxLevel() >= _LockLv && num == 0 && coins < _Coin) StopLight();
}

void ItemMgr::Apply() {
  if (_Btn == nullptr) return;
  if (_Status != nullptr && _Status->selectedIndex() != page) _Status->SetSelectedIndex(page);
  // A locked button is greyed; it keeps its touches so that a tap never aims beneath it.
  if (_Btn->grayed() == enabled) _Btn->SetGrayed(!enabled);
  if (page == 0) {
    if (lock_font != nullptr) {
      lock_font->SetText(ScreenText("LEVEL") + std::to_string(_LockLv));
    }
    return;
  }
  _Btn->SetTitle(title);
  if (titleText_ != nullptr) titleText_->SetColor(ColorOf(free ? kFreeColor : kLightColor));
}

// Needs the exact lock level, and sets _Locked so that later calls return false. It counts as
// shown even without a button.
bool ItemMgr::ShowPanel() {
  if (_Locked || OpenMaxLevel() != _LockLv) return false;
  _Locked = true;
  if (_Btn == nullptr) return true;
  if (gui::GObject* open = _Btn->GetChild("openLab")) open->SetText(ScreenText("MFTY"));
  gui::Transition* open = _Btn->GetTransition("open");
  gui::Transition* open2 = _Btn->GetTransition("open2");
  gui::Transition* close = _Btn->GetTransition("close");
  if (open != nullptr) {
    open->Play([open2] {
      if (open2 != nullptr) open2->Play();
    });
  }
  gui::Timers::Remove(closeTimer_);
  closeTimer_ = gui::Timers::CallLater(5.5f, [this, close] {
    // The timer has fired, so its number is forgotten before anyone tries to remove it.
    closeTimer_ = 0;
    if (close != nullptr) close->Play();
  });
  return true;
}

void ItemMgr::PlayLight() {
  if (!enabled) return;
  lightOn = true;
  if (_Light != nullptr) _Light->SetVisible(true);
  if (_Show != nullptr && !_Show->playing()) _Show->Play(nullptr, -1);
}

void ItemMgr::StopLight() {
  if (!enabled) return;
  lightOn = false;
  if (_Show != nullptr) _Show->Stop();
  if (_Light != nullptr) _Light->SetVisible(false);
}

void ItemMgr::ShowUp(bool isUp) {
  // SyncTools calls this at every sync; only a change touches the button.
  if (up == isUp) return;
  up = isUp;
  if (_Btn == nullptr) return;
  // A highlight on show keeps its light.
  if (_Light != nullptr && !lightOn) _Light->SetVisible(up);
  if (upText_ != nullptr) upText_->SetText(up ? ScreenText("ShieldUp") : std::string());
}

bool ItemMgr::ShieldUp(const BallMgr& balls) {
  for (const Ball* b : balls.balls) {
    if (b != nullptr && b->_TaoTaoBuff > 0) return true;
  }
  // Entries of lasts before lastsHead are left out of the search.
  for (std::size_t i = balls.lastsHead; i < balls.lasts.size(); ++i) {
    if (balls.lasts[i] != nullptr && balls.lasts[i]->_TaoTaoBuff > 0) return true;
  }
  return false;
}
