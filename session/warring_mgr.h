#pragma once
// The danger warning: the board's controller "LastPush" (page 1 shown, 0 hidden) and its
// transition "LastPushEff", shown after a descent that leaves a hit-point block next to the
// launch line and closed at the launch, at every round end and after clearing a row.
namespace gui {
class Controller;
class GComponent;
class Transition;
}  // namespace gui

class WarringMgr {
 public:
  // `boxs` is the board component; with none the warning is only remembered.
  explicit WarringMgr(gui::GComponent* boxs);

  void ShowWarring();
  void CloseWarring();
  // The warning is up (the board painter tints the launch line while it is).
  bool Showing() const { return showing_; }

 private:
  gui::Controller* lastPushCtl = nullptr;
  gui::Transition* lastPushEff = nullptr;
  bool showing_ = false;
};
