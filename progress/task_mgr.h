#pragma once
// The task manager: the task definitions, the stored progress of each task, the progress
// calls the rest of the game makes when something countable happens, the daily reset at the
// local day's change, the red mark (something can be claimed) with its count, the task shown
// on the game screen, and the timed free tools that the two daily gift tasks (ids 115 and
// 116) grant. Progress is written to the settings store ("Task") at the end of the frame in
// which it changed. The free-tool timers' ends are stored on the device clock when a gift
// task is claimed ("FreeToolEnd1" to "FreeToolEnd3", Unix seconds as text), and a new run
// takes up what is left of them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene.h"
#include "progress/ordered_map.h"
#include "progress/task_data.h"

class TaskMgr : public engine::Component {
 public:
  static constexpr int kGiftTask1 = 115;  // one free row clear per game for an hour
  static constexpr int kGiftTask2 = 116;  // free more balls (an hour) and screen bomb (two)

  static inline TaskMgr* inst = nullptr;
  static inline bool _IsSave = false;  // progress changed since the last save
  static inline bool _IsRed = false;   // some task is complete and unclaimed
  static inline int _RedNum = 0;       // how many
  // The task shown on the game screen and its title (null / empty: none).
  static inline const TaskData* _FirstTask = nullptr;
  static inline std::string _FirstName;
  // Seconds of game time left on the three free-tool timers (row clear; more balls; bomb).
  static inline double _TimeEventDay1 = 0;
  static inline double _TimeEventDay2 = 0;
  static inline double _TimeEventDay3 = 0;
  // Free uses in the current game: screen bomb, row clear, more balls, shield.
  static inline int _BomNum = 0;
  static inline int _BomOneNum = 0;
  static inline int _AddBallNum = 0;
  static inline int _TaoTaoNum = 0;
  // The task window lists again when it next shows (it is built elsewhere).
  static inline bool windowNeedsUpdate = false;

  // Calls into other subsystems; each may be left empty.
  struct Links {
    // The completion notice of a task reaching its target exactly (tier, kind).
    std::function<void(int lv, TaskType type)> ShowTip;
    // The free-tool timers were set again: the game screen refreshes its free-tool badge.
    std::function<void()> FreeToolsChanged;
    // An analytics event with one label.
    std::function<void(std::string_view event, std::string_view label)> Event;
    // A text of the interface package in the current language; empty when it has none.
    std::function<std::string(std::string_view key)> Text;
  };
  static inline Links links;

  // The definitions of the game's task file (assets/tasks/tasks.json under `assetDir`); a
  // missing or broken file logs one error line and gives what is sound.
  static std::vector<TaskData> LoadDefinitions(const std::string& assetDir);

  // Reads the stored progress (a broken text logs one line and keeps the sound records),
  // zeroes this run's online time and becomes `inst`.
  explicit TaskMgr(std::vector<TaskData> definitions);
  ~TaskMgr() override;

  // Each drawn frame: FrameUpdate with the frame's game time.
  void Update() override;
  // Saves changed progress, runs the timers (the red-mark check 10 s after start, the task
  // shown on the game screen every 30 s, the free-tool timers) and resets the daily tasks when
  // the local day has moved on. `seconds` of game time since the last frame.
  void FrameUpdate(double seconds);

  // --- Progress calls (each does nothing before the task manager exists) ---
  static void CompleteLv(bool isGuide, bool isNovice, bool isRegular, bool isOverPkg,
                         bool isAllBasePkg, std::string_view title);
  static void Complete3Star(int v);
  static void ComleteOnline(int minutes);
  static void ComleteAtkBox();
  static void ComleteFsBall();
  static void ComleteBall(int num);
  static void UseTip(TaskType type);
  static void CompleteGood();
  static void OnShare();
  static void OnTarget();
  static void LookAds();
  static void UpLevel();

  // --- Queries and services ---

  const std::vector<TaskData>& _Data() const { return data_; }
  // The progress of task `id`, created empty on first request.
  TaskStatus& GetStatus(int id);
  const OrderedMap<int, TaskStatus>& _Status() const { return status_; }
  // Progress += v (change false) or = v (change true), then the red mark.
  void AddParams(const TaskData& data, TaskStatus& status, int v, bool change);
  // Complete and unclaimed: raises the red mark (and shows the notice on reaching the target
  // exactly).
  bool RedStatus(const TaskStatus& status, const TaskData& data);
  // Counts the claimable tasks again (after the daily reset).
  void CheckRed();
  // Resets the daily tasks when the local day has moved past the last day seen; true when it
  // did. A clock set back never resets, nor does its return to the day already seen.
  bool ResetDaily();
  // This run's online time starts at 0.
  void LoginResetOnlineTime();
  // Writes the progress (and the last day seen) to the store now.
  void Save();
  // Pays a claim: answers the coins (0 when claimed already) and starts a gift task's timers.
  int Claim(const TaskData& data);

  // The lists of the task window (page -1 all, 0 permanent, 1 daily) and of the achievements;
  // answer the number of claimable entries (GetAllChengjiu: 0).
  int GetDatas(int page, std::vector<const TaskData*>& out);
  int GetAllChengjiu(int page, std::vector<const TaskData*>& out);

  // The task shown on the game screen: the permanent unfinished task with the highest
  // progress ratio.
  void FirstTask();
  void FirstName();
  // "title progress/target" of that task (e.g. "Bomb 3/10"); empty when none.
  const std::string& GetTitle();
  // The interface language changed: the game screen's task line is worded again.
  static void LanguageChanged();
  // The title of a task in the current language (its key when the package has none).
  std::string Title(const TaskData& data) const;
  // The text key of a task's title.
  static std::string TitleKey(const TaskData& data);

  // The free-tool timers of the gift tasks.
  static void ResetEventDayTime1();
  static void ResetEventDayTime2();
  // The free tools of the current game from the timers still running.
  static void UpdateEvenDay();
  // Whole seconds of timer x as "hh:mm:ss"; false when they equal `old` (then untouched).
  static bool GetTime(double x, int& old, std::string& text);

  // The day the daily tasks last started (a date number, e.g. 20261224; 0: never).
  std::int32_t LastDay() const { return lastDay_; }

 private:
  // Runs `advance` on every definition of kind `type` with its status.
  template <class Advance>
  static void ForKind(TaskType type, Advance&& advance);
  // Resets the daily tasks first when the day has moved on (checked once per device second):
  // every progress call runs it, so that progress counts on the day it was made.
  void CheckDay();
  bool RemoveDuplication(const std::vector<const TaskData*>& list, const TaskData& d);
  void SortByRatio(std::vector<const TaskData*>& list);
  static int Level();

  std::vector<TaskData> data_;
  OrderedMap<int, TaskStatus> status_;
  std::int32_t lastDay_ = 0;
  int todayOfMonth_ = 1;             // the local day of the month, kept fresh every frame
  std::int64_t lastClockRead_ = -1;  // device-clock second of the last day check
  double _UpdateTime = 10;
  double checkRedIn_ = 10;
  std::vector<const TaskData*> pick_;  // reused by FirstTask
  int _OldID = -1;
  int _OldParams = -1;
  int _OldMax = -1;
  std::string _OldStr;
};
