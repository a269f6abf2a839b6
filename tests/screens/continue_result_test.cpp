// The continue offer after a loss, the result screen and its star-collection bar, and the
// endless buy-back question.
#include <algorithm>

#include "engine/settings_store.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/game_wnd_test_access.h"
#include "ui/screen_note.h"

namespace {

using testsupport::Click;

using screenstest::ScreensTest;

TEST_F(ScreensTest, ContinuePricesRiseAndNeedTheCoins) {
  profile->Set_Coin(0);
  // The first loss of a level always offers a continue, priced 100.
  ContinueWnd::GameFail(*game);
  ASSERT_NE(ContinueWnd::_inst, nullptr);
  // The count rises when the offer opens, not when it is paid for. This offer is closed unpaid,
  // yet the next one already costs 200.
  EXPECT_EQ(game->ClearLineNum(), 1);
  EXPECT_EQ(ContinueWnd::_inst->Wnd->GetButton("NextBtn")->GetChild("numLabel")->text(), "x100");
  ContinueWnd::_inst->close(nullptr);
  Run(0.6f);
  ASSERT_NE(GameOverWnd::_inst, nullptr);  // closing without continuing: the result screen
  // The result screen is taken down here so that the non-null check after the next loss speaks for
  // a new window.
  GameOverWnd::_inst->DisposeWnd();
  GameOverWnd::Reap();

  // The second is offered only with at least 100 coins, and then costs 200.
  ContinueWnd::Reap();
  // With 0 coins the second loss skips the offer and goes straight to the result screen. That loss
  // does not raise the price: once 100 coins are there, the next offer still reads x200.
  ContinueWnd::GameFail(*game);
  EXPECT_EQ(ContinueWnd::_inst, nullptr);
  ASSERT_NE(GameOverWnd::_inst, nullptr);
  GameOverWnd::_inst->DisposeWnd();
  GameOverWnd::Reap();
  profile->Set_Coin(100);
  ContinueWnd::GameFail(*game);
  ASSERT_NE(ContinueWnd::_inst, nullptr);
  EXPECT_EQ(ContinueWnd::_inst->Wnd->GetButton("NextBtn")->GetChild("numLabel")->text(), "x200");
  ContinueWnd::_inst->OnNextBtn();  // 100 < 200: refused, the shop opens
  EXPECT_EQ(profile->_Coin(), 100);
  ASSERT_EQ(shops.size(), 1u);
  EXPECT_EQ(shops[0].entry, 3);
  EXPECT_EQ(shops[0].page, 0);
}

TEST_F(ScreensTest, TheShopStopsTheCountdownUntilItCloses) {
  profile->Set_Coin(0);
  ContinueWnd::GameFail(*game);
  ContinueWnd* wnd = ContinueWnd::_inst;
  ASSERT_NE(wnd, nullptr);
  gui::GProgressBar* bar = wnd->Wnd->GetProgress("jdt");
  Run(2.0f);
  const double before = bar->value();
  // The bar gains 10 a second, so 2 seconds bring it to 20 and leave 8 of the 10 seconds in the
  // title. The tolerance of 1 is a tenth of a second.
  EXPECT_NEAR(before, 20.0, 1.0);
  // The bar shows the seconds left.
  EXPECT_TRUE(bar->GetChild("title")->visible());
  EXPECT_EQ(bar->GetChild("title")->text(), "8");
  // The price is 100 and the purse holds 0, so the button opens the shop instead of continuing.
  Click(wnd->Wnd->GetButton("NextBtn"));
  ASSERT_TRUE(wnd->_ShopWnd && wnd->_ShopWnd->IsOpen());
  for (int i = 0; i < 300; ++i) {  // five seconds with the shop open
    wnd->Update(16);
    Run(0.016f);
  }
  // The match is exact because the bar must stand still, not merely slow down; left running for
  // these 4.8 seconds, it would have gained about 48.
  EXPECT_EQ(bar->value(), before);
  EXPECT_FALSE(wnd->CountdownRunning());
  wnd->_ShopWnd->Close();
  // One update after the shop closes is enough to start the countdown again, and it goes on from
  // where it stopped: one more second adds 10.
  wnd->Update(16);
  EXPECT_TRUE(wnd->CountdownRunning());
  Run(1.0f);
  EXPECT_NEAR(bar->value(), before + 10.0, 1.0);
  EXPECT_NE(ContinueWnd::_inst, nullptr);
}

TEST_F(ScreensTest, CountdownEndsInAnInterstitialVideoThatContinuesForFree) {
  struct Case {
    bool ready, watched, continues;
  };
  // The three ways a countdown can end: the video is watched through, it is broken off, or none is
  // ready. Just the first continues the game.
  for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, false, false}}) {
    ScreenLinks& links = ScreenLinks::inst();
    // Both functions copy the case, since the shared links still hold them after this pass of the
    // loop has ended.
    links._CanLookInterVideo = [c] { return c.ready; };
    links.OnShowInterVideo = [c](ScreenLinks::Done done) { done(c.watched); };
    game->ClearEveny();
    // With the count back at 0 each pass is a first loss, which is offered whatever the coins.
    GameWndTestAccess::SetClearLineNum(*game, 0);
    Square(4, 1, 5);
    Square(4, 5, 5);
    ContinueWnd::GameFail(*game);
    ASSERT_NE(ContinueWnd::_inst, nullptr);
    // The extra 1.5 seconds leave time for what follows the countdown, either the blast or the
    // result screen.
    Run(ContinueWnd::kCountdownSeconds + 1.5f);
    EXPECT_EQ(ContinueWnd::_inst, nullptr);
    EXPECT_EQ(profile->_Coin(), 100) << "a continue by video costs nothing";
    BlockBase* low = nullptr;
    EXPECT_EQ(game->GetBlock(4, 1, low), !c.continues) << "the row-1 block is blasted";
    EXPECT_EQ(GameOverWnd::_inst == nullptr, c.continues);
    if (GameOverWnd::_inst != nullptr) GameOverWnd::_inst->DisposeWnd();
    GameOverWnd::Reap();
    ContinueWnd::Reap();
  }
}

TEST_F(ScreensTest, PayingContinuesAndAnEmptiedBoardWinsTheLevel) {
  Square(2, 1, 40);
  Square(6, 2, 40);
  ContinueWnd::GameFail(*game);
  ASSERT_NE(ContinueWnd::_inst, nullptr);
  // The first continue costs 100, which is all the profile holds, so the purse ends at 0.
  ContinueWnd::_inst->OnNextBtn();
  EXPECT_EQ(profile->_Coin(), 0);
  EXPECT_EQ(ContinueWnd::_inst, nullptr);
  EXPECT_FALSE(game->IsGameOver());
  // The window closes at once but the blocks go after the delay, so the game is not over until
  // this run has passed.
  Run(ContinueWnd::kClearDelay + 0.1f);
  EXPECT_TRUE(game->blocks._IsNone());
  EXPECT_TRUE(game->IsGameOver()) << "the continue left the board empty: the level is won";
  EXPECT_EQ(GameOverWnd::_inst, nullptr) << "no result screen for a loss";
}

TEST_F(ScreensTest, StarBarCollectsStarsAndPaysAtFiftyAndAHundred) {
  struct Case {
    int stored, stars;
    bool win;
    int storedAfter, coinsPaid;
  };
  // Stars add to the stored total, and a bonus falls due when a mark is reached. 48 + 3 = 51
  // passes 50 and pays 5; 98 + 3 = 101 passes 100, pays 10 and stores the remaining 1; 45 + 2 = 47
  // reaches no mark.
  const Case cases[] = {
      {48, 3, true, 51, 5},
      {98, 3, true, 1, 10},
      {10, 1, false, 11, 0},  // a lost game's star counts too, though not shown
      {45, 2, true, 47, 0},
  };
  for (const Case& c : cases) {
    engine::SettingsStore::inst().SetInt("RewardStar", c.stored);
    profile->_Star2 = 70;
    profile->_Star3 = 100;
    // With the thresholds at 70 and 100, a score of 100 earns three stars, 80 earns two and 10
    // earns one.
    profile->_Lv_Score = c.stars == 3 ? 100 : c.stars == 2 ? 80 : 10;
    profile->Set_Coin(100);
    GameOverWnd::Ctor(c.win ? 1 : 0);
    ASSERT_NE(GameOverWnd::_inst, nullptr);
    Run(GameOverWnd::kInitDelay + GameOverWnd::kBarSeconds + 0.1f);
    EXPECT_EQ(engine::SettingsStore::inst().GetInt("RewardStar", -1), c.storedAfter) << c.stored;
    // The bar keeps the full sum even when the store starts over: for 98 + 3 it stands at 101
    // while 1 is stored.
    EXPECT_EQ(GameOverWnd::_inst->jdt->value(), c.stored + c.stars) << c.stored;
    Run(2.0f);  // the bonus coins land
    EXPECT_EQ(profile->_Coin(), 100 + c.coinsPaid) << c.stored;
    GameOverWnd::_inst->DisposeWnd();
    GameOverWnd::Reap();
  }
}

TEST_F(ScreensTest, EndlessResultShowsRowsAndScoreAndCountsRowsOnTheBar) {
  MyData::_GameModel = GameModel::EndLess;
  // Two short of the mark at 50, so that the points of this result cross it.
  engine::SettingsStore::inst().SetInt("RewardStar", 48);
  GameWndTestAccess::SetDownCount(*game, 25);
  profile->_Lv_Score = 3210;
  GameOverWnd::Ctor(0);
  GameOverWnd* wnd = GameOverWnd::_inst;
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(wnd->Wnd->GetController("status")->selectedIndex(), 2);
  EXPECT_EQ(wnd->tianti->GetChild("LvLab")->text(), "25");
  EXPECT_EQ(wnd->tianti->GetChild("scoreLab")->text(), "3210");
  EXPECT_EQ(wnd->jdt, wnd->Wnd->GetProgress("ttjdt"));
  Run(GameOverWnd::kInitDelay + GameOverWnd::kBarSeconds + 2.0f);
  // 25 rows survived are worth 25 / 10 + 1 = 3 points: 51, past the first bonus.
  EXPECT_EQ(engine::SettingsStore::inst().GetInt("RewardStar", -1), 51);
  // The bonus at 50 is the same 5 coins as in level mode, on top of the 100 held before.
  EXPECT_EQ(profile->_Coin(), 105);
}

TEST_F(ScreensTest, ResultCoinsOrTheVideoAmountArePaidOnceOnClose) {
  profile->_Level = 20;
  GameOverWnd::Ctor(1);
  GameOverWnd* wnd = GameOverWnd::_inst;
  ASSERT_NE(wnd, nullptr);
  wnd->SetLvCoin(2);
  EXPECT_EQ(wnd->Wnd->GetChild("lv_coin")->text(), "x2");
  // A tap outside the card does nothing: no coins, no way home.
  ASSERT_NE(wnd->close_panel, nullptr);
  Click(wnd->close_panel);
  Run(3.0f);
  EXPECT_TRUE(wnd->IsOpen());
  EXPECT_EQ(profile->_Coin(), 100);
  gui::GButton* next = wnd->nextBtn;
  Click(next);
  Click(next);  // a double tap closes once
  Run(3.0f);
  EXPECT_EQ(profile->_Coin(), 102);
  // The payment is counted in the event log as well, so a second one from the double tap would
  // show there too.
  int added = 0;
  for (const std::string& e : events) added += e == "AddIcon 过关奖励界面+2" ? 1 : 0;
  EXPECT_EQ(added, 1);
  GameOverWnd::Reap();

  // Watching the video pays its amount instead.
  GameOverWnd::Ctor(1);
  ASSERT_NE(GameOverWnd::_inst, nullptr);
  GameOverWnd::_inst->SetLvCoin(2);
  EXPECT_EQ(GameOverWnd::_inst->_LookAdsBtn->text(), "x75");
  Click(GameOverWnd::_inst->_LookAdsBtn);
  Run(3.0f);
  // The video's 75 replace the level's 2 coins: 102 + 75 = 177, not 179.
  EXPECT_EQ(profile->_Coin(), 102 + 75);
}

TEST_F(ScreensTest, SharingFromEitherResultSaysTheTextWasCopied) {
  for (const GameModel mode : {GameModel::Level, GameModel::EndLess}) {
    MyData::_GameModel = mode;
    GameOverWnd::Ctor(mode == GameModel::Level ? 1 : 0);
    GameOverWnd* wnd = GameOverWnd::_inst;
    ASSERT_NE(wnd, nullptr);
    // Any earlier note is dropped first, so the text read below comes from this click.
    ScreenNote::Drop();
    Click(wnd->Wnd->GetButton(mode == GameModel::Level ? "shareBtn" : "ttshareBtn"));
    EXPECT_EQ(ScreenNote::Text(), ScreenText("ShareCopied"));
    wnd->close(nullptr);
    Run(1.0f);
    GameOverWnd::Reap();
  }
}

}  // namespace

namespace {

// The lost game's result plays its sound, as the wheel's stop and a sent ball play theirs.
TEST_F(ScreensTest, ALostGamesResultPlaysTheLosingSound) {
  GameOverWnd::Ctor(0);
  ASSERT_NE(GameOverWnd::_inst, nullptr);
  Run(GameOverWnd::kInitDelay + 0.1f);
  // The whole list is searched because other sounds may have been played before or after this one.
  EXPECT_NE(std::find(sounds_.played.begin(), sounds_.played.end(), GameOverWnd::kLoseSound),
            sounds_.played.end());
  GameOverWnd::_inst->DisposeWnd();
  GameOverWnd::Reap();
}

}  // namespace
