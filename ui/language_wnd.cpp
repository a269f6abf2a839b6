/*
 * Shows the language choice as a row of buttons: a click carries its button's index to Change,
 * which stores the language, moves the selection and refreshes the windows; closing starts the
 * delayed follow-up.
 */
#include "ui/language_wnd.h"

#include <string>

#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "platform/language_setting.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"

LanguageWnd::LanguageWnd() {
  Init("LanguageWnd");
  if (Wnd == nullptr) return;
  gui::GComponent* panel = Wnd->GetCom("panel");
  if (panel == nullptr) return;
  for (int i = 0; i < panel->numChildren(); ++i) {
    gui::GObject* button = panel->GetChildAt(i);
    // The click passes on the child's position, but SelectButton matches names, so the panel's
    // children must stand in the order "0", "1", "2" and so on.
    button->SetData(i);
    button->onClick.Add([this](gui::EventContext& ctx) {
      if (ctx.sender != nullptr) Change(ctx.sender->data());
    });
  }
  SelectButton(LanguageSetting::IndexOf(MyData::GetLanguage()));
}

LanguageWnd::~LanguageWnd() {
  // The pending call captures this window; destroying it within the delay cancels the follow-up.
  gui::Timers::Remove(afterTimer_);
}

void LanguageWnd::SelectButton(int index) {
  gui::GComponent* panel = Wnd != nullptr ? Wnd->GetCom("panel") : nullptr;
  if (panel == nullptr) return;
  for (int i = 0; i < panel->numChildren(); ++i) {
    gui::GButton* button = panel->GetChildAt(i)->AsButton();
    if (button != nullptr) button->SetSelected(button->name() == std::to_string(index));
  }
}

void LanguageWnd::Change(int index) {
  if (index < 0 || index >= static_cast<int>(LanguageSetting::Lge.size())) return;
  LanguageSetting::SetLanguage(LanguageSetting::Lge[index]);
  SelectButton(index);
  TaskMgr::LanguageChanged();
  // Comes after SetLanguage, so that the windows refresh in the new language.
  UIBase::InitLanguageAll();
}

void LanguageWnd::close(gui::EventContext* context) {
  // A repeated close stops here and starts no second timer.
  if (Wnd == nullptr || IsClosing()) return;
  UIBase::close(context);
  if (!afterClose) return;
  afterTimer_ = gui::Timers::CallLater(kAfterCloseDelay, [this] {
    afterTimer_ = 0;
    // The follow-up may drop this window: run a copy.
    std::function<void()> next = afterClose;
    if (next) next();
  });
}
