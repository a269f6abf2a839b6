#include "progress/cheng_jiu_data.h"

#include "engine/settings_store.h"
#include "progress/task_mgr.h"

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
