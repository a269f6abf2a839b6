/*
 * Turns the running block count of one shot into a praise and plays it. The counts are compared
 * for equality, so the caller must report each one: a jump from 24 to 26 earns nothing.
 */
#include "session/score_praise.h"

#include "gui/gcomponent.h"

ScorePraise::ScorePraise(gui::GComponent* good) : _GoodCom(good) {
  if (good == nullptr) return;
  _GoodCtl = good->GetController("IsGood");
  _GoodEffect = good->GetTransition("show");
  _GoodEffect2 = good->GetTransition("show2");
}

ScorePraise::Level ScorePraise::For(int curAtkNum) {
  if (curAtkNum == kGood) return Level::Good;
  if (curAtkNum == kGreat) return Level::Great;
  return Level::None;
}

ScorePraise::Level ScorePraise::OnBlocks(int curAtkNum) {
  const Level level = For(curAtkNum);
  if (level == Level::None || _GoodCom == nullptr) return level;
  if (level == Level::Good) {
    _GoodCtl->SetSelectedIndex(1);
    _GoodCom->SetVisible(true);
    _GoodEffect->Play();
  } else {
    _GoodCtl->SetSelectedIndex(0);
    _GoodCom->SetVisible(true);
    // The first praise may still be playing since block 25.
    _GoodEffect->Stop();
    _GoodEffect2->Play();
  }
  return level;
}
