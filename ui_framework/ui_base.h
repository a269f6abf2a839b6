#pragma once
// The base of every window: one component of the package "Game", added to the interface root,
// given the design size and centred on the window offset, with the current language applied, the
// two standard closing controls wired and a pair of open and close effects.
//
// How a window is made: the derived class's constructor calls Init("ComponentName") first in
// its body (virtual calls in Init then reach that class's overrides), then does its own set-up.
// The window is visible and on top once constructed. Owners keep the object and test IsOpen()
// (Wnd != nullptr) before reusing it; destroying the object disposes the component.
//
// Coordinates: positions handed between windows (GoldPos, flying coins) are in the frame of the
// interface root. A window's component has its pivot at its centre and is placed on offxy, so a
// point given relative to a window's centre becomes a root point by adding offxy.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vector2.h"
#include "gui/event.h"
#include "gui/timers.h"

namespace gui {
class GComponent;
class GObject;
class GButton;
class Transition;
}  // namespace gui

class UIBase {
 public:
  // The package every window is created from.
  static constexpr const char* PkgName = "Game";
  // Root point on which every window component is centred (set once at start-up).
  static inline engine::Vector2 offxy{};
  // Delay between a click on "close_btn" and the close, in seconds of game time.
  static constexpr float kCloseBtnDelay = 0.3f;

  UIBase() = default;
  virtual ~UIBase();
  UIBase(const UIBase&) = delete;
  UIBase& operator=(const UIBase&) = delete;

  // The window's component (a child of the interface root); null once the window was closed.
  gui::GComponent* Wnd = nullptr;
  // The dimmed area around a dialog ("close_panel"): a click closes at once. May be null.
  gui::GObject* close_panel = nullptr;
  // The close button ("close_btn"): a click closes after kCloseBtnDelay. May be null.
  gui::GButton* close_btn = nullptr;
  // Open and close effects indexed by ran; empty when the window has none. An entry may be
  // null (a slot with no effect).
  std::vector<gui::Transition*> show_act;
  std::vector<gui::Transition*> close_act;
  // Index of the effect pair chosen for this window.
  int ran = 0;

  // Whether the window is open (its component exists).
  bool IsOpen() const { return Wnd != nullptr; }
  // The component name the window was made from.
  const std::string& WndName() const { return wndName_; }

  // --- Virtual operations, with their default behaviour ---
  // Whether the component batches the drawing of its children. Default true.
  virtual bool _IsBatching() const { return true; }
  // Runs once at the end of the component's creation. Default: nothing.
  virtual void ShowOk() {}
  // Fills show_act, close_act and ran: open "up_in", "left_in", "down_in"; close "down_out",
  // "right_out", "up_out"; a fourth empty slot each; ran is 0 or 1 (engine random draw).
  virtual void InitEffect();
  // Selects the page of the current language on the controller "language", if there is one.
  virtual void InitLanguage();
  // Refresh of coin and star figures. Default: nothing.
  virtual void SetGlobalData(int coin_num, int star_num);
  // Closes the window. With close effects: plays close_act[ran] while the root refuses
  // touches, then disposes the component. Without: disposes at once. A close while the close
  // effect plays, or of a closed window, does nothing. `context` is the click that caused it,
  // or null.
  virtual void close(gui::EventContext* context);
  // Makes the component invisible.
  virtual void Hide();
  // Makes it visible, moves it to the top of the root's children and applies the language.
  virtual void Show();
  // Fixed-step update with the step length in ms. Default: nothing.
  virtual void Update(int tick);

  // Creation steps: create the component `wndName` of the package, add it to the root, set
  // batching, make it full-screen at offxy, InitLanguage, ShowOk, wire "close_panel" (then
  // InitEffect) and "close_btn" (then play the open effect).
  void Init(std::string_view wndName);
  // close(nullptr).
  void Close() { close(nullptr); }
  // Applies the current language to every window that exists, shown or hidden, and to the
  // items made from now on (after the player picked another language).
  static void InitLanguageAll();
  // The topmost open window that the back key closes (a dialog with a "close_panel" or a
  // "close_btn", not closing already), or null.
  static UIBase* TopDialog();
  // The components of the open dialogs that stand above `wnd` among the root's children,
  // lowest first (to keep them above it when it is brought to the front).
  static std::vector<gui::GObject*> DialogsAbove(const UIBase& wnd);
  // Centres every open window on offxy again (after the screen changed size).
  static void RefitAll();
  // Gives a window component the design size (640 x 1136) and centres it on offxy.
  static void FitToDesign(gui::GObject& component);

  // Helpers for derived windows.
  // The transition of the component by name (logged once when missing), or null when closed.
  gui::Transition* Act(std::string_view name);
  // Whether the chosen close effect is playing.
  bool IsClosing() const;
  // Disposes the component now (no effect) and sets Wnd to null; harmless when closed.
  void DisposeWnd();
  // Expires when the window object is destroyed; delayed work on a window holds this, not the
  // bare pointer.
  std::weak_ptr<const int> LifeToken() const { return life_; }

 private:
  void OnCloseBtn(gui::EventContext& context);
  // The component was freed by someone else (the root's reset): forget it.
  static void OnWndFreed(void* self);
  // Open, shown, not closing, and closed by the back key or a click (a close panel or button).
  bool IsOpenDialog() const;
  void ForgetWnd();

  std::string wndName_;
  // The list of the context this window was opened in (null before Init, and once that
  // context has ended).
  std::vector<UIBase*>* listedIn_ = nullptr;
  friend struct WindowList;
  gui::TimerId closeTimer_ = 0;
  gui::EventContext closeContext_;
  // Set while this window holds the root's touches refused for its close effect.
  bool holdsTouches_ = false;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};
