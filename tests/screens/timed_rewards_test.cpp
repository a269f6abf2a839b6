// The timed rewards on the game's own package: the extra-ball bonus's countdown and offer
// rules, buying it once, the offline reward paid once (doubled only for a watched video) and
// the tea-time coins.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/settings_store.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "progress/device_clock.h"
#include "progress/my_data.h"
#include "progress/time_mgr.h"
#include "tests/support/game_interface.h"
#include "ui/add_ball_reward.h"
#include "ui/coin_wnd.h"
#include "ui/off_line_wnd.h"
#include "ui/send_ball_wnd.h"
#include "ui/shop_wnd.h"
#include "ui/tea_time_wnd.h"
#include "ui/ui_utils.h"
#include "ui_framework/screen_links.h"

namespace {

using testsupport::Click;

// Opens the reward windows from the loaded package, claims or buys by clicking their buttons, and
// compares coins, charges and stored keys before and after. SetUp builds the timers and then the
// profile, and fills ScreenLinks with a fake video that answers from videoReady and videoWatched.
// Time runs on two separate clocks: RealSeconds moves the engine clock that the bonus countdown is
// reckoned from, and Seconds moves the gui so that flights and closing windows finish. Much of the
// state is static, so SetUp and TearDown both clear it.
class TimedRewards : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testsupport::StartGameInterface(), nullptr);
    AddBallReward::Reset();
    engine::Clock::inst().Reset();
    // These two are static and belong to no profile object, so charges or a switch left by one
    // test would otherwise reach the next.
    MyData::openTarget = 0;
    MyData::target_btn = false;
    timers = std::make_unique<TimeMgr>(0.0);
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    ScreenLinks& links = ScreenLinks::inst();
    links.CanLookVideo = [this] { return videoReady; };
    // The fake video calls done before it returns, so a click on a video button has had its full
    // effect by the next line of a test.
    links.OnShowVideos = [this](ScreenLinks::Done done) {
      ++videos;
      done(videoWatched);
    };
  }
  void TearDown() override {
    // The window goes first, while the gui root, the profile and the timers still exist.
    wnd.reset();
    AddBallReward::Reset();
    ShopWnd::DropHeld();
    gui::GRoot::inst().Reset();
    UIUtils::ForgetFlights();
    engine::Clock::inst().Reset();
    profile.reset();
    timers.reset();
    // The links hold lambdas that capture this fixture, so they are replaced before it is
    // destroyed.
    ScreenLinks::inst() = ScreenLinks::Defaults();
    testsupport::UnloadPackages();
  }
  // Adds s to the engine clock and does not set it: 100.7 followed by 0.3 reads 101.
  static void RealSeconds(double s) { engine::Clock::inst().BeginFrame(s); }
  // Runs the gui in frames of 16 ms until at least s has passed; 1.1 s takes 69 frames.
  void Seconds(float s) {
    for (float t = 0; t < s; t += 0.016f) gui::GRoot::inst().Advance(0.016f);
  }

  std::unique_ptr<TimeMgr> timers;
  std::unique_ptr<MyData> profile;
  std::unique_ptr<UIBase> wnd;
  // Both flags are read when a link is called, so a test can change them between two clicks.
  bool videoReady = true;
  bool videoWatched = true;
  int videos = 0;
};

TEST_F(TimedRewards, TheBonusBoughtAt100Point7SecondsCountsDownTo1900) {
  std::unique_ptr<gui::GObject> button = gui::UIPackage::CreateObject("Game", "BuffBtn");
  ASSERT_NE(button, nullptr);
  gui::Controller& red = *button->AsCom()->GetController("showRed");
  AddBallReward reward(button.get());
  reward.Update(16);
  EXPECT_EQ(AddBallReward::_diff, 0);
  EXPECT_EQ(red.selectedIndex(), 1) << "nothing running: the bonus can be bought";

  // SetReward adds to the balance, so the price of 75 is covered whatever the profile starts with.
  profile->SetReward(200);
  const int coins = profile->_Coin();
  RealSeconds(100.7);
  AddBallReward::OnReward();
  ASSERT_NE(AddBallWnd::_inst, nullptr);
  gui::GObject* buy = AddBallWnd::_inst->Wnd->GetChild("ClaimBtn2");
  Click(buy);
  // The fraction of 100.7 is dropped: 100 + 1800 s gives an end time of 1900.
  EXPECT_EQ(AddBallReward::_BuffTime, 1900);
  EXPECT_EQ(profile->_Coin(), coins - 75);
  AddBallReward::OnReward();  // a second window while the first closes, and a second buy
  // A second window may or may not open here; what must hold is that the price is not taken twice.
  if (AddBallWnd::_inst != nullptr) Click(AddBallWnd::_inst->Wnd->GetChild("ClaimBtn2"));
  EXPECT_EQ(profile->_Coin(), coins - 75);

  RealSeconds(0.3);  // 101 s
  reward.Update(16);
  // 1900 - 101 leaves 1799 s, which is 29 minutes and 59 seconds.
  EXPECT_EQ(reward._TimeTxt, "29:59");
  EXPECT_EQ(red.selectedIndex(), 0);
  RealSeconds(1799);  // 1900 s
  reward.Update(16);
  EXPECT_EQ(reward._TimeTxt, "00:00");
  EXPECT_EQ(red.selectedIndex(), 1);
}

// Opened on the main screen before any game counts the bonus down (the day's offer after the
// offline reward gave two hours), the bonus window shows the time left itself and counts it
// down, with nothing to buy meanwhile.
TEST_F(TimedRewards, TheBonusWindowWithoutAGameShowsTheTimeLeft) {
  // No AddBallReward object exists in this test, so nothing but the window itself can refresh the
  // title.
  AddBallWnd::SetBuffTIme(1200);
  AddBallReward::OnReward();
  ASSERT_NE(AddBallWnd::_inst, nullptr);
  gui::GComponent& wnd = *AddBallWnd::_inst->Wnd;
  EXPECT_EQ(wnd.GetChild("title")->text(), ScreenText("HaveTime") + "20:00");
  EXPECT_FALSE(wnd.GetChild("ClaimBtn2")->enabled());
  RealSeconds(61.0);
  // The gui runs for just over a second to let the title refresh, but the time shown follows the
  // engine clock: 1200 - 61 = 1139 s, or 18:59.
  Seconds(1.1f);
  EXPECT_EQ(wnd.GetChild("title")->text(), ScreenText("HaveTime") + "18:59");
  AddBallReward::DropHeld();
}

// A bonus is not lost with the program: the next run takes up what is left of it on the device
// clock, never more than the longest bonus when the clock was set back, nothing once it ended.
TEST_F(TimedRewards, ABonusBoughtOrGivenCountsOnInTheNextRun) {
  const std::int64_t bought = 4102444800;  // past 2038: the end is kept in 64 bits
  std::int64_t now = bought;
  DeviceClock::Set([&now] { return now; });
  struct Case {
    const char* name;
    bool offline;        // the doubled offline reward instead of the 30 minutes bought
    std::int64_t later;  // device seconds from the purchase to the next start
    int left;
  };
  for (const Case& c :
       {Case{"ten minutes later", false, 600, 1200}, Case{"after its end", false, 1800, 0},
        Case{"clock set back a day", false, -86400, 4 * 3600},
        Case{"offline reward, an hour later", true, 3600, 4 * 3600 - 3600}}) {
    SCOPED_TRACE(c.name);
    AddBallReward::Reset();
    now = bought;
    if (c.offline) {
      AddBallWnd::SetBuffTIme(OffLineWnd::kBonusSeconds * 2);
    } else {
      profile->SetReward(200);
      RealSeconds(50.0);
      wnd = std::make_unique<AddBallWnd>("00:00", 0);
      Click(wnd->Wnd->GetChild("ClaimBtn2"));
      ASSERT_EQ(AddBallReward::Remaining(), AddBallReward::kBuySeconds);
      wnd.reset();
    }
    // A new run: its own clock from 0, the statics as a start makes them.
    AddBallReward::Reset();
    engine::Clock::inst().Reset();
    now = bought + c.later;
    EXPECT_EQ(AddBallReward::Remaining(), c.left);
    std::unique_ptr<gui::GObject> button = gui::UIPackage::CreateObject("Game", "BuffBtn");
    AddBallReward reward(button.get());
    reward.Update(16);
    EXPECT_EQ(reward._TimeTxt, AddBallReward::TimeText(c.left));
  }
  DeviceClock::Set(nullptr);
}

TEST_F(TimedRewards, BuyingWithoutTheCoinsOpensTheShopAndStartsNothing) {
  // A negative reward empties the balance, and the next line leaves 74, one coin short of the
  // price.
  profile->SetReward(-profile->_Coin());
  profile->SetReward(74);
  wnd = std::make_unique<AddBallWnd>("00:00", 0);
  Click(wnd->Wnd->GetChild("ClaimBtn2"));
  EXPECT_EQ(AddBallReward::Remaining(), 0);
  EXPECT_EQ(profile->_Coin(), 74);
  ASSERT_NE(ShopWnd::_inst, nullptr);
  // The entry index tells the callers apart: 4 from this window, 3 from CoinWnd, both landing on
  // the free coins page.
  EXPECT_EQ(ShopWnd::_inst->EntryIndex(), 4);
  EXPECT_EQ(ShopWnd::_inst->Page(), ShopWnd::kFreeCoinsPage);
}

// Minutes are not carried into hours, so 7200 s reads 120:00, and both parts are padded to two
// digits.
TEST_F(TimedRewards, CountdownTexts) {
  for (const auto& [d, text] : {std::pair{0, "00:00"},
                                {9, "00:09"},
                                {599, "09:59"},
                                {600, "10:00"},
                                {7200, "120:00"},
                                {14400, "240:00"}}) {
    EXPECT_EQ(AddBallReward::TimeText(d), text) << d;
  }
}

TEST_F(TimedRewards, OfferRules) {
  AddBallReward::_diff = 0;
  // Condition keeps a count between calls: this offer is refused ten times, accepted on the
  // eleventh, and _Lv is then back at 1. An extra call placed before the loop would shift the
  // result.
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(AddBallReward::Condition(12, 3, true, false)) << i;
  EXPECT_TRUE(AddBallReward::Condition(12, 3, true, false));
  EXPECT_EQ(AddBallReward::_Lv, 1);
  EXPECT_TRUE(AddBallReward::Condition(7, 0, false, false)) << "level 7 never cleared";
  EXPECT_TRUE(AddBallReward::Condition(9, 1, false, true)) << "a retry after losing";
  AddBallReward::_diff = -1;
  EXPECT_FALSE(AddBallReward::Condition(7, 0, false, false)) << "before the first tick";

  // _diff is still -1 here, so this offer, unlike the bonus, does not wait for the first tick.
  EXPECT_TRUE(AddBallReward::ConditionTarget(9, 1, false, true));
  EXPECT_FALSE(AddBallReward::ConditionTarget(12, 1, true, false)) << "level 15 or lower";
  MyData::Set_OpenTarget(5);
  EXPECT_FALSE(AddBallReward::ConditionTarget(9, 1, false, true)) << "has charges";
  // The charges go back to zero so that the last refusal can come from the switch alone.
  MyData::Set_OpenTarget(0);
  MyData::Set_OpenTargetBtn(true);
  EXPECT_FALSE(AddBallReward::ConditionTarget(9, 1, false, true)) << "automatic purchase on";
}

TEST_F(TimedRewards, TheOfflineRewardIsPaidOnceAndDoubledOnlyForAWatchedVideo) {
  struct Case {
    bool video, watched;
    int coins, bonus;
    bool closeFirst = false;  // the window's close before any claim takes the single reward
  };
  for (const Case c : {Case{false, false, 200, 7200},
                       {true, false, 200, 7200},
                       {true, true, 400, 14400},
                       {true, true, 200, 7200, true}}) {
    AddBallReward::Reset();
    engine::SettingsStore::inst().SetInt(OffLineWnd::kDueKey, 1);
    const int before = profile->_Coin();
    videoReady = c.video;
    auto* offline = new OffLineWnd();
    wnd.reset(offline);
    // Without a video the double is greyed and the window says why.
    EXPECT_EQ(offline->Wnd->GetChild("claimx2")->enabled(), c.video);
    EXPECT_EQ(offline->Wnd->GetChild("noVideo")->visible(), !c.video);
    videoWatched = c.watched;
    if (c.closeFirst) Click(offline->Wnd->GetChild("close_panel"));
    if (c.video) Click(offline->Wnd->GetChild("claimx2"));
    Click(offline->Wnd->GetChild("claim"));
    Click(offline->Wnd->GetChild("claim"));
    Click(offline->Wnd->GetChild("claimx2"));
    EXPECT_EQ(profile->_Coin(), before + c.coins) << c.video << c.watched;
    EXPECT_EQ(AddBallReward::Remaining(), c.bonus);
    EXPECT_EQ(engine::SettingsStore::inst().GetInt(OffLineWnd::kDueKey, 1), 0);
    Seconds(3.0f);  // the coins land and the window closes
    EXPECT_FALSE(offline->IsOpen());
    EXPECT_EQ(profile->_Coin(), before + c.coins);
  }
}

TEST_F(TimedRewards, TheGoldenAimOfferSellsFiftyChargesOnceOrOpensTheShop) {
  profile->SetReward(-profile->_Coin());
  wnd = std::make_unique<CoinWnd>();
  Click(wnd->Wnd->GetChild("ClaimBtn2"));
  EXPECT_EQ(MyData::_OpenTarget(), 0);
  EXPECT_FALSE(MyData::_OpenTargetBtn());
  ASSERT_NE(ShopWnd::_inst, nullptr);
  EXPECT_EQ(ShopWnd::_inst->EntryIndex(), 3);
  EXPECT_EQ(ShopWnd::_inst->Page(), ShopWnd::kFreeCoinsPage);
  ShopWnd::DropHeld();

  profile->SetReward(25);
  Click(wnd->Wnd->GetChild("ClaimBtn2"));
  // 25 coins would cover two purchases at 10, so a balance of 15 shows that the second click
  // bought nothing.
  Click(wnd->Wnd->GetChild("ClaimBtn2"));
  EXPECT_EQ(profile->_Coin(), 15);
  EXPECT_EQ(MyData::_OpenTarget(), 50);
  EXPECT_TRUE(MyData::_OpenTargetBtn());
  Seconds(2.0f);  // the charges land and the window closes
  EXPECT_FALSE(wnd->IsOpen());
}

TEST_F(TimedRewards, TheBallGiftForCoinsOrForAWatchedVideo) {
  struct Case {
    int coins;
    bool video, watched;
    int model;
    bool owned, shop;
  };
  for (const Case c : {Case{150, true, true, 0, true, false},
                       {50, false, false, 0, false, true},
                       {50, true, false, 1, false, false},
                       {50, true, true, 1, true, false}}) {
    // The old profile is dropped before its store is replaced; a ball owned from an earlier case
    // would spoil the check on owned.
    profile.reset();  // a fresh profile over a fresh store
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    // Brings the balance to exactly c.coins, whatever a new profile starts with.
    profile->SetReward(c.coins - profile->_Coin());
    videoReady = c.video;
    videoWatched = c.watched;
    int closed = 0;
    wnd = std::make_unique<SendBallWnd>([&closed] { ++closed; });
    EXPECT_EQ(wnd->Wnd->GetController("Model")->selectedIndex(), c.model) << c.coins << c.video;
    gui::GObject* button = wnd->Wnd->GetChild(c.model == 1 ? "adsBtn" : "ClaimBtn2");
    Click(button);
    Click(button);  // a second claim while the first is flying
    const bool owned = profile->_BallData().Contains(ShopWnd::SendBallIndex);
    EXPECT_EQ(owned, c.owned) << c.coins << c.video << c.watched;
    // The gift costs coins on page 0 of Model; the one for a watched video leaves the balance
    // alone.
    const int paid = c.owned && c.model == 0 ? MyData::SEND_BIGBALL : 0;
    EXPECT_EQ(profile->_Coin(), c.coins - paid);
    EXPECT_EQ(ShopWnd::_inst != nullptr, c.shop);
    // A shop left open would make the next case see ShopWnd::_inst set.
    ShopWnd::DropHeld();
    Seconds(2.0f);
    // The window closes itself once the ball is given, and stays open after a refused purchase or
    // an unwatched video.
    EXPECT_EQ(closed, c.owned ? 1 : 0);
    // The window's callback refers to this case's closed, so the window must go before that
    // variable does.
    wnd.reset();
  }
}

TEST_F(TimedRewards, TeaTimePaysThirtyCoinsOnceAndClosesOnAClick) {
  const int before = profile->_Coin();
  wnd = std::make_unique<TeaTimeWnd>();
  // The coins are paid as the window is built, before a click, and the clicks below just close it.
  EXPECT_EQ(profile->_Coin(), before + 30);
  Click(wnd->Wnd);
  Click(wnd->Wnd);
  Seconds(1.0f);
  EXPECT_FALSE(wnd->IsOpen());
  EXPECT_EQ(profile->_Coin(), before + 30);
}

}  // namespace
