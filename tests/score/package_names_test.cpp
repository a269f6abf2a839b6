// The game screen's component of the interface package holds every name that the score, praise,
// speed and warning managers ask for.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/gcomponent.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "session/score_mgr.h"
#include "session/score_praise.h"
#include "session/speed_mgr.h"
#include "session/warring_mgr.h"
#include "tests/support/interface_util.h"

namespace {

// Builds the GameWnd component from the loaded package and constructs the four managers over its
// children, so that the names are looked up on the real component. The package keeps a list of
// names it could not find, and after the last lookup that list must be empty.
TEST(ManagerNamesTest, TheGameScreenHasWhatTheManagersAskFor) {
  ASSERT_NE(testsupport::LoadGamePackage(), nullptr);
  std::unique_ptr<gui::GObject> made = gui::UIPackage::CreateObject("Game", "GameWnd");
  gui::GComponent* wnd = made->AsCom();
  ASSERT_NE(wnd, nullptr);
  gui::GComponent* boxs = wnd->GetCom("boxs");
  ScoreMgr score(wnd->GetProgress("star_jdt"), wnd->GetTextField("title_lv"),
                 wnd->GetTextField("title_tt"), wnd->GetTextField("title_100ball"));
  ScorePraise praise(wnd->GetCom("effectRoot")->GetCom("good"));
  SpeedMgr speed(wnd->GetTextField("speedLab"), wnd->GetTransition("AddSpeed"));
  WarringMgr warning(boxs);
  // The returned transitions are dropped on purpose: the lookup itself is the check, because a
  // name not found shows up in MissingNames below.
  for (const char* wall : {"0", "1", "2", "3"}) boxs->GetCom(wall)->GetTransition("show");
  std::string missing;
  for (const std::string& line : gui::UIPackage::MissingNames()) missing += line + "\n";
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty()) << missing;
}

}  // namespace
