// Score, stars and speed: the score presenter over the profile's rules (with the thresholds'
// worked example), the praise for many blocks in one shot, the speed-up of long rounds and the
// danger warning.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/settings_store.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/transition.h"
#include "gui/tween.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "session/score_mgr.h"
#include "session/score_praise.h"
#include "session/speed_mgr.h"
#include "session/warring_mgr.h"
#include "ui_framework/ui_effects.h"

namespace {

// A component with a two-page controller and empty transitions of the given names.
std::unique_ptr<gui::GComponent> MakeCom(std::string_view name, std::string_view controller,
                                         std::initializer_list<std::string_view> transitions) {
  auto com = std::make_unique<gui::GComponent>();
  com->SetName(name);
  com->AddController(
      std::make_unique<gui::Controller>(com.get(), controller, std::vector<std::string>{"0", "1"}));
  for (std::string_view t : transitions) {
    // One item that lasts a second, so that a played transition stays playing for a while.
    gui::TransitionItem item;
    item.prop = gui::TransitionProp::Alpha;
    item.duration = 1.0f;
    item.from.x = 0.0f;
    item.to.x = 1.0f;
    com->AddTransition(
        std::make_unique<gui::Transition>(com.get(), t, std::vector<gui::TransitionItem>{item}));
  }
  return com;
}

class ScoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    MyData::Links() = ProfileLinks::Defaults();
    MyData::_GameModel = GameModel::Level;
    UiEffects::inst().Clear();
    profile = std::make_unique<MyData>();
    profile->_Start();

    auto bar = std::make_unique<gui::GProgressBar>();
    bar->SetName("star_jdt");
    for (std::string_view name : {"start_1", "start_2", "start_3"}) {
      bar->AddChild(MakeCom(name, "show", {"show", "hit"}));
    }
    star_jdt = bar.get();
    screen.AddChild(std::move(bar));
    for (gui::GTextField** t : {&lv, &tt, &balls}) {
      auto field = std::make_unique<gui::GTextField>();
      *t = field.get();
      screen.AddChild(std::move(field));
    }
    mgr = std::make_unique<ScoreMgr>(star_jdt, lv, tt, balls);
  }
  void TearDown() override {
    gui::GTween::Clear();
    mgr.reset();
    profile.reset();
    MyData::_GameModel = GameModel::Level;
  }

  // Destroys `n` blocks in round `round`; the score afterwards.
  int Destroy(int round, int n) {
    int s = 0;
    for (int i = 0; i < n; ++i) s = mgr->AddScore(round, false, cur);
    return s;
  }
  int LitStars() const {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += mgr->StarShown(i) ? 1 : 0;
    return n;
  }
  // Small stars bursting over the bar, each where its star is.
  int StarBursts() const {
    int n = 0;
    for (int i = 0; i < star_jdt->numChildren(); ++i) {
      auto* layer = dynamic_cast<UiEffectLayer*>(star_jdt->GetChildAt(i));
      if (layer == nullptr) continue;
      UiEffects::inst().ForEachOn(*layer, [&](const UiEffect& e) {
        if (e.kind != PoolType::SmallStarEffect) return;
        bool onAStar = false;
        for (std::string_view name : {"start_1", "start_2", "start_3"}) {
          const gui::GObject* star = star_jdt->GetChild(name);
          onAStar = onAStar || (std::abs(e.pos.x - star->x() - star->width() / 2) < 0.5f &&
                                std::abs(e.pos.y - star->y() - star->height() / 2) < 0.5f);
        }
        n += onAStar ? 1 : 0;
      });
    }
    return n;
  }

  std::unique_ptr<MyData> profile;
  gui::GComponent screen;
  gui::GProgressBar* star_jdt = nullptr;
  gui::GTextField* lv = nullptr;
  gui::GTextField* tt = nullptr;
  gui::GTextField* balls = nullptr;
  std::unique_ptr<ScoreMgr> mgr;
  int cur = 0;
};

TEST_F(ScoreTest, ThresholdsOfTheWorkedExampleLightTheStars) {
  // 20 blocks on the board and 10 waiting: 780 + 550 = 1330; three stars from 465, two from 325.
  profile->JsAllScore(10, 20);
  EXPECT_EQ(profile->MaxScore, 1330);
  EXPECT_EQ(profile->_Star3, 465);
  EXPECT_EQ(profile->_Star2, 325);
  mgr->InitScore();
  gui::GTween::Update(1.0f);  // the bar's emptying ends: the bar now runs up to three stars
  EXPECT_EQ(star_jdt->max(), 465);
  EXPECT_EQ(LitStars(), 1) << "a cleared level is worth one star from the start";

  // Round 1: 7 blocks = 280 points, still one star. Round 2: the first block brings 290...
  EXPECT_EQ(Destroy(1, 7), 280);
  EXPECT_EQ(LitStars(), 1);
  EXPECT_EQ(Destroy(2, 2), 310);
  EXPECT_EQ(LitStars(), 1);
  EXPECT_EQ(Destroy(2, 1), 340);  // ... and the third crosses 325
  EXPECT_EQ(LitStars(), 2);
  EXPECT_EQ(StarBursts(), 2) << "each star bursts as it lights up";
  EXPECT_EQ(lv->text(), "340");
  EXPECT_EQ(Destroy(3, 5), 490);  // 10 + 20 + 30 + 40 + 50 crosses 465
  EXPECT_EQ(LitStars(), 3);
  EXPECT_EQ(cur, 5);
  gui::GTween::Update(1.0f);
  EXPECT_EQ(star_jdt->value(), 490);
}

TEST_F(ScoreTest, UndoReturnsTheScoreToTheRoundsStart) {
  profile->JsAllScore(10, 20);
  Destroy(1, 3);  // 60
  EXPECT_EQ(Destroy(2, 5), 60 + 150);
  mgr->BackScore();
  EXPECT_EQ(profile->_Lv_Score, 60);
  EXPECT_EQ(lv->text(), "60");
  // The next round counts from 10 again.
  EXPECT_EQ(Destroy(3, 1), 70);
}

TEST_F(ScoreTest, EndlessShowsTheRunningScoreAndNoStars) {
  MyData::_GameModel = GameModel::EndLess;
  profile->EndLessScore = 1200;
  profile->JsAllScore();
  mgr->InitScore();
  gui::GTween::Update(1.0f);
  EXPECT_EQ(tt->text(), "1200");
  EXPECT_EQ(Destroy(1, 2), 1230);
  EXPECT_EQ(tt->text(), "1230");
  EXPECT_EQ(lv->text(), "");
  EXPECT_EQ(LitStars(), 0);
  EXPECT_EQ(StarBursts(), 0);
}

TEST(ScorePraiseTest, PraiseAtTheTwentyFifthAndFortiethBlock) {
  auto good = MakeCom("good", "IsGood", {"show", "show2"});
  good->SetVisible(false);
  ScorePraise praise(good.get());
  gui::Controller* ctl = good->GetController("IsGood");
  gui::Transition* show = good->GetTransition("show");
  gui::Transition* show2 = good->GetTransition("show2");

  for (int k = 1; k <= 24; ++k) EXPECT_EQ(praise.OnBlocks(k), ScorePraise::Level::None);
  EXPECT_FALSE(good->visible()) << "24 blocks show nothing";

  EXPECT_EQ(praise.OnBlocks(25), ScorePraise::Level::Good);
  EXPECT_TRUE(good->visible());
  EXPECT_EQ(ctl->selectedIndex(), 1);
  EXPECT_TRUE(show->playing());
  for (int k = 26; k < 40; ++k) EXPECT_EQ(praise.OnBlocks(k), ScorePraise::Level::None);

  EXPECT_EQ(praise.OnBlocks(40), ScorePraise::Level::Great);
  EXPECT_EQ(ctl->selectedIndex(), 0);
  EXPECT_FALSE(show->playing());
  EXPECT_TRUE(show2->playing());
  EXPECT_EQ(praise.OnBlocks(41), ScorePraise::Level::None);
  show2->Stop();
}

class SpeedTest : public ::testing::Test {
 protected:
  void SetUp() override { clock.Reset(); }
  // `ms` of flight, tick by tick, as the game screen's tick would pass it.
  void Fly(int ms) {
    for (int t = 0; t < ms; t += 16) speed.UpdateSpeed(16, false);
  }
  engine::Clock clock;
  gui::GTextField label;
  SpeedMgr speed{&label, nullptr, &clock};
};

TEST_F(SpeedTest, EveryEightSecondsOfFlightPlaysOneStepFaster) {
  speed.UpdateSpeed(0, false);  // the launch
  EXPECT_EQ(label.text(), "x1.0");
  Fly(8000);  // exactly 8000 ms: the count must exceed it
  EXPECT_EQ(speed.cur_lv_speed(), 0);
  speed.UpdateSpeed(16, false);
  EXPECT_EQ(speed.cur_lv_speed(), 1);
  EXPECT_EQ(label.text(), "x1.5");
  // The time scale climbs by 0.008 per tick, not at once.
  EXPECT_NEAR(clock.TimeScale(), 1.008f, 1e-5f);
  Fly(400);
  EXPECT_NEAR(clock.TimeScale(), 1.0f + 0.008f * 26, 1e-4f);

  // A flight of 40 s reaches x4.5 after the fourth step and stays there.
  speed.Reset();
  speed.UpdateSpeed(0, false);
  Fly(40000);
  EXPECT_EQ(speed.cur_lv_speed(), 4);
  EXPECT_EQ(label.text(), "x4.5");
  EXPECT_FLOAT_EQ(speed.end_speed(), 4.5f);
  EXPECT_GE(clock.TimeScale(), 4.5f);
  EXPECT_LT(clock.TimeScale(), 4.5f + 0.01f);
}

TEST_F(SpeedTest, WaitingPausedAndEmptyBoard) {
  speed.UpdateSpeed(0, false);
  Fly(4000);
  // While the game waits for a shot nothing counts.
  const int before = speed.CurTime();
  speed.UpdateSpeed(16, true);
  EXPECT_EQ(speed.CurTime(), before);
  // A paused game (time scale 0) does not count either.
  clock.SetTimeScale(0.0f);
  speed.UpdateSpeed(16, false);
  EXPECT_EQ(speed.CurTime(), before);
  clock.SetTimeScale(1.0f);
  // An empty board during the round gives one step at once.
  speed.UpdateSpeed(8000, false);
  EXPECT_EQ(speed.cur_lv_speed(), 1);
  // Back to aiming: x1.0 at once.
  speed.Reset();
  EXPECT_FLOAT_EQ(clock.TimeScale(), 1.0f);
  EXPECT_EQ(label.text(), "x1.0");
  EXPECT_EQ(speed.cur_lv_speed(), 0);
}

TEST(WarringTest, ShowsAndClosesTheWarning) {
  auto boxs = MakeCom("boxs", "LastPush", {"LastPushEff"});
  WarringMgr warning(boxs.get());
  gui::Controller* page = boxs->GetController("LastPush");
  gui::Transition* eff = boxs->GetTransition("LastPushEff");
  warning.ShowWarring();
  EXPECT_EQ(page->selectedIndex(), 1);
  EXPECT_TRUE(eff->playing());
  EXPECT_TRUE(warning.Showing());
  warning.CloseWarring();
  EXPECT_EQ(page->selectedIndex(), 0);
  EXPECT_FALSE(eff->playing());
  EXPECT_FALSE(warning.Showing());
}

}  // namespace
