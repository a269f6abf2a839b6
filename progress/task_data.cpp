/*
 * Turns the text of the task file and the JSON of saved progress into checked values. The task
 * file is read leniently: a missing optional member keeps its default, and a broken entry is
 * dropped while the others stay. Saved progress is read strictly, so a record lacking one member
 * is refused whole. ReadTaskDefinitions hands each entry to ReadOne, which reports through `why`,
 * and folds the reasons into one error line.
 */
#include "progress/task_data.h"

#include <array>
#include <set>

namespace {

// The position in this list is the enum value, so "FsBall" must stay at 14. A missing name would
// still compile, shift those after it and leave an empty name at the end.
constexpr std::array<std::string_view, kTaskTypeCount> kTypeNames = {
    "None",           "PassLv",     "UpLv",      "Pass10Lv",  "PassGuide", "Novice",
    "PassPkg",        "Online",     "UseTip",    "Share",     "LookAds",   "Regular",
    "PassAllBasePkg", "AtkBox",     "FsBall",    "Star3Pass", "Good",      "BackTip",
    "HaveBall",       "OpenBuff",   "FlyBomTip", "Add50Tip",  "BomTip",    "TaoTaoTip",
    "Fail3Line",      "Change",     "MuiltGame", "Buy",       "DownBall",  "DayPass3Star",
    "DayLookAds",     "OnlineTime", "Target"};

using engine::Json;

// Reads member `name` of `obj` into `out` when present; false when present with another shape.
template <class T>
bool Optional(const Json& obj, const char* name, T& out) {
  auto it = obj.find(name);
  // An absent member leaves `out` untouched, so the default from TaskData stands.
  if (it == obj.end()) return true;
  auto v = engine::JsonAs<T>(*it);
  if (!v) return false;
  out = std::move(*v);
  return true;
}

// One entry of the task file; empty `why` when it is sound.
TaskData ReadOne(const Json& entry, std::string& why) {
  TaskData d;
  if (!entry.is_object()) {
    why = "not an object";
    return d;
  }
  auto id = entry.find("_ID");
  if (id == entry.end() || !engine::JsonAs<int>(*id)) {
    why = "no integer _ID";
    return d;
  }
  // Stored before the remaining checks so that the caller's error line can name the entry; an
  // entry refused earlier is reported with _ID 0.
  d._ID = *engine::JsonAs<int>(*id);
  auto kind = entry.find("bType");
  std::optional<TaskType> type = kind == entry.end() ? std::nullopt : TaskTypeFrom(*kind);
  if (!type) {
    why = "unknown kind " + (kind == entry.end() ? std::string("(none)") : kind->dump());
    return d;
  }
  d.bType = *type;
  bool ok = Optional(entry, "_Name", d._Name) && Optional(entry, "_Desc", d._Desc) &&
            Optional(entry, "StarNum", d.StarNum) && Optional(entry, "IsDaily", d.IsDaily) &&
            Optional(entry, "Reward", d.Reward) && Optional(entry, "IntParams", d.IntParams) &&
            Optional(entry, "StrParams", d.StrParams) &&
            Optional(entry, "_UICoexist", d._UICoexist) && Optional(entry, "lv", d.lv) &&
            Optional(entry, "UpLv", d.UpLv) && Optional(entry, "DownLv", d.DownLv);
  if (!ok) {
    why = "a member of the wrong type";
  } else if (d.IntParams < 1) {
    // The target is the divisor when tasks are sorted by progress, and a target of 0 would be met
    // without any progress.
    why = "target IntParams below 1";
  } else if (d.Reward < 0) {
    why = "negative Reward";
  } else if (d.IsDaily != 0 && d.IsDaily != 1) {
    why = "IsDaily neither 0 nor 1";
  } else if (d.UpLv < -1 || d.DownLv < 0) {
    why = "a level range below 0";
  } else if (d.bType == TaskType::Pass10Lv && d.Reward < 1) {
    // CompleteClaimed divides progress by Reward for this kind; with 0 it would take the ordinary
    // branch and close the task after one claim.
    why = "a Pass10Lv task needs its step of levels as Reward";
  }
  return d;
}

}  // namespace

std::string_view TaskTypeName(TaskType type) {
  const int v = static_cast<int>(type);
  return v >= 0 && v < kTaskTypeCount ? kTypeNames[static_cast<std::size_t>(v)] : "";
}

std::optional<TaskType> TaskTypeFrom(const Json& value) {
  if (auto n = engine::JsonAs<int>(value)) {
    // A number outside the enum is refused here, so the cast yields only declared kinds.
    if (*n >= 0 && *n < kTaskTypeCount) return static_cast<TaskType>(*n);
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const std::string name = value.get<std::string>();
  for (int i = 0; i < kTaskTypeCount; ++i) {
    if (kTypeNames[static_cast<std::size_t>(i)] == name) return static_cast<TaskType>(i);
  }
  return std::nullopt;
}

// With DownLv 10 and UpLv 20, level 5 passes GetCanData but not this test: the task is offered,
// yet still locked.
bool TaskData::GetCanShow(int level) const {
  return level >= DownLv && GetCanData(level);
}

bool TaskData::GetCanData(int level) const {
  return UpLv == -1 || UpLv >= level;
}

std::vector<TaskData> ReadTaskDefinitions(std::string_view text, std::string& error) {
  std::vector<TaskData> tasks;
  error.clear();
  std::optional<Json> doc = engine::ParseJson(text);
  if (!doc) {
    error = "task definitions: not JSON";
    return tasks;
  }
  auto list = doc->is_object() ? doc->find("tasks") : doc->end();
  // The object test comes first because `list` may be compared and dereferenced only when it came
  // from an object.
  if (!doc->is_object() || list == doc->end() || !list->is_array()) {
    error = "task definitions: expected an object with a list \"tasks\"";
    return tasks;
  }
  std::set<int> ids;
  int skipped = 0;
  std::string first;
  for (std::size_t i = 0; i < list->size(); ++i) {
    std::string why;
    TaskData d = ReadOne((*list)[i], why);
    // Only a sound entry claims its id, so a broken one does not block a later entry with the same
    // id; among sound duplicates the first wins.
    if (why.empty() && !ids.insert(d._ID).second) why = "repeated _ID";
    if (!why.empty()) {
      // Only the first reason is kept; later broken entries just raise the count.
      if (skipped++ == 0) {
        first = "entry " + std::to_string(i) + " (_ID " + std::to_string(d._ID) + "): " + why;
      }
      continue;
    }
    tasks.push_back(std::move(d));
  }
  if (skipped > 0) {
    error = "task definitions: " + first + "; " + std::to_string(skipped) +
            (skipped == 1 ? " entry" : " entries") + " left out";
  }
  return tasks;
}

// With reward 10 and progress 23, a Pass10Lv claim makes 2 steps, pays 20 and leaves 3 towards the
// next claim.
int TaskStatus::CompleteClaimed(int reward, TaskType t) {
  if (t == TaskType::Pass10Lv && reward > 0) {
    const int steps = _Parms / reward;
    _Parms %= reward;
    return steps * reward;
  }
  _Claimed = true;
  return reward;
}

// All five members must be written, since ReadTaskStatus refuses a record that lacks one.
void to_json(Json& out, const TaskStatus& status) {
  out = Json::object();
  out["_ID"] = status._ID;
  out["_Parms"] = status._Parms;
  out["_Sum"] = status._Sum;
  out["_Claimed"] = status._Claimed;
  out["_Time"] = status._Time;
}

std::optional<TaskStatus> ReadTaskStatus(const Json& in) {
  if (!in.is_object()) return std::nullopt;
  TaskStatus s;
  auto member = [&in](const char* name, auto& out) {
    auto it = in.find(name);
    if (it == in.end()) return false;
    auto v = engine::JsonAs<std::remove_reference_t<decltype(out)>>(*it);
    if (!v) return false;
    out = *v;
    return true;
  };
  if (!member("_ID", s._ID) || !member("_Parms", s._Parms) || !member("_Sum", s._Sum) ||
      !member("_Claimed", s._Claimed) || !member("_Time", s._Time)) {
    return std::nullopt;
  }
  // A _Time of 0 is valid: it belongs to a task that has not yet had progress.
  if (s._Parms < 0 || s._Time < 0 || s._Time > 31) return std::nullopt;
  return s;
}
