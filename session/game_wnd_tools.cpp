// The game screen's tools: the four tool buttons (screen bomb, more balls, clear one row,
// shield) paid from today's free tools, the owned ones or coins; undoing the round in flight;
// dropping the balls; the level-start video of 30 balls; the golden aim's renewal; the
// highlight and unlock announcement of the buttons; the free-tool badge. Every use a player
// makes is reported to a recording (PlaySession::OnInput), and a replay runs it again through
// ReplayInput.
#include <cmath>
#include <utility>

#include "board/buff_block.h"
#include "board/hp_block.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "gui/gcomponent.h"
#include "gui/transition.h"
#include "gui/widgets.h"
#include "progress/cheng_jiu_data.h"
#include "progress/economy.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "session/game_wnd.h"
#include "session/play_session.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/sound_mgr.h"

namespace {

// What each of the four tool buttons is: button, price, task kind and analytics name.
struct ToolSpec {
  const char* button;
  int price;
  TaskType task;
  const char* analytics;
};
// The row order is the tool index used everywhere: in kHandlers, in items, in FreeCount,
// OwnedCount and SetOwned, and in RunTool, which casts the Input value to this index. A row moved
// here must move in all of them, or a button would charge for one tool and run another.
constexpr ToolSpec kTools[4] = {
    {"ScreenBom_Btn", MyData::BOM_COIN, TaskType::FlyBomTip, "全屏爆炸"},
    {"MoreBall_Btn", MyData::ADDBALLNUM_COIN, TaskType::Add50Tip, "增加本次回合球的个数"},
    {"ZhaOneLine_Btn", MyData::ZhAYIHAN_COIN, TaskType::BomTip, "炸一行"},
    {"TanTan_Btn", MyData::TANTAN_COIN, TaskType::TaoTaoTip, "加套子"},
};
constexpr int kBom = 0, kMoreBall = 1, kOneLine = 2, kTanTan = 3;

// Today's free uses of tool `item` in this game.
int& FreeCount(int item) {
  // The counter is returned by reference, so PayTool's decrement changes the TaskMgr value itself.
  // The shield, index 3, is served by the default branch.
  switch (item) {
    case kBom:
      return TaskMgr::_BomNum;
    case kMoreBall:
      return TaskMgr::_AddBallNum;
    case kOneLine:
      return TaskMgr::_BomOneNum;
    default:
      return TaskMgr::_TaoTaoNum;
  }
}

int OwnedCount(const MyData& p, int item) {
  switch (item) {
    case kBom:
      return p.BomNum();
    case kMoreBall:
      return p.AddBallNum();
    case kOneLine:
      return p.OneLineNum();
    default:
      return p.TaotaoNum();
  }
}

void SetOwned(MyData& p, int item, int value) {
  switch (item) {
    case kBom:
      return p.SetBomNum(value);
    case kMoreBall:
      return p.SetAddBallNum(value);
    case kOneLine:
      return p.SetOneLineNum(value);
    default:
      return p.SetTaotaoNum(value);
  }
}

ScreenLinks& Links() {
  return ScreenLinks::inst();
}

}  // namespace

// Four managers are made even without a window, each with a null button, so that the enabled state
// and titles exist for RunTool. Handlers hold a plain pointer to this window.
void GameWnd::MakeItems() {
  gui::GComponent* w = IsOpen() ? Wnd : nullptr;
  using Handler = void (GameWnd::*)();
  constexpr Handler kHandlers[4] = {&GameWnd::ScreenBom, &GameWnd::MoreBall, &GameWnd::ZhaOneLine,
                                    &GameWnd::TanTan};
  for (int i = 0; i < 4; ++i) {
    gui::GButton* btn = w != nullptr ? w->GetButton(kTools[i].button) : nullptr;
    const Handler handler = kHandlers[i];
    items[static_cast<std::size_t>(i)] = std::make_unique<ItemMgr>(
        btn, 0, kTools[i].price, i, [this, handler] { (this->*handler)(); });
  }
  SetGlobalData(0, 0);
}

// The state in which the board waits for the player. The four tools and the video offer need it;
// undo and drop need the opposite, a round in flight, and so never ask here.
bool GameWnd::ToolReady() const {
  return _canCtl && !backPanelVisible && !isStopTime && !_IsGameOver && !_IsFail &&
         toolCooldownMs == 0 && introMs == 0 && gameOverMs == 0 && failMs == 0;
}

// Takes one use from the cheapest source left: a free one, then an owned one, then coins. With 1
// free and 2 owned, three uses cost no coins and the fourth is charged the price. False means that
// nothing was spent.
bool GameWnd::PayTool(int item) {
  int& free = FreeCount(item);
  if (free > 0) {
    --free;
    return true;
  }
  // Free uses are taken before this test, so they work without a profile.
  MyData* profile = MyData::inst;
  if (profile == nullptr) return false;
  if (const int owned = OwnedCount(*profile, item); owned > 0) {
    SetOwned(*profile, item, owned - 1);
    return true;
  }
  if (profile->SetReward(-kTools[item].price)) return true;
  OpenShop(3, 0);
  return false;
}

// A player's click: false for "replayed" makes RunTool ask for payment where the input has a
// price. The other click handlers below do the same, and the effects are in ApplyTool.
void GameWnd::ScreenBom() {
  RunTool(Input::ScreenBom, false);
}

void GameWnd::MoreBall() {
  RunTool(Input::MoreBall, false);
}

void GameWnd::ZhaOneLine() {
  RunTool(Input::ZhaOneLine, false);
}

void GameWnd::TanTan() {
  RunTool(Input::TanTan, false);
}

void GameWnd::PreGroup() {
  RunTool(Input::PreGroup, false);
}

void GameWnd::Over() {
  RunTool(Input::Over, false);
}

// Runs a recorded input without payment but under the same state checks, and returns false when
// the present state refuses it. The video bonus is handled here because RunTool always turns it
// down; no video is shown for it.
bool GameWnd::ReplayInput(Input input) {
  if (input == Input::AdsBtn) {
    if (gameStartPage != 0 || !ToolReady()) return false;
    ApplyTool(input);
    return true;
  }
  return RunTool(input, true);
}

// The gate for every click and nearly every replayed input: check the state, take payment, start
// the cooldown, apply, report. Undo and drop leave the switch by break and share the ending; the
// four tools finish inside the default branch.
bool GameWnd::RunTool(Input input, bool replayed) {
  // Only an index for the four tools, whose Input values must therefore be 0 to 3 in the order of
  // kTools.
  const int item = static_cast<int>(input);
  const bool flying = !_canCtl && CtlIndex > 0 && !_IsGameOver && !_IsFail && introMs == 0;
  switch (input) {
    case Input::PreGroup:
      // The round in flight, once.
      if (!flying || undoneLaunch == CtlIndex || !roundStart.taken || toolCooldownMs > 0) {
        return false;
      }
      // Coins are taken after all the state checks, so a refused undo costs nothing. Undo has no
      // free or owned uses to draw on.
      if (!replayed) {
        if (MyData::inst == nullptr || !MyData::inst->SetReward(-MyData::BACK_COIN)) {
          OpenShop(3, 0);
          return false;
        }
      }
      break;
    // Dropping the balls is free and, unlike undo, does not wait for the cooldown.
    case Input::Over:
      if (!flying || _OnClickOver) return false;
      break;
    case Input::AdsBtn:
      return false;
    default: {
      const ItemMgr* button = items[static_cast<std::size_t>(item)].get();
      if (!ToolReady() || (button != nullptr && !button->enabled)) return false;
      // In endless mode the payment and the board it changed are stored together, so that a
      // process killed right after paying keeps both or neither.
      engine::SettingsGroup group(engine::SettingsStore::inst());
      // A failed payment leaves before the cooldown, the effect and the report, so a recording
      // holds no unpaid use.
      if (!replayed && !PayTool(item)) return false;
      toolCooldownMs = kToolCooldownMs;
      ApplyTool(input);
      // Only the two tools that act on the blocks store the game here. The game-over flag is read
      // anew because ApplyTool has called GameOver() since ToolReady looked at it.
      if (MyData::_GameModel == GameModel::EndLess && !_IsGameOver &&
          (input == Input::ScreenBom || input == Input::ZhaOneLine)) {
        SaveEndless(2);
      }
      PlaySession::OnInput(static_cast<int>(input));
      return true;
    }
  }
  toolCooldownMs = kToolCooldownMs;
  ApplyTool(input);
  PlaySession::OnInput(static_cast<int>(input));
  return true;
}

// Effects only, with no check of state or payment: the callers have done both. Live and replayed
// inputs share this code, which keeps their results alike.
void GameWnd::ApplyTool(Input input) {
  switch (input) {
    case Input::ScreenBom:
      blocks.fx.Play(PoolType::BomEffect, {320.0f, 568.0f});
      blocks.ScreenBom(0, false);
      GameOver();
      SetGlobalData(0, 0);
      if (inst != nullptr) inst->Sounds().Zhadao();
      Links().UseTool(kTools[kBom].analytics, 1, kTools[kBom].price);
      UseTool(TaskType::FlyBomTip);
      break;
    case Input::MoreBall:
      AddBall(50, true, false);
      // The same amount goes to AddBall and to _SubBallNum, as with the 30 balls of the video
      // bonus; change both together.
      _SubBallNum += 50;
      SetGlobalData(0, 0);
      Links().UseTool(kTools[kMoreBall].analytics, 1, kTools[kMoreBall].price);
      UseTool(TaskType::Add50Tip);
      HideMoreLight();
      break;
    case Input::ZhaOneLine:
      Links().UseTool(kTools[kOneLine].analytics, 1, kTools[kOneLine].price);
      blocks.BomLine();
      _WarringMgr->CloseWarring();
      if (inst != nullptr) inst->Sounds().Zhadao();
      GameOver();
      UseTool(TaskType::BomTip);
      SetGlobalData(0, 0);
      break;
    case Input::TanTan:
      Links().UseTool(kTools[kTanTan].analytics, 1, kTools[kTanTan].price);
      _ballmgr.AddBuff();
      UseTool(TaskType::TaoTaoTip);
      HideTanLight();
      SetGlobalData(0, 0);
      break;
    case Input::PreGroup:
      IsPre = true;
      // Marks this launch as undone, so RunTool refuses a second undo until CtlIndex changes.
      undoneLaunch = CtlIndex;
      // The balls fall where they are and gather at the launch point of the round's start.
      OverThis(false);
      RestoreRoundStart();
      Links().UseTool("回到上个回合", 1, MyData::BACK_COIN);
      UseTool(TaskType::BackTip);
      break;
    case Input::Over:
      OverThis(true);
      // Calls TaskMgr directly instead of UseTool, so a drop neither counts in ChengJiuData nor
      // shows the success tip.
      TaskMgr::UseTip(TaskType::DownBall);
      break;
    case Input::AdsBtn:
      AddBall(30, true, false);
      _SubBallNum += 30;
      Links().UseTool("開局看廣告加30個球", 1, 100);
      UseTool(TaskType::Add50Tip);
      Game_Start(1);
      break;
  }
}

// A second drop in the same round does nothing. Undo passes false and gets past the guard, so it
// still works after the player has dropped the balls.
void GameWnd::OverThis(bool isDown) {
  if (_OnClickOver && isDown) return;
  _OnClickOver = true;
  InitBallNum(_BallDownNum);
  ballNumLab.visible = true;
  dropPauseMs = kDropPauseMs;
  _ballmgr.CallBackDown(isDown, 0);
}

// Keeps pointers to the blocks, not copies, plus the hit points, because a block destroyed later
// waits in its pool and can be fetched again. A block without hit points is stored with -1.
void GameWnd::TakeRoundStart() {
  roundStart.blocks.clear();
  for (BlockBase* block : blocks.blocks_list) {
    const HPBlock* hp = BlockMgr::AsHP(block);
    roundStart.blocks.push_back({block, hp != nullptr ? hp->HP() : -1});
  }
  roundStart.endDot = endDot;
  roundStart.score = MyData::inst != nullptr ? MyData::inst->_Lv_Score : 0;
  roundStart.balls = _ballmgr.Count();
  // RunTool allows no undo until this is set.
  roundStart.taken = true;
}

// Rebuilds the board from the saved list in its saved order, then puts back score, balls and
// launch point. Needs a snapshot from TakeRoundStart, which RunTool checks through
// roundStart.taken.
void GameWnd::RestoreRoundStart() {
  blocks.ClearAllBlock(false);
  for (const RoundStart::Block& saved : roundStart.blocks) {
    BlockBase* block = saved.block;
    // A block destroyed in the round waits in its pool: it comes back out.
    if (block->_Reseted()) {
      if (PoolBase* pool = world.pools.Find(block->_PoolType())) pool->Withdraw(block);
    }
    block->CopyPreData();
    // Written after CopyPreData so that the saved number has the last word. The -1 entries are
    // never written, as AsHP gives null for them.
    if (HPBlock* hp = BlockMgr::AsHP(block)) hp->HP(saved.hp);
    if (auto* buff = dynamic_cast<BuffBlock*>(block)) buff->_RoundRelease = false;
    blocks.Add(block, false);
  }
  // Links and lines concern the board as a whole, so they follow the loop, once every block is
  // back.
  blocks.InitLink();
  blocks.ChangeLine();
  world.ForgetQueues();
  // The score, the launch point and the balls of the round's start.
  if (MyData::inst != nullptr) {
    MyData::inst->_Lv_Score = roundStart.score;
    MyData::inst->_PreLvScore = roundStart.score;
  }
  _ScoreMgr->BackScore();
  _ballmgr.CancelReleases();
  // Removes only the surplus: with 80 balls now and 50 at the start, 30 go. A smaller count is
  // left as it is.
  if (_ballmgr.Count() > roundStart.balls) _ballmgr.ClearBalls(_ballmgr.Count() - roundStart.balls);
  endDot = roundStart.endDot;
  isFirstDowning = false;
}

void GameWnd::OnAdsBtn() {
  if (gameStartPage != 0 || !ToolReady()) return;
  if (!Links().CanLookVideo()) {
    ShowToolTip(ScreenText("NoVideo"), {endDot.x, endDot.y - 120.0f}, 1500);
    return;
  }
  // The answer arrives later, when this window may be gone. The token is tested before any member
  // is touched.
  std::weak_ptr<const int> alive = LifeToken();
  WatchVideo([this, alive](bool watched) {
    if (alive.expired()) return;
    // The start page may have been left while the video ran; the bonus is given only if it is
    // still showing. The game starts whether or not the video was watched.
    if (watched && gameStartPage == 0) {
      ApplyTool(Input::AdsBtn);
      PlaySession::OnInput(static_cast<int>(Input::AdsBtn));
    }
    Game_Start(1);
  });
}

void GameWnd::OnShopPkg() {
  OpenShop(2, 2);
}

// Without a shop link, as when headless, the player gets a short tip instead.
void GameWnd::OpenShop(int entry, int page) {
  if (links.openShop != nullptr) {
    links.openShop(entry, page);
    return;
  }
  ShowToolTip(ScreenText("NoCoins"), {endDot.x, endDot.y - 120.0f}, 1500);
}

void GameWnd::UseTool(TaskType type) {
  TaskMgr::UseTip(type);
  ChengJiuData::UpdateUseTool(1);
  Tip();
}

void GameWnd::Tip() {
  SuccessTools();
}

void GameWnd::SuccessTools() {
  ShowToolTip(ScreenText("SUCCESS"), {endDot.x, endDot.y - 30.0f}, 300);
}

// There is a single tip: a new one replaces the old and restarts its time. The position is in
// board coordinates, to which SyncTools adds the board's origin. ToolTick hides a tip only if ms
// starts above 0.
void GameWnd::ShowToolTip(std::string text, Vector2 pos, int ms) {
  toolTip.visible = true;
  toolTip.text = std::move(text);
  toolTip.pos = pos;
  toolTip.ms = ms;
}

// Puts out both highlights first, so at most one of the two is lit afterwards.
void GameWnd::BtnLight() {
  HideMoreLight();
  HideTanLight();
  if (MyData::_GameModel != GameModel::Level || Level() <= 10 || MyData::inst == nullptr) return;
  // The highlight is decoration: it draws from a copy of the game's stream, leaving the game's
  // sequence where it was, so that a game plays the same with or without a window.
  engine::RandomStream peek = engine::Random::Process();
  const int r = peek.Range(0, 4);
  const int coins = MyData::inst->_Coin();
  // A draw whose condition fails lights nothing: with r at 1 and one coin too few for the shield,
  // the other button is not tried.
  if (r == 1 && coins >= MyData::TANTAN_COIN) {
    items[kTanTan]->PlayLight();
  } else if (r == 0 && (MyData::inst->AddBallNum() > 0 || coins > 74)) {
    items[kMoreBall]->PlayLight();
  }
}

void GameWnd::HideMoreLight() {
  if (items[kMoreBall]) items[kMoreBall]->StopLight();
}

void GameWnd::HideTanLight() {
  if (items[kTanTan]) items[kTanTan]->StopLight();
}

void GameWnd::SetSendTool() {
  // Must come before the counts are read, since it may renew them.
  TaskMgr::UpdateEvenDay();
  const int b = TaskMgr::_BomNum;
  const int o = TaskMgr::_BomOneNum;
  const int a = TaskMgr::_AddBallNum;
  int page = 0;
  // The first match wins, so the fullest pair is tested first: one each of bomb, row and balls
  // gives page 3, not 2. A bomb alone, or balls alone, gives page 0.
  if (b > 0 && o > 0) {
    page = 3;
  } else if (b > 0 && a > 0) {
    page = 2;
  } else if (b == 0 && o > 0) {
    page = 1;
  }
  sendToolPage = page;
  SetGlobalData(0, 0);
  if (IsOpen() && page > 0 && ui_.sendToolEff != nullptr) ui_.sendToolEff->Play();
}

// Passes the current stocks to all four managers; both arguments are ignored. Without a profile
// the owned counts show as 0, while free uses still appear.
void GameWnd::SetGlobalData(int, int) {
  const MyData* profile = MyData::inst;
  for (int i = 0; i < 4; ++i) {
    ItemMgr* item = items[static_cast<std::size_t>(i)].get();
    if (item == nullptr) continue;
    item->Update(profile != nullptr ? OwnedCount(*profile, i) : 0, FreeCount(i));
  }
}

void GameWnd::RenewTarget() {
  if (!MyData::NowTargetNumZore || !MyData::_OpenTargetBtn()) return;
  // Cleared before paying, so each time the flag is raised leads to one purchase attempt.
  MyData::NowTargetNumZore = false;
  if (MyData::inst != nullptr && MyData::inst->SetReward(-MyData::BuyHJY)) {
    SuccessTools();
    // The charges fly from the middle of the screen to the golden-aim button.
    if (links.flyTarget != nullptr && IsOpen() && ui_.targetBtn != nullptr) {
      gui::GObject& button = *ui_.targetBtn;
      const Vector2 to = button.LocalToGlobal({button.width() * 0.5f, button.height() * 0.5f});
      links.flyTarget(*this, UIBase::offxy, to);
    } else {
      // With no window, button or flight link, the charges are added here at once.
      MyData::Set_OpenTarget(MyData::_OpenTarget() + economy::kGoldenAimCharges);
    }
  } else {
    // Switching the aim off makes later calls return at the first test instead of opening the coin
    // window again.
    MyData::Set_OpenTargetBtn(false);
    Links().OpenWnd("CoinWnd", 0, 0);
  }
}

void GameWnd::TargetIcon() {
  ui_.shownTarget = -1;  // shown again at the next frame
}

void GameWnd::ToolTick(int tick) {
  // Stops at exactly 0: 10 ms left and a tick of 16 give 0, not -6. ToolReady compares with 0, so
  // a negative rest would keep the tools locked.
  if (toolCooldownMs > 0) toolCooldownMs = toolCooldownMs > tick ? toolCooldownMs - tick : 0;
  if (dropPauseMs > 0) dropPauseMs = dropPauseMs > tick ? dropPauseMs - tick : 0;
  if (toolTip.ms > 0) {
    toolTip.ms -= tick;
    if (toolTip.ms <= 0) {
      toolTip.ms = 0;
      toolTip.visible = false;
    }
  }
}

void GameWnd::ReportChoice(Choice choice) {
  PlaySession::OnChoice(static_cast<int>(choice));
}
