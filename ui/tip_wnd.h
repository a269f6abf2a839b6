#pragma once
// The achievement tip ("TipWnd"): a banner sliding in from the top when a task or achievement
// reaches its target, once per kind and level in a run. A click leads to the achievements.
#include <map>
#include <memory>

#include "progress/task_data.h"
#include "ui_framework/ui_base.h"

namespace gui {
class GButton;
class Controller;
class Transition;
}  // namespace gui

class TipWnd : public UIBase {
 public:
  // Render layer of the tip, above the windows.
  static constexpr int kLayer = 8;

  // The tip window, made on first use and kept for the run.
  static TipWnd* inst();
  // Drops the kept window (the interface is being taken down).
  static void Drop();
  TipWnd();

  // Shows the tip for kind `icon` reaching level `lv`, unless it was shown for that kind at
  // this level or higher in this run.
  void ShowTip(int lv, TaskType icon);
  void OnClick();
  // The tip shown names its achievement in the new language.
  void InitLanguage() override;

  gui::GButton* com = nullptr;
  gui::Controller* _Lv = nullptr;
  gui::Transition* _ShowTransition = nullptr;
  std::map<TaskType, int> _Dic;

 private:
  std::unique_ptr<UIBase> taskWnd_;
  TaskType shown_ = TaskType::None;  // the kind of the last tip shown
};
