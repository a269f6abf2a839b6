// The endless mode on the game screen: a first game, the row counter, the save on the way home
// and the resume that brings the board, score, counter and balls back.
#include <algorithm>
#include <tuple>

#include "engine/settings_store.h"
#include "session/lv_data.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/game_wnd_test_access.h"

namespace {

using testsupport::Click;

using screenstest::ScreensTest;

class EndlessTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    MyData::_GameModel = GameModel::EndLess;
    engine::Random::Seed(11);
  }

  // The board as (tile, code, hit points), in tile order.
  std::vector<std::tuple<int, int, int>> Board() const {
    std::vector<std::tuple<int, int, int>> board;
    for (int i = 0; i < 99; ++i) {
      BlockBase* block = nullptr;
      if (!game->GetBlock(static_cast<short>(i), block)) continue;
      HPBlock* hp = BlockMgr::AsHP(block);
      board.emplace_back(i, static_cast<int>(block->_Type()), hp != nullptr ? hp->HP() : 0);
    }
    return board;
  }
  // A round: the shot destroys every brick below row 4, then the board moves down and a new
  // row enters.
  void EndRound() {
    game->blocks.ScreenBom(4, false);
    game->DownBoxing(true);
  }

  LvData data{"/nonexistent", ""};
};

TEST_F(EndlessTest, AFirstGameStartsEmptyWithOneBallAndRowsNumberedOne) {
  game->SelectLv(1);
  EXPECT_EQ(game->_BallNum(), 1);
  EXPECT_EQ(profile->_Lv_Score, 0);
  EXPECT_STREQ(GameWndTestAccess::downCountLab(*game), "0");
  const auto board = Board();
  ASSERT_FALSE(board.empty());
  for (const auto& [tile, code, hp] : board) {
    EXPECT_GE(tile, 81) << "only the first generated row, at the top";
    if (hp != 0) {
      EXPECT_EQ(hp, 1);
    }
  }
}

TEST_F(EndlessTest, GoingHomeAndComingBackResumesTheSameGame) {
  game->SelectLv(1);
  for (int r = 0; r < 12; ++r) EndRound();
  ASSERT_FALSE(game->IsFail());
  EXPECT_STREQ(GameWndTestAccess::downCountLab(*game), "12");
  profile->_Lv_Score = 1234;
  game->AddBall(4, false, false);
  const int balls = game->_BallNum();
  // A double square down to its last hit point comes back alive (its saved half is rounded
  // up, and the rebuild doubles it).
  auto before = Board();
  auto twice = std::find_if(before.begin(), before.end(), [](const auto& b) {
    return std::get<1>(b) == static_cast<int>(BlockType::ZfxBlockDouble);
  });
  ASSERT_NE(twice, before.end());
  BlockBase* block = nullptr;
  ASSERT_TRUE(game->GetBlock(static_cast<short>(std::get<0>(*twice)), block));
  BlockMgr::AsHP(block)->HP(1);
  std::get<2>(*twice) = 2;

  game->SaveEndless(2);  // home from the pause window
  // A new run over the same store.
  game.reset();
  profile.reset();
  profile = std::make_unique<MyData>(0.0);
  game = std::make_unique<GameWnd>();
  game->SelectLv(1);

  EXPECT_STREQ(GameWndTestAccess::downCountLab(*game), "12");
  EXPECT_EQ(game->DownCount(), 12);
  EXPECT_EQ(profile->_Lv_Score, 1234);
  EXPECT_EQ(game->_BallNum(), balls);
  // The board comes back where it stood, every block with its own hit points.
  EXPECT_EQ(Board(), before);
}

TEST_F(EndlessTest, ALossStoresANewGameAndReplayingStartsOne) {
  game->SelectLv(1);
  for (int r = 0; r < 9; ++r) EndRound();
  game->SaveEndless(1);  // replay from the pause window: stored as lost
  engine::SettingsStore& store = engine::SettingsStore::inst();
  EXPECT_EQ(store.GetInt("EndLessIndex", -1), 0);
  EXPECT_EQ(store.GetInt("EndLessScore", -1), 0);
  EXPECT_EQ(store.GetInt("EndLessHeight", -1), 0);
  EXPECT_EQ(store.GetInt("EndLessBallNum", -1), 1);
  EXPECT_EQ(store.GetString("BlockTypeArr", ""), R"({"target":[]})");
  EXPECT_EQ(store.GetString("BlockNumArr", ""), R"({"target":[]})");
  GameWndTestAccess::SetClearLineNum(*game, 2);
  game->NextLevel(false, false);
  EXPECT_STREQ(GameWndTestAccess::downCountLab(*game), "0");
  EXPECT_EQ(game->_BallNum(), 1);
  EXPECT_EQ(game->ClearLineNum(), 2) << "only a level intro resets the continue count";
}

TEST_F(EndlessTest, AContinuedLossIsStoredAsTheRunningGameAgain) {
  game->SelectLv(1);
  for (int r = 0; r < 12 && !game->IsFail(); ++r) game->DownBoxing(true);
  ASSERT_TRUE(game->IsFail()) << "the board reached the launch line";
  engine::SettingsStore& store = engine::SettingsStore::inst();
  EXPECT_EQ(store.GetInt("EndLessHeight", -1), 0);  // stored as lost
  // The continue window is open (the first loss); paying continues.
  ASSERT_NE(ContinueWnd::_inst, nullptr);
  ContinueWnd::_inst->OnNextBtn();
  Run(ContinueWnd::kClearDelay + 0.1f);
  EXPECT_FALSE(game->IsFail());
  // The game waits for the next shot.
  EXPECT_TRUE(game->CanCtl());
  EXPECT_FALSE(game->BackPanelVisible());
  EXPECT_FALSE(game->IsStopTime());
  EXPECT_EQ(store.GetInt("EndLessIndex", -1), game->DownCount());
  EXPECT_EQ(store.GetInt("EndLessHeight", -1), game->blocks.MaxHeight);
  EXPECT_GT(game->DownCount(), 0);
}

TEST_F(EndlessTest, ALostGameCanBeBoughtBackForCoinsOrAVideo) {
  struct Case {
    int coins;
    bool watched;
    bool restored;
    int coinsAfter;
  };
  const Case cases[] = {
      {100, true, true, 25},
      {74, false, false, 74},  // the video closed early: a new game
      {74, true, true, 74},
  };
  for (const Case& c : cases) {
    MyData::_GameModel = GameModel::EndLess;
    profile->Set_Coin(c.coins);
    videoWatched = c.watched;
    videosShown = 0;
    // The state of a game lost at counter 3 with 420 points and 6 balls.
    std::vector<std::uint8_t> types(99, 0);
    types[90] = 1;  // one square in the top saved row
    GameWndTestAccess::SetEndlessLoss(*game, 30, 3, 420, 6, types, {7});
    profile->EndLessIndex = 0;
    profile->EndLessScore = 0;
    profile->EndLessBallNum = 1;

    AskEndlessBuyBack();
    FixWnd* question = FixWnd::Last();
    ASSERT_NE(question, nullptr);
    Click(question->Wnd->GetButton("YesBtn"));
    Run(FixWnd::kAnswerDelay + 0.1f);
    EXPECT_EQ(profile->_Coin(), c.coinsAfter);
    EXPECT_EQ(videosShown, c.coins < 75 ? 1 : 0);
    engine::SettingsStore& store = engine::SettingsStore::inst();
    if (c.restored) {
      // Counter 3 resumes at 0, not -2; the score and balls as they were; stored at once.
      EXPECT_EQ(store.GetInt("EndLessIndex", -1), 0);
      EXPECT_EQ(store.GetInt("EndLessScore", -1), 420);
      EXPECT_EQ(store.GetInt("EndLessBallNum", -1), 6);
      EXPECT_EQ(store.GetInt("EndLessHeight", -1), 25);
      EXPECT_EQ(profile->_Lv_Score, 420);
      EXPECT_EQ(game->_BallNum(), 6);
    } else {
      EXPECT_EQ(profile->_Lv_Score, 0);
      EXPECT_EQ(game->_BallNum(), 1);
    }
  }
}

TEST_F(EndlessTest, ShortOfCoinsWithNoVideoTheOfferStaysOpenAndSaysWhy) {
  ScreenLinks::inst().CanLookVideo = [] { return false; };
  profile->Set_Coin(74);
  game->SelectLv(1);
  AskEndlessBuyBack();
  FixWnd* question = FixWnd::Last();
  ASSERT_NE(question, nullptr);
  Click(question->Wnd->GetButton("YesBtn"));
  Run(FixWnd::kAnswerDelay + 0.1f);
  EXPECT_EQ(videosShown, 0);
  EXPECT_EQ(profile->_Coin(), 74);
  FixWnd* again = FixWnd::Last();
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(again->IsOpen()) << "the offer stays open";
  const std::string shown(again->Wnd->GetChild("title")->text());
  EXPECT_NE(shown.find(ScreenText("NoCoins")), std::string::npos) << shown;
  // "No" still leads to a new game.
  Click(again->Wnd->GetButton("NoBtn"));
  Run(FixWnd::kAnswerDelay + 0.1f);
  EXPECT_EQ(game->_BallNum(), 1);
}

}  // namespace
