// Every rewarded video watched to the end counts for the video tasks (10 and 11, daily 102),
// whichever window showed it; one not watched to the end counts for nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "progress/device_clock.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "progress/time_mgr.h"
#include "tests/support/game_interface.h"
#include "tests/support/test_util.h"
#include "ui/shop_wnd.h"
#include "ui/ui_utils.h"
#include "ui/zhuan_pan_wnd.h"
#include "ui_framework/screen_links.h"

namespace {

using testsupport::Click;

// Plays rewarded videos from two windows and compares task progress before and after each one. The
// fixture holds the clock at one local noon and builds the timers, the profile and the tasks in
// that order. It also replaces the video links, so a click on a video button is answered from the
// `watched` flag. The test sets that flag, clicks, and reads the counters through `Progress`.
class VideoTasks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testsupport::StartGameInterface(), nullptr);
    ZhuanPanWnd::Reset();
    DeviceClock::Set([] { return testsupport::LocalNoon(2026, 12, 5); });
    timers = std::make_unique<TimeMgr>(0.0);
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    tasks = std::make_unique<TaskMgr>(
        TaskMgr::LoadDefinitions(std::string(NINEFOLD_SOURCE_DIR) + "/assets"));
    ScreenLinks& links = ScreenLinks::inst();
    links.CanLookVideo = [] { return true; };
    // Answers inside the call, so progress can be read right after the click, with no frames to
    // run.
    links.OnShowVideos = [this](ScreenLinks::Done done) { done(watched); };
  }
  // Windows go first, then tasks, profile and timers in the reverse of their creation, all before
  // the clock override is cleared and the packages are unloaded.
  void TearDown() override {
    ShopWnd::DropHeld();
    ZhuanPanWnd::Reset();
    gui::GRoot::inst().Reset();
    UIUtils::ForgetFlights();
    tasks.reset();
    profile.reset();
    timers.reset();
    DeviceClock::Set({});
    testsupport::UnloadPackages();
  }
  int Progress(int id) { return tasks->GetStatus(id)._Parms; }

  bool watched = true;
  std::unique_ptr<TimeMgr> timers;
  std::unique_ptr<MyData> profile;
  std::unique_ptr<TaskMgr> tasks;
};

TEST_F(VideoTasks, EveryVideoWatchedToTheEndCounts) {
  // Declared outside the cases because `open` fills these in and `watch` uses them later, both by
  // reference.
  std::unique_ptr<ShopWnd> shop;
  gui::GComponent* wheel = nullptr;
  struct Case {
    const char* video;
    std::function<void()> open;   // brings the video's button up
    std::function<void()> watch;  // its click
  };
  const Case cases[] = {
      {"the shop's free coins",
       [&] { shop = std::make_unique<ShopWnd>(3, ShopWnd::kFreeCoinsPage); },
       [&] { Click(shop->Wnd->GetCom("shopPanel")->GetButton("freePanel")); }},
      {"the wheel's video spin",
       [&] {
         ZhuanPanWnd::UpdateTime(0);
         ASSERT_NE(ZhuanPanWnd::_inst, nullptr);
         wheel = ZhuanPanWnd::_inst->Wnd->GetCom("panel");
         Click(wheel->GetChild("SpinBtn"));  // the free spin first: the video spin follows it
         // The video button can be used only once the disc has stopped, so frames of 0.016 s run
         // until 2.5 s past the turn time.
         for (float t = 0; t < ZhuanPanWnd::kTurnSeconds + 2.5f; t += 0.016f) {
           gui::GRoot::inst().Advance(0.016f);
         }
       },
       [&] { Click(wheel->GetChild("LookSpinBtn")); }},
  };
  for (const Case& c : cases) {
    c.open();
    // The unwatched pass comes first: it leaves the wheel's video spin on offer, while a watched
    // one uses it up.
    for (bool toTheEnd : {false, true}) {
      watched = toTheEnd;
      // Read afresh on each pass, since counts carry over: a task at 0 stays 0 after the shop's
      // unwatched video, reaches 1 after the watched one, and the wheel then starts from 1.
      const int before[] = {Progress(10), Progress(11), Progress(102)};
      c.watch();
      const int step = toTheEnd ? 1 : 0;
      EXPECT_EQ(Progress(10), before[0] + step) << c.video << " watched " << toTheEnd;
      EXPECT_EQ(Progress(11), before[1] + step) << c.video << " watched " << toTheEnd;
      EXPECT_EQ(Progress(102), before[2] + step) << c.video << " watched " << toTheEnd;
    }
  }
  shop.reset();
}

}  // namespace
