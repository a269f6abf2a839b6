// The lucky wheel on the game's own package: once a local day (kept across a restart, not
// given again with the clock set back), the sectors and their prizes, the prize paid once and
// before the turn ends, the video spin only for a video watched to the end.
#include "ui/zhuan_pan_wnd.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "engine/settings_store.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "progress/device_clock.h"
#include "progress/my_data.h"
#include "progress/time_mgr.h"
#include "tests/support/game_interface.h"
#include "tests/support/test_util.h"
#include "ui/ui_utils.h"
#include "ui_framework/screen_links.h"

namespace {

using testsupport::Click;

using testsupport::LocalNoon;

// Runs the daily wheel under a device clock that the tests move by hand through now. Check asks
// the wheel to open if a free spin is due, the buttons are then clicked in its panel, and Seconds
// lets the disc turn. Restart drops the window and loads a new profile from the same store, which
// is how the tests tell what was saved from what was merely in memory. The prize is not known
// beforehand, so Wealth adds up whatever a sector can give.
class Wheel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testsupport::StartGameInterface(), nullptr);
    ZhuanPanWnd::Reset();
    now = LocalNoon(2026, 12, 5);
    // The clock reads now at each call, so changing now is enough to move the date.
    DeviceClock::Set([this] { return now; });
    timers = std::make_unique<TimeMgr>(0.0);
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    ScreenLinks& links = ScreenLinks::inst();
    links.CanLookVideo = [this] { return videoReady; };
    links.OnShowVideos = [this](ScreenLinks::Done done) {
      ++videos;
      done(videoWatched);
    };
    links.AddBallOnReward = [this] { ++bonusOffers; };
  }
  void TearDown() override {
    ZhuanPanWnd::Reset();
    gui::GRoot::inst().Reset();
    UIUtils::ForgetFlights();
    profile.reset();
    timers.reset();
    // Drops the lambda that captures this fixture, as the next line does for the links.
    DeviceClock::Set({});
    ScreenLinks::inst() = ScreenLinks::Defaults();
    testsupport::UnloadPackages();
  }
  // A new run of the game on the same store.
  void Restart() {
    ZhuanPanWnd::Reset();
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
  }
  // Tells whether a wheel is open after the check, so it answers for a new opening just when none
  // was open before, as after Restart.
  bool Check() {
    ZhuanPanWnd::UpdateTime(0);
    return ZhuanPanWnd::_inst != nullptr;
  }
  void Seconds(float s) {
    for (float t = 0; t < s; t += 0.016f) gui::GRoot::inst().Advance(0.016f);
  }
  // Needs an open wheel, since it goes through ZhuanPanWnd::_inst without a check.
  gui::GObject* Button(const char* name) const {
    return ZhuanPanWnd::_inst->Wnd->GetCom("panel")->GetChild(name);
  }
  // An item prize raises this sum by 1 and a coin prize by its amount, so one number covers all
  // six sectors.
  long long Wealth() const {
    return profile->_Coin() + profile->TaotaoNum() + profile->BomNum() + profile->OneLineNum();
  }

  std::int64_t now = 0;
  std::unique_ptr<TimeMgr> timers;
  std::unique_ptr<MyData> profile;
  bool videoReady = true;
  bool videoWatched = true;
  int videos = 0;
  int bonusOffers = 0;
};

TEST_F(Wheel, SectorsAndPrizesFollowTheFinalRotation) {
  struct Case {
    float rotation;
    int sector;
  };
  // Sectors are 60 degrees wide and whole turns are dropped: 2580 is seven turns plus 60, so
  // sector 1, and -1 counts as 359, so sector 5.
  for (const Case c : {Case{2580, 1}, {2879, 5}, {0, 0}, {59.9f, 0}, {60, 1}, {300, 5}, {-1, 5}}) {
    EXPECT_EQ(ZhuanPanWnd::SectorOf(c.rotation), c.sector) << c.rotation;
  }
  const int coins = profile->_Coin();
  const int shields = profile->TaotaoNum(), bombs = profile->BomNum();
  const int rows = profile->OneLineNum();
  // Three sectors give coins, 75 + 100 + 200 = 375, and the other three give one item each.
  for (int s = 0; s < 6; ++s) ZhuanPanWnd::Grant(s);
  EXPECT_EQ(profile->_Coin(), coins + 375);
  EXPECT_EQ(profile->TaotaoNum(), shields + 1);
  EXPECT_EQ(profile->BomNum(), bombs + 1);
  EXPECT_EQ(profile->OneLineNum(), rows + 1);
}

TEST_F(Wheel, OnceADayAcrossRestartsAndNotAgainWithTheClockSetBack) {
  ASSERT_TRUE(Check()) << "first check ever opens the wheel";
  Click(Button("SpinBtn"));
  // The day is stored by the spin, not by the opening of the wheel.
  EXPECT_EQ(engine::SettingsStore::inst().GetInt(ZhuanPanWnd::kDayKey, 0), ZhuanPanWnd::Today());
  EXPECT_GT(ZhuanPanWnd::NextFreeSpin(), 0);
  Restart();
  EXPECT_FALSE(Check()) << "same day";
  // The stored day is now later than today, and a day that merely differs must not count as a new
  // one.
  now -= 86400;
  Restart();
  EXPECT_FALSE(Check()) << "clock set back a day";
  // Two days on from the set-back date is the day after the first spin.
  now += 2 * 86400;
  Restart();
  EXPECT_EQ(ZhuanPanWnd::NextFreeSpin(), 0);
  EXPECT_TRUE(Check()) << "next local day";
}

// A wheel day stored under a clock set far forward counts as yesterday once (with one error
// line), instead of hiding the wheel until that date comes.
TEST_F(Wheel, ADayStoredFarAheadCountsAsYesterdayOnce) {
  engine::SettingsStore::inst().SetInt(ZhuanPanWnd::kDayKey, ZhuanPanWnd::Today() + 400);
  testsupport::ErrorLines errors;
  EXPECT_TRUE(Check());
  Click(Button("SpinBtn"));
  EXPECT_EQ(engine::SettingsStore::inst().GetInt(ZhuanPanWnd::kDayKey, 0), ZhuanPanWnd::Today());
  Restart();
  EXPECT_FALSE(Check()) << "the same day again";
  EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(Wheel, OnceTheFreeSpinIsSpentTheWheelCountsDownToTheNextOne) {
  ASSERT_TRUE(Check());
  gui::GObject* line = Button("nextTime");
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->visible()) << "the free spin is still to be had";
  Click(Button("SpinBtn"));
  // Spun at local noon: the next local day begins in twelve hours.
  EXPECT_TRUE(line->visible());
  EXPECT_EQ(line->text(), "Next free spin in 12:00:00");
  now += 3661;
  // The label is refreshed from a timer, so moving now needs a dispatch to show: 43200 - 3661 =
  // 39539 s, or 10:58:59.
  timers->Dispatch(1000.0);
  EXPECT_EQ(line->text(), "Next free spin in 10:58:59");
  EXPECT_EQ(ZhuanPanWnd::NextSpinText(59), "Next free spin in 00:00:59");
}

TEST_F(Wheel, AKillBeforeTheFreeSpinOffersTheWheelAgain) {
  ASSERT_TRUE(Check());
  Restart();  // killed with the wheel open, nothing spun
  // No day was stored, because the wheel had been opened but not spun.
  EXPECT_TRUE(Check());
}

TEST_F(Wheel, ThePrizeIsPaidOnceWhenTheSpinStartsAndTheNextSpinStartsWhereItStopped) {
  ASSERT_TRUE(Check());
  ZhuanPanWnd& wnd = *ZhuanPanWnd::_inst;
  const long long before = Wealth();
  Click(Button("SpinBtn"));
  Click(Button("SpinBtn"));  // a double click during the turn
  EXPECT_FALSE(Button("SpinBtn")->enabled()) << "shown out of use while the disc turns";
  const long long paid = Wealth() - before;
  // A single prize is 1 for an item or one of the three coin amounts; the sector itself is left
  // open.
  EXPECT_TRUE(paid == 1 || paid == 75 || paid == 100 || paid == 200) << paid;
  {
    // A second profile reads the same store while the disc is still turning, so it sees just what
    // has been saved by then.
    MyData restarted(0.0);  // killed during the turn: the prize is already stored
    restarted._Start();
    EXPECT_EQ(
        restarted._Coin() + restarted.TaotaoNum() + restarted.BomNum() + restarted.OneLineNum(),
        before + paid);
  }
  // The temporary profile leaves the static inst off the fixture's one, so it is put back before
  // the gui runs on and the wheel pays again.
  MyData::inst = profile.get();

  Seconds(ZhuanPanWnd::kTurnSeconds + 2.5f);
  // The end of the turn and the flight of the prize must not pay a second time.
  EXPECT_EQ(Wealth(), before + paid);
  EXPECT_FALSE(wnd.Spinning());
  const float stopped = wnd.Disc()->rotation();
  // The stopped disc is brought back into one turn, and the next spin sets out from that angle.
  EXPECT_GE(stopped, 0.0f);
  EXPECT_LT(stopped, 360.0f);
  EXPECT_TRUE(Button("LookSpinBtn")->visible());
  EXPECT_TRUE(Button("LookSpinBtn")->enabled());

  // The video spin, unwatched: nothing; watched: one more prize, from where the disc stopped.
  videoWatched = false;
  // An unwatched video does not use up the video spin: the same button works again below.
  Click(Button("LookSpinBtn"));
  EXPECT_FALSE(wnd.Spinning());
  EXPECT_EQ(Wealth(), before + paid);
  videoWatched = true;
  Click(Button("LookSpinBtn"));
  EXPECT_TRUE(wnd.Spinning());
  EXPECT_FALSE(Button("LookSpinBtn")->enabled());
  EXPECT_GT(Wealth(), before + paid);
  Seconds(0.5f);
  // Half a second into the turn the angle is already past the old stop, so the disc did not jump
  // back to zero.
  EXPECT_GT(wnd.Disc()->rotation(), stopped);
  Seconds(ZhuanPanWnd::kTurnSeconds + 2.5f);
  // One video spin is all there is; after it the close button remains.
  EXPECT_FALSE(Button("LookSpinBtn")->visible());
  EXPECT_TRUE(Button("CloseBtn")->visible());
  Click(Button("CloseBtn"));
  // A second click while the window closes must not bring up the bonus offer twice.
  Click(Button("CloseBtn"));
  Seconds(1.0f);
  EXPECT_EQ(bonusOffers, 1);
}

}  // namespace
