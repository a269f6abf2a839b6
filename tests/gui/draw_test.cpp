// Drawing the root: layers in order, and a frame in which nothing changed reuses the cache.
#include <gtest/gtest.h>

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

}  // namespace
