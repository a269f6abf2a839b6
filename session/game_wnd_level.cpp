// The game screen's level start and end: choosing and clearing a level, the intro that builds
// it with its star thresholds, the cleared board and the lost game.
#include <string>

#include "board/game_layout.h"
#include "engine/clock.h"
#include "engine/settings_store.h"
#include "gui/groot.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/sound_mgr.h"

void GameWnd::SelectLv(int lv) {
  if (MyData::inst != nullptr) MyData::inst->SelectLvl(lv);
  NextLevel(false, false);
}

void GameWnd::NextLevel(bool isNextLv, bool isGameOver) {
  ClearEveny();
  const bool endless = MyData::_GameModel == GameModel::EndLess;
  gameModelPage = endless ? 1 : 0;
  if (!endless) {
    backPanelVisible = true;
    ModelLv(isNextLv, isGameOver);
    return;
  }
  if (links.startEndless != nullptr) {
    links.startEndless(*this);
  } else {
    StartEndlessPlain();
  }
  SetSendTool();
  blocks.ChangeLine();
  backPanelVisible = false;
}

void GameWnd::StartEndlessPlain() {
  ClearAllBlock();
  ModelEndLess();
}

void GameWnd::ClearEveny() {
  _CanNewLv = true;
  effects.Clear();
  _ballmgr.ClearBalls(-1);
  ballNumLab.visible = false;
  blocks.ClearAllBlock(true);
  blocks.ModelClear();
  downCount = 0;
  Clear();
  _SubBallNum = 0;
  _IsFail = false;
  introMs = 0;
  gameOverMs = 0;
  failMs = 0;
  toolCooldownMs = 0;
  dropPauseMs = 0;
  roundStart.taken = false;
}

void GameWnd::ModelLv(bool isNextLv, bool isGameOver) {
  isStopTime = true;
  haveAddScoreBuff = false;
  MyData* profile = MyData::inst;
  // The previous level's score and star bar leave with it, before this level's intro.
  if (profile != nullptr) profile->_Lv_Score = 0;
  _ScoreMgr->InitScore();
  int n = Level();
  if (isNextLv && profile != nullptr) {
    profile->UpdateLevel(n);
    ++n;
    profile->SelectLvl(n);
  }
  const int stars = profile != nullptr ? profile->GetStar(n) : 0;
  if (links.levelOffers != nullptr) links.levelOffers(n, stars, isNextLv, isGameOver);
  if (n == kBallGiftLevel && links.ballGift != nullptr && links.ballGift(*this)) return;
  // The extra-balls, coin and ball-gift offers and the score video are windows of their own;
  // with none of them open the level shows at once. The start counter of a level won with one
  // or two stars counts every start, offered or not.
  if (stars == 1 || stars == 2) {
    engine::SettingsStore& store = engine::SettingsStore::inst();
    const std::string key = "LvNum" + std::to_string(n);
    store.SetInt(key, store.GetInt(key, 0) + 1);
    if (links.scoreVideo != nullptr && links.scoreVideo(*this)) return;
  }
  LevelModelShow(n);
}

void GameWnd::LevelModelShow(int /*n*/) {
  if (!_CanNewLv) {
    backPanelVisible = false;
    return;
  }
  _IsGameOver = false;
  _CanNewLv = false;
  introMs = kIntroMs;
  ScreenLinks::inst().StartLevel("lv", Level());
}

void GameWnd::OnIntroEnd() {
  UpdateLevel();
  if (MyData::inst != nullptr) {
    MyData::inst->JsAllScore(blocks.GetAllBoxNum(), blocks.GetLastBoxNum());
  }
  _ScoreMgr->InitScore();
  Game_Start(0);
  blocks.ChangeLine();
  isStopTime = false;
  if (_YindaoMgr && MyData::_GameModel == GameModel::Level && Level() == 1) {
    _YindaoMgr->SetYindao(1);
  }
  backPanelVisible = false;
}

void GameWnd::GameOver() {
  // Endless never ends by an empty board (a tool can empty it): new rows come after the round.
  if (MyData::_GameModel == GameModel::EndLess) return;
  if (_IsGameOver || !blocks.GameOver()) return;
  _IsGameOver = true;
  backPanelVisible = true;
  gameOverMs = kGameOverMs;
  gui::GRoot::inst().PlayOneShotSound(kWinSound);
  // Confetti over the top of the board and fireworks with their sound.
  const double now = engine::Clock::inst().GameTime();
  effects.Start(PoolType::Lipao, {320.0f, 40.0f}, {}, 0, now);
  effects.Start(PoolType::Firework, {}, {}, 0, now);
  soundMgr->Yanhua();
  ScreenLinks::inst().FinishLevel("lv", Level());
  StartLihuaLater();
}

void GameWnd::ShowGameOver() {
  speedMgr->Reset();
  if (links.onGameOver != nullptr) {
    links.onGameOver(*this);
    return;
  }
  // No result screen: no fireworks over it; keep the stars and open the next level.
  ResetLihua();
  if (MyData::_GameModel == GameModel::Level && MyData::inst != nullptr) {
    MyData::inst->OverGame();
    MyData::inst->UpdateLevel(Level());
  }
  NextLevel(MyData::_GameModel == GameModel::Level, true);
}

void GameWnd::GameFail() {
  _IsFail = true;
  backPanelVisible = true;
  if (links.onFail != nullptr) {
    links.onFail(*this);
  } else {
    // No loss screen: the level starts again after a moment.
    failMs = kGameOverMs;
  }
}

void GameWnd::SetBallType() {
  endDot.y = btm - static_cast<float>(SkinDiameter() / 2);
  _ballmgr.SetBallType(endDot);
}
