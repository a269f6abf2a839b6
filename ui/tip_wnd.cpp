/*
 * Keeps one achievement banner window and drives it. ShowTip filters a kind and level through
 * _Dic, fills the banner with page, title and icon, then shows it and plays its slide. The
 * constructor leaves the window hidden, and a tap leads to the achievements by a route that
 * depends on whether the game is open.
 */
#include "ui/tip_wnd.h"

#include <memory>

#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/transition.h"
#include "gui/widgets.h"
#include "session/game_wnd.h"
#include "ui/common_utils.h"
#include "ui/held_window.h"
#include "ui/main_wnd.h"
#include "ui/task_wnd.h"
#include "ui_framework/screen_links.h"

namespace {

HeldWindow<std::unique_ptr<TipWnd>> heldWindow;

std::unique_ptr<TipWnd>& Kept() {
  return heldWindow.Get();
}

}  // namespace

TipWnd* TipWnd::inst() {
  std::unique_ptr<TipWnd>& tip = Kept();
  if (!tip || !tip->IsOpen()) tip = std::make_unique<TipWnd>();
  return tip.get();
}

void TipWnd::Drop() {
  Kept().reset();
}

TipWnd::TipWnd() {
  Init("TipWnd");
  if (Wnd == nullptr) return;
  CommonUtils::SetLayer(Wnd, kLayer);
  com = Wnd->GetButton("tips");
  if (com != nullptr) {
    _Lv = com->GetController("lv");
    com->onClick.Add([this](gui::EventContext&) { OnClick(); });
  }
  _ShowTransition = Act("show");
  Hide();
}

void TipWnd::ShowTip(int lv, TaskType icon) {
  // With level 2 recorded for a kind, levels 1 and 2 stop here and level 3 goes on.
  if (auto it = _Dic.find(icon); it != _Dic.end() && it->second >= lv) return;
  _Dic[icon] = lv;
  // Only the kinds that form achievements have a tip, under the achievement's own title.
  if (!ChengJiuWnd::HasName(icon) || Wnd == nullptr || com == nullptr) return;
  shown_ = icon;
  if (_Lv != nullptr && lv >= 0 && lv < _Lv->pageCount()) _Lv->SetSelectedIndex(lv);
  com->SetTitle(ChengJiuWnd::Name(icon));
  com->SetIcon("ui://Game/" + std::to_string(static_cast<int>(icon)));
  Show();
  // A slide still running is not restarted; it carries the new contents.
  if (_ShowTransition != nullptr && !_ShowTransition->playing()) _ShowTransition->Play();
}

void TipWnd::InitLanguage() {
  UIBase::InitLanguage();
  if (com != nullptr && ChengJiuWnd::HasName(shown_)) com->SetTitle(ChengJiuWnd::Name(shown_));
}

void TipWnd::OnClick() {
  if (GameWnd::isOpen()) {
    // Index 3 opens it over the game with a back button, and page 2 is the achievement tab.
    taskWnd_ = ScreenLinks::inst().OpenWnd("TaskWnd", 3, 2);
  } else if (MainWnd::inst != nullptr) {
    MainWnd::inst->OnCJ();
  }
}
