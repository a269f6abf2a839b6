#include "ui_framework/ui_base.h"

#include <algorithm>
#include <vector>

#include "engine/context.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/transition.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "progress/my_data.h"

namespace {

// Each context starts with the windows' offset at the origin (the run sets it).
engine::ValueSlot<engine::Vector2> offsetSlot{UIBase::offxy};

}  // namespace

// Every window object whose component was made in a context, for refitting after a resize and
// for finding the top dialog. Each window takes itself off the list it was put on, even when it
// is freed in another context; a list that ends before its windows tells them so.
struct WindowList {
  std::vector<UIBase*> windows;
  ~WindowList() {
    for (UIBase* w : windows) w->listedIn_ = nullptr;
  }
};

namespace {

engine::LazySlot<WindowList> windowsSlot;

std::vector<UIBase*>& Windows() {
  return windowsSlot.Get().windows;
}

}  // namespace

void UIBase::RefitAll() {
  for (UIBase* w : Windows()) {
    if (w->Wnd == nullptr) continue;
    FitToDesign(*w->Wnd);
  }
}

bool UIBase::IsOpenDialog() const {
  return Wnd != nullptr && Wnd->visible() && !IsClosing() &&
         (close_panel != nullptr || close_btn != nullptr);
}

UIBase* UIBase::TopDialog() {
  gui::GRoot& root = gui::GRoot::inst();
  UIBase* top = nullptr;
  int topIndex = -1;
  for (UIBase* w : Windows()) {
    if (!w->IsOpenDialog()) continue;
    const int index = root.GetChildIndex(w->Wnd);
    if (index > topIndex) {
      topIndex = index;
      top = w;
    }
  }
  return top;
}

std::vector<gui::GObject*> UIBase::DialogsAbove(const UIBase& wnd) {
  gui::GRoot& root = gui::GRoot::inst();
  const int base = wnd.Wnd != nullptr ? root.GetChildIndex(wnd.Wnd) : -1;
  if (base < 0) return {};
  std::vector<std::pair<int, gui::GObject*>> found;
  for (UIBase* w : Windows()) {
    if (!w->IsOpenDialog()) continue;
    const int index = root.GetChildIndex(w->Wnd);
    if (index > base) found.emplace_back(index, w->Wnd);
  }
  std::sort(found.begin(), found.end());
  std::vector<gui::GObject*> dialogs;
  for (const auto& entry : found) dialogs.push_back(entry.second);
  return dialogs;
}

void UIBase::FitToDesign(gui::GObject& component) {
  // The package lays every window out for the design size only: a wider or taller screen
  // shows the whole design area in the middle, with the backdrop around it.
  component.SetSize(static_cast<float>(engine::Screen::kDesignWidth),
                    static_cast<float>(engine::Screen::kDesignHeight));
  component.SetPivot(0.5f, 0.5f, true);
  component.SetXY(offxy);
}

void UIBase::InitLanguageAll() {
  gui::UIPackage::SetLanguage(MyData::GetLanguage());
  // A window's refresh may open or drop another: walk a copy, skipping the dropped.
  const std::vector<UIBase*> windows = Windows();
  for (UIBase* w : windows) {
    if (std::find(Windows().begin(), Windows().end(), w) == Windows().end()) continue;
    if (w->Wnd != nullptr) w->InitLanguage();
  }
}

UIBase::~UIBase() {
  if (listedIn_ != nullptr) std::erase(*listedIn_, this);
  gui::Timers::Remove(closeTimer_);
  // A window dropped while its close effect plays must not leave the interface deaf.
  if (holdsTouches_) gui::GRoot::inst().SetTouchable(true);
  DisposeWnd();
}

void UIBase::Init(std::string_view wndName) {
  wndName_.assign(wndName);
  gui::GRoot& root = gui::GRoot::inst();
  std::unique_ptr<gui::GObject> made = gui::UIPackage::CreateObject(PkgName, wndName);
  if (made->AsCom() == nullptr) {
    // A picture where a component was expected: keep going with an empty component.
    gui::UIPackage::ReportMissing(PkgName, "component", wndName);
    made = std::make_unique<gui::GComponent>();
    made->SetName(wndName);
  }
  Wnd = static_cast<gui::GComponent*>(root.AddChild(std::move(made)));
  if (listedIn_ == nullptr) {
    listedIn_ = &Windows();
    listedIn_->push_back(this);
  }
  gui::WatchFreed(Wnd, &UIBase::OnWndFreed, this);
  Wnd->SetBatching(_IsBatching());
  FitToDesign(*Wnd);
  InitLanguage();
  ShowOk();
  if (Wnd == nullptr) return;  // ShowOk may close the window

  if (gui::GObject* panel = Wnd->FindChild("close_panel")) {
    close_panel = panel;
    close_panel->onClick.Add([this](gui::EventContext& ctx) { close(&ctx); });
    InitEffect();
  }
  if (gui::GObject* btn = Wnd->FindChild("close_btn")) {
    if (ran >= 0 && ran < static_cast<int>(show_act.size()) && show_act[ran] != nullptr) {
      show_act[ran]->Play();
    }
    close_btn = btn->AsButton();
    btn->onClick.Add([this](gui::EventContext& ctx) { OnCloseBtn(ctx); });
  }
}

void UIBase::OnCloseBtn(gui::EventContext& context) {
  if (gui::Timers::Exists(closeTimer_)) return;  // a close is already on its way
  // The click's objects may be gone by the time the delayed close runs: keep the context by
  // value and forget its pointers.
  closeContext_ = context;
  closeContext_.sender = nullptr;
  closeContext_.initiator = nullptr;
  closeTimer_ = gui::Timers::CallLater(kCloseBtnDelay, [this] {
    closeTimer_ = 0;
    close(&closeContext_);
  });
}

gui::Transition* UIBase::Act(std::string_view name) {
  return Wnd != nullptr ? Wnd->GetTransition(name) : nullptr;
}

void UIBase::InitEffect() {
  show_act.assign(4, nullptr);
  close_act.assign(4, nullptr);
  show_act[0] = Act("up_in");
  show_act[1] = Act("left_in");
  show_act[2] = Act("down_in");
  close_act[0] = Act("down_out");
  close_act[1] = Act("right_out");
  close_act[2] = Act("up_out");
  ran = engine::Random::Range(0, 2);
}

namespace {

// Selects `page` on the "language" controller of `o` and of every component inside it, so that
// the templates a window is made of follow it too.
void SelectLanguage(gui::GObject* o, const std::string& page) {
  gui::GComponent* com = o != nullptr ? o->AsCom() : nullptr;
  if (com == nullptr) {
    if (gui::GLoader* loader = o != nullptr ? o->AsLoader() : nullptr) {
      SelectLanguage(loader->component(), page);
    }
    return;
  }
  if (gui::Controller* language = com->FindController("language")) {
    if (language->PageIndex(page) >= 0) language->SetSelectedPage(page);
  }
  for (int i = 0; i < com->numChildren(); ++i) SelectLanguage(com->GetChildAt(i), page);
}

}  // namespace

void UIBase::InitLanguage() {
  if (Wnd == nullptr) return;
  const std::string page = MyData::GetLanguage();
  // Items made later (list rows, loaders) start on the same page.
  gui::UIPackage::SetLanguage(page);
  // The window's own controller names the page: a language it lacks is logged.
  if (gui::Controller* language = Wnd->FindController("language")) {
    language->SetSelectedPage(page);
  }
  SelectLanguage(Wnd, page);
}

void UIBase::SetGlobalData(int /*coin_num*/, int /*star_num*/) {}

void UIBase::Update(int /*tick*/) {}

bool UIBase::IsClosing() const {
  if (ran < 0 || ran >= static_cast<int>(close_act.size())) return false;
  return close_act[ran] != nullptr && close_act[ran]->playing();
}

void UIBase::close(gui::EventContext* /*context*/) {
  if (Wnd == nullptr) return;
  bool hasEffect =
      ran >= 0 && ran < static_cast<int>(close_act.size()) && close_act[ran] != nullptr;
  if (!hasEffect) {
    DisposeWnd();
    return;
  }
  if (IsClosing()) return;
  // An open effect still under way ends where it would have, so the two do not fight.
  if (ran < static_cast<int>(show_act.size()) && show_act[ran] != nullptr) show_act[ran]->Stop();
  gui::GRoot::inst().SetTouchable(false);
  holdsTouches_ = true;
  close_act[ran]->Play([this] {
    gui::GRoot::inst().SetTouchable(true);
    holdsTouches_ = false;
    DisposeWnd();
  });
}

void UIBase::ForgetWnd() {
  Wnd = nullptr;
  close_panel = nullptr;
  close_btn = nullptr;
  show_act.clear();
  close_act.clear();
}

void UIBase::OnWndFreed(void* self) {
  auto* wnd = static_cast<UIBase*>(self);
  wnd->ForgetWnd();
  if (wnd->holdsTouches_) {
    wnd->holdsTouches_ = false;
    gui::GRoot::inst().SetTouchable(true);
  }
}

void UIBase::DisposeWnd() {
  if (Wnd == nullptr) return;
  gui::GComponent* wnd = Wnd;
  gui::UnwatchFreed(wnd, this);
  ForgetWnd();
  wnd->Dispose();
}

void UIBase::Hide() {
  if (Wnd != nullptr) Wnd->SetVisible(false);
}

void UIBase::Show() {
  if (Wnd == nullptr) return;
  Wnd->SetVisible(true);
  gui::GRoot& root = gui::GRoot::inst();
  root.SetChildIndex(Wnd, root.numChildren());
  InitLanguage();
}
