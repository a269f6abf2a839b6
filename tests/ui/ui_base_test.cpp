// The window base: creation steps, the closing controls and the open and close effects.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/context.h"
#include "gui/gcomponent.h"
#include "gui/transition.h"
#include "gui/widgets.h"
#include "platform/language_setting.h"
#include "tests/ui/ui_fixture.h"

namespace {

using uitest::TestWnd;
using uitest::UiTest;

TEST_F(UiTest, AWindowIsCreatedAtDesignSizeOnTopWithItsLanguage) {
  LanguageSetting::SetLanguage("French");
  TestWnd first("Plain");
  TestWnd dlg("Dlg");
  ASSERT_TRUE(dlg.IsOpen());
  gui::GRoot& root = gui::GRoot::inst();
  EXPECT_EQ(root.GetChildIndex(dlg.Wnd), root.numChildren() - 1);
  EXPECT_EQ(dlg.Wnd->width(), 640);
  EXPECT_EQ(dlg.Wnd->height(), 1136);
  // Centred on the window offset.
  EXPECT_EQ(dlg.Wnd->LocalToGlobal({320, 568}), UIBase::offxy);
  EXPECT_EQ(dlg.Wnd->GetChild("label")->text(), "Salut");
  // Templates inside the window, and items made after it, follow the language too.
  EXPECT_EQ(dlg.Wnd->GetCom("item")->GetChild("title")->text(), "Aller");
  auto later = gui::UIPackage::CreateObject("Game", "LangItem");
  EXPECT_EQ(later->AsCom()->GetChild("title")->text(), "Aller");
  EXPECT_EQ(dlg.showOk, 1);
  EXPECT_NE(dlg.close_panel, nullptr);
  EXPECT_NE(dlg.close_btn, nullptr);
  // A window without the closing controls has neither, nor effects.
  EXPECT_EQ(first.close_panel, nullptr);
  EXPECT_EQ(first.close_btn, nullptr);
  EXPECT_TRUE(first.close_act.empty());
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty());
}

TEST_F(UiTest, ClosingTwiceDuringTheEffectPlaysItOnceAndGivesTouchesBack) {
  TestWnd dlg("Dlg");
  Run(0.5f);  // the open effect
  gui::Transition* effect = dlg.close_act[dlg.ran];
  ASSERT_NE(effect, nullptr);
  Tap({20, 900});  // the dimmed panel: closes at once
  EXPECT_TRUE(effect->playing());
  EXPECT_FALSE(gui::GRoot::inst().touchable());
  dlg.Close();  // a second request changes nothing
  EXPECT_TRUE(effect->playing());
  EXPECT_TRUE(dlg.IsOpen());
  Run(effect->totalDuration() + 0.05f);
  EXPECT_FALSE(dlg.IsOpen());
  EXPECT_TRUE(gui::GRoot::inst().touchable());
  EXPECT_EQ(gui::GRoot::inst().numChildren(), 0);
  dlg.Close();  // closed stays closed
  EXPECT_FALSE(dlg.IsOpen());
}

TEST_F(UiTest, AWindowWithoutEffectsClosesAtOnce) {
  TestWnd plain("Plain");
  plain.Close();
  EXPECT_FALSE(plain.IsOpen());
  EXPECT_EQ(gui::GRoot::inst().numChildren(), 0);
  EXPECT_TRUE(gui::GRoot::inst().touchable());
  plain.Close();
}

TEST_F(UiTest, TheCloseButtonClosesAfterAShortDelay) {
  TestWnd dlg("Dlg");
  Run(0.5f);
  Tap({550, 130});
  Run(0.096f);
  Tap({550, 130});  // a second click neither closes twice nor puts the close off
  Run(0.192f);
  EXPECT_FALSE(dlg.IsClosing());
  Run(0.032f);
  EXPECT_TRUE(dlg.IsClosing());
  Run(1.0f);
  EXPECT_FALSE(dlg.IsOpen());
  EXPECT_TRUE(gui::GRoot::inst().touchable());
}

TEST_F(UiTest, OnlyTheFirstTwoEffectPairsAreChosen) {
  std::set<std::pair<std::string, std::string>> seen;
  for (int i = 0; i < 40; ++i) {
    TestWnd dlg("Dlg");
    ASSERT_EQ(dlg.show_act.size(), 4u);
    EXPECT_EQ(dlg.show_act[3], nullptr);
    seen.insert({dlg.show_act[dlg.ran]->name(), dlg.close_act[dlg.ran]->name()});
    EXPECT_EQ(dlg.show_act[2]->name(), "down_in");  // stored, never chosen
    EXPECT_EQ(dlg.close_act[2]->name(), "up_out");
  }
  EXPECT_EQ(seen, (std::set<std::pair<std::string, std::string>>{{"up_in", "down_out"},
                                                                 {"left_in", "right_out"}}));
}

TEST_F(UiTest, DroppingAWindowDuringItsCloseEffectKeepsTheInterfaceAlive) {
  auto dlg = std::make_unique<TestWnd>("Dlg");
  Run(0.5f);
  dlg->Close();
  EXPECT_FALSE(gui::GRoot::inst().touchable());
  dlg.reset();
  EXPECT_TRUE(gui::GRoot::inst().touchable());
  EXPECT_EQ(gui::GRoot::inst().numChildren(), 0);
  Run(1.0f);  // nothing left to call back
}

TEST_F(UiTest, AWindowWhoseComponentIsFreedElsewhereIsClosed) {
  auto dlg = std::make_unique<TestWnd>("Dlg");
  Run(0.5f);
  dlg->Close();                // its close effect holds the touches
  gui::GRoot::inst().Reset();  // frees every component
  EXPECT_FALSE(dlg->IsOpen());
  EXPECT_TRUE(gui::GRoot::inst().touchable());
  dlg->Close();
  dlg.reset();  // nothing left to free twice
}

// Each game context has its own root and window list. A window freed while another context is
// current still takes itself off its own list, and one that outlives its context is let go.
TEST_F(UiTest, AWindowFreedInAnotherContextLeavesNoTraceInEither) {
  gui::GRoot& outerRoot = gui::GRoot::inst();
  auto outerDlg = std::make_unique<TestWnd>("Dlg");
  TestWnd outerPlain("Plain");
  ASSERT_EQ(UIBase::TopDialog(), outerDlg.get());
  std::unique_ptr<TestWnd> outlived;
  {
    engine::Context inner;
    gui::GRoot& innerRoot = gui::GRoot::inst();
    ASSERT_NE(&innerRoot, &outerRoot);
    EXPECT_EQ(UIBase::TopDialog(), nullptr) << "the outer windows are not this context's";
    outlived = std::make_unique<TestWnd>("Dlg");
    EXPECT_EQ(innerRoot.numChildren(), 1);
    EXPECT_EQ(UIBase::TopDialog(), outlived.get());
    outerDlg.reset();  // an outer window freed while this context is current
    EXPECT_EQ(UIBase::TopDialog(), outlived.get());
    EXPECT_EQ(outerRoot.numChildren(), 1);
  }
  EXPECT_EQ(&gui::GRoot::inst(), &outerRoot);
  EXPECT_EQ(UIBase::TopDialog(), nullptr) << "the freed window is still on the outer list";
  UIBase::RefitAll();
  // The inner root took its window's component along when its context ended.
  EXPECT_FALSE(outlived->IsOpen());
  outlived.reset();
  EXPECT_EQ(outerRoot.numChildren(), 1);
  EXPECT_TRUE(outerPlain.IsOpen());
}

TEST_F(UiTest, ShowAfterHideBringsTheWindowToTheTopInTheCurrentLanguage) {
  TestWnd dlg("Dlg");
  TestWnd other("Plain");
  dlg.Hide();
  EXPECT_FALSE(dlg.Wnd->visible());
  LanguageSetting::SetLanguage("French");
  dlg.Show();
  gui::GRoot& root = gui::GRoot::inst();
  EXPECT_TRUE(dlg.Wnd->visible());
  EXPECT_EQ(root.GetChildIndex(dlg.Wnd), root.numChildren() - 1);
  EXPECT_EQ(dlg.Wnd->GetChild("label")->text(), "Salut");
}

}  // namespace
