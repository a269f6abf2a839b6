// The game screen as a window of the shipped package: the board's frame is where "boxs"
// stands, a drag there aims, and the window shows the screen's state.
#include "engine/screen.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "tests/play/play_fixture.h"
#include "tests/support/interface_util.h"

namespace playtest {
namespace {

class GameWindow : public PlayFixture {
 protected:
  GameWindow() {
    engine::Screen::inst().Reset();
    testsupport::LoadGamePackage();
  }
  ~GameWindow() override {
    wnd.reset();
    testsupport::UnloadPackages();
  }
};

TEST_F(GameWindow, BoardFrameAimingAndStateOnTheWindow) {
  ASSERT_TRUE(wnd->OpenWindow());
  gui::GComponent* boxs = wnd->Wnd->GetCom("boxs");
  ASSERT_NE(boxs, nullptr);
  const Vector2 at = boxs->LocalToGlobal({0.0f, 0.0f});
  EXPECT_EQ(wnd->boxs.origin.x, at.x);
  EXPECT_EQ(wnd->boxs.origin.y, at.y);

  SetLevels({LevelFromText({". . . . 5 . . . ."})}, {3});
  wnd->SelectLv(1);
  wnd->DrawUpdate(16);
  EXPECT_TRUE(wnd->Wnd->GetChild("backPanel")->visible());  // the intro runs
  ASSERT_TRUE(RunUntilAiming());
  wnd->DrawUpdate(16);
  EXPECT_FALSE(wnd->Wnd->GetChild("backPanel")->visible());
  EXPECT_EQ(wnd->Wnd->GetController("GameStatus")->selectedIndex(), 0);
  EXPECT_EQ(wnd->Wnd->GetTextField("lv")->text(), "Lv:1");
  // Level 1 starts with the first-play guide.
  EXPECT_NE(wnd->_YindaoMgr->yindao(), nullptr);

  Shoot({0.0f, -1.0f});
  wnd->DrawUpdate(16);
  EXPECT_EQ(wnd->CtlIndex, 1);
  EXPECT_EQ(wnd->Wnd->GetController("GameStatus")->selectedIndex(), 1);
  ASSERT_TRUE(RunUntilAiming());
  wnd->DrawUpdate(16);
  EXPECT_EQ(wnd->Wnd->GetController("GameStatus")->selectedIndex(), 0);
  EXPECT_EQ(HpAt(At(4, 1)), 2);  // three balls straight up, one point each
  // Balls added with the effect show "+n" over the launch point a quarter second later.
  gui::GComponent* plus = boxs->GetCom("showNum");
  wnd->AddBall(5, true, false);
  gui::GRoot::inst().Advance(0.1f);
  EXPECT_FALSE(plus->visible());
  gui::GRoot::inst().Advance(0.2f);
  EXPECT_TRUE(plus->visible());
  EXPECT_EQ(plus->GetTextField("title")->text(), "+5");
  EXPECT_EQ(wnd->_BallNum(), 8);
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty());
}

}  // namespace
}  // namespace playtest
