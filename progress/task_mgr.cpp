/*
 * Turns game events into task progress, and finished tasks into coins and timed free tools. The
 * static progress calls run CheckDay, then AddParams, which updates the task's record, marks it
 * for saving and lets RedStatus raise the red mark. FrameUpdate drives the rest: day check,
 * delayed count, choice of the displayed task, timers and, last, the save, so that several changes
 * in one frame cost one write. The lists and _FirstTask point into data_, which stays unchanged
 * after construction, so these pointers last as long as the manager.
 */
#include "progress/task_mgr.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"
#include "engine/context.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "progress/device_clock.h"
#include "progress/my_data.h"
#include "progress/serialization.h"
#include "progress/stored_time.h"

namespace {

// Each context starts without a task manager; the one built in it sets the pointer.
engine::PointerSlot<TaskMgr> instSlot{TaskMgr::inst};
// Its flags, the event days and the free tools of the gift tasks start afresh too.
engine::ValueSlot<bool> savedSlot{TaskMgr::_IsSave};
engine::ValueSlot<bool> redSlot{TaskMgr::_IsRed};
engine::ValueSlot<int> redCountSlot{TaskMgr::_RedNum};
engine::ValueSlot<double> day1Slot{TaskMgr::_TimeEventDay1};
engine::ValueSlot<double> day2Slot{TaskMgr::_TimeEventDay2};
engine::ValueSlot<double> day3Slot{TaskMgr::_TimeEventDay3};
engine::ValueSlot<int> bombsSlot{TaskMgr::_BomNum};
engine::ValueSlot<int> rowBombsSlot{TaskMgr::_BomOneNum};
engine::ValueSlot<int> moreBallsSlot{TaskMgr::_AddBallNum};
engine::ValueSlot<int> shieldsSlot{TaskMgr::_TaoTaoNum};
engine::ValueSlot<bool> windowSlot{TaskMgr::windowNeedsUpdate};
engine::ValueSlot<std::string> firstNameSlot{TaskMgr::_FirstName};
// A context keeps the links as the program wired them; what it sets stays in it.
engine::KeptSlot<TaskMgr::Links> linksSlot{TaskMgr::links};

}  // namespace

namespace {

constexpr const char* kStatusKey = "Task";
constexpr const char* kDayKey = "TaskDay";  // the local date of the last daily start
// The ends of the gift tasks' free-tool timers on the device clock, so that the hours a claim
// gave outlive the program's run.
constexpr const char* kFreeToolEndKeys[] = {"FreeToolEnd1", "FreeToolEnd2", "FreeToolEnd3"};
constexpr double kOneHour = 3600;
constexpr double kTwoHours = 7200;

// Reads the stored progress; broken records are left out with one error line.
OrderedMap<int, TaskStatus> ReadStatus(const std::string& text) {
  OrderedMap<int, TaskStatus> map;
  if (text.empty()) return map;
  const std::optional<engine::Json> doc = engine::ParseJson(text);
  const bool object = doc && doc->is_object();
  const engine::Json* keys = object && doc->contains("keys") ? &(*doc)["keys"] : nullptr;
  const engine::Json* values = object && doc->contains("values") ? &(*doc)["values"] : nullptr;
  if (keys == nullptr || values == nullptr || !keys->is_array() || !values->is_array()) {
    engine::Log::Error("stored task progress: not a map of keys and values; starting afresh");
    return map;
  }
  // The arrays run in parallel, keys[i] belonging to values[i]; surplus entries of the longer one
  // are ignored.
  const std::size_t n = std::min(keys->size(), values->size());
  int broken = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::optional<int> id = engine::JsonAs<int>((*keys)[i]);
    std::optional<TaskStatus> status = ReadTaskStatus((*values)[i]);
    if (!id || !status) {
      ++broken;
      continue;
    }
    map.Add(*id, *status);
  }
  if (broken > 0) {
    engine::Log::Error("stored task progress: " + std::to_string(broken) +
                       " broken record(s) left out");
  }
  return map;
}

// Progress as a share of the target: 3 of 10 gives 0.3, and 12 of 10 gives 1.2, so it ranks above
// a task just completed. A missing record counts as 0. IntParams must not be 0.
float Ratio(const TaskStatus* status, const TaskData& d) {
  const float p = status != nullptr ? static_cast<float>(status->_Parms) : 0.0f;
  return p / static_cast<float>(d.IntParams);
}

}  // namespace

std::vector<TaskData> TaskMgr::LoadDefinitions(const std::string& assetDir) {
  const std::string path = assetDir + "/tasks/tasks.json";
  std::optional<std::string> text = engine::ReadFile(path);
  if (!text) {
    engine::Log::Error("task definitions: cannot read " + path);
    return {};
  }
  std::string error;
  std::vector<TaskData> tasks = ReadTaskDefinitions(*text, error);
  if (!error.empty()) engine::Log::Error(error);
  return tasks;
}

// The daily reset is left to the first CheckDay, which a frame or a progress call makes.
// LoginResetOnlineTime has to follow ReadStatus, or the loaded records would bring back the online
// minutes of the last run.
TaskMgr::TaskMgr(std::vector<TaskData> definitions) : data_(std::move(definitions)) {
  inst = this;
  _IsSave = false;
  _IsRed = false;
  _RedNum = 0;
  _FirstTask = nullptr;
  _FirstName.clear();
  // Free tools claimed in an earlier run go on for what is left of their hours.
  _TimeEventDay1 = static_cast<double>(StoredTime::SecondsLeft(kFreeToolEndKeys[0], kOneHour));
  _TimeEventDay2 = static_cast<double>(StoredTime::SecondsLeft(kFreeToolEndKeys[1], kOneHour));
  _TimeEventDay3 = static_cast<double>(StoredTime::SecondsLeft(kFreeToolEndKeys[2], kTwoHours));
  _BomNum = _BomOneNum = _AddBallNum = _TaoTaoNum = 0;
  engine::SettingsStore& store = engine::SettingsStore::inst();
  status_ = ReadStatus(store.GetString(kStatusKey));
  lastDay_ = store.GetInt(kDayKey, 0);
  todayOfMonth_ = DeviceClock::Today().dayOfMonth;
  LoginResetOnlineTime();
  pick_.reserve(data_.size());
}

// The pointers are cleared only while this is still the current manager: a newer one has taken
// over inst and must keep it. _FirstTask would otherwise point into the destroyed data_.
TaskMgr::~TaskMgr() {
  if (_IsSave) Save();
  if (inst == this) {
    inst = nullptr;
    _FirstTask = nullptr;
  }
}

void TaskMgr::Update() {
  FrameUpdate(engine::Clock::inst().DeltaTime());
}

void TaskMgr::FrameUpdate(double seconds) {
  CheckDay();
  if (checkRedIn_ > 0) {
    checkRedIn_ -= seconds;
    if (checkRedIn_ <= 0) CheckRed();
  }
  _UpdateTime -= seconds;
  if (_UpdateTime < 0) {
    _UpdateTime = 30;
    FirstTask();
  }
  // The timers may run below zero, which their readers treat as expired: UpdateEvenDay tests for >
  // 0 and GetTime clamps to 0. They follow game time; the stored ends follow the device clock and
  // are read at the next start.
  _TimeEventDay1 -= seconds;
  _TimeEventDay2 -= seconds;
  _TimeEventDay3 -= seconds;
  if (_IsSave) Save();
}

void TaskMgr::CheckDay() {
  // The local day is read once per second of the device clock.
  const std::int64_t now = DeviceClock::Now();
  if (now == lastClockRead_) return;
  lastClockRead_ = now;
  todayOfMonth_ = DeviceClock::LocalDayOf(now).dayOfMonth;
  // The red mark is counted again here only once the start's own count has run.
  if (ResetDaily() && checkRedIn_ <= 0) CheckRed();
}

// Returns early without a manager, so the callbacks may use inst unchecked. The day check has to
// come before the progress, or a reset due now would wipe what was just added.
template <class Advance>
void TaskMgr::ForKind(TaskType type, Advance&& advance) {
  if (inst == nullptr) return;
  inst->CheckDay();
  for (const TaskData& d : inst->data_) {
    if (d.bType == type) advance(d, inst->GetStatus(d._ID));
  }
}

int TaskMgr::Level() {
  return MyData::inst != nullptr ? MyData::inst->_Level : 1;
}

void TaskMgr::CompleteLv(bool isGuide, bool isNovice, bool isRegular, bool isOverPkg,
                         bool isAllBasePkg, std::string_view title) {
  if (inst == nullptr) return;
  inst->CheckDay();
  // A task gains at most 1 per call, even when several flags are set. PassLv and Pass10Lv advance
  // whatever the flags; PassAllBasePkg also needs its StrParams to equal `title`.
  for (const TaskData& d : inst->data_) {
    const bool counts =
        d.bType == TaskType::PassLv || d.bType == TaskType::Pass10Lv ||
        (isOverPkg && d.bType == TaskType::PassPkg) ||
        (isRegular && d.bType == TaskType::Regular) ||
        (isGuide && d.bType == TaskType::PassGuide) || (isNovice && d.bType == TaskType::Novice) ||
        (isAllBasePkg && d.bType == TaskType::PassAllBasePkg && d.StrParams == title);
    if (counts) inst->AddParams(d, inst->GetStatus(d._ID), 1, false);
  }
}

void TaskMgr::Complete3Star(int v) {
  if (inst == nullptr) return;
  inst->CheckDay();
  const int level = Level();
  // v = 3 adds 1 to Star3Pass tasks and 3 to DayPass3Star tasks; v = 2 adds 2 to the latter alone;
  // v = 0 changes nothing.
  for (const TaskData& d : inst->data_) {
    if (!d.GetCanShow(level)) continue;
    if (d.bType == TaskType::Star3Pass && v == 3)
      inst->AddParams(d, inst->GetStatus(d._ID), 1, false);
    if (d.bType == TaskType::DayPass3Star && v > 0) {
      inst->AddParams(d, inst->GetStatus(d._ID), v, false);
    }
  }
}

void TaskMgr::ComleteOnline(int minutes) {
  const auto add = [minutes](const TaskData& d, TaskStatus& s) {
    inst->AddParams(d, s, minutes, false);
  };
  ForKind(TaskType::Online, add);
  ForKind(TaskType::OnlineTime, add);
}

void TaskMgr::ComleteAtkBox() {
  UseTip(TaskType::AtkBox);
}

void TaskMgr::ComleteFsBall() {
  UseTip(TaskType::FsBall);
}

void TaskMgr::ComleteBall(int num) {
  ForKind(TaskType::HaveBall,
          [num](const TaskData& d, TaskStatus& s) { inst->AddParams(d, s, num, true); });
}

void TaskMgr::UseTip(TaskType type) {
  ForKind(type, [](const TaskData& d, TaskStatus& s) { inst->AddParams(d, s, 1, false); });
}

void TaskMgr::CompleteGood() {
  UseTip(TaskType::Good);
}

void TaskMgr::OnShare() {
  UseTip(TaskType::Share);
}

void TaskMgr::OnTarget() {
  UseTip(TaskType::Target);
}

void TaskMgr::LookAds() {
  UseTip(TaskType::LookAds);
  UseTip(TaskType::DayLookAds);
}

void TaskMgr::UpLevel() {
  UseTip(TaskType::UpLv);
}

TaskStatus& TaskMgr::GetStatus(int id) {
  if (TaskStatus* s = status_.Find(id)) return *s;
  status_.Add(id, TaskStatus{});
  return *status_.Find(id);
}

void TaskMgr::AddParams(const TaskData& data, TaskStatus& status, int v, bool change) {
  const int before = status._Parms;
  // Progress past the target keeps counting, but never wraps.
  const long long next = change ? v : static_cast<long long>(status._Parms) + v;
  status._Parms = static_cast<int>(std::clamp<long long>(next, 0, INT32_MAX));
  // Reset leaves _Time alone, and ResetDaily relies on it when no last day is stored.
  if (status._Parms != 0) status._Time = todayOfMonth_;
  if (status._Parms != before || change) _IsSave = true;
  RedStatus(status, data);
}

// The notice tests for equality so that it does not repeat as progress runs on: with a target of
// 10, the step from 9 to 10 shows it, while 10 to 11 or a jump from 8 to 12 does not. The red mark
// is raised in each of these cases.
bool TaskMgr::RedStatus(const TaskStatus& status, const TaskData& data) {
  if (status._Claimed || status._Parms < data.IntParams) return false;
  _IsRed = true;
  windowNeedsUpdate = true;
  // The notice names an achievement tier, which only lasting tasks reach.
  if (status._Parms == data.IntParams && data.IsDaily != 1 && links.ShowTip)
    links.ShowTip(data.lv, data.bType);
  return true;
}

// ResetDaily comes first so that yesterday's finished daily tasks are not counted. When CheckDay
// calls this after its own reset, the inner call finds the day already taken over and returns
// false.
void TaskMgr::CheckRed() {
  _IsRed = false;
  _RedNum = 0;
  ResetDaily();
  for (const TaskData& d : data_) {
    const TaskStatus& s = GetStatus(d._ID);
    // Counting raises no notice: only progress that reaches a target does.
    if (!s._Claimed && s._Parms >= d.IntParams) {
      _IsRed = true;
      ++_RedNum;
    }
  }
}

bool TaskMgr::ResetDaily() {
  const DeviceClock::LocalDay today = DeviceClock::Today();
  todayOfMonth_ = today.dayOfMonth;
  const std::int32_t day = today.Ordinal();
  if (lastDay_ != 0 && day == lastDay_) return false;
  if (lastDay_ != 0 && day < lastDay_) {
    // Measured in real days, because date numbers jump at month ends: 20261231 and 20270101 differ
    // by 8870 but lie one day apart. A gap within kDaysBackTolerated changes nothing. A larger one
    // goes on to the reset and moves lastDay_ back to today; otherwise the daily tasks would stand
    // still until the far date came.
    const std::int64_t ahead =
        DeviceClock::LocalDay::FromOrdinal(lastDay_).DayCount() - today.DayCount();
    if (ahead <= DeviceClock::kDaysBackTolerated) return false;
    engine::Log::Error("tasks: the stored day " + std::to_string(lastDay_) + " lies after today " +
                       std::to_string(day) +
                       " (the clock was set forward); it counts as yesterday");
  }
  for (const TaskData& d : data_) {
    if (d.IsDaily != 1) continue;
    TaskStatus& s = GetStatus(d._ID);
    // Progress stored before the day was kept counts by its day of the month.
    if (lastDay_ == 0 && s._Time == today.dayOfMonth) continue;
    s.Reset();
  }
  lastDay_ = day;
  // The reset and the day it belongs to are stored together: a restart neither repeats it nor
  // brings yesterday's progress back.
  Save();
  return true;
}

// Reset clears the claimed flag as well, so an online-time task can be claimed again in each run.
// _IsSave stays unset: the zeroed record is written with the next save.
void TaskMgr::LoginResetOnlineTime() {
  for (const TaskData& d : data_) {
    TaskStatus& s = GetStatus(d._ID);
    if (d.bType == TaskType::OnlineTime) s.Reset();
  }
}

void TaskMgr::Save() {
  _IsSave = false;
  Serialization<int, TaskStatus> stored(status_);
  engine::SettingsStore& store = engine::SettingsStore::inst();
  engine::SettingsGroup group(store);
  store.SetString(kStatusKey, stored.ToJson());
  store.SetInt(kDayKey, lastDay_);
}

// A Pass10Lv task stays unclaimed after paying, so it can pay again once its remainder has grown
// back to the target.
int TaskMgr::Claim(const TaskData& data) {
  TaskStatus& s = GetStatus(data._ID);
  if (s._Claimed || s._Parms < data.IntParams) return 0;
  const int coins = s.CompleteClaimed(data.Reward, data.bType);
  _IsSave = true;
  if (data._ID == kGiftTask2) {
    ResetEventDayTime2();
    if (links.Event) links.Event("AddIcon", "领取每日任务送道具2");
  } else if (data._ID == kGiftTask1) {
    ResetEventDayTime1();
    if (links.Event) links.Event("AddIcon", "领取每日任务送道具1");
  }
  return coins;
}

// The first listed task of the same kind decides, so the outcome depends on the order of the
// definitions. With tiers of 10, 50 and 100 and no _UICoexist, the listed 10 tier hides the other
// two.
bool TaskMgr::RemoveDuplication(const std::vector<const TaskData*>& list, const TaskData& d) {
  for (const TaskData* e : list) {
    if (e->bType != d.bType) continue;
    const TaskStatus* s = status_.Find(e->_ID);
    return (s == nullptr || !s->_Claimed) && !e->_UICoexist;
  }
  return false;
}

void TaskMgr::SortByRatio(std::vector<const TaskData*>& list) {
  std::stable_sort(list.begin(), list.end(), [this](const TaskData* a, const TaskData* b) {
    return Ratio(status_.Find(a->_ID), *a) > Ratio(status_.Find(b->_ID), *b);
  });
}

// Claimed tasks are dropped before the duplicate check, so claiming one tier brings up the next.
// Sorting waits until the list is complete, because RemoveDuplication relies on definition order.
int TaskMgr::GetDatas(int page, std::vector<const TaskData*>& out) {
  out.clear();
  int claimable = 0;
  const int level = Level();
  for (const TaskData& d : data_) {
    const TaskStatus& s = GetStatus(d._ID);
    if (page != -1 && page != d.IsDaily) continue;
    if (s._Claimed || !d.GetCanData(level) || RemoveDuplication(out, d)) continue;
    out.push_back(&d);
    if (s._Parms >= d.IntParams) ++claimable;
  }
  SortByRatio(out);
  return claimable;
}

int TaskMgr::GetAllChengjiu(int /*page*/, std::vector<const TaskData*>& out) {
  out.clear();
  for (const TaskData& d : data_) {
    GetStatus(d._ID);
    out.push_back(&d);
  }
  SortByRatio(out);
  return 0;
}

// Finished tasks are skipped before the duplicate check, so unlike in GetDatas a finished but
// unclaimed tier does not hold back the next of its kind.
void TaskMgr::FirstTask() {
  pick_.clear();
  for (const TaskData& d : data_) {
    const TaskStatus& s = GetStatus(d._ID);
    if (d.IsDaily != 0 || s._Parms >= d.IntParams || RemoveDuplication(pick_, d)) continue;
    pick_.push_back(&d);
  }
  SortByRatio(pick_);
  _FirstTask = pick_.empty() ? nullptr : pick_.front();
  FirstName();
}

void TaskMgr::FirstName() {
  _FirstName = _FirstTask != nullptr ? Title(*_FirstTask) : std::string();
}

void TaskMgr::LanguageChanged() {
  if (inst == nullptr) return;
  inst->FirstName();
  inst->_OldID = -1;  // the cached line holds the old language's title
}

std::string TaskMgr::TitleKey(const TaskData& data) {
  // Two titles are the localisation table's own words.
  if (data._Name == "分享") return "Share";
  if (data._Name == "挑战") return "PlayNow";
  return "TaskTitle_" + data._Name;
}

std::string TaskMgr::Title(const TaskData& data) const {
  std::string text = links.Text ? links.Text(TitleKey(data)) : std::string();
  return text.empty() ? data._Name : text;
}

// The reference is to the cached _OldStr, whose text a later call may replace; copy it to keep it.
// The line is built again when the task, its progress or its target differs from the cached
// values.
const std::string& TaskMgr::GetTitle() {
  static const std::string kNone;
  if (_FirstTask == nullptr || _FirstName.empty()) return kNone;
  const TaskStatus& s = GetStatus(_FirstTask->_ID);
  if (_FirstTask->_ID != _OldID || s._Parms != _OldParams || _FirstTask->IntParams != _OldMax) {
    _OldID = _FirstTask->_ID;
    _OldParams = s._Parms;
    _OldMax = _FirstTask->IntParams;
    _OldStr = _FirstName + " " + std::to_string(_OldParams) + "/" + std::to_string(_OldMax);
  }
  return _OldStr;
}

// Sets the timer rather than adding to it: a claim with 20 minutes left makes 60, not 80.
void TaskMgr::ResetEventDayTime1() {
  _TimeEventDay1 = kOneHour;
  StoredTime::WriteEndIn(kFreeToolEndKeys[0], static_cast<std::int64_t>(kOneHour));
  if (links.FreeToolsChanged) links.FreeToolsChanged();
}

void TaskMgr::ResetEventDayTime2() {
  _TimeEventDay2 = kOneHour;
  _TimeEventDay3 = kTwoHours;
  {
    engine::SettingsGroup group(engine::SettingsStore::inst());
    StoredTime::WriteEndIn(kFreeToolEndKeys[1], static_cast<std::int64_t>(kOneHour));
    StoredTime::WriteEndIn(kFreeToolEndKeys[2], static_cast<std::int64_t>(kTwoHours));
  }
  if (links.FreeToolsChanged) links.FreeToolsChanged();
}

// Builds the counts afresh, so it belongs at the start of a game: a later call would give back a
// used tool while its timer still runs.
void TaskMgr::UpdateEvenDay() {
  _AddBallNum = _TaoTaoNum = _BomNum = _BomOneNum = 0;
  if (_TimeEventDay1 > 0) _BomOneNum = 1;
  if (_TimeEventDay2 > 0) _AddBallNum = 1;
  if (_TimeEventDay3 > 0) _BomNum = 1;
}

// x = 3725.9 gives s = 3725 and "01:02:05". Up to 35999 s (9:59:59) the hour needs a leading zero.
// A negative x counts as 0. Start `old` at a negative value, or a first time equal to it leaves
// `text` unset.
bool TaskMgr::GetTime(double x, int& old, std::string& text) {
  const int s = static_cast<int>(std::trunc(std::max(x, 0.0)));
  if (s == old) return false;
  old = s;
  const int h = s / 3600;
  const int m = s / 60 % 60;
  const int sec = s % 60;
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  text = (s <= 35999 ? "0" : "") + std::to_string(h) + ":" + two(m) + ":" + two(sec);
  return true;
}
