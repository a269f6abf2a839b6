// The first-play guide: shown over the screen without taking touches, gone at the first touch.
#include <gtest/gtest.h>
#include <pango/pango.h>

#include <memory>
#include <string>

#include "gui/groot.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "platform/language_setting.h"
#include "session/yin_dao_mgr.h"
#include "tests/support/interface_util.h"

namespace {

TEST(YinDaoTest, TheFirstTouchAnywhereRemovesTheGuide) {
  ASSERT_NE(testsupport::LoadGamePackage(), nullptr);
  gui::GRoot& root = gui::GRoot::inst();
  // The screen under the guide, where the finger lands.
  auto screen = std::make_unique<gui::GComponent>();
  screen->SetSize(640, 1136);
  screen->SetOpaque(true);
  root.AddChild(std::move(screen));
  {
    YinDaoMgr guide;
    guide.SetYindao(1);
    gui::GComponent* shown = guide.yindao();
    ASSERT_NE(shown, nullptr);
    EXPECT_GE(root.GetChildIndex(shown), 0);
    EXPECT_FALSE(shown->touchable()) << "touches pass through to the game";
    EXPECT_EQ(shown->GetController("Show")->selectedIndex(), 0);
    EXPECT_TRUE(shown->GetTransition("show1")->playing());
    guide.SetYindao(1);
    EXPECT_EQ(guide.yindao(), shown) << "one guide at a time";

    root.TouchBegin(0, {320, 900});
    root.TouchEnd(0, {320, 900});
    EXPECT_EQ(guide.yindao(), nullptr);
    EXPECT_LT(root.GetChildIndex(shown), 0);
  }
  // The handler outlives the manager harmlessly.
  root.TouchBegin(0, {320, 900});
  root.TouchEnd(0, {320, 900});
  root.Reset();
}

// The guide's line stands below the board, whole and on one line, in every language: a wrapped
// or misplaced line covered the bricks the player is about to aim at.
TEST(YinDaoTest, TheGuideLineStaysOnOneLineBelowTheBoard) {
  ASSERT_NE(testsupport::LoadGamePackage(), nullptr);
  std::unique_ptr<gui::GObject> game = gui::UIPackage::CreateObject("Game", "GameWnd");
  ASSERT_NE(game, nullptr);
  gui::GObject* board = game->AsCom()->GetChild("boxs");
  ASSERT_NE(board, nullptr);
  const float boardBottom = board->y() + board->height();
  std::unique_ptr<gui::GObject> made = gui::UIPackage::CreateObject("Game", "yindao");
  ASSERT_NE(made, nullptr);
  gui::GComponent* guide = made->AsCom();
  auto* tip = guide->GetChild("tip")->AsTextField();
  ASSERT_NE(tip, nullptr);
  EXPECT_GE(tip->y(), boardBottom - 14.0f) << "may touch the launch line, never a tile row";
  for (std::string_view language : LanguageSetting::Lge) {
    SCOPED_TRACE(std::string(language));
    guide->GetController("language")->SetSelectedPage(language);
    ASSERT_FALSE(tip->text().empty());
    auto* native = static_cast<PangoLayout*>(tip->layout().NativeLayout());
    EXPECT_EQ(pango_layout_get_line_count(native), 1) << tip->text();
    EXPECT_FALSE(pango_layout_is_ellipsized(native)) << tip->text();
    EXPECT_LE(tip->textSize().width, tip->width()) << tip->text();
    EXPECT_EQ(tip->UnknownGlyphs(), 0) << tip->text();
  }
  testsupport::UnloadPackages();
}

}  // namespace
