#include "ui/continue_wnd.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/block_base.h"
#include "board/bomb_block.h"
#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "session/game_wnd.h"
#include "session/main_script.h"
#include "ui/game_over_wnd.h"
#include "ui/held_window.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/sound_mgr.h"

namespace {

HeldWindow<std::unique_ptr<ContinueWnd>> heldWindow;
engine::PointerSlot<ContinueWnd> instSlot{ContinueWnd::_inst};

std::unique_ptr<ContinueWnd>& Slot() {
  return heldWindow.Get();
}

ScreenLinks& Links() {
  return ScreenLinks::inst();
}

}  // namespace

void ContinueWnd::GameFail(GameWnd& wnd) {
  const int coins = MyData::inst != nullptr ? MyData::inst->_Coin() : 0;
  // With ClearLineNum() at 0 the threshold is 0 and a player without coins still gets the offer;
  // at 2 it takes 200 coins.
  if (coins < kPricePerContinue * wnd.ClearLineNum()) {
    GameOverWnd::Ctor(0);
  } else {
    const int continues = wnd.OfferContinue();
    // A loss comes from the round's end, never from inside an earlier offer's callbacks: an
    // earlier window, if still there, can go.
    Slot() = std::make_unique<ContinueWnd>(continues);
  }
  Links().FailLevel("lv", MyData::inst != nullptr ? MyData::inst->_Level : 1);
}

void ContinueWnd::Reap(bool all) {
  std::unique_ptr<ContinueWnd>& slot = Slot();
  if (slot && (all || !slot->IsOpen())) slot.reset();
}

ContinueWnd::ContinueWnd(int _LineNum) : _ClearLineNum(_LineNum) {
  Init("ContinueWnd");
  _inst = this;
  Links().OnShowBigBanner();
  Links().OnShowBannerBtm();
  _IsClose = true;
  isFail = true;
  if (Wnd == nullptr) return;
  StartCountdown(0.0f);
  gui::GButton* next = Wnd->GetButton("NextBtn");
  next->GetChild("numLabel")->SetText("x" + std::to_string(kPricePerContinue * _LineNum));
  next->onClick.Add([this](gui::EventContext&) { OnNextBtn(); });
  if (GameWnd::inst != nullptr) GameWnd::inst->Sounds().PlayDida();
}

ContinueWnd::~ContinueWnd() {
  // The tween's callbacks use this window, so it must stop before the window goes.
  tween.Kill();
  if (_inst == this) _inst = nullptr;
}

void ContinueWnd::StartCountdown(float from) {
  if (Wnd == nullptr) return;
  gui::GProgressBar* bar = Wnd->GetProgress("jdt");
  // The bar shows the whole seconds left on it, so that the player sees the offer running out.
  gui::GObject* seconds = bar->GetChild("title");
  auto show = [bar, seconds](float value) {
    bar->SetValue(value);
    if (seconds == nullptr) return;
    // value is the percentage already used up: 35 leaves 6.5 s and shows 7, and 0 appears only at
    // 100.
    const int left = static_cast<int>(std::ceil(kCountdownSeconds * (100.0f - value) / 100.0f));
    seconds->SetText(std::to_string(std::max(0, left)));
  };
  if (seconds != nullptr) seconds->SetVisible(true);
  show(from);
  countdownPaused_ = false;
  // The rest runs at the same speed as a full countdown: resumed at 40, it takes 6 s for the
  // remaining 60 percent.
  const float left = kCountdownSeconds * (100.0f - from) / 100.0f;
  gui::GTweener& t = gui::GTween::To(from, 100.0f, left).SetEase(gui::EaseType::Linear);
  t.OnUpdate([this, show](gui::GTweener& tw) {
    countdownValue_ = tw.value();
    show(countdownValue_);
  });
  t.OnComplete([this] { CountdownOver(); });
  tween = t.Handle();
}

void ContinueWnd::PauseCountdown() {
  // A countdown that is already over is not marked as paused, so Update won't start it again while
  // the video is up.
  if (!tween.IsRunning()) return;
  tween.Kill();
  countdownPaused_ = true;
}

void ContinueWnd::CountdownOver() {
  tween = {};
  countdownPaused_ = false;
  if (Links()._CanLookInterVideo()) {
    const std::weak_ptr<const int> alive = LifeToken();
    WatchInterVideo([this, alive](bool watched) {
      if (alive.expired()) return;
      if (watched) {
        Continue();
      } else {
        close(nullptr);
      }
    });
  } else {
    close(nullptr);
  }
}

void ContinueWnd::OnNextBtn() {
  if (!_IsClose) return;
  MyData* profile = MyData::inst;
  if (profile != nullptr && profile->SetReward(-kPricePerContinue * _ClearLineNum)) {
    Continue();
    return;
  }
  StopTime();
}

void ContinueWnd::StopTime() {
  PauseCountdown();
  _ShopWnd = Links().OpenShop(3, 0);
  Links().RemoveBigBanner();
}

void ContinueWnd::Update(int /*tick*/) {
  if (_ShopWnd && _ShopWnd->IsOpen()) return;
  _ShopWnd.reset();
  if (countdownPaused_ && _IsClose) {
    StartCountdown(countdownValue_);
    Links().OnShowBigBanner();
  }
}

void ContinueWnd::Continue() {
  // Must come before close(), which reads it to decide on the result screen.
  isFail = false;
  close(nullptr);
  // Captures nothing: the closed window may be reaped before the delay ends, and the game screen
  // is looked up afresh.
  gui::Timers::CallLater(kClearDelay, [] {
    if (GameWnd::inst != nullptr) Clear3Line(*GameWnd::inst);
  });
}

void ContinueWnd::close(gui::EventContext* context) {
  if (_inst == this) _inst = nullptr;
  if (!_IsClose) return;
  if (GameWnd::inst != nullptr) GameWnd::inst->Sounds().StopDida();
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(false);
  _IsClose = false;
  tween.Kill();
  countdownPaused_ = false;
  UIBase::close(context);
  Links().OnShowBannerBtm();
  Links().RemoveBigBanner();
  if (isFail) gui::Timers::CallLater(kResultDelay, [] { GameOverWnd::Ctor(0); });
}

void ContinueWnd::Clear3Line(GameWnd& wnd) {
  GameWnd::ReportChoice(GameWnd::Choice::Continue);
  for (int row = 0; row < 3; ++row) {
    BombOnePai::AddBuffs(wnd.World(), row,
                         [row](const BlockBase* block) { return block->y == row; });
  }
  wnd.blocks.ScreenBom(3, false);
  // Back to aiming: the loss is undone.
  wnd.ResumeLostGame();
  wnd.GameOver();
  // An endless loss stored a new game; the game goes on, so it is stored again at once (a
  // continue paid for must not be lost to a restart).
  if (MyData::_GameModel == GameModel::EndLess && !wnd.IsGameOver()) wnd.SaveEndless(2);
  TaskMgr::UseTip(TaskType::Fail3Line);
  Links().UseTool("干掉3行", 1, 100);
  if (GameWnd::inst != nullptr) GameWnd::inst->Sounds().Zhadao();
}
