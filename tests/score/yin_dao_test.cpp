// The first-play guide: shown over the screen without taking touches, gone at the first touch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/groot.h"
#include "gui/ui_package.h"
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

}  // namespace
