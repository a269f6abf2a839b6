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
  boxs.origin = kBoxsOrigin;
  layout.Start(*this, world.pools);
  guidelines.Start(*this);
  _ScoreMgr = std::make_unique<ScoreMgr>(nullptr, nullptr, nullptr, nullptr);
  speedMgr = std::make_unique<SpeedMgr>(nullptr, nullptr);
  _WarringMgr = std::make_unique<WarringMgr>(nullptr);
  praise = std::make_unique<ScorePraise>(nullptr);
  soundMgr = std::make_unique<SoundMgr>();
  roundStart.blocks.reserve(128);
  MakeItems();
}

GameWnd::~GameWnd() {
  _ballmgr.ClearBalls(-1);
  blocks.ClearAllBlock(true);
  blocks.ModelClear();
  for (WallBlock* wall : wallMgr.wallBlocks) world.pools.ResetValue(wall);
  if (inst == this) inst = nullptr;
}

BlockBase* GameWnd::AttackBox(short index, Ball* ball, int SubNum) {
  BlockBase* block = nullptr;
  if (blocks.TryGetValue(index, block)) {
    const int broken = brokenBoxes;
    AttackSingleBox(block, SubNum);
    // Blocks a ball destroys count for the tasks; those of beams and bombs do not.
    if (ball != nullptr && brokenBoxes != broken) ChengJiuData::UpdateBreakBoxNum(1);
  }
  // Balls called down land at the bottom whatever shield they still carry.
  if (index == GameLayout::DownWall && ball != nullptr && (_OnClickOver || ball->SubBuff())) {
    Land(*ball);
  }
  if (index < GameLayout::DownWall || (index == GameLayout::DownWall && ball != nullptr)) {
    wallMgr.Play(index);
  }
  return block;
}

void GameWnd::AttackSingleBox(BlockBase* block, int SubNum) {
  soundHit = true;
  HPBlock* hp = BlockMgr::AsHP(block);
  if (hp == nullptr) return;
  if (hp->SubHP(SubNum, false)) {
    blocks.Remove(hp);
    blocks.ChangeLine();
    ++brokenBoxes;
  }
}

void GameWnd::HitBuffed(BuffEffect effect) {
  if (effect == BuffEffect::Atk) soundLightning = true;
  if (effect == BuffEffect::Bomb) soundBomb = true;
  // A destroyed bomb may fire inside this loop and drain the queue itself; each entry keeps
  // the damage of the firing that queued it.
  short index = 0;
  BuffEffect queuedBy = effect;
  while (BuffedBlock.Dequeue(index, queuedBy)) {
    if (queuedBy == BuffEffect::Atk) AttackBox(index, nullptr, 1);
    if (queuedBy == BuffEffect::Bomb) AttackBox(index, nullptr, 9999);
  }
}

void GameWnd::ReleaseBuff(short index) {
  if (!ClearBuffQueue.Contains(index)) ClearBuffQueue.Enqueue(index);
}

void GameWnd::RemoveBuff(short index) {
  blocks.Remove(index);
}

void GameWnd::AddBall(Ball* temp, bool v) {
  _ballmgr.AddBall(temp, v, Vector2{}, false);
}

void GameWnd::AddBall(int num, bool isEffect, bool isBoxDownEffect) {
  Ball* last = nullptr;
  for (int i = 0; i < num; ++i) {
    Ball* ball = world.pools.GetValue<Ball>(PoolType::Ball);
    if (ball == nullptr) break;
    ball->host = this;
    ball->SetValue(&boxs, isBoxDownEffect);
    _ballmgr.AddBall(ball, true, endDot, isBoxDownEffect);
    ball->Hide();
    last = ball;
  }
  if (last != nullptr) last->Show();
  InitBallNum(_ballmgr.Count());
  if (isEffect) ShowPlus(num, isBoxDownEffect);
}

void GameWnd::AddScore() {
  _ScoreMgr->AddScore(CtlIndex, haveAddScoreBuff, _CurAtkNum);
  praise->OnBlocks(_CurAtkNum);
}

void GameWnd::Push(BlockBase* block) {
  if (block == nullptr) return;
  if (block->_Type() == BlockType::WallBlock) {
    wallMgr.Push(block);
    return;
  }
  block->DrawBox(&boxs);
  blocks.Add(block, true);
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
  _LvBallNum = ballNum;
  AddBall(ballNum, false, false);
}

void GameWnd::InitBallNum(int n) {
  _BallDownNum = n;
  ballNumLab.visible = n > 0;
  ballNumLab.pos = {std::clamp(endDot.x, kLabelMinX, kLabelMaxX), endDot.y};
  char* out = ballNumLab.text.data();
  char* end = out + ballNumLab.text.size() - 1;
  *out++ = 'x';
  if (MyData::_GameModel == GameModel::Level && n > _LvBallNum) {
    out = std::to_chars(out, end, _LvBallNum).ptr;
    *out++ = '+';
    out = std::to_chars(out, end, n - _LvBallNum).ptr;
  } else {
    out = std::to_chars(out, end, n).ptr;
  }
  *out = '\0';
}

void GameWnd::Land(Ball& ball) {
  if (isFirstDowning) {
    isFirstDowning = false;
    endDot = {ball._Pos.x, btm - static_cast<float>(ball.radius())};
    ball.SetPos(endDot, false, false, 0.0f);
    InitBallNum(1);
  } else {
    ball.SetPos(endDot, true, true, 0.5f);
    InitBallNum(_BallDownNum + 1);
  }
}
