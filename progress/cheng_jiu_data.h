#pragma once
// The achievements record: the highest unlocked level ("_LV") and the two level achievements
// of the games service, and the counters of destroyed blocks and launches, which advance the
// tasks of those kinds.
#include <functional>
#include <string>

class ChengJiuData {
 public:
  // The record, made on first use; "_LV" (default 1) is read from the store on every use.
  static ChengJiuData& inst();

  // One hit-point block destroyed by a ball's hit (whatever _num).
  static void UpdateBreakBoxNum(int _num);
  // One launch (whatever _num).
  static void UpdatePushBallNum(int _num);
  // Stores the highest unlocked level; reaching 6..9 unlocks the first level achievement,
  // 1001..1004 the second.
  static void UpdateLv(int lv);
  static int GetLv() { return inst()._LV; }
  // Counted nowhere (the game calls UpdateUseTool(1) after every tool use).
  static void UpdateUseTool(int) {}
  static void UpdateTimeNum(int) {}
  static void UpdateUseCoin(int) {}

  // The games service's achievement call (id, percent); empty: nothing is reported.
  static inline std::function<void(const std::string& id, double percent)> SetAchievement;
  // The ids of the two level achievements (settings of the configuration).
  static inline std::string firstLevelAchievement = "achievement_level_6";
  static inline std::string secondLevelAchievement = "achievement_level_1001";

  int _LV = 1;
};
