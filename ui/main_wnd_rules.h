#pragma once
// The main screen's decisions that need no window: which level a position of the level list
// shows and how, where the list scrolls at start, what the player sees first, and when a
// level click asks for an interstitial first.

// What one list position shows. The list runs from the top (position 0) down to level 1.
struct LevelItem {
  int level = 0;           // the level number shown (the item's data and title)
  int dir = 0;             // "dir" page: 0, 1 (a turn of the path) or 2
  int lv = 0;              // "lv" page: 0..3 stars earned, 4 locked
  int lvType = 0;          // "lvType" page: 0 locked, 1 completed, 2 current
  bool clickable = false;  // the item starts its level when clicked
};

// Stars earned on a level, 0..3.
using StarsOfLevel = int (*)(int level, const void* user);

// The item at list position `index` (0 at the top) of a list of sumLv levels.
// Levels run in rows of five that turn at the ends, level 1 at the bottom.
LevelItem LevelItemAt(int index, int sumLv, int openMaxLv, StarsOfLevel stars,
                      const void* user = nullptr);

// List position the main screen scrolls to when shown: the row of the highest unlocked level.
inline int LevelListScrollTarget(int sumLv, int openMaxLv) {
  int target = sumLv - openMaxLv;
  return target > 0 ? target : 0;
}

// What the main screen does at start-up after storing the time of this start.
enum class FirstScreen {
  FirstRun,       // a new player: level 1 starts after 1 s
  OfflineReward,  // away for more than three days
  DailyOffers,    // the wheel timer and the extra-ball offer
};

inline constexpr long long kOfflineRewardSeconds = 259200;  // three days

// firstRun: the player's first start; lastTime and now: Unix seconds.
inline FirstScreen DecideFirstScreen(bool firstRun, long long lastTime, long long now) {
  if (firstRun) return FirstScreen::FirstRun;
  if (now - lastTime > kOfflineRewardSeconds) return FirstScreen::OfflineReward;
  return FirstScreen::DailyOffers;
}

// The wheel timer is refreshed at start-up only from this level on.
inline constexpr int kWheelFromLevel = 30;

// Interstitials before a level are asked at most once per this many seconds.
inline constexpr float kLevelInterstitialGap = 90.0f;

// A level click at `now` (seconds since start): true when an interstitial is asked first, in
// which case videoTime becomes now.
inline bool TakeLevelInterstitial(float now, float& videoTime) {
  if (now - videoTime <= kLevelInterstitialGap) return false;
  videoTime = now;
  return true;
}
