// The windows the interface keeps open by itself belong to the game context they were opened
// in: a fresh context sees none of the outer ones, and closes its own when it ends.
#include <gtest/gtest.h>

#include "app/game_context.h"
#include "gui/groot.h"
#include "gui/timers.h"
#include "progress/time_mgr.h"
#include "tests/support/game_interface.h"
#include "ui/coin_wnd.h"
#include "ui/fix_wnd.h"
#include "ui/good_wnd.h"
#include "ui/tip_wnd.h"
#include "ui/zhuan_pan_wnd.h"

namespace {

TEST(HeldWindows, AnInnerContextClosesItsOwnAndGivesTheOuterOnesBack) {
  ASSERT_NE(testsupport::StartGameInterface(), nullptr);
  gui::GRoot& root = gui::GRoot::inst();
  CoinWnd* outerCoins = CoinWnd::Open();
  ZhuanPanWnd::_CanRotate = true;
  ZhuanPanWnd::_Day = 20000;
  GoodMgr::lvAdd = 7;
  const int outerChildren = root.numChildren();
  // Delayed calls of the outer context, numbered like the inner ones will be.
  const gui::TimerId outerCalls[] = {gui::Timers::CallLater(60, [] {}),
                                     gui::Timers::CallLater(60, [] {})};

  bool answered = false;
  {
    // Same package (it is the process's), everything else fresh, the root too.
    GameContext inner;
    TimeMgr clock(0.0);
    gui::GRoot& innerRoot = gui::GRoot::inst();
    EXPECT_NE(&innerRoot, &root);
    EXPECT_EQ(innerRoot.numChildren(), 0);
    EXPECT_EQ(CoinWnd::_inst, nullptr);
    EXPECT_FALSE(ZhuanPanWnd::_CanRotate);
    EXPECT_EQ(ZhuanPanWnd::_Day, 0);
    EXPECT_EQ(GoodMgr::lvAdd, 0);

    CoinWnd* innerCoins = CoinWnd::Open();
    EXPECT_NE(innerCoins, outerCoins);
    EXPECT_EQ(CoinWnd::_inst, innerCoins);
    FixWnd* question = FixWnd::Open([&answered](bool) { answered = true; }, "?", false);
    testsupport::Click(question->Wnd->GetButton("YesBtn"));  // closing, the answer still owed
    TipWnd::inst();
    ZhuanPanWnd::UpdateTime(0);  // a new day: the wheel opens by itself
    ASSERT_NE(ZhuanPanWnd::_inst, nullptr);
    EXPECT_EQ(innerRoot.numChildren(), 4);
    EXPECT_EQ(root.numChildren(), outerChildren);
  }  // ends with its windows open: the sanitizer build reports one freed after what it uses

  // The inner windows are gone without answering; the outer root is untouched and current.
  EXPECT_EQ(&gui::GRoot::inst(), &root);
  EXPECT_EQ(root.numChildren(), outerChildren);
  EXPECT_FALSE(answered);
  for (gui::TimerId id : outerCalls) EXPECT_TRUE(gui::Timers::Exists(id));
  EXPECT_EQ(CoinWnd::_inst, outerCoins);
  EXPECT_EQ(CoinWnd::Open(), outerCoins);
  EXPECT_TRUE(ZhuanPanWnd::_CanRotate);
  EXPECT_EQ(ZhuanPanWnd::_Day, 20000);
  EXPECT_EQ(GoodMgr::lvAdd, 7);
  EXPECT_EQ(ZhuanPanWnd::_inst, nullptr);
  CoinWnd::DropHeld();
  testsupport::UnloadPackages();
}

}  // namespace
