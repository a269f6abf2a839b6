#include "ui/main_wnd.h"

#include <algorithm>
#include <string>

#include "engine/clock.h"
#include "engine/context.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/tween.h"
#include "gui/widgets.h"
#include "progress/device_clock.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "session/game_wnd.h"
#include "ui/add_ball_reward.h"
#include "ui/continue_wnd.h"
#include "ui/fix_wnd.h"
#include "ui/game_over_wnd.h"
#include "ui/global_wnd.h"
#include "ui/main_wnd_rules.h"
#include "ui/off_line_wnd.h"
#include "ui/shop_wnd.h"
#include "ui/zhuan_pan_wnd.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/ui_effects.h"

namespace {

// Each context starts without a main screen; the one built in it sets the pointer.
engine::PointerSlot<MainWnd> instSlot{MainWnd::inst};
// A context keeps the links as the program wired them; what it sets stays in it.
engine::KeptSlot<MainWndLinks> linksSlot{MainWnd::links};

}  // namespace

namespace {

ScreenLinks& Links() {
  return ScreenLinks::inst();
}

// A plain function, because LevelItemAt takes a function pointer and not a closure. Without player
// data a level has no stars, and OpenMaxLv leaves only level 1 open.
int StarsOf(int level, const void*) {
  return MyData::inst != nullptr ? MyData::inst->GetStar(level) : 0;
}

int OpenMaxLv() {
  return MyData::inst != nullptr ? MyData::inst->_OpenMaxLevel() : 1;
}

// A window opened from here is still there.
bool Open(const std::unique_ptr<UIBase>& wnd) {
  return wnd && wnd->IsOpen();
}

void CloseHeld(std::unique_ptr<UIBase>& wnd) {
  if (Open(wnd)) wnd->Close();
}

}  // namespace

MainWnd::MainWnd() {
  Init("MainWnd");
  // Set before Made is called, so the code behind it can already use inst, though the button and
  // list pointers are still null then.
  inst = this;
  if (links.Made) links.Made();
  if (Wnd == nullptr) return;
  _PageModel = Wnd->GetController("PageModel");
  libao_btn = Wnd->GetButton("libao_btn");
  libaoCtl = libao_btn->GetController("showRed");
  libao_btn->onClick.Add([this](gui::EventContext&) { OnTask(); });
  InitLanguage();

  _HOME_Btn = Wnd->GetButton("HOME_Btn");
  setting_btn = Wnd->GetButton("Setting_Btn");
  task_btn = Wnd->GetButton("TASK_Btn");
  Shop_Coin_Btn = Wnd->GetButton("Shop_Btn");
  _HOME_Btn->onClick.Add([this](gui::EventContext&) { OnHome(); });
  setting_btn->onClick.Add([this](gui::EventContext&) { OnSetting(); });
  Wnd->GetButton("phb_btn")->onClick.Add([this](gui::EventContext&) { OnPHB(); });
  Wnd->GetButton("cj_btn")->onClick.Add([this](gui::EventContext&) { OnTask(); });
  task_btn->onClick.Add([this](gui::EventContext&) { OnTask(); });
  Wnd->GetButton("arcade_btn")->onClick.Add([](gui::EventContext&) { OnClassic(); });
  Shop_Coin_Btn->onClick.Add([this](gui::EventContext&) { OnShopCoinWnd(); });
  // The fireflies glow over the tab bar, under its buttons.
  auto flyLayer = std::make_unique<UiEffectLayer>();
  // Taken before the move below empties the unique_ptr; from then on the window owns the layer.
  flyLayer_ = flyLayer.get();
  Wnd->AddChildAt(std::move(flyLayer), Wnd->GetChildIndex(_HOME_Btn));

  lv_list = Wnd->GetList("lv_list");
  lv_list->SetVirtual();
  lv_list->itemRenderer = [this](int index, gui::GObject* item) { RenderLevel(index, item); };

  if (GameWnd::inst != nullptr) {
    // A game started from the command line is already on: it stays in front.
    gameShown_ = true;
    UIBase::Hide();
    // This return also skips OnFirstLv, so such a start neither stores LastTime nor opens an
    // offer.
    return;
  }
  Show();
  OnFirstLv();
}

MainWnd::~MainWnd() {
  gui::Timers::Remove(firstTimer_);
  UiEffects::inst().Return(_EffectFly);
  // Cleared only while it still points here; a newer main screen may have set it already.
  if (inst == this) inst = nullptr;
}

void MainWnd::RenderLevel(int index, gui::GObject* object) {
  const LevelItem item = LevelItemAt(index, MyData::SUM_LV, OpenMaxLv(), &StarsOf);
  gui::GComponent* com = object->AsCom();
  // The item keeps its level, not its position, for LvOnClick to read. The two differ in the
  // reversed rows: with 100 levels, position 88 gives a = 12 and remainder 1, so it shows level
  // 14.
  object->SetData(item.level);
  object->SetText(std::to_string(item.level));
  if (com != nullptr) {
    com->GetController("dir")->SetSelectedIndex(item.dir);
    com->GetController("lv")->SetSelectedIndex(item.lv);
    com->GetController("lvType")->SetSelectedIndex(item.lvType);
  }
  // Items are recycled: the click is set afresh every time.
  if (item.clickable) {
    object->onClick.Set([this](gui::EventContext& ctx) { LvOnClick(ctx.sender); });
  } else {
    object->onClick.Clear();
  }
}

void MainWnd::LvOnClick(gui::GObject* item) {
  if (Wnd == nullptr || !Wnd->visible() || item == nullptr) return;
  MyData::_GameModel = GameModel::Level;
  // Read now and not in the callback: the list recycles its items, so this one may show another
  // level once the interstitial is over.
  const int level = item->data();
  const float now = static_cast<float>(engine::Clock::inst().RealTime());
  // Asking already moves _VideoTime, whatever the answer. With the last request at 100 s, a click
  // at 190 s starts the level directly, and one at 191 s asks again.
  if (TakeLevelInterstitial(now, _VideoTime)) {
    Links().OnShowInterstitials([level](bool) {
      // The answer is ignored, so the level starts either way; inst is looked up again because
      // this screen may be gone by then.
      if (MainWnd::inst != nullptr) MainWnd::inst->LvClick(level);
    });
  } else {
    LvClick(level);
  }
  Links().Event("lv", "关卡模式");
}

void MainWnd::LvClick(int _index) {
  // A game screen made elsewhere is reused, and gameWnd then stays empty. The next line relies on
  // the constructor of GameWnd having set inst.
  if (GameWnd::inst == nullptr) gameWnd = std::make_unique<GameWnd>();
  GameWnd& game = *GameWnd::inst;
  game.OpenWindow();
  game.Show();
  gameShown_ = true;
  game.SelectLv(_index);
  Hide();
}

void MainWnd::OnClassic() {
  // LvClick carries only a level number. The mode travels through MyData, so it has to be set
  // first.
  MyData::_GameModel = GameModel::EndLess;
  if (inst != nullptr) inst->LvClick(1);
  Links().Event("lv", "无尽关模式");
}

void MainWnd::BackFromGame() {
  if (GameWnd::inst != nullptr) GameWnd::inst->Hide();
  gameShown_ = false;
  Show();
}

bool MainWnd::SelectPage(int page, bool onlyIfChanged) {
  // All three values must agree for a press to count as a repeat. If the tab has moved the
  // controller to 3 while the remembered page is still 0, the call goes on and remembers 3.
  if (onlyIfChanged && _PageModel != nullptr && _PageModel->selectedIndex() == _PageModelIndex &&
      _PageModelIndex == page) {
    return false;
  }
  if (_PageModel != nullptr) _PageModel->SetSelectedIndex(page);
  _PageModelIndex = page;
  return true;
}

void MainWnd::PlayFly(const gui::GObject* button) {
  if (flyLayer_ == nullptr || button == nullptr || Wnd == nullptr) return;
  const engine::Vector2 centre =
      Wnd->GlobalToLocal(button->LocalToGlobal({button->width() / 2, button->height() / 2}));
  UiEffects& effects = UiEffects::inst();
  // The kept effect is moved and replayed if it can be; otherwise a new one is started and its
  // handle kept for the next press and for the destructor.
  if (!effects.Restart(_EffectFly, centre)) {
    _EffectFly = effects.Start(PoolType::Effect_firefly, *flyLayer_, centre);
  }
}

void MainWnd::OnHome() {
  PlayFly(_HOME_Btn);
  SelectPage(0, false);
  if (MainScript::inst != nullptr) MainScript::inst->ShowBlock(false);
  ClosePage();
}

void MainWnd::OnTask() {
  SelectPage(1, false);
  if (MainScript::inst != nullptr) MainScript::inst->ShowBlock(true);
  PlayFly(task_btn);
  ClosePage();
  taskWnd = Links().OpenWnd("TaskWnd", 0, 1);
}

void MainWnd::OnCJ() {
  // A repeated call on this page stops here, whereas OnTask closes and reopens its window at each
  // press.
  if (!SelectPage(kAchievementPage, true)) return;
  if (MainScript::inst != nullptr) MainScript::inst->ShowBlock(true);
  PlayFly(task_btn);
  ClosePage();
  taskWnd = Links().OpenWnd("TaskWnd", 0, 2);
}

void MainWnd::OnShopCoinWnd() {
  SelectPage(2, false);
  if (MainScript::inst != nullptr) MainScript::inst->ShowBlock(true);
  PlayFly(Shop_Coin_Btn);
  ClosePage();
  if (Open(shopWnd)) return;
  shopWnd = Links().OpenShop(0, 0);
  // Closing the shop page itself leads back to the home page, as the tabs do.
  if (auto* shop = dynamic_cast<ShopWnd*>(shopWnd.get())) {
    shop->onClosed = [] {
      // The page index tells the ways of closing apart: another tab selects its own page before
      // ClosePage shuts the shop, so the index is no longer 2 and that tab is not overridden by
      // the home page.
      if (MainWnd::inst != nullptr && MainWnd::inst->_PageModelIndex == 2) MainWnd::inst->OnHome();
    };
  }
}

void MainWnd::OnSetting() {
  // The settings tab selects its page by itself; a second press does nothing, unless the
  // window it opened has been closed since.
  const bool closedSince = _SettingWnd && !_SettingWnd->IsOpen();
  if (!SelectPage(3, true) && !closedSince) return;
  PlayFly(setting_btn);
  if (MainScript::inst != nullptr) MainScript::inst->ShowBlock(true);
  ClosePage();
  if (!Open(_SettingWnd)) _SettingWnd = Links().OpenWnd("SettingWnd", 0, 0);
}

void MainWnd::OnPHB() {
  Links().Login_Zhudong([](bool ok) {
    if (ok) Links().ShowLeaderboard();
  });
}

bool MainWnd::PageWindowShown() const {
  for (const std::unique_ptr<UIBase>* wnd : {&_SettingWnd, &shopWnd, &taskWnd}) {
    if (*wnd && (*wnd)->IsOpen() && !(*wnd)->IsClosing()) return true;
  }
  return false;
}

void MainWnd::ClosePage() {
  CloseHeld(_SettingWnd);
  _SettingWnd.reset();
  CloseHeld(shopWnd);
  shopWnd.reset();
  // Closed but not dropped: the object stays until the next task window replaces it, so Update has
  // to check IsOpen before ticking it.
  CloseHeld(taskWnd);
}

void MainWnd::Update(int tick) {
  if (GameWnd::inst != nullptr && GameWnd::inst->IsOpen()) {
    // The bonus object needs a button of the game window, so it is made on the first tick that
    // finds the game screen open.
    if (ballReward_ == nullptr) {
      ballReward_ = std::make_unique<AddBallReward>(GameWnd::inst->Wnd->GetChild("buffBtn"));
    }
    ballReward_->Update(tick);
    // Passed on after the bonus has ticked, so the game screen gets the state of this same tick.
    GameWnd::inst->SetExtraBallsActive(AddBallReward::_diff != 0);
  }
  if (GameWnd::inst != nullptr) GameWnd::inst->Update(tick);
  if (ContinueWnd::_inst != nullptr) ContinueWnd::_inst->Update(tick);
  if (taskWnd && taskWnd->IsOpen()) taskWnd->Update(tick);
  // Dropped last, so that a window closing itself in its own Update is not destroyed while that
  // call is still running.
  ContinueWnd::Reap();
  GameOverWnd::Reap();
  FixWnd::Reap();
}

void MainWnd::DrawUpdate(int ms) {
  if (GameWnd::inst != nullptr) GameWnd::inst->DrawUpdate(ms);
  // The red mark: some task can be claimed.
  const bool red = TaskMgr::_IsRed;
  if (libaoCtl != nullptr && libaoCtl->selectedIndex() != (red ? 1 : 0)) {
    libaoCtl->SetSelectedIndex(red ? 1 : 0);
  }
  // Gray stands for nothing to claim, so grayed() == red is the mismatch. Writing only then avoids
  // setting the button again at each frame.
  if (libao_btn != nullptr && libao_btn->grayed() == red) libao_btn->SetGrayed(!red);
}

void MainWnd::SetGlobalData(int /*coin_num*/, int /*star_num*/) {
  if (GameWnd::inst != nullptr) GameWnd::inst->SetGlobalData(0, 0);
}

void MainWnd::InitLanguage() {
  UIBase::InitLanguage();
  // The title is set from code, so it must be set again whenever the language changes.
  if (libao_btn != nullptr) libao_btn->SetTitle(ScreenText("Claim"));
}

void MainWnd::Show() {
  if (Wnd == nullptr) return;
  if (lv_list != nullptr) {
    // The list glides to the row of the highest unlocked level.
    gui::GList* list = lv_list;
    list->SetNumItems(MyData::SUM_LV);
    const float from = list->scrollPos();
    list->ScrollToView(LevelListScrollTarget(MyData::SUM_LV, OpenMaxLv()));
    const float to = list->scrollPos();
    list->SetScrollPos(from);
    gui::GTween::Kill(list);
    gui::GTween::To(from, to, kScrollSeconds).SetTarget(list).OnUpdate([list](gui::GTweener& t) {
      list->SetScrollPos(t.value());
    });
  }
  SetGlobalData(0, 0);
  engine::Clock::inst().SetTimeScale(1.0f);
  CloseHeld(shopWnd);
  shopWnd.reset();
  UIBase::Show();
  // The coin overlay stays over the main screen: a window closed later takes the overlay off
  // the top layer, and beneath the main screen its counters would be gone.
  if (GlobalWnd::inst != nullptr && GlobalWnd::inst->Wnd != nullptr) {
    gui::GRoot& root = gui::GRoot::inst();
    root.SetChildIndex(GlobalWnd::inst->Wnd, root.numChildren());
  }
  if (MainScript::inst != nullptr) {
    MainScript::inst->ShowBlock(false);
    MainScript::inst->SetTopLayer(true);
  }
  Links().OnShowBannerBtm();
}

void MainWnd::Hide() {
  UIBase::Hide();
}

void MainWnd::OnFirstLv() {
  engine::SettingsStore& store = engine::SettingsStore::inst();
  long long last = store.GetInt64("LastTime", 0);
  const long long now = Links().NowSeconds();
  // A time stored in 32 bits past 2038 wrapped below zero: it is the same moment 2^32 s on.
  if (last < 0) last += 4294967296LL;
  // The absence runs from the latest start seen, so that a clock set back and then right
  // again is no absence. While the clock stands far behind that start (it was set forward
  // once, then corrected) the absence runs from the last start under the clock as it is now;
  // the first such start counts the latest one as yesterday.
  long long from = last;
  long long behindSince = 0;
  if (last - now > DeviceClock::kDaysBackTolerated * 86400) {
    behindSince = store.GetInt64(kBehindKey, 0);
    if (behindSince == 0) {
      engine::Log::Error("main screen: the stored last start " + std::to_string(last) +
                         " lies after now " + std::to_string(now) +
                         " (the clock was set forward); it counts as yesterday");
      from = now - 86400;
    } else {
      from = behindSince;
    }
    behindSince = std::max(behindSince, now);
  }
  const bool firstRun = MyData::inst != nullptr && MyData::inst->IsFrist();
  FirstScreen first = DecideFirstScreen(firstRun, from, now);
  {
    // An offline reward is due until claimed, also across a kill before the claim.
    engine::SettingsGroup group(store);
    store.SetInt64("LastTime", std::max(last, now));
    if (behindSince != 0) {
      store.SetInt64(kBehindKey, behindSince);
    } else if (store.HasKey(kBehindKey)) {
      store.DeleteKey(kBehindKey);
    }
    if (first == FirstScreen::OfflineReward) store.SetInt(OffLineWnd::kDueKey, 1);
  }
  if (!firstRun && store.GetInt(OffLineWnd::kDueKey, 0) == 1) first = FirstScreen::OfflineReward;
  switch (first) {
    case FirstScreen::FirstRun:
      firstTimer_ = gui::Timers::CallLater(kFirstLevelDelay, [this] {
        firstTimer_ = 0;
        if (GameWnd::inst != nullptr) return;
        MyData::_GameModel = GameModel::Level;
        LvClick(1);
      });
      break;
    case FirstScreen::OfflineReward:
      offLineWnd_ = Links().OpenWnd("OffLineWnd", 0, 0);
      break;
    case FirstScreen::DailyOffers:
      if (OpenMaxLv() >= kWheelFromLevel) ZhuanPanWnd::UpdateTime(0);
      firstTimer_ = gui::Timers::CallLater(kOffersDelay, [this] {
        firstTimer_ = 0;
        if (!ZhuanPanWnd::_CanRotate) Links().AddBallOnReward();
      });
      break;
  }
}
