#include <gtest/gtest.h>

#include <vector>

#include "engine/input.h"
#include "engine/screen.h"

namespace {

using engine::Input;
using engine::Screen;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

TEST(Screen, DesignAreaIsScaledAndCentredInTheUsableArea) {
  struct Case {
    int w, h, notch;
    float scale;
    Vector2 offset;  // pixel position of the design origin
  };
  const Case cases[] = {
      {640, 1136, 0, 1.0f, {0, 0}},
      {1280, 1136, 0, 1.0f, {320, 0}},   // wide window: bars left and right
      {320, 1136, 0, 0.5f, {0, 284}},    // narrow window: bars above and below
      {640, 1336, 100, 1.0f, {0, 150}},  // notch: centred below it
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.SetSize(c.w, c.h);
    screen.SetNotchHeight(c.notch);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FLOAT_EQ(screen.ContentScale(), c.scale);
    EXPECT_FLOAT_EQ(screen.DesignOffset().x, c.offset.x);
    EXPECT_FLOAT_EQ(screen.DesignOffset().y, c.offset.y);
    EXPECT_EQ(screen.SafeArea(), (engine::PixelRect{0, c.notch, c.w, c.h - c.notch}));
    // A pixel maps to design units and back.
    Vector2 design = screen.ToDesign({100.0f, 700.0f});
    Vector2 back = screen.ToPixel(design);
    EXPECT_NEAR(back.x, 100.0f, 1e-3f);
    EXPECT_NEAR(back.y, 700.0f, 1e-3f);
    // The interface root counts from the window's corner in the same units.
    Vector2 root = screen.DesignToInterface(design);
    EXPECT_NEAR(root.x * c.scale, 100.0f, 1e-3f);
    EXPECT_NEAR(root.y * c.scale, 700.0f, 1e-3f);
  }
}

TEST(Screen, DesignCornersLandOnTheScaledArea) {
  Screen screen;
  screen.SetSize(1280, 2272);  // twice the design
  EXPECT_EQ(screen.ToDesign({0, 0}), (Vector2{0, 0}));
  EXPECT_EQ(screen.ToDesign({1280, 2272}), (Vector2{640, 1136}));
}

TEST(Screen, NotchIsClampedToTheWindow) {
  Screen screen;
  screen.SetSize(100, 200);
  screen.SetNotchHeight(-5);
  EXPECT_EQ(screen.NotchHeight(), 0);
  screen.SetNotchHeight(500);
  EXPECT_EQ(screen.NotchHeight(), 199);
  EXPECT_EQ(screen.UsableHeight(), 1);
}

TEST(Screen, ABottomStripTakesItsShareAndTheDesignFitsAboveIt) {
  Screen screen;
  screen.SetSize(640, 1196);
  screen.SetBottomStrip(60.0f);
  EXPECT_FLOAT_EQ(screen.ContentScale(), 1.0f);
  EXPECT_EQ(screen.BottomStripHeight(), 60);
  EXPECT_EQ(screen.UsableHeight(), 1136);
  EXPECT_EQ(screen.ToPixel({0, 1136}), (Vector2{0, 1136}));  // the design ends where it starts
  // A window of the design's own size shrinks the design to leave the strip room.
  screen.SetSize(640, 1136);
  EXPECT_LT(screen.ContentScale(), 1.0f);
  EXPECT_EQ(screen.UsableHeight() + screen.BottomStripHeight(), 1136);
  EXPECT_LE(screen.ToPixel({0, 1136}).y, static_cast<float>(screen.UsableHeight()) + 0.5f);
  screen.SetBottomStrip(0.0f);
  EXPECT_EQ(screen.BottomStripHeight(), 0);
  EXPECT_FLOAT_EQ(screen.ContentScale(), 1.0f);
}

class Recorder : public engine::TouchListener {
 public:
  explicit Recorder(Input* input = nullptr) : input_(input) {}
  void OnTouch(const Touch& t) override {
    seen.push_back(t);
    // Touches queued while dispatching wait for the next dispatch.
    if (input_ != nullptr) input_->Push({1, TouchPhase::Began, {9, 9}});
  }
  std::vector<Touch> seen;

 private:
  Input* input_;
};

TEST(Input, TouchesArriveInOrderOnce) {
  Input input;
  input.Push({0, TouchPhase::Began, {1, 2}});
  EXPECT_TRUE(input.IsDown());
  input.Push({0, TouchPhase::Moved, {3, 4}});
  input.Push({0, TouchPhase::Ended, {5, 6}});
  EXPECT_FALSE(input.IsDown());
  EXPECT_EQ(input.Position(), (Vector2{5, 6}));

  Recorder rec(&input);
  input.Dispatch(&rec);
  ASSERT_EQ(rec.seen.size(), 3u);
  EXPECT_EQ(rec.seen[1], (Touch{0, TouchPhase::Moved, {3, 4}}));
  ASSERT_EQ(input.Pending().size(), 3u);  // the three pushed during the dispatch
  EXPECT_EQ(input.Pending()[0].finger, 1);
  input.Dispatch(nullptr);
  EXPECT_TRUE(input.Pending().empty());
}

TEST(Input, FullQueueMergesMovesAndCountsLosses) {
  Input input;
  input.Push({0, TouchPhase::Began, {0, 0}});
  for (int i = 1; i < Input::kCapacity; ++i) input.Push({0, TouchPhase::Moved, {float(i), 0}});
  ASSERT_EQ(input.Pending().size(), static_cast<std::size_t>(Input::kCapacity));
  input.Push({0, TouchPhase::Moved, {500, 0}});  // replaces the last move
  EXPECT_EQ(input.Pending().back().position, (Vector2{500, 0}));
  EXPECT_EQ(input.Dropped(), 0);
  input.Push({0, TouchPhase::Ended, {501, 0}});  // no room: lost, but the finger is up
  EXPECT_EQ(input.Dropped(), 1);
  EXPECT_FALSE(input.IsDown());
}

}  // namespace
