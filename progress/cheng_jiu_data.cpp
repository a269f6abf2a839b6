#include "progress/cheng_jiu_data.h"

#include "engine/context.h"
#include "engine/settings_store.h"
#include "progress/task_mgr.h"

namespace {

// The games service's achievement ids and call, as the program wired them: what a context
// sets stays in it.
engine::KeptSlot<std::string> firstIdSlot{ChengJiuData::firstLevelAchievement};
engine::KeptSlot<std::string> secondIdSlot{ChengJiuData::secondLevelAchievement};
engine::KeptSlot<std::function<void(const std::string&, double)>> setSlot{
    ChengJiuData::SetAchievement};

}  // namespace

ChengJiuData& ChengJiuData::inst() {
  static ChengJiuData record;
  // The stored value is the record: a run that opens another store (a test, a second run in
  // one process) sees its own.
  record._LV = engine::SettingsStore::inst().GetInt("_LV", 1);
  return record;
}

void ChengJiuData::UpdateBreakBoxNum(int /*_num*/) {
  TaskMgr::ComleteAtkBox();
}

void ChengJiuData::UpdatePushBallNum(int /*_num*/) {
  TaskMgr::ComleteFsBall();
}

void ChengJiuData::UpdateLv(int lv) {
  ChengJiuData& record = inst();
  record._LV = lv;
  engine::SettingsStore::inst().SetInt("_LV", lv);
  if (!SetAchievement) return;
  if (record._LV > 5 && record._LV <= 9) SetAchievement(firstLevelAchievement, 100.0);
  if (record._LV > 1000 && record._LV < 1005) SetAchievement(secondLevelAchievement, 100.0);
}
