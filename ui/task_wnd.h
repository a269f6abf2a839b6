#pragma once
// The window of tasks and achievements ("TaskWnd"): two tabs list the permanent and the daily
// tasks with their progress, reward and a button to claim or to go and do the task; a
// claim-all button collects up to five rewards; the third tab is the achievement list
// (ChengJiuWnd), one row per kind of task with its tiers reached and the progress toward the
// next. A claim pays at once, in one store transaction with the task marked claimed, so a
// kill or a restart while the coin is still flying neither loses the coins nor pays them twice;
// the coin that flies to the counter only shows where they went.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "progress/task_data.h"
#include "ui_framework/ui_base.h"

class ShopWnd;

namespace gui {
class Controller;
class GComponent;
class GList;
class GObject;
}  // namespace gui

// One achievement row: the tiers reached (0 to 5) and the progress toward the smallest
// target not yet reached (INT_MAX for both when every task of the kind is complete).
struct ChengjiuUnit {
  TaskType _Type = TaskType::None;
  int _Light = 0;
  int _MaxValue = INT_MAX;
  int _Value = INT_MAX;
  // The largest target reached: a row with every tier complete shows its bar full at it.
  int _Reached = 0;
};

// The achievement list of the task window; built once per window.
class ChengJiuWnd {
 public:
  // Whether kind `type` forms an achievement (has a title).
  static bool HasName(TaskType type);
  // The achievement title of a kind in the current language.
  static std::string Name(TaskType type);

  void ChengjiuInit(gui::GComponent* Wnd);
  void InitUnit();
  void HaveData(const TaskData& t);
  static void SetValueMax(ChengjiuUnit& u, const TaskData& t, int progress);
  void ShowList(int index, gui::GObject* obj);

  const std::vector<ChengjiuUnit>& Units() const { return _CjData; }

 private:
  std::vector<const TaskData*> _SelectData;
  std::vector<ChengjiuUnit> _CjData;
  gui::GList* _List = nullptr;
};

class TaskWnd : public UIBase {
 public:
  // Claim-all claims at most this many rewards, one every kClaimAllStep seconds.
  static constexpr int kClaimAllMax = 5;
  static constexpr float kClaimAllStep = 0.05f;
  // The tabs (controller "tab").
  static constexpr int kPermanentTab = 0;
  static constexpr int kDailyTab = 1;
  static constexpr int kAchievementTab = 2;

  // The open task window, or null.
  static inline TaskWnd* _inst = nullptr;

  // `index` says how it was opened (above 1: over the game, with a back button); `pageNum`
  // is the tab shown first.
  TaskWnd(int index, int pageNum);
  ~TaskWnd() override;

  // Opens a task window over the game, kept here until it closes (the game screen's gift
  // button, the completion notice). Answers it.
  static TaskWnd* Open(int index, int pageNum);
  // Drops the window kept by Open (the interface is being taken down).
  static void DropHeld();

  bool _IsBatching() const override { return false; }
  void ShowList();
  void ClaimAll();
  // List items whose claim button shows (controller "status" at 1).
  int GetAllClaimNum() const;
  void OnRender(int index, gui::GObject* item);
  void Update(int tick) override;
  void close(gui::EventContext* context) override;

  // Runs after the window has started closing (the main screen goes back home).
  std::function<void()> onClosed;

  int Tab() const;
  const std::vector<const TaskData*>& Listed() const { return _SelectData; }
  const ChengJiuWnd& Achievements() const { return chengJiu_; }
  gui::GList* List() const { return list; }

 private:
  void OnClaim(gui::GObject* btn);
  void OnStart(TaskType k);
  // Claims task t shown by `item`, then plays its "Hidden" effect and runs act.
  void Claiming(const TaskData* t, gui::GObject* item, std::function<void()> act);
  // The list item that shows task t now, or null.
  gui::GObject* ItemOf(const TaskData* t) const;
  void SelectTab(int tab);
  bool GameOpen() const;

  int _index = 0;
  gui::Controller* _Tab = nullptr;
  gui::GList* list = nullptr;
  std::vector<const TaskData*> _SelectData;
  bool constructing_ = false;  // items rendered now slide in
  ShopWnd* _ShowWnd = nullptr;
  std::unique_ptr<UIBase> goodWnd_;
  ChengJiuWnd chengJiu_;
};
