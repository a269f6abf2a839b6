/*
 * Sets up and tears down the game screen and carries counts from the board's world to what the
 * player sees. Board events are drained into sound flags, the achievement count and the ball
 * label. New balls and landings both end in InitBallNum, which places the label from endDot, so
 * the launch point must be set first.
 */
#include "session/game_wnd.h"

#include <algorithm>
#include <charconv>

#include "board/hp_block.h"
#include "engine/context.h"
#include "progress/cheng_jiu_data.h"
#include "progress/my_data.h"
#include "ui_framework/sound_mgr.h"

namespace {

// Each context starts without a game screen; the one built in it sets the pointer.
engine::PointerSlot<GameWnd> instSlot{GameWnd::inst};
// A context keeps the links as the program wired them; what it sets stays in it.
engine::KeptSlot<GameWndLinks> linksSlot{GameWnd::links};

}  // namespace

GameWnd* GameWnd::inst = nullptr;

GameWnd::GameWnd() {
  inst = this;
  guidelines.Start(*this);
  _ScoreMgr = std::make_unique<ScoreMgr>(nullptr, nullptr, nullptr, nullptr);
  speedMgr = std::make_unique<SpeedMgr>(nullptr, nullptr);
  _WarringMgr = std::make_unique<WarringMgr>(nullptr);
  praise = std::make_unique<ScorePraise>(nullptr);
  soundMgr = std::make_unique<SoundMgr>();
  roundStart.blocks.reserve(128);
  MakeItems();
}

// A newer screen may already have taken `inst`; its pointer is then left alone.
GameWnd::~GameWnd() {
  if (inst == this) inst = nullptr;
}

void GameWnd::TakeBoardEvents() {
  BoardEvents& events = world.Events();
  // Or-ed, so a sound still waiting from an earlier call is kept.
  soundHit = soundHit || events.hit;
  soundLightning = soundLightning || events.lightning;
  soundBomb = soundBomb || events.bomb;
  soundBuff = soundBuff || events.buff;
  events.ClearSounds();
  for (int i = 0; i < events.destroyedByBalls; ++i) ChengJiuData::UpdateBreakBoxNum(1);
  // BrokenBoxes() adds the undrained count to this total, so both change together here.
  brokenBoxes += events.destroyed;
  // With 3 balls counted, 2 more landings show 5; if they include the round's first landing, the
  // count restarts and shows 2.
  if (events.landed > 0) InitBallNum((events.firstLanded ? 0 : _BallDownNum) + events.landed);
  events.ClearCounts();
}

void GameWnd::AddBall(int num, bool isEffect, bool isBoxDownEffect) {
  world.AddBalls(num, isBoxDownEffect);
  InitBallNum(_ballmgr.Count());
  if (isEffect) ShowPlus(num, isBoxDownEffect);
}

void GameWnd::AddScore() {
  _ScoreMgr->AddScore(CtlIndex, haveAddScoreBuff, _CurAtkNum);
  praise->OnBlocks(_CurAtkNum);
}

void GameWnd::ResetBall(int i) {
  if (Ball* ball = _ballmgr.Getball(i)) ball->SetPos(endDot);
}

int GameWnd::SkinDiameter() {
  int index = MyData::inst != nullptr ? MyData::inst->curBallIndex() : MyData::_DefultBallIndex;
  int d = MyData::GetBallDiameter(index);
  return d > 0 ? d : MyData::GetBallDiameter(MyData::_DefultBallIndex);
}

void GameWnd::initBox(int ballNum) {
  endDot = {static_cast<float>(GameLayout::sumWidth() / 2),
            btm - static_cast<float>(SkinDiameter() / 2)};
  // Set before AddBall, because InitBallNum compares the total with it.
  _LvBallNum = ballNum;
  AddBall(ballNum, false, false);
}

void GameWnd::InitBallNum(int n) {
  _BallDownNum = n;
  ballNumLab.visible = n > 0;
  ballNumLab.pos = {std::clamp(endDot.x, kLabelMinX, kLabelMaxX), endDot.y};
  char* out = ballNumLab.text.data();
  // Keeps one byte for the terminator, which to_chars does not write.
  char* end = out + ballNumLab.text.size() - 1;
  *out++ = 'x';
  // With a base of 50, 53 balls read "x50+3" and 48 read "x48".
  if (MyData::_GameModel == GameModel::Level && n > _LvBallNum) {
    out = std::to_chars(out, end, _LvBallNum).ptr;
    *out++ = '+';
    out = std::to_chars(out, end, n - _LvBallNum).ptr;
  } else {
    out = std::to_chars(out, end, n).ptr;
  }
  *out = '\0';
}
