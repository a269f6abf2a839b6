#pragma once
// The score presenter of the game screen: the star bar "star_jdt" with its three stars, the
// level score "title_lv", the endless score "title_tt" and the ball label "title_100ball".
// The rules (10 x k for the k-th block of a shot, thresholds, stars) live in the profile; this
// class asks it and shows the answers. Every interface object may be missing (null): the
// counting still happens.
#include <array>
#include <string_view>

#include "engine/vector2.h"

namespace gui {
class Controller;
class GComponent;
class GProgressBar;
class GTextField;
class Transition;
}  // namespace gui

class UiEffectLayer;

class ScoreMgr {
 public:
  static constexpr float kBarTweenSeconds = 0.2f;   // the bar follows a new score
  static constexpr float kInitTweenSeconds = 0.7f;  // the bar empties at a game's start

  ScoreMgr(gui::GProgressBar* star_jdt, gui::GTextField* lvTxt, gui::GTextField* ttTxt,
           gui::GTextField* ballTxt);

  // A hit-point block was destroyed in round `CtlIndex`: scores it through the profile, moves
  // the bar and the score text; `_CurIndex` receives the blocks destroyed in this round.
  int AddScore(int CtlIndex, bool haveAddScoreBuff, int& _CurIndex);
  // At the start of every game: the bar empties, then the stars already earned show and the
  // bar's maximum becomes the three-star score.
  void InitScore();
  // Undo: the score text returns to the round's start (the bar stays).
  void BackScore();
  // The score text of the mode in play; in level mode the stars follow.
  void SetScore(std::string_view txt);
  void SetScore(int score);
  // Plays every star earned by the score that is not shown yet.
  void ShowStar();
  // Shows exactly the stars of the current score, playing those.
  void ShowInitStar();
  // Star i (0..2) lights up; in level mode a small star bursts over it.
  void Play(int i);

  // Star i is lit (its controller "show" is on page 1).
  bool StarShown(int i) const;

 private:
  gui::GProgressBar* star_jdt;
  gui::GTextField* _LevelScoreLab;
  gui::GTextField* _TTLab;
  gui::GTextField* _ballLab;
  std::array<gui::GComponent*, 3> start_com{};
  std::array<gui::Controller*, 3> stars{};
  std::array<gui::Transition*, 3> stars_tran{};
  std::array<gui::Transition*, 3> stars_hit_tran{};
  std::array<bool, 3> lit_{};            // stars lit, also without interface objects
  UiEffectLayer* starBursts_ = nullptr;  // over the bar and its stars
};
