/*
 * Runs a timed bonus from one number, _BuffTime, its end in whole engine seconds. The screen's
 * Update turns that end into a countdown and passes changed text to the button and to the bonus
 * window, if one is open. A click or an offer opens the single held window, whose Buy pays first
 * and then sets and stores a new end. Remaining takes up a stored end before it answers, so it is
 * right even before the first tick. The two offer rules share the counter _Lv.
 */
#include "ui/add_ball_reward.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/clock.h"
#include "engine/context.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/timers.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "progress/stored_time.h"
#include "progress/task_mgr.h"
#include "session/main_script.h"
#include "ui/held_window.h"
#include "ui/shop_wnd.h"
#include "ui_framework/screen_links.h"

namespace {

// Each context starts without a more-balls offer; the one built in it sets the pointer.
engine::PointerSlot<AddBallReward> instSlot{AddBallReward::inst};
engine::ValueSlot<int> buffTimeSlot{AddBallReward::_BuffTime};
engine::ValueSlot<int> diffSlot{AddBallReward::_diff};
engine::ValueSlot<int> levelSlot{AddBallReward::_Lv};

}  // namespace

namespace {

ScreenLinks& Links() {
  return ScreenLinks::inst();
}

// The bonus window opened from here; kept until it has closed.
HeldWindow<std::unique_ptr<AddBallWnd>> heldWindow;
engine::PointerSlot<AddBallWnd> windowSlot{AddBallWnd::_inst};

std::unique_ptr<AddBallWnd>& Held() {
  return heldWindow.Get();
}

int NowSeconds() {
  return static_cast<int>(std::floor(engine::Clock::inst().RealTime()));
}

// The bonus's end on the device clock is stored, so that a bonus bought or given outlives the
// program: a new run takes up what is left of it.
constexpr std::string_view kStoredEnd = "AddBallBuffEnd";
// The longest bonus the game gives (the doubled offline reward).
constexpr std::int64_t kLongestBonus = 4 * 3600;

// True once the stored end has been taken up or replaced by a new one, so storage is read at most
// once until Reset.
bool restored = false;
engine::ValueSlot<bool> restoredSlot{restored};

void RestoreStoredBonus() {
  if (restored) return;
  // Set before the read, so that finding nothing stored also counts as done and the ticks that
  // follow don't look again.
  restored = true;
  const std::int64_t left = StoredTime::SecondsLeft(kStoredEnd, kLongestBonus);
  if (left <= 0) return;
  // The seconds left are moved onto the engine clock: 600 left at engine second 20 gives an end of
  // 620. The maximum keeps a later end that is already set.
  AddBallReward::_BuffTime =
      std::max(AddBallReward::_BuffTime, NowSeconds() + static_cast<int>(left));
}

std::string Pad(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

// A window that is still open stays as it is, and the new text and index are ignored. A closed one
// is destroyed before its successor is built.
void OpenHeld(const std::string& txt, int index) {
  std::unique_ptr<AddBallWnd>& held = Held();
  if (held && held->IsOpen()) return;
  held.reset();
  held = std::make_unique<AddBallWnd>(txt, index);
}

}  // namespace

AddBallReward::AddBallReward(gui::GObject* button) : libao_btn(button) {
  inst = this;
  canReward = false;
  if (libao_btn == nullptr) return;
  libao_btn->onClick.Add([](gui::EventContext&) { OnReward(); });
  if (gui::GComponent* com = libao_btn->AsCom()) showRed = com->GetController("showRed");
}

AddBallReward::~AddBallReward() {
  if (inst == this) inst = nullptr;
}

int AddBallReward::Remaining() {
  RestoreStoredBonus();
  return std::max(_BuffTime - NowSeconds(), 0);
}

// Below 600 seconds the minutes have a single digit and need the zero: 599 gives "09:59", 600
// gives "10:00" and 7200 gives "120:00".
std::string AddBallReward::TimeText(int d) {
  const int minutes = d / 60;
  return (d < 600 ? "0" : "") + std::to_string(minutes) + ":" + Pad(d % 60);
}

// The texts and the red mark are written only when the whole second changes. As d is never
// negative, the starting _diff of -1 makes the first tick write them even with no bonus running.
void AddBallReward::Update(int /*tick*/) {
  if (AddBallWnd::_inst != nullptr) AddBallWnd::_inst->UpdateBtn();
  RestoreStoredBonus();
  const int r = _BuffTime - NowSeconds();
  canReward = r <= 0;
  const int d = std::max(r, 0);
  if (d != _diff) {
    _TimeTxt = TimeText(d);
    if (libao_btn != nullptr) libao_btn->SetText(_TimeTxt);
    if (showRed != nullptr) showRed->SetSelectedIndex(canReward ? 1 : 0);
    if (AddBallWnd::_inst != nullptr) AddBallWnd::_inst->Update(_TimeTxt);
  }
  // Condition and Diff read this as well: 0 means no bonus, while -1, before the first tick,
  // doesn't count as none.
  _diff = d;
}

void AddBallReward::OnReward() {
  if (inst == nullptr) {
    // No game screen counts the bonus down yet: the window shows what is left itself.
    OpenHeld(TimeText(Remaining()), 0);
    return;
  }
  // An index above 0 makes the window's close call OnShowBannerBtm once more; the 0 used without a
  // game screen doesn't.
  OpenHeld(inst->_TimeTxt, 1);
}

void AddBallReward::OfferAtLevelStart() {
  OpenHeld("00:00:00", 1);
}

bool AddBallReward::Condition(int lvNum, int starNum, bool isNextLv, bool isGameOver) {
  // Counted before the checks, so calls made while a bonus runs add up too. From 0, the eleventh
  // call that reaches the last rule offers and leaves 1, so the next offer comes ten calls later.
  // A higher count keeps its excess: 14 becomes 4.
  _Lv += 1;
  if (_diff != 0) return false;
  if ((lvNum == 7 && starNum == 0) || (lvNum >= 8 && !isNextLv && isGameOver)) return true;
  if (_Lv >= 11) {
    _Lv -= 10;
    return true;
  }
  return false;
}

// No offer is made while the target button is on or _OpenTarget is above 0. A lost game from level
// 8 on offers without touching the counter, and otherwise only levels above 15 advance it. It is
// the counter Condition uses, so each rule's calls bring the other's offer nearer.
bool AddBallReward::ConditionTarget(int lvNum, int /*starNum*/, bool isNextLv, bool isGameOver) {
  if (MyData::_OpenTargetBtn() || MyData::_OpenTarget() > 0) return false;
  if (lvNum >= 8 && !isNextLv && isGameOver) return true;
  if (lvNum <= 15) return false;
  _Lv += 1;
  if (_Lv <= 10) return false;
  _Lv -= 10;
  return true;
}

void AddBallReward::Reset() {
  _BuffTime = 0;
  // The stored end itself isn't erased, so the next Remaining or Update reads it again.
  restored = false;
  _diff = -1;
  _Lv = 0;
  DropHeld();
}

void AddBallReward::DropHeld() {
  Held().reset();
}

// --- The bonus window -----------------------------------------------------------------------

AddBallWnd::AddBallWnd(const std::string& txt, int index) : _index(index) {
  Init("AddBallWnd");
  _inst = this;
  Links().OnShowBannerBtm();
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(true);
  if (Wnd == nullptr) return;
  claim_ = Wnd->GetChild("ClaimBtn2");
  if (claim_ != nullptr) claim_->onClick.Add([this](gui::EventContext&) { Buy(); });
  // Must come before InitLanguage, which writes title_ into the window.
  title_ = txt;
  InitLanguage();
  UpdateBtn();
  // Without a game screen (the main screen's offer) nothing else counts the time down.
  refresh_ = gui::Timers::Add(1.0f, 0, [this] {
    // With a game screen, AddBallReward::Update already refreshes the title and button each tick.
    if (AddBallReward::inst != nullptr) return;
    Update(AddBallReward::TimeText(AddBallReward::Remaining()));
    UpdateBtn();
  });
}

AddBallWnd::~AddBallWnd() {
  // The timer's callback holds this window, so it must not outlive it, even when the window is
  // destroyed without close.
  gui::Timers::Remove(refresh_);
  if (_inst == this) _inst = nullptr;
}

// Replaces the end instead of adding to it: 1800 at engine second 100 gives 1900, whatever was
// left. The stored end is overwritten too, so marking it restored loses nothing.
void AddBallWnd::SetBuffTIme(int time) {
  restored = true;
  AddBallReward::_BuffTime = NowSeconds() + time;
  StoredTime::WriteEndIn(kStoredEnd, time);
}

void AddBallWnd::Update(const std::string& txt) {
  title_ = txt;
  if (Wnd == nullptr) return;
  if (gui::GObject* title = Wnd->GetChild("title")) title->SetText(ScreenText("HaveTime") + txt);
}

void AddBallWnd::InitLanguage() {
  UIBase::InitLanguage();
  if (Wnd == nullptr) return;
  Update(title_);
  if (gui::GObject* coin = Wnd->GetChild("coin")) {
    coin->SetText(std::to_string(MyData::BuyAddBallBuff) + " " + ScreenText("Gold"));
  }
}

void AddBallWnd::UpdateBtn() {
  if (claim_ != nullptr) claim_->SetEnabled(AddBallReward::Remaining() == 0);
}

void AddBallWnd::Buy() {
  // Checked again here because the button's state is only as fresh as its last refresh, and a
  // purchase would cut a longer bonus short.
  if (Wnd == nullptr || IsClosing() || AddBallReward::Remaining() > 0) return;
  // The price goes in as a negative reward. If that is refused, the shop opens and no bonus is
  // given.
  if (MyData::inst == nullptr || !MyData::inst->SetReward(-MyData::BuyAddBallBuff)) {
    ShopWnd::Open(4, ShopWnd::kFreeCoinsPage);
    return;
  }
  SetBuffTIme(AddBallReward::kBuySeconds);
  Links().UseTool("30分钟加球", 1, MyData::BuyAddBallBuff);
  TaskMgr::UseTip(TaskType::OpenBuff);
  UpdateBtn();
  Close();
}

void AddBallWnd::close(gui::EventContext* context) {
  if (Wnd == nullptr || IsClosing()) return;
  // Cleared before the base close, so that ticks from here on no longer reach this window.
  if (_inst == this) _inst = nullptr;
  gui::Timers::Remove(refresh_);
  refresh_ = 0;
  UIBase::close(context);
  if (_index > 0) Links().OnShowBannerBtm();
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(false);
}
