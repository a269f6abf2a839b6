#pragma once
// The calls the profile makes into the rest of the game: the coin overlay, sounds, the
// achievements record, task progress, the games service, analytics, the game screen, the
// main screen and the extra-ball bonus. Each link starts as the least that keeps play going
// (see Defaults()); app/wiring.cpp wires the calls above the profile, and tests replace
// single links to watch what the profile reports.
#include <functional>
#include <string>
#include <string_view>

struct ProfileLinks {
  // Refreshes the coin and tool displays (the bootstrap's SetGlobalData).
  std::function<void()> SetGlobalData;
  // Plays a one-shot interface sound by resource name, e.g. "Sound/line_dingding".
  std::function<void(std::string_view)> PlayOneShot;
  // Sets the interface sound volume: 0 (off) or 1 (on).
  std::function<void(float)> SetSoundVolume;
  // Address of the item `name` in the interface package "Game".
  std::function<std::string(std::string_view name)> GetItemURL;
  // Highest unlocked level of the achievements record ("_LV", default 1).
  std::function<int()> ChengJiuGetLv;
  // Unlocks level lv in the achievements record (stores "_LV").
  std::function<void(int lv)> ChengJiuUpdateLv;
  // Task progress: owned skin count, one golden aim used, a level passed for the first time
  // (all flags false, empty title), stars newly earned on a level.
  std::function<void(int count)> ComleteBall;
  std::function<void()> OnTarget;
  std::function<void()> CompleteLv;
  std::function<void(int stars)> Complete3Star;
  // Posts the star total to the games service's total-stars leaderboard.
  std::function<void(int stars)> ReportStarLeaderboard;
  // Tells analytics the player's level (the star total).
  std::function<void(int level)> SetUserLevel;
  // Refreshes the golden aim button when the game screen exists, is visible and a game runs.
  std::function<void()> TargetIcon;
  // Re-shows the main screen (if it exists) unless the game screen is visible.
  std::function<void()> RefreshLevelList;
  // True while the 30-minute extra-ball bonus is running.
  std::function<bool()> ExtraBallBonusRunning;
  // Current interface language key, e.g. "English".
  std::function<std::string()> GetLanguage;

  // The links as far as the profile reaches alone: the achievements record, task progress,
  // the toolkit's sounds and the language setting; the rest do nothing.
  static ProfileLinks Defaults();
};
