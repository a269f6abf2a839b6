// The coin overlay, flying coins, sliding panels and render layers.
#include "ui/global_wnd.h"

#include <gtest/gtest.h>

#include "gui/gcomponent.h"
#include "gui/tween.h"
#include "gui/widgets.h"
#include "session/app_param.h"
#include "tests/ui/ui_fixture.h"
#include "ui/common_utils.h"
#include "ui/ui_utils.h"

namespace {

using uitest::TestWnd;
using uitest::UiTest;

// SetGlobalData is given 5 and 7, yet the coin title must read 123, the figure set in the profile,
// so the arguments must not reach the buttons.
TEST_F(UiTest, OverlayShowsTheProfileFiguresWhateverItIsTold) {
  MyData data;
  data.Set_Coin(123);
  GlobalWnd overlay;
  EXPECT_EQ(GlobalWnd::inst, &overlay);
  overlay.SetGlobalData(5, 7);
  EXPECT_EQ(overlay.goldBtn->title(), "123");
  EXPECT_EQ(overlay.starBtn->title(), std::to_string(data.GetSumStar()));
  // The coin icon's centre, in root units: button at (400, 10), icon at (30, 10) of 40 x 40.
  EXPECT_EQ(GlobalWnd::gold_pos, engine::Vector2(450, 40));
  EXPECT_EQ(GlobalWnd::GoldPos(overlay.Wnd), engine::Vector2(450, 40));

  overlay.Show(true);
  EXPECT_EQ(overlay._show->selectedIndex(), 1);
  overlay.Show(false);
  EXPECT_EQ(overlay._show->selectedIndex(), 0);

  int shops = 0;
  // The lambda below captures nothing, so it reaches the local count through this static pointer.
  static int* counter = nullptr;
  counter = &shops;
  GlobalWnd::links.openShop = [] { ++*counter; };
  Tap({450, 40});
  EXPECT_EQ(shops, 1);
  // The link is static and would outlive the test, leaving a callback that writes through a
  // pointer to a dead local.
  GlobalWnd::links.openShop = nullptr;
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty());
}

TEST_F(UiTest, RaisingTheOverlayMovesTheCountersWithTheirChildren) {
  GlobalWnd overlay;
  gui::GObject* icon = overlay.goldBtn->GetChild("icon");
  overlay.SetTopLayer(true);
  EXPECT_TRUE(overlay.coinCamera());
  // The icon is a child of goldBtn and is listed to show that the move goes below the buttons
  // themselves.
  for (gui::GObject* o : {overlay._Panel, static_cast<gui::GObject*>(overlay.goldBtn),
                          static_cast<gui::GObject*>(overlay.starBtn), icon}) {
    EXPECT_EQ(o->layer(), AppParam::_Layer3);
  }
  EXPECT_EQ(overlay.Wnd->layer(), AppParam::_LayerUI);  // the overlay itself stays
  // Raised counters still take clicks.
  int shops = 0;
  overlay.goldBtn->onClick.Add([&](gui::EventContext&) { ++shops; });
  Tap({450, 40});
  EXPECT_EQ(shops, 1);
  // Lowering must undo both effects of the raise: the coin camera goes off and even the nested
  // icon returns to the UI layer.
  overlay.SetTopLayerAndHidden(false);
  EXPECT_FALSE(overlay.coinCamera());
  EXPECT_EQ(icon->layer(), AppParam::_LayerUI);
}

// The landings come at running totals of 1.408, 1.616 and 1.888 s. The first two each add a sound,
// the third adds none but runs the action, and the root refuses touches until then.
TEST_F(UiTest, ThreeCoinsSoundTwiceAndRunTheActionOnceAfterTheLast) {
  TestWnd wnd("Plain");
  int actions = 0;
  UIUtils::ShowCoins([&] { ++actions; }, {100, 900}, {450, 40}, &wnd);
  gui::GRoot& root = gui::GRoot::inst();
  EXPECT_FALSE(root.touchable());
  // Coins fly on the coin layer.
  gui::GObject* coin = root.GetChildAt(root.numChildren() - 1);
  EXPECT_EQ(coin->layer(), AppParam::_Layer4);
  Run(1.408f);  // first landing
  EXPECT_EQ(sounds_.played.size(), 1u);
  EXPECT_FALSE(root.touchable());
  Run(0.208f);  // second landing
  EXPECT_EQ(sounds_.played.size(), 2u);
  EXPECT_FALSE(root.touchable());
  EXPECT_EQ(actions, 0);
  Run(0.272f);  // third landing
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(root.touchable());
  EXPECT_EQ(sounds_.played.size(), 2u);
  EXPECT_EQ(sounds_.played[0], UIUtils::kCoinSound);
  EXPECT_EQ(root.numChildren(), 1);  // only the window: every coin disposed
  // Two more seconds show that no late callback runs the action again.
  Run(2.0f);
  EXPECT_EQ(actions, 1);
}

TEST_F(UiTest, CoinsOfAVanishedWindowRunTheirActionAtOnce) {
  int actions = 0;
  // With no window there is no flight to wait for: the action has run by the time the call
  // returns, and touches were never left blocked.
  UIUtils::ShowCoin([&] { ++actions; }, {0, 0}, {1, 1}, nullptr);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(gui::GRoot::inst().touchable());

  // A window destroyed between the coins of a three-coin flight: the action still runs once.
  auto wnd = std::make_unique<TestWnd>("Plain");
  UIUtils::ShowCoins([&] { ++actions; }, {0, 0}, {1, 1}, wnd.get());
  wnd.reset();
  // Three seconds outlast a whole three-coin flight, so a coin that still called back would push
  // the count past 2.
  Run(3.0f);
  EXPECT_EQ(actions, 2);
  EXPECT_TRUE(gui::GRoot::inst().touchable());
  EXPECT_EQ(UIUtils::ActionCoinsInFlight(), 0);
}

TEST_F(UiTest, ACoinWithoutActionGivesTheTouchesBackWhenItLands) {
  TestWnd wnd("Plain");
  UIUtils::ShowCoin(nullptr, {0, 0}, {100, 100}, &wnd, "gem");
  gui::GRoot& root = gui::GRoot::inst();
  gui::GComponent* coin = root.GetChildAt(root.numChildren() - 1)->AsCom();
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->GetLoader("icon")->url(), "ui://Game/gem");
  EXPECT_FALSE(root.touchable());
  // A single coin lands by about 1.4 s, so 1.5 s is enough.
  Run(1.5f);
  EXPECT_TRUE(root.touchable());
  EXPECT_EQ(sounds_.played.size(), 1u);
}

TEST_F(UiTest, PanelsSlideInWithAnOvershoot) {
  TestWnd wnd("Plain");
  gui::GObject* go = wnd.Wnd->GetChild("go");
  // The panel jumps to -640 at once, then waits 0.2 s before it moves. The check after 0.192 s
  // falls just inside that wait.
  UIUtils::MoveXPanel(go, 0.2f, -640, 0);
  EXPECT_EQ(go->x(), -640);
  Run(0.192f);
  EXPECT_EQ(go->x(), -640);  // still waiting
  float most = -640;
  // Forty steps of 0.016 s cover 0.64 s of the slide. Sampling after each one catches the peak
  // beyond 0, which the final position alone would not show.
  for (int i = 0; i < 40; ++i) {
    Run(0.016f);
    most = std::max(most, go->x());
  }
  EXPECT_GT(most, 0.0f);  // went past its place
  EXPECT_EQ(go->x(), 0.0f);
}

TEST_F(UiTest, SetLayerReachesEveryDescendant) {
  TestWnd wnd("Plain");
  gui::GComponent* go = wnd.Wnd->GetCom("go");
  CommonUtils::SetLayer(wnd.Wnd, 8);
  EXPECT_EQ(wnd.Wnd->layer(), 8);
  EXPECT_EQ(go->layer(), 8);
  EXPECT_EQ(go->GetChild("title")->layer(), 8);
  EXPECT_EQ(go->GetChild("icon")->layer(), 8);
  // A null object is accepted; the call only has to return.
  CommonUtils::SetLayer(nullptr, 8);
}

}  // namespace
