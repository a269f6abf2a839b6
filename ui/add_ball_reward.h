#pragma once
// The extra-ball bonus: while it runs, every game started gets 20 extra balls and every
// destroyed hit-point block scores 40 more points. It is bought for 75 coins (30 minutes) in
// the bonus window or comes with the offline reward (2 or 4 hours). AddBallReward drives the
// game screen's bonus button ("buffBtn") with the countdown and the red mark (shown while no
// bonus runs); the offer rules decide when a level start offers the bonus or the golden aim.
// The end time is in whole seconds of the engine's unscaled time; its end on the device clock
// is stored too ("AddBallBuffEnd", Unix seconds as text), and a new run takes up what is left.
#include <memory>
#include <string>

#include "ui_framework/ui_base.h"

namespace gui {
class Controller;
class GObject;
}  // namespace gui

class AddBallWnd;

class AddBallReward {
 public:
  static constexpr int kBuySeconds = 1800;
  static inline int _BuffTime = 0;
  static inline int _diff = -1;
  static inline int _Lv = 0;
  static inline AddBallReward* inst = nullptr;

  explicit AddBallReward(gui::GObject* button);
  ~AddBallReward();

  // Every logic tick of the game screen: the countdown, the red mark, the window's title.
  void Update(int tick);
  // Opens the bonus window (kept here until it closes).
  static void OnReward();
  // Opens the bonus window offered at a level's start.
  static void OfferAtLevelStart();
  // The offer rules at a level's set-up.
  static bool Condition(int lvNum, int starNum, bool isNextLv, bool isGameOver);
  static bool ConditionTarget(int lvNum, int starNum, bool isNextLv, bool isGameOver);
  // Seconds of bonus left now (0 when none). A bonus given in an earlier run counts on with
  // the device clock.
  static int Remaining();
  // "mm:ss" of d seconds, minutes not wrapped into hours (two hours read 120:00).
  static std::string TimeText(int d);
  // Forgets the run's bonus and counters, as a new run starts (tests).
  static void Reset();
  // Drops the windows kept here (the interface is being taken down).
  static void DropHeld();

  gui::GObject* libao_btn = nullptr;
  gui::Controller* showRed = nullptr;
  bool canReward = false;
  std::string _TimeTxt = "00:00";
};

// The window that sells the bonus.
class AddBallWnd : public UIBase {
 public:
  static inline AddBallWnd* _inst = nullptr;
  AddBallWnd(const std::string& txt, int index);
  ~AddBallWnd() override;
  // No bonus is running.
  static bool Diff() { return AddBallReward::_diff == 0; }
  // The end of the bonus `time` seconds from now.
  static void SetBuffTIme(int time);
  using UIBase::Update;
  void Update(const std::string& txt);
  void UpdateBtn();
  void InitLanguage() override;
  void close(gui::EventContext* context) override;

 private:
  void Buy();
  std::string title_;
  int _index = 0;
  gui::GObject* claim_ = nullptr;
  gui::TimerId refresh_ = 0;
};
