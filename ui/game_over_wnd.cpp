#include "ui/game_over_wnd.h"

#include <memory>
#include <string>

#include "engine/random.h"
#include "engine/settings_store.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/transition.h"
#include "gui/widgets.h"
#include "progress/economy.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "session/main_script.h"
#include "ui/fix_wnd.h"
#include "ui/global_wnd.h"
#include "ui/held_window.h"
#include "ui/screen_note.h"
#include "ui/ui_utils.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/ui_effects.h"

namespace {

// A closed window stays owned here until Reap or the next Build, although _inst no longer points
// to it, so its own callbacks can finish before it is destroyed.
HeldWindow<std::unique_ptr<GameOverWnd>> heldWindow;
engine::PointerSlot<GameOverWnd> instSlot{GameOverWnd::_inst};

std::unique_ptr<GameOverWnd>& Slot() {
  return heldWindow.Get();
}

ScreenLinks& Links() {
  return ScreenLinks::inst();
}
bool Endless() {
  return MyData::_GameModel == GameModel::EndLess;
}
// Without a profile the level counts as 1, so Ctor and OnGameOver skip the interstitial.
int Level() {
  return MyData::inst != nullptr ? MyData::inst->_Level : 1;
}

void Build(int index) {
  // Clears out a closed predecessor. If an open one is still held, the new window is constructed
  // before the assignment destroys the old one, which is why the destructor compares _inst with
  // this before clearing it.
  GameOverWnd::Reap();
  Slot() = std::make_unique<GameOverWnd>(index);
}

}  // namespace

void GameOverWnd::Ctor(int index) {
  // Levels up to 5 open directly; from 6 on the window is built in the interstitial's callback,
  // whatever its bool says.
  if (Level() < 6) {
    Build(index);
    return;
  }
  Links().OnShowInterstitials([index](bool) { Build(index); });
}

void GameOverWnd::OnGameOver(GameWnd& /*wnd*/) {
  // Fills the open result screen: in endless mode it is only shown again; in level mode the
  // stars of this result are stored and the new ones are its coins.
  auto jump = [] {
    // Both pointers are read when the lambda runs, not when it is made, because it may run after
    // an interstitial, once Build(1) has set _inst.
    GameOverWnd* shown = _inst;
    MyData* profile = MyData::inst;
    if (shown == nullptr || profile == nullptr) return;
    if (Endless()) {
      shown->UIBase::Show();
      return;
    }
    // Replaces the 0 coins set by the constructor. Init waits 0.9 s, so this result is already
    // entered when ShowStart asks for the stars.
    shown->SetLvCoin(profile->OverGame());
    profile->UpdateLevel(Level());
  };
  if (_inst != nullptr) {
    jump();
  } else if (Level() > 5) {
    Links().OnShowInterstitials([jump](bool) {
      Build(1);
      jump();
    });
  } else {
    Build(1);
    jump();
  }
}

void GameOverWnd::Reap(bool all) {
  std::unique_ptr<GameOverWnd>& slot = Slot();
  if (slot && (all || !slot->IsOpen())) slot.reset();
}

GameOverWnd::GameOverWnd(int index) {
  UIBase::Init("GameOverWnd");
  _inst = this;
  Links().OnShowBannerBtm();
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayerAndHidden(true);
  if (Wnd == nullptr) return;
  // A tap on the dim area round the card does nothing: players hit it by accident, and only
  // the card's own buttons say where the game goes next.
  if (close_panel != nullptr) close_panel->onClick.Clear();
  const bool endless = Endless();
  nextBtn = Wnd->GetButton("nextBtn");
  SetStatus(index);
  SetJDT();
  _btnOnclick = false;
  isWin = index == 1;
  _LookAdsBtn = Wnd->GetButton("LookAdsBtn");
  Wnd->GetButton("homeBtn")->onClick.Add([this](gui::EventContext& ctx) { close(&ctx); });
  Wnd->GetButton(endless ? "ttshareBtn" : "shareBtn")->onClick.Add([](gui::EventContext&) {
    Links().Clipboard(ScreenText("Share"), ScreenText("shareContent"));
    ScreenNote::Tell(ScreenText("ShareCopied"));  // the copy is silent otherwise
  });
  _GameModel = Wnd->GetController("GameModel");
  _GameModel->SetSelectedIndex(endless ? 1 : 0);
  if (!isWin) PlayAudio();

  _LookAdsBtn->SetEnabled(Links().CanLookVideo());
  _LookAdsBtn->onClick.Add([this](gui::EventContext&) { LookAds(); });
  _LookAdsBtn->SetText("x" + std::to_string(economy::CoinVideoCoins()));

  initTimer_ = gui::Timers::CallLater(kInitDelay, [this] {
    initTimer_ = 0;
    Init();
  });
  _NextBtn_restart = Wnd->GetButton(endless ? "ttbackBtn" : "nextBtn_restart");
  nextBtn->onClick.Add([this](gui::EventContext&) { NextBtn(); });
  _NextBtn_restart->onClick.Add([this](gui::EventContext&) { NextBtn(); });
  canClose = true;
  SetLvCoin(0);

  // Effects: the fireworks just over the dimmed surround, the star bursts over the stars
  // (which draw on layer 8).
  auto fireworksLayer = std::make_unique<UiEffectLayer>();
  fireworks = fireworksLayer.get();
  Wnd->AddChildAt(std::move(fireworksLayer),
                  close_panel != nullptr ? Wnd->GetChildIndex(close_panel) + 1 : 0);
  auto starLayer = std::make_unique<UiEffectLayer>();
  starBursts = starLayer.get();
  starBursts->SetLayer(8);
  Wnd->AddChild(std::move(starLayer));
  // Fireworks that started while no result screen was open show here.
  if (GameWnd::lihuaEvent != nullptr) GameWnd::LihuaLuoxia();
}

UiEffectLayer* GameOverWnd::FireworksLayer() {
  return _inst != nullptr && _inst->IsOpen() ? _inst->fireworks : nullptr;
}

GameOverWnd::~GameOverWnd() {
  gui::Timers::Remove(initTimer_);
  if (_inst == this) _inst = nullptr;
}

void GameOverWnd::ShowOk() {
  if (!Endless() || Wnd == nullptr) return;
  const int pre = Links().GetPreScore();
  // A score of 0 leaves this field untouched, whereas a rank of 0 blanks the one below.
  if (pre != 0)
    Wnd->GetChild("upScore")->SetText(ScreenText("UpScore") + ":" + std::to_string(pre));
  const int rank = Links().GetRank();
  gui::GObject* down = Wnd->GetChild("upScoreDown");
  if (rank != 0) {
    // The leaderboard word is the link: the toolkit's rich text has no anchors, so the whole
    // field opens the leaderboard. It stands on a line of its own, under the rank.
    down->SetText(ScreenText("Rank") + std::to_string(rank) + "\n[color=#5FFDF7][b]" +
                  ScreenText("PHB") + "[/b][/color]");
    down->onClick.Set([](gui::EventContext&) { Links().OnPHB(); });
  } else {
    down->SetText("");
  }
}

void GameOverWnd::InitEffect() {
  // The two lists match by index: 0 is in from above and out below, 1 is in from the left and out
  // to the right. Changing one entry means changing its partner.
  show_act.assign(2, nullptr);
  close_act.assign(2, nullptr);
  show_act[0] = Act("up_in");
  show_act[1] = Act("left_in");
  close_act[0] = Act("down_out");
  close_act[1] = Act("right_out");
  ran = engine::Random::Range(0, 2);
}

void GameOverWnd::SetStatus(int index) {
  Wnd->GetController("status")->SetSelectedIndex(Endless() ? 2 : index);
}

void GameOverWnd::SetJDT() {
  jdt = Wnd->GetProgress(Endless() ? "ttjdt" : "jdt");
  if (gui::Controller* lang = jdt->FindController("language")) {
    lang->SetSelectedPage(MyData::GetLanguage());
  }
  jdt->SetMax(100);
  // Both start from the points stored before this game. Endless mode adds its points right here,
  // level mode adds its stars in Init, and old_reward stays unchanged so that Init can tell which
  // thresholds were crossed.
  reward = old_reward = engine::SettingsStore::inst().GetInt("RewardStar", 0);
  if (Endless()) reward += ShowEndLessScore();
  jdt->SetValue(old_reward);
}

int GameOverWnd::ShowEndLessScore() {
  tianti = Wnd->GetCom("tianti");
  const int rows = GameWnd::inst != nullptr ? GameWnd::inst->DownCount() : 0;
  const int score = MyData::inst != nullptr ? MyData::inst->_Lv_Score : 0;
  tianti->GetChild("LvLab")->SetText(std::to_string(rows));
  tianti->GetChild("scoreLab")->SetText(std::to_string(score));
  // One point per full ten rows, plus one: 0 to 9 rows give 1, and 37 rows give 3 + 1 = 4.
  return rows / 10 + 1;
}

void GameOverWnd::SetLvCoin(int num) {
  winCoin = num;
  if (Wnd == nullptr) return;
  Wnd->GetChild("lv_coin")->SetText("x" + std::to_string(num));
  Wnd->GetChild("lv_label")->SetText(ScreenText("LEVEL") + std::to_string(Level()));
}

int GameOverWnd::ShowStart() {
  if (Endless() || MyData::inst == nullptr || Wnd == nullptr) return 0;
  const int c = MyData::inst->ShowStarNum();
  for (int i = 1; i <= c; ++i) {
    gui::GButton* star = Wnd->GetButton("Start" + std::to_string(i));
    star->SetLayer(8);
    gui::Controller* show = star->GetController("Show");
    if (!isWin) {
      show->SetSelectedIndex(0);
      continue;
    }
    const std::weak_ptr<const int> alive = LifeToken();
    // Stars light up in turn: star 1 after 0 s, star 2 after 0.3 s, star 3 after 0.6 s. The
    // destructor does not cancel these calls, so the token is tested first; even reading Wnd needs
    // a living window.
    gui::Timers::CallLater(static_cast<float>(i - 1) * kStarStep, [this, alive, i] {
      if (alive.expired() || Wnd == nullptr) return;
      gui::GButton* s = Wnd->GetButton("Start" + std::to_string(i));
      s->GetController("Show")->SetSelectedIndex(1);
      if (gui::Transition* t = s->GetTransition("ShowStar")) t->Play();
      if (starBursts != nullptr) {
        const engine::Vector2 centre = s->LocalToGlobal({s->width() / 2, s->height() / 2});
        UiEffects::inst().Start(PoolType::StarEffect, *starBursts, Wnd->GlobalToLocal(centre));
      }
    });
  }
  return c;
}

void GameOverWnd::Init() {
  if (Wnd == nullptr) return;
  reward += ShowStart();
  // Stored before the bar moves and wrapped at 100, while the bar and the checks below use the
  // full sum. From 98 points, 3 stars give 101: 1 is stored and the second bonus is paid. From 48
  // they give 51: 51 is stored and the first bonus is paid.
  engine::SettingsStore::inst().SetInt("RewardStar", reward % 100);
  const std::weak_ptr<const int> alive = LifeToken();
  jdt->TweenValue(reward, kBarSeconds).OnComplete([this, alive] {
    if (alive.expired() || Wnd == nullptr) return;
    // A threshold pays when this game crosses it, so a bar that began at 60 does not pay the first
    // bonus again. The checks are independent: a large endless result can pay both.
    if (reward >= 50 && old_reward < 50) {
      FlyIcon(Wnd->GetChild("reward1")->LocalToGlobal({}), RewardGold1, nullptr);
      Links().Event("AddIcon", "过关奖励界面-累计+" + std::to_string(RewardGold1));
    }
    if (reward >= 100 && old_reward < 100) {
      FlyIcon(Wnd->GetChild("reward2")->LocalToGlobal({}), RewardGold2, nullptr);
      Links().Event("AddIcon", "过关奖励界面-累计+" + std::to_string(RewardGold2));
    }
  });
}

void GameOverWnd::LookAds() {
  const std::weak_ptr<const int> alive = LifeToken();
  WatchVideo([this, alive](bool watched) {
    if (!watched || alive.expired()) return;
    _LookAds = true;
    SetLvCoin(economy::CoinVideoCoins());
    NextBtn();
    economy::CoinVideoWatched();
  });
}

void GameOverWnd::PlayAudio() {
  gui::GRoot::inst().PlayOneShotSound(kLoseSound);
}

void GameOverWnd::FlyIcon(engine::Vector2 xy, int gold, std::function<void()> cb) {
  // The coins are paid when the coin lands on the overlay's counter (at once when the window
  // is gone).
  UIUtils::ShowCoin(
      [gold, cb = std::move(cb)] {
        // No window pointer is captured, so the payment does not depend on the window. It comes
        // before cb, so close's continuation reaches Over with the coins already paid.
        if (MyData::inst != nullptr) MyData::inst->SetReward(gold);
        if (cb) cb();
      },
      xy, GlobalWnd::GoldPos(Wnd), this);
}

void GameOverWnd::NextBtn() {
  close(nullptr);
}

void GameOverWnd::close(gui::EventContext* context) {
  // From here on FireworksLayer answers null, and OnGameOver builds a new screen instead of
  // filling this one.
  if (_inst == this) _inst = nullptr;
  // _btnOnclick lets one call through: the window is still there while the coin flies, and a
  // second pass would pay winCoin again.
  if (_btnOnclick || !canClose || Wnd == nullptr) return;
  Wnd->SetTouchable(false);
  _btnOnclick = true;
  const bool home = context != nullptr;
  if (winCoin == 0) {
    Over(home ? context : nullptr);
    return;
  }
  Links().Event("AddIcon", "过关奖励界面+" + std::to_string(winCoin));
  const std::weak_ptr<const int> alive = LifeToken();
  FlyIcon(Wnd->GetChild("icon")->LocalToGlobal({}), winCoin, [this, alive, home] {
    if (alive.expired()) return;
    // The coin lands after the click has been handled, so the click's context is not kept; the
    // home flag is carried over and a fresh context takes its place.
    gui::EventContext ctx;
    Over(home ? &ctx : nullptr);
  });
}

void GameOverWnd::Over(gui::EventContext* context) {
  // Calls the base directly, since this class's own close would return at the _btnOnclick check.
  UIBase::close(context);
  const bool home = context != nullptr;
  const bool won = isWin;
  // The window may be gone by then: the delayed step keeps only what it needs.
  gui::Timers::CallLater(kOverDelay, [home, won] {
    if (MainScript::inst != nullptr) MainScript::inst->SetTopLayerAndHidden(false);
    GameWnd::ResetLihua();
    CloseContext(home, won);
  });
}

void GameOverWnd::CloseContext(bool home, bool won) {
  Links().OnShowBannerBtm();
  // Tested first, so going home from an endless game skips the buy-back question.
  if (home) {
    GameWnd::ReportChoice(GameWnd::Choice::Home);
    Links().BackToMain();
  } else if (Endless()) {
    AskEndlessBuyBack();
  } else if (GameWnd::inst != nullptr) {
    GameWnd::ReportChoice(won ? GameWnd::Choice::Next : GameWnd::Choice::Replay);
    GameWnd::inst->NextLevel(won, true);
  }
}

void EndlessRestart(bool restore) {
  GameWnd* game = GameWnd::inst;
  if (game == nullptr) return;
  GameWnd::ReportChoice(restore ? GameWnd::Choice::BuyBack : GameWnd::Choice::Replay);
  if (restore) {
    game->ContinueEndless();
    // The restored game is stored at once: the coins are spent.
    if (MyData::inst != nullptr) MyData::inst->SaveEndLess();
  }
  game->NextLevel(false, true);
}

void AskEndlessBuyBack() {
  AskEndlessBuyBack("");
}

void AskEndlessBuyBack(std::string_view note) {
  std::string title = ScreenText("Continue");
  const std::string slot = "{0}";
  if (auto at = title.find(slot); at != std::string::npos) {
    title.replace(at, slot.size(), "\n" + std::to_string(GameOverWnd::kBuyBackCoins));
  }
  if (!note.empty()) title = std::string(note) + "\n" + title;
  FixWnd::Open(
      [](bool yes) {
        auto restart = [](bool restore) { EndlessRestart(restore); };
        if (!yes) {
          restart(false);
          return;
        }
        Links().Event("AddIcon", "天梯分数保护=+75");
        if (MyData::inst != nullptr && MyData::inst->SetReward(-GameOverWnd::kBuyBackCoins)) {
          restart(true);
          return;
        }
        // Too few coins and no video to watch instead: the player is told, and the offer
        // stays open (until "no").
        if (!Links().CanLookVideo()) {
          AskEndlessBuyBack(ScreenText("NoCoins"));
          return;
        }
        WatchVideo([restart](bool watched) { restart(watched); });
      },
      title, false);
}
