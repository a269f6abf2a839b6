/*
 * Flies coin icons across the interface root and slides panels by tween. Touches are refused while
 * coins fly; g_actionCoins counts the coins that still owe an action, so that a plain coin landing
 * early does not hand touches back before the action runs. ShowCoins builds its series from
 * ShowCoin and delayed calls, and holds a place in that count until its last coin takes off.
 */
#include "ui/ui_utils.h"

#include <memory>
#include <string>

#include "engine/context.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/timers.h"
#include "gui/tween.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "progress/access_settings.h"
#include "session/app_param.h"
#include "session/main_script.h"
#include "ui/common_utils.h"
#include "ui_framework/ui_base.h"

namespace {

// Coins in flight that hold the screen's touches; each context starts with none.
int g_actionCoins = 0;
engine::ValueSlot<int> actionCoinsSlot{g_actionCoins};

void AcceptTouchesUnlessPending() {
  if (g_actionCoins == 0) gui::GRoot::inst().SetTouchable(true);
}

}  // namespace

int UIUtils::ActionCoinsInFlight() {
  return g_actionCoins;
}

// Flights that were cancelled do not land to count themselves down, and a count left above zero
// would stop plain coins from giving touches back.
void UIUtils::ForgetFlights() {
  g_actionCoins = 0;
}

void UIUtils::ShowCoin(std::function<void()> act, engine::Vector2 startPos, engine::Vector2 endPos,
                       const UIBase* wnd, std::string_view iconName, bool OnlyLayer) {
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(true);
  gui::GRoot& root = gui::GRoot::inst();
  root.SetTouchable(false);
  if (wnd == nullptr || wnd->Wnd == nullptr) {
    if (act) {
      // Touches come back before act runs, so a touch state that act sets itself is kept.
      root.SetTouchable(true);
      act();
    } else {
      AcceptTouchesUnlessPending();
    }
    return;
  }
  std::unique_ptr<gui::GObject> made = gui::UIPackage::CreateObject(UIBase::PkgName, "iconfly");
  if (!iconName.empty()) {
    if (gui::GComponent* com = made->AsCom()) {
      com->GetLoader("icon")->SetURL(gui::UIPackage::GetItemURL(UIBase::PkgName, iconName));
    }
  }
  gui::GObject* coin = root.AddChild(std::move(made));
  coin->SetPivot(0.5f, 0.5f, true);
  coin->SetXY(startPos);
  CommonUtils::SetLayer(coin, AppParam::_Layer4);
  // Read before the lambda below moves act away.
  bool carriesAct = static_cast<bool>(act);
  if (carriesAct) ++g_actionCoins;
  gui::GTween::To(startPos, endPos, kCoinFlight)
      .SetTarget(coin, gui::TweenProp::XY)
      .OnComplete([coin, act = std::move(act), OnlyLayer] {
        coin->Dispose();
        gui::GRoot& r = gui::GRoot::inst();
        if (act) {
          // Counted down first, so act already sees the flights without this coin.
          --g_actionCoins;
          r.SetTouchable(true);
          act();
          if (!OnlyLayer) return;
        } else {
          AcceptTouchesUnlessPending();
        }
        r.PlayOneShotSound(kCoinSound);
      });
}

void UIUtils::ShowCoins(std::function<void()> action, engine::Vector2 startPos,
                        engine::Vector2 endPos, const UIBase* wnd) {
  ShowCoin(nullptr, startPos, endPos, wnd);
  if (wnd == nullptr) {
    // No window: nothing flies; the action still runs, once.
    ShowCoin(std::move(action), startPos, endPos, wnd);
    return;
  }
  // The later coins must not reach a window that was destroyed meanwhile.
  std::weak_ptr<const int> life = wnd->LifeToken();
  // The action coin is counted from the start, so that the first landings keep touches off.
  ++g_actionCoins;
  // Plain coins land 1.4 s and 1.6 s after the call and the action coin at 0.2 + 0.25 + 1.4 = 1.85
  // s, so the count has to span the gap.
  gui::Timers::CallLater(0.2f, [=, action = std::move(action)]() mutable {
    ShowCoin(nullptr, startPos, endPos, life.expired() ? nullptr : wnd);
    gui::Timers::CallLater(0.25f, [=, action = std::move(action)]() mutable {
      // ShowCoin counts its own action coin, so the early count is given up just before. With the
      // window gone, ShowCoin runs the action at once.
      --g_actionCoins;
      ShowCoin(std::move(action), startPos, endPos, life.expired() ? nullptr : wnd);
    });
  });
}

void UIUtils::MoveXPanel(gui::GObject* temp, float time, float startX, float endx) {
  if (temp == nullptr) return;
  // Reduced motion: the panel is simply there.
  if (AccessSettings::Get().reducedMotion()) {
    temp->SetX(endx);
    return;
  }
  // Placed at startX now, since the tween waits `time` seconds before moving.
  temp->SetX(startX);
  gui::GTween::To(startX, endx, 0.4f)
      .SetDelay(time)
      .SetEase(gui::EaseType::BackOut)
      .SetTarget(temp, gui::TweenProp::X);
}
