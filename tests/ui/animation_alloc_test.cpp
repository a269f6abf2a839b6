// A window that is only animating costs no heap allocation per frame once warm.
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "gui/gcomponent.h"
#include "gui/transition.h"
#include "gui/widgets.h"
#include "tests/support/alloc_counter.h"
#include "tests/ui/ui_fixture.h"

namespace {

using uitest::TestWnd;
using uitest::UiTest;

TEST_F(UiTest, AnAnimatingWindowAllocatesNothingPerFrame) {
  TestWnd dlg("Dlg");
  // The dialog slides in over and over; its label's text stays.
  dlg.Wnd->GetTransition("left_in")->Play(nullptr, -1);
  auto canvas = engine::Canvas::Create(640, 1136);
  gui::GRoot& root = gui::GRoot::inst();
  auto frame = [&] {
    root.Advance(0.016f);
    EXPECT_TRUE(root.Draw(*canvas));  // it moved: drawn anew every frame
  };
  for (int i = 0; i < 5; ++i) frame();
  testsupport::AllocationScope scope;
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
