#include "ui/fix_wnd.h"

#include <vector>

#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "ui/held_window.h"

namespace {
// Questions still open or still owing their answer.
HeldWindow<std::vector<std::unique_ptr<FixWnd>>> heldWindow;

std::vector<std::unique_ptr<FixWnd>>& Kept() {
  return heldWindow.Get();
}
}  // namespace

FixWnd::FixWnd(std::function<void(bool)> action, std::string_view _title, bool isTwoPanel)
    : _Action(std::move(action)) {
  Init(isTwoPanel ? "FixWnd2" : "FixWnd");
  if (Wnd == nullptr) return;
  Wnd->GetChild("title")->SetText(_title);
  Wnd->GetButton("YesBtn")->onClick.Add([this](gui::EventContext&) { Answer(true); });
  Wnd->GetButton("NoBtn")->onClick.Add([this](gui::EventContext&) { Answer(false); });
}

FixWnd::~FixWnd() {
  gui::Timers::Remove(answerTimer_);
}

void FixWnd::Answer(bool yes) {
  if (answered_) return;
  answered_ = true;
  UIBase::close(nullptr);
  answerTimer_ = gui::Timers::CallLater(kAnswerDelay, [this, yes] {
    answerTimer_ = 0;
    // The action may open the next question, which drops this one: nothing of this window
    // is used once the action runs.
    auto action = std::move(_Action);
    if (action) action(yes);
  });
}

void FixWnd::close(gui::EventContext* context) {
  UIBase::close(context);
  // The window's own close button or panel: the answer is no, at once.
  if (context != nullptr && !answered_) {
    answered_ = true;
    auto action = std::move(_Action);
    if (action) action(false);
  }
}

FixWnd* FixWnd::Open(std::function<void(bool)> action, std::string_view title, bool isTwoPanel) {
  Reap();
  auto& kept = Kept();
  kept.push_back(std::make_unique<FixWnd>(std::move(action), title, isTwoPanel));
  return kept.back().get();
}

FixWnd* FixWnd::Last() {
  return Kept().empty() ? nullptr : Kept().back().get();
}

void FixWnd::Reap(bool all) {
  std::erase_if(Kept(), [all](const std::unique_ptr<FixWnd>& w) {
    return all || (!w->IsOpen() && w->answerTimer_ == 0 && w->_Action == nullptr);
  });
}
