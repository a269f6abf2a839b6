// The game screen's round cycle: the logic tick, the launch, the round end with the descent,
// the automatic descent of a board whose blocks stand far up, and the two state setters.
#include <algorithm>

#include "board/game_layout.h"
#include "board/hp_block.h"
#include "engine/clock.h"
#include "gui/groot.h"
#include "progress/cheng_jiu_data.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "session/lv_unit.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/sound_mgr.h"

int GameWnd::Level() {
  return MyData::inst != nullptr ? MyData::inst->_Level : 1;
}

bool GameWnd::IsTutorialLevel() const {
  if (MyData::_GameModel == GameModel::EndLess) return false;
  const int lv = Level();
  return lv >= 1 && lv <= kLevelsWithoutDescent;
}

void GameWnd::Update(int tick) {
  UpdateRound(tick);
  // The panel that covers the board takes the touches of the next tick: it follows the tick,
  // not the next drawn frame, so that a window (which may run two ticks in a frame) takes an
  // aim at the same tick as a headless run.
  SyncBackPanel();
}

void GameWnd::UpdateRound(int tick) {
  // An open continue window counts down on the game's tick.
  if (const auto& windows = ScreenLinks::inst().OnGameTick) windows(tick);
  // The intro and the wait before the result screen run on game time even while the board
  // is stopped, so that a game takes the same ticks in a window and headless.
  if (introMs > 0) {
    introMs -= tick;
    if (introMs <= 0) {
      introMs = 0;
      OnIntroEnd();
    }
  }
  if (gameOverMs > 0) {
    gameOverMs -= tick;
    if (gameOverMs <= 0) {
      gameOverMs = 0;
      if (links.offerRating == nullptr || !links.offerRating(*this)) ShowGameOver();
    }
  }
  if (failMs > 0) {
    failMs -= tick;
    if (failMs <= 0) {
      failMs = 0;
      NextLevel(false, true);
    }
  }
  ToolTick(tick);
  if (isStopTime || dropPauseMs > 0 || !visible) return;

  const bool roundEnded = world.Step(tick).allLanded && !_canCtl;
  TakeBoardEvents();
  if (roundEnded) {
    _ballmgr.ResetBallNum(endDot);
    // An undone round is not counted.
    if (!IsPre) ++rounds;
    DownBoxing(true);
    GameOver();
    _BoxDownTime = 100;
  }
  if (_canCtl && !_IsFail && !_IsGameOver) AutoDescent(tick);
  if (!_canCtl && blocks._IsNone() && !_IsAddSpeed) {
    speedMgr->UpdateSpeed(8000, _canCtl);
    _IsAddSpeed = true;
  }
  speedMgr->UpdateSpeed(roundEnded ? -10000 : tick, _canCtl);
  // The timed extra-balls reward gives its 20 balls once per level, while the game waits.
  if (_canCtl && _addbuff && extraBallsActive) {
    _addbuff = false;
    AddBall(20, true, false);
  }
  TeaTime(tick);
  PlaySounds();
}

void GameWnd::PlaySounds() {
  TakeBoardEvents();
  soundMgr->isHitSound = soundHit;
  soundMgr->isShandianSound = soundLightning;
  soundMgr->isZhaDanSound = soundBomb;
  soundMgr->isBuffSound = soundBuff;
  soundMgr->PlayAudio();
}

void GameWnd::DrawUpdate(int ms) {
  _ballmgr.DrawUpdate();
  SyncWindow();
  blocks.Update();
  TakeBoardEvents();
  soundHit = soundLightning = soundBomb = soundBuff = false;
  soundMgr->Update(ms);
  const double now = engine::Clock::inst().GameTime();
  effects.Take(blocks.fx, now, BoardOrigin());
  effects.Update(now);
}

void GameWnd::ScreenOnClick() {
  isFirstDowning = true;
  autoDescentStalled = false;
  TakeRoundStart();
  CanCtl(false);
  speedMgr->UpdateSpeed(0, false);
  ++CtlIndex;
  _ballmgr.LaunchInit(launch_dir);
  ChengJiuData::UpdatePushBallNum(1);
  if (MyData::_OpenTarget() > 0) MyData::Set_OpenTarget(MyData::_OpenTarget() - 1);
  _WarringMgr->CloseWarring();
}

void GameWnd::LaunchVolley(Vector2 dir) {
  launch_dir = dir.Normalized();
  _canCtl = false;
  ++CtlIndex;
  world.Launch(launch_dir);
}

void GameWnd::EndVolley() {
  _canCtl = true;
  world.RemoveReleased();
  _ballmgr.SetBallOff();
}

void GameWnd::EmptyBoard() {
  world.Empty();
  CtlIndex = 0;
}

void GameWnd::ResumeLostGame() {
  _IsFail = false;
  backPanelVisible = false;
}

void GameWnd::Clear() {
  CanCtl(true);
  world.RemoveReleased();
  _ballmgr.SetBallOff();
  _WarringMgr->CloseWarring();
}

void GameWnd::DownBoxing(bool clear_ball) {
  Clear();
  if (_SubBallNum > 0 && clear_ball) {
    _ballmgr.ClearBalls(_SubBallNum);
    _SubBallNum = 0;
    InitBallNum(_ballmgr.Count());
  }
  if (!IsPre) {
    SetDownCountLab();
    if (!IsTutorialLevel()) {
      Descend();
    } else {
      _WarringMgr->CloseWarring();
    }
  }
  IsPre = false;
  blocks.ChangeLine();
  UpdateEndLessScore();
}

void GameWnd::Descend() {
  bool lastPush = false;
  const bool lost = blocks.DownBoxing(lastPush);
  StoreEndlessBoard(lost, false);
  if (lost) {
    GameFail();
    return;
  }
  blocks.ClearLastLayerBuff();
  if (RowOneHasBrick()) {
    _WarringMgr->ShowWarring();
  } else {
    _WarringMgr->CloseWarring();
  }
}

bool GameWnd::RowOneHasBrick() const {
  for (BlockBase* block : blocks.blocks_list) {
    if (block->y == 1 && BlockMgr::AsHP(block) != nullptr) return true;
  }
  return false;
}

bool GameWnd::AutoDescentDue() const {
  // Blocks stand far up: the lowest block that can move is above row 5 (a fixed block never
  // moves, so it cannot hold the board up for ever), and no brick stands in rows 0 and 1, where
  // a descent loses: no level is lost without a shot.
  int lowestMoving = GameLayout::MaxLine;
  for (BlockBase* block : blocks.blocks_list) {
    if (block->y <= 1 && BlockMgr::AsHP(block) != nullptr) return false;
    if (!block->Fixed()) lowestMoving = std::min(lowestMoving, static_cast<int>(block->y));
  }
  return lowestMoving > 5 && lowestMoving < GameLayout::MaxLine;
}

void GameWnd::AutoDescent(int tick) {
  if (IsTutorialLevel() || MyData::_GameModel == GameModel::EndLess) return;
  if (!blocks._LastHeight() || !AutoDescentDue() || autoDescentStalled) return;
  backPanelVisible = true;
  _BoxDownTime -= tick;
  if (_BoxDownTime <= 0) {
    _BoxDownTime = 100;
    DownBoxing(false);
    gui::GRoot::inst().PlayOneShotSound(kBoardMovesSound);
    if (blocks._BoardMoved) {
      if (!_IsFail) BlockDown();
    } else {
      autoDescentStalled = true;
    }
  }
  if (!_canCtl || !AutoDescentDue() || autoDescentStalled) backPanelVisible = _IsFail;
}

void GameWnd::BlockDown() {
  const int n = (_ballmgr.Count() - _SubBallNum) / 2;
  _SubBallNum += n;
  AddBall(n, true, true);
}

void GameWnd::CanCtl(bool value) {
  _canCtl = value;
  gameStatusPage = value ? 0 : 1;
  if (value) {
    speedMgr->Reset();
    _OnClickOver = false;
    _IsAddSpeed = false;
    RenewTarget();
  } else {
    Game_Start(1);
    ballNumLab.visible = false;
  }
}

void GameWnd::Game_Start(int value) {
  _Start = value;
  // A level starts on page 0, unless the player holds golden aims in bulk (a tool's unlock
  // announcement belongs to the tool buttons).
  gameStartPage = value == 0 && MyData::_OpenTarget() < 10000 ? 0 : 1;
  if (value == 0) {
    _CurAtkNum = 0;
    CtlIndex = 0;
    _ClearLineNum = 0;
    rounds = 0;
    _addbuff = true;
    undoneLaunch = 0;
    roundStart.taken = false;
    // The tools at a level's start: today's free tools, the highlight, and the unlock
    // announcement of the first tool that has one.
    SetSendTool();
    BtnLight();
    for (int item : {0, 2, 3, 1}) {
      if (items[static_cast<std::size_t>(item)] &&
          items[static_cast<std::size_t>(item)]->ShowPanel())
        break;
    }
  }
}
