// The offers a player at the window gets at a level's start are windows over the game screen:
// a level started before the interface is up (the command line's --level) goes on without
// them instead of waiting for a window that cannot open.
#include <gtest/gtest.h>

#include "app/wiring.h"
#include "tests/play/play_fixture.h"
#include "ui_framework/screen_links.h"

namespace playtest {
namespace {

class LevelOffers : public PlayFixture {};

TEST_F(LevelOffers, ALevelStartedWithoutTheInterfacePlaysWithoutItsOffers) {
  WirePlayerOffers();
  ScreenLinks::inst().CanLookVideo = [] { return true; };
  std::vector<LvUnit> levels(10, LevelFromText({". . . . 5 . . . ."}));
  SetLevels(levels, std::vector<std::uint8_t>(10, 3));
  profile->Set_OpenMaxLevel(10);
  // Level 3 once won with one star: the score video would be asked.
  profile->_Level = 3;
  profile->_Star2 = 100;
  profile->_Star3 = 200;
  profile->_Lv_Score = 50;
  profile->OverGame();
  ASSERT_FALSE(wnd->IsOpen());
  // Level 10 brings the ball gift, level 3 the score video.
  for (int level : {10, 3}) {
    SCOPED_TRACE(level);
    EXPECT_TRUE(StartLevel(level)) << "the level waits for a window that is not there";
  }
  GameWnd::links = {};
  ScreenLinks::inst() = ScreenLinks::Defaults();
}

}  // namespace
}  // namespace playtest
