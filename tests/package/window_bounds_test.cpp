// Every window of the program keeps the buttons a player can see inside the design area (all a
// tall screen shows, so a button reaching past it is cut off there), and no shown button lies
// over another one, where a tap would reach only the upper of the two.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/screen.h"
#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "progress/time_mgr.h"
#include "services/local_ad_network.h"
#include "tests/support/every_window.h"
#include "tests/support/game_interface.h"
#include "ui_framework/screen_links.h"

namespace {

// Calls fn for every shown button under `o`, but not for the parts of a button. Lists are left
// out: their items scroll and are clipped to the list.
void ForEachShownButton(gui::GObject* o, const std::function<void(gui::GButton&)>& fn) {
  if (o == nullptr || !o->IsShown() || o->AsList() != nullptr) return;
  if (gui::GButton* b = o->AsButton()) {
    fn(*b);
    return;
  }
  if (gui::GComponent* c = o->AsCom()) {
    for (int i = 0; i < c->numChildren(); ++i) ForEachShownButton(c->GetChildAt(i), fn);
  }
}

struct Box {
  std::string name;
  engine::Vector2 from, to;
};

bool Overlap(const Box& a, const Box& b) {
  return a.from.x < b.to.x - 0.5f && b.from.x < a.to.x - 0.5f && a.from.y < b.to.y - 0.5f &&
         b.from.y < a.to.y - 0.5f;
}

TEST(WindowBounds, ShownButtonsLieInsideTheDesignAreaAndApart) {
  ASSERT_NE(testsupport::StartGameInterface(), nullptr);
  TimeMgr timers(0.0);
  MyData profile(0.0);
  profile._Start();
  constexpr float kWidth = engine::Screen::kDesignWidth;
  constexpr float kHeight = engine::Screen::kDesignHeight;
  testsupport::ForEachWindow([&](UIBase& wnd) {
    testsupport::RunInterface(1.5f);  // opening effects played out
    std::vector<Box> boxes;
    ForEachShownButton(wnd.Wnd, [&](gui::GButton& b) {
      const engine::Vector2 from = b.LocalToGlobal({0, 0});
      const engine::Vector2 to = b.LocalToGlobal({b.width(), b.height()});
      boxes.push_back({b.name(), from, to});
      const std::string where = b.name() + " at " + std::to_string(from.x) + "," +
                                std::to_string(from.y) + " to " + std::to_string(to.x) + "," +
                                std::to_string(to.y);
      EXPECT_GE(from.x, -0.5f) << where;
      EXPECT_GE(from.y, -0.5f) << where;
      EXPECT_LE(to.x, kWidth + 0.5f) << where;
      EXPECT_LE(to.y, kHeight + 0.5f) << where;
    });
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t k = i + 1; k < boxes.size(); ++k) {
        EXPECT_FALSE(Overlap(boxes[i], boxes[k])) << boxes[i].name << " and " << boxes[k].name;
      }
    }
  });
}

// A window that asks for the large banner while it is open keeps everything it shows (but the
// dimmed backdrop) out of the banner's box: the banner is drawn over the interface.
TEST(WindowBounds, AWindowWithTheLargeBannerKeepsItsContentsClearOfIt) {
  ASSERT_NE(testsupport::StartGameInterface(), nullptr);
  TimeMgr timers(0.0);
  MyData profile(0.0);
  profile._Start();
  const services::LocalAdNetwork::Box banner = services::LocalAdNetwork::MediumRectangleBox();
  const Box bannerBox{"banner", {banner.x, banner.y}, {banner.x + banner.w, banner.y + banner.h}};
  bool bannerShown = false;
  std::vector<std::string> withBanner;
  auto watchBanner = [&] {
    bannerShown = false;
    ScreenLinks::inst().OnShowBigBanner = [&] { bannerShown = true; };
    ScreenLinks::inst().RemoveBigBanner = [&] { bannerShown = false; };
  };
  testsupport::ForEachWindow(
      [&](UIBase& wnd) {
        testsupport::RunInterface(1.5f);  // opening effects played out
        if (!bannerShown) return;
        withBanner.push_back(wnd.WndName());
        for (int i = 0; i < wnd.Wnd->numChildren(); ++i) {
          gui::GObject* child = wnd.Wnd->GetChildAt(i);
          if (!child->IsShown() || child == wnd.close_panel) continue;
          const Box box{child->name(), child->LocalToGlobal({0, 0}),
                        child->LocalToGlobal({child->width(), child->height()})};
          EXPECT_FALSE(Overlap(box, bannerBox))
              << box.name << " at " << box.from.x << "," << box.from.y << " to " << box.to.x << ","
              << box.to.y;
        }
      },
      watchBanner);
  // The windows known to show it were looked at.
  EXPECT_NE(std::find(withBanner.begin(), withBanner.end(), "ContinueWnd"), withBanner.end());
  EXPECT_NE(std::find(withBanner.begin(), withBanner.end(), "PauseWnd"), withBanner.end());
}

}  // namespace
