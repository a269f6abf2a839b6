// The pause window over the real game screen and the back key: the time scale, the question
// before home and replay, the order of home's steps, the sound switch.
#include "ui/pause_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "progress/time_mgr.h"
#include "session/game_wnd.h"
#include "tests/support/game_interface.h"
#include "tests/support/game_wnd_test_access.h"
#include "ui/back_key.h"
#include "ui/fix_wnd.h"
#include "ui_framework/screen_links.h"

namespace {

using testsupport::Click;

// Drives a real game window through its pause by taps and the back key, then reads the result from
// the clock's time scale, from Paused() and from what the screen links recorded. SetUp starts the
// interface first and then builds timers, profile and game; TearDown drops them in the reverse
// order. Four links are replaced, so adverts and the main screen leave words in steps and the
// banner flips a flag. The advert stays unanswered until a test calls heldAdvert, which lets a
// test look at the moment between the advert and what follows it.
class PauseTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testsupport::StartGameInterface(), nullptr);
    timers = std::make_unique<TimeMgr>(0.0);
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    game = std::make_unique<GameWnd>();
    ASSERT_TRUE(game->OpenWindow());
    GameWndTestAccess::ShowInPlay(*game);  // a game under way
    ScreenLinks& links = ScreenLinks::inst();
    // The pause state is read at the moment of the call, so a test that expects plain "advert"
    // also proves that the pause had closed before the advert was asked for.
    links.OnShowInterstitials = [this](ScreenLinks::Done done) {
      steps.push_back(game->Paused() ? "advert while paused" : "advert");
      heldAdvert = std::move(done);
    };
    links.BackToMain = [this] { steps.push_back("main"); };
    links.OnShowBigBanner = [this] { bigBanner = true; };
    links.RemoveBigBanner = [this] { bigBanner = false; };
  }
  // The clock is shared by the whole process: a test that ends with the pause open would otherwise
  // hand its changed time scale to the next one.
  void TearDown() override {
    FixWnd::Reap(true);
    game.reset();
    gui::GRoot::inst().Reset();
    engine::Clock::inst().SetTimeScale(1.0f);
    profile.reset();
    timers.reset();
    testsupport::UnloadPackages();
  }
  // Null when the top dialog is another window, such as the question, so tests fetch the pause
  // before they tap HomeBtn or ReplayBtn.
  static PauseWnd* Pause() { return dynamic_cast<PauseWnd*>(UIBase::TopDialog()); }

  std::unique_ptr<TimeMgr> timers;
  std::unique_ptr<MyData> profile;
  std::unique_ptr<GameWnd> game;
  std::vector<std::string> steps;
  ScreenLinks::Done heldAdvert;
  bool bigBanner = false;
};

TEST_F(PauseTest, BackKeyOpensAndClosesThePauseAndGivesTheEarlierTimeScaleBack) {
  // A scale other than the usual 1 shows that closing restores the stored value: a close that
  // simply set 1 would fail here.
  engine::Clock::inst().SetTimeScale(2.5f);
  ASSERT_TRUE(OnBackKey());
  ASSERT_TRUE(game->Paused());
  EXPECT_EQ(engine::Clock::inst().TimeScale(), 0.0f);
  testsupport::RunInterface(1.0f);  // the open effect runs on the interface's own time
  ASSERT_TRUE(OnBackKey());
  EXPECT_FALSE(game->Paused());
  EXPECT_EQ(engine::Clock::inst().TimeScale(), 2.5f);
}

TEST_F(PauseTest, BackKeyClosesTheQuestionOverThePauseFirst) {
  ASSERT_TRUE(game->OpenPause());
  PauseWnd* pause = Pause();
  ASSERT_NE(pause, nullptr);
  Click(pause->Wnd->GetChild("HomeBtn"));
  Click(pause->Wnd->GetChild("HomeBtn"));  // ignored: the question is open
  ASSERT_NE(FixWnd::Last(), nullptr);
  EXPECT_EQ(UIBase::TopDialog(), FixWnd::Last());
  ASSERT_TRUE(OnBackKey());  // answers no
  testsupport::RunInterface(1.0f);
  EXPECT_TRUE(game->Paused());
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(pause->_FixWnd, nullptr);
}

TEST_F(PauseTest, HomeClosesThePauseThenShowsTheMainScreenAfterTheAdvert) {
  ASSERT_TRUE(game->OpenPause());
  PauseWnd* pause = Pause();
  ASSERT_NE(pause, nullptr);
  Click(pause->Wnd->GetChild("HomeBtn"));
  ASSERT_NE(FixWnd::Last(), nullptr);
  Click(FixWnd::Last()->Wnd->GetChild("YesBtn"));
  // The two delays run one after the other, the answer's and then home's, with 0.2 s to spare.
  testsupport::RunInterface(FixWnd::kAnswerDelay + PauseWnd::kHomeDelay + 0.2f);
  EXPECT_FALSE(game->Paused());
  EXPECT_EQ(engine::Clock::inst().TimeScale(), 1.0f);
  // "main" must still be missing here, since the main screen waits for the advert's callback.
  ASSERT_EQ(steps, std::vector<std::string>{"advert"});
  ASSERT_TRUE(heldAdvert);
  heldAdvert(false);  // whatever the advert answers
  EXPECT_EQ(steps, (std::vector<std::string>{"advert", "main"}));
}

TEST_F(PauseTest, TheMediumBannerMakesWayForTheQuestionAndComesBackAfterANo) {
  ASSERT_TRUE(game->OpenPause());
  PauseWnd* pause = Pause();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(bigBanner);
  // Both turns use the same pause window, so the second also shows that a No leaves it able to ask
  // again.
  for (const char* button : {"HomeBtn", "ReplayBtn"}) {
    SCOPED_TRACE(button);
    Click(pause->Wnd->GetChild(button));
    ASSERT_NE(FixWnd::Last(), nullptr);
    EXPECT_FALSE(bigBanner) << "the banner covers the question";
    Click(FixWnd::Last()->Wnd->GetChild("NoBtn"));
    testsupport::RunInterface(FixWnd::kAnswerDelay + 0.2f);
    EXPECT_EQ(pause->_FixWnd, nullptr);
    EXPECT_TRUE(bigBanner);
  }
  Click(pause->Wnd->GetChild("HomeBtn"));
  Click(FixWnd::Last()->Wnd->GetChild("YesBtn"));
  testsupport::RunInterface(FixWnd::kAnswerDelay + 0.2f);
  EXPECT_FALSE(bigBanner);
}

TEST_F(PauseTest, SoundSwitchStoresTheChoiceAndShowsIt) {
  ASSERT_TRUE(game->OpenPause());
  gui::GButton* sound = Pause()->Wnd->GetButton("SoundBtn");
  // The flag reads backwards: true means silent. The first tap sets it and brings the volume to 0,
  // the second clears it and brings the volume back to 1.
  ASSERT_FALSE(profile->isSound);
  EXPECT_FALSE(sound->selected());
  Click(sound);
  EXPECT_TRUE(profile->isSound);
  EXPECT_TRUE(sound->selected());
  EXPECT_EQ(sound->text(), ScreenText("SoundOff"));
  EXPECT_EQ(gui::GRoot::inst().soundVolume(), 0.0f);
  Click(sound);
  EXPECT_FALSE(profile->isSound);
  EXPECT_EQ(gui::GRoot::inst().soundVolume(), 1.0f);
}

}  // namespace
