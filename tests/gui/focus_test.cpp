// The keys' focus over a window's buttons: which objects are stops, in what order, where the
// arrows go, and a press that acts as a tap.
#include "gui/focus.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "gui/groot.h"
#include "gui/widgets.h"
#include "tests/gui/gui_fixture.h"

namespace {

using gui::focus::Move;

class FocusTest : public guitest::GuiTest {
 protected:
  // A window with a grid of buttons:   a b
  //                                    c       (and a star that only shows, a hidden button
  //                                   d   e    and a dimmed closing area, none of them stops)
  void SetUp() override {
    GuiTest::SetUp();
    auto w = std::make_unique<gui::GComponent>();
    w->SetSize(640, 1136);
    window_ = static_cast<gui::GComponent*>(gui::GRoot::inst().AddChild(std::move(w)));
    auto* panel = Add("close_panel", 0, 0, 640, 1136, false);
    panel->onClick.Add([this](gui::EventContext&) { ++clicks_["close_panel"]; });
    Add("a", 100, 100);
    Add("b", 400, 110);
    Add("c", 200, 300);
    Add("d", 100, 500);
    Add("e", 450, 500);
    Add("star", 300, 700, 60, 60, /*listens=*/false);
    Add("hidden", 300, 800)->SetVisible(false);
  }
  gui::GObject* Add(const char* name, float x, float y, float w = 120, float h = 60,
                    bool listens = true) {
    auto b = std::make_unique<gui::GButton>();
    b->SetName(name);
    b->SetXY(x, y);
    b->SetSize(w, h);
    if (listens)
      b->onClick.Add([this, n = std::string(name)](gui::EventContext&) { ++clicks_[n]; });
    return window_->AddChild(std::move(b));
  }
  std::string Focused() {
    gui::GObject* o = gui::focus::Current(*window_);
    return o != nullptr ? o->name() : "";
  }

  gui::GComponent* window_ = nullptr;
  std::map<std::string, int> clicks_;
};

TEST_F(FocusTest, TabVisitsTheButtonsThatActInReadingOrderAndWraps) {
  std::string seen;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(gui::focus::Step(*window_, Move::Next));
    seen += Focused();
  }
  EXPECT_EQ(seen, "abcdea");
  gui::focus::Step(*window_, Move::Previous);
  EXPECT_EQ(Focused(), "e");
}

// Up and down go row by row, left and right along a row.
TEST_F(FocusTest, ArrowsGoToTheNearestButtonThatWay) {
  struct Case {
    const char* from;
    Move move;
    const char* to;
  } cases[] = {
      {"a", Move::Right, "b"},
      {"a", Move::Down, "c"},
      {"c", Move::Down, "d"},
      {"b", Move::Down, "c"},
      {"d", Move::Right, "e"},
      {"e", Move::Up, "c"},
      {"c", Move::Up, "a"},
      // Nothing that way: the neighbour in reading order, so every button stays reachable.
      {"e", Move::Right, "a"},
  };
  for (const Case& c : cases) {
    gui::focus::Set(*window_, window_->GetChild(c.from));
    gui::focus::Step(*window_, c.move);
    EXPECT_EQ(Focused(), c.to) << "from " << c.from;
  }
}

TEST_F(FocusTest, EnterPressesTheFocusedButtonOnceAndATouchHidesTheFocus) {
  EXPECT_FALSE(gui::focus::Press(*window_)) << "nothing is focused before a key moved it";
  gui::focus::Set(*window_, window_->GetChild("c"));
  EXPECT_TRUE(gui::focus::Press(*window_));
  EXPECT_EQ(clicks_["c"], 1);
  EXPECT_EQ(clicks_["close_panel"], 0) << "the press reached what lies under the button";
  gui::focus::Clear();
  EXPECT_EQ(Focused(), "");
  // A focused button that goes away takes the focus with it.
  gui::focus::Set(*window_, window_->GetChild("d"));
  window_->GetChild("d")->SetVisible(false);
  EXPECT_EQ(Focused(), "");
}

}  // namespace
