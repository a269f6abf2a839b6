#pragma once
// Tasks: what kind of event advances a task (TaskType), one task's definition (TaskData, read
// from the game's task file assets/tasks/tasks.json) and its stored progress (TaskStatus,
// kept under the settings key "Task").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"

// The kind of a task; the values are those of the task file and of the stored progress.
enum class TaskType : int {
  None = 0,
  PassLv = 1,           // first clear of a level
  UpLv = 2,             // nothing reports it
  Pass10Lv = 3,         // first clear of a level, claimed in whole steps of Reward levels
  PassGuide = 4,        // nothing reports it
  Novice = 5,           // nothing reports it
  PassPkg = 6,          // nothing reports it
  Online = 7,           // minutes of play, over every run
  UseTip = 8,           // nothing reports it
  Share = 9,            // the share operation starts
  LookAds = 10,         // nothing reports it
  Regular = 11,         // nothing reports it
  PassAllBasePkg = 12,  // nothing reports it
  AtkBox = 13,          // a hit-point block destroyed by a ball
  FsBall = 14,          // a launch
  Star3Pass = 15,       // a level that newly earned exactly 3 stars
  Good = 16,            // the player goes to rate the game
  BackTip = 17,         // undoing a round
  HaveBall = 18,        // owned ball skins (set, not added)
  OpenBuff = 19,        // buying the 30-minute extra-ball bonus
  FlyBomTip = 20,       // the screen bomb
  Add50Tip = 21,        // the more-balls tool and the level-start video of 30 balls
  BomTip = 22,          // clearing a row
  TaoTaoTip = 23,       // the shield
  Fail3Line = 24,       // the continue's clearing of three rows
  Change = 25,          // nothing reports it
  MuiltGame = 26,       // nothing reports it
  Buy = 27,             // nothing reports it
  DownBall = 28,        // dropping the balls of a round
  DayPass3Star = 29,    // stars newly earned on a level (added)
  DayLookAds = 30,      // nothing reports it
  OnlineTime = 31,      // minutes of play in this run
  Target = 32,          // a golden aim charge used
};
inline constexpr int kTaskTypeCount = 33;

// The name of a kind as the task file writes it ("FlyBomTip"); empty outside the enum.
std::string_view TaskTypeName(TaskType type);
// The kind of a name or of its number; none for anything else.
std::optional<TaskType> TaskTypeFrom(const engine::Json& value);

// One task as the game is supplied with it.
struct TaskData {
  int _ID = 0;        // unique; the key of its progress (115 and 116: the daily gifts)
  std::string _Name;  // key of the title (a short Chinese word); also its fallback text
  std::string _Desc;  // fallback description
  TaskType bType = TaskType::None;
  int StarNum = 0;          // not used
  int IsDaily = 0;          // 1: daily, 0: permanent
  int Reward = 0;           // coins paid when claimed (Pass10Lv: also the step of levels)
  int IntParams = 1;        // target count (> 0)
  std::string StrParams;    // not used
  bool _UICoexist = false;  // a later task of its kind may be listed while this is unclaimed
  int lv = 0;               // achievement tier shown by the completion notice
  int UpLv = -1;            // highest level at which it is offered; -1: no limit
  int DownLv = 0;           // lowest level at which stars count and it shows unlocked

  // Offered at the current level and shown unlocked: DownLv <= level and (no limit or
  // level <= UpLv).
  bool GetCanShow(int level) const;
  // Offered at the current level: no limit or level <= UpLv.
  bool GetCanData(int level) const;
};

// Reads the task file: {"tasks":[{...}, ...]} with the members named as TaskData's fields
// ("bType" a kind's name or number). A file that is not JSON or not of that shape gives no
// tasks; an entry that is broken (wrong member types, unknown kind, a target below 1, a
// negative reward, a repeated id) is left out. Either way `error` gets one line and the sound
// entries are kept.
std::vector<TaskData> ReadTaskDefinitions(std::string_view text, std::string& error);

// The stored progress of one task. JSON: {"_ID":0,"_Parms":n,"_Sum":0,"_Claimed":b,"_Time":d}.
struct TaskStatus {
  int _ID = 0;            // always 0: the task id is the map key
  int _Parms = 0;         // progress
  int _Sum = 0;           // always 0
  bool _Claimed = false;  // reward taken
  int _Time = 0;          // day of the month (1..31) on which progress last became non-zero

  int Params() const { return _Parms; }
  bool Claimed() const { return _Claimed; }
  // Reward taken back to none, progress 0.
  void Reset() {
    _Claimed = false;
    _Parms = 0;
    _Sum = 0;
  }
  // The coins a claim pays: a Pass10Lv task pays whole steps of `reward` levels and keeps the
  // remainder (it stays unclaimed); any other kind pays `reward` and becomes claimed.
  int CompleteClaimed(int reward, TaskType t);
  bool operator==(const TaskStatus&) const = default;
};

void to_json(engine::Json& out, const TaskStatus& status);
// Strict: every member present with its type, progress not negative, _Time 0..31.
std::optional<TaskStatus> ReadTaskStatus(const engine::Json& in);
