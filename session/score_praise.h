#pragma once
// The praise for many blocks destroyed in one shot: the component "good" of the effect layer
// with its controller "IsGood" and transitions "show" and "show2". The 25th block of a shot
// shows page 1 with "show"; the 40th switches to page 0 with "show2".
namespace gui {
class Controller;
class GComponent;
class Transition;
}  // namespace gui

class ScorePraise {
 public:
  static constexpr int kGood = 25;   // blocks in one shot for the first praise
  static constexpr int kGreat = 40;  // blocks in one shot for the second

  enum class Level { None, Good, Great };

  // `good` is the praise component; with none only the answer of OnBlocks is given.
  explicit ScorePraise(gui::GComponent* good);

  // The count of blocks destroyed in this shot has just become `curAtkNum`: shows the praise
  // that count earns and answers which.
  Level OnBlocks(int curAtkNum);

  // Which praise `curAtkNum` earns when it has just been reached.
  static Level For(int curAtkNum);

 private:
  gui::GComponent* _GoodCom = nullptr;
  gui::Controller* _GoodCtl = nullptr;
  gui::Transition* _GoodEffect = nullptr;
  gui::Transition* _GoodEffect2 = nullptr;
};
