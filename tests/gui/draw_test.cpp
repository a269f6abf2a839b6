// Drawing the root: layers in order, and a frame in which nothing changed reuses the cache.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/canvas.h"
#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "tests/gui/gui_fixture.h"

namespace {

using guitest::GuiTest;

TEST_F(GuiTest, AnUnchangedFrameReusesTheCacheAndStillShowsThePicture) {
  gui::GComponent* dlg = Open("Dialog");
  auto canvas = engine::Canvas::Create(640, 1136);
  gui::GRoot& root = gui::GRoot::inst();
  EXPECT_TRUE(root.Draw(*canvas));
  const std::uint32_t okPixel = canvas->PixelAt(270, 530);  // inside the "ok" button
  EXPECT_EQ(okPixel >> 24, 0xffu);

  // The next frame draws nothing anew but composites the same picture over a cleared canvas.
  canvas->Clear(engine::Color::Transparent());
  EXPECT_FALSE(root.Draw(*canvas));
  EXPECT_EQ(canvas->PixelAt(270, 530), okPixel);

  // A change redraws; where the interface is transparent the canvas below shows through.
  dlg->GetChild("close_panel")->SetVisible(false);
  canvas->Clear(engine::Color::Hex(0x0000ff));
  EXPECT_TRUE(root.Draw(*canvas));
  EXPECT_EQ(canvas->PixelAt(20, 1000), 0xff0000ffu);
  EXPECT_EQ(canvas->PixelAt(270, 530), okPixel);
}

TEST_F(GuiTest, LayersDrawInTheirOrderAndCanBeSwitchedOff) {
  gui::GComponent* dlg = Open("Dialog");
  gui::GObject* ok = dlg->GetChild("ok");
  gui::GObject* label = dlg->GetChild("close_panel");
  auto canvas = engine::Canvas::Create(640, 1136);
  gui::GRoot& root = gui::GRoot::inst();
  root.Draw(*canvas);
  const std::uint32_t normal = canvas->PixelAt(270, 530);
  // The panel on layer 8 is drawn after layer 5, over the button.
  label->SetLayer(8);
  root.Draw(*canvas);
  EXPECT_NE(canvas->PixelAt(270, 530), normal);
  root.SetLayerEnabled(8, false);
  root.Draw(*canvas);
  EXPECT_NE(canvas->PixelAt(20, 1000) >> 24, 0x80u);  // the panel is gone
  // A touch on a disabled layer passes to the layers below.
  int clicks = 0;
  ok->onClick.Add([&](gui::EventContext&) { ++clicks; });
  Tap({300, 530});
  EXPECT_EQ(clicks, 1);
}

// A live object (the board) changes on most frames: the root keeps the interface under it and
// over it as pictures, and a frame in which only the live object changed draws that alone,
// showing what a whole redraw would show.
TEST_F(GuiTest, ALiveObjectIsDrawnAloneBetweenThePicturesOfTheRest) {
  struct Box : gui::GObject {
    engine::Color color;
    float x = 0;
    int draws = 0;
    void DrawSelf(gui::DrawContext& dc) override {
      ++draws;
      dc.canvas.FillRect(x, 0, 50, 50, color);
    }
  };
  gui::GRoot& root = gui::GRoot::inst();
  auto add = [&](engine::Color color, float x) {
    auto box = std::make_unique<Box>();
    box->color = color;
    box->x = x;
    return static_cast<Box*>(root.AddChild(std::move(box)));
  };
  Box* under = add(engine::Color::Hex(0x2040a0), 0);
  Box* live = add(engine::Color::Hex(0xff8000), 20);
  Box* over = add(engine::Color::Hex(0xffffff, 0.5f), 40);
  live->SetLive(true);
  auto canvas = engine::Canvas::Create(120, 60);
  auto frame = [&] {
    canvas->Clear(engine::Color::Black());
    const bool drawn = root.Draw(*canvas);
    return std::make_pair(drawn, std::vector<std::uint8_t>(
                                     canvas->Pixels(), canvas->Pixels() + canvas->Stride() * 60));
  };
  auto wholeRedraw = [&] {
    live->SetLive(false);
    auto [drawn, bytes] = frame();
    live->SetLive(true);
    frame();  // the pictures of the rest again
    return bytes;
  };
  frame();
  for (float x : {30.0f, 45.0f, 60.0f}) {
    SCOPED_TRACE(x);
    const int underDraws = under->draws, overDraws = over->draws, liveDraws = live->draws;
    live->x = x;
    gui::MarkLiveDirty();
    auto [drawn, bytes] = frame();
    EXPECT_TRUE(drawn);
    EXPECT_EQ(live->draws, liveDraws + 1);
    EXPECT_EQ(under->draws, underDraws) << "the interface under the live object is kept";
    EXPECT_EQ(over->draws, overDraws) << "and the one over it";
    EXPECT_EQ(bytes, wholeRedraw());
  }
  // Anything else changing draws the rest again.
  const int overDraws = over->draws;
  over->SetAlpha(0.5f);
  frame();
  EXPECT_EQ(over->draws, overDraws + 1);
  // A hidden live object leaves one picture of everything.
  live->SetVisible(false);
  const int liveDraws = live->draws;
  frame();
  gui::MarkLiveDirty();
  frame();
  EXPECT_EQ(live->draws, liveDraws);
}

}  // namespace
