// Start-up of the interface: the splash plays "show", then the main screen and the overlay
// exist and the bootstrap's tick and frame reach them; the scene's end takes it all down.
#include "ui/interface_start.h"

#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/clock.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/settings_store.h"
#include "platform/sdk_utils.h"
#include "progress/device_clock.h"
#include "session/app_param.h"
#include "tests/ui/ui_fixture.h"
#include "ui/fix_wnd.h"
#include "ui/global_wnd.h"
#include "ui/main_wnd.h"

namespace {

class InterfaceStart : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The splash: a picture that fades in over 0.5 s.
    testsupport::WriteBytes(dir_.File("Game/20_splash.json"), R"({"components": {
      "SplashWnd": {"size": [640, 1136], "children": [
        {"type": "graph", "name": "bg", "size": [640, 1136], "fill": "#202040"}],
        "transitions": [{"name": "show", "items": [
          {"target": "bg", "prop": "alpha", "duration": 0.5, "from": 0, "to": 1}]}]},
      "MainWnd": {"size": [640, 1136]}}})");
    gui::UIPackage::RemoveAllPackages();
    engine::Clock::inst().Reset();
    engine::Screen::inst().Reset();
    engine::Screen::inst().SetSize(640, 1136);
    SDKUtils::SetBridge(std::make_unique<DesktopUtils>(0, 30));
    interface_start::SetPreview("");
    MainScript::links.interfaceStart = &interface_start::Start;
  }
  void TearDown() override {
    scene_.reset();
    SDKUtils::SetBridge(nullptr);
    MainScript::links.interfaceStart = nullptr;
    UiTest::TearDown();
  }
  // One tick and one frame of the program.
  void Step() {
    engine::Clock& clock = engine::Clock::inst();
    clock.BeginFrame(engine::Clock::kTickSeconds);
    clock.OnTick();
    scene_->Tick();
    scene_->Frame();
  }
  std::unique_ptr<engine::Scene> scene_;
};

TEST_F(InterfaceStart, SplashThenMainScreenAndOverlay) {
  // A player back after a minute: no offline reward over the main screen.
  engine::SettingsStore::inst().SetInt("LastTime", static_cast<int>(DeviceClock::Now() - 60));
  scene_ = std::make_unique<engine::Scene>();
  MainScript& script = scene_->CreateObject("main").AddComponent<MainScript>();
  ASSERT_TRUE(interface_start::Started());
  EXPECT_TRUE(interface_start::SplashPlaying());
  EXPECT_EQ(script.mainWnd, nullptr);
  EXPECT_EQ(gui::GRoot::inst().width(), AppParam::GUIBaseWidth());
  EXPECT_EQ(UIBase::offxy, MainScript::offxy);
  for (int i = 0; i < 20; ++i) Step();  // 0.32 s: still the splash
  EXPECT_TRUE(interface_start::SplashPlaying());
  EXPECT_EQ(script.mainWnd, nullptr);
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_FALSE(interface_start::SplashPlaying());
  ASSERT_NE(script.mainWnd, nullptr);
  ASSERT_NE(script.globalWnd, nullptr);
  EXPECT_EQ(MainWnd::inst->Wnd->resourceName(), "MainWnd");
  EXPECT_EQ(GlobalWnd::inst, script.globalWnd.get());
  // The splash is gone; the overlay is above the main screen.
  gui::GRoot& root = gui::GRoot::inst();
  ASSERT_EQ(root.numChildren(), 2);
  EXPECT_EQ(root.GetChildAt(1), GlobalWnd::inst->Wnd);

  // A question left open is one of the windows the interface holds by itself.
  bool answered = false;
  const std::weak_ptr<const int> question =
      FixWnd::Open([&answered](bool) { answered = true; }, "?", false)->LifeToken();

  // The end of the scene takes the windows down with it, the held ones too.
  scene_.reset();
  EXPECT_FALSE(interface_start::Started());
  EXPECT_EQ(root.numChildren(), 0);
  EXPECT_EQ(MainWnd::inst, nullptr);
  EXPECT_TRUE(question.expired()) << "the question outlived its interface";
  EXPECT_FALSE(answered);
}

TEST_F(InterfaceStart, AResizedWindowRefitsTheInterface) {
  scene_ = std::make_unique<engine::Scene>();
  scene_->CreateObject("main").AddComponent<MainScript>();
  for (int i = 0; i < 40; ++i) Step();
  ASSERT_NE(MainWnd::inst, nullptr);
  // Twice as tall in pixels, as wide as before: the scale stays 1, the root's height doubles
  // and the design area stands in its middle.
  engine::Screen::inst().SetSize(640, 2272);
  auto canvas = engine::Canvas::Create(640, 2272);
  interface_start::Draw(*canvas);
  gui::GRoot& root = gui::GRoot::inst();
  EXPECT_EQ(root.height(), 2272);
  EXPECT_EQ(UIBase::offxy, engine::Vector2(320, 1136));
  EXPECT_EQ(MainWnd::inst->Wnd->height(), 1136);
  EXPECT_EQ(MainWnd::inst->Wnd->LocalToGlobal({0, 0}), engine::Vector2(0, 568));
  // Twice as wide: the design area is centred across, not pinned to the left.
  engine::Screen::inst().SetSize(1280, 1136);
  canvas = engine::Canvas::Create(1280, 1136);
  interface_start::Draw(*canvas);
  EXPECT_EQ(root.width(), 1280);
  EXPECT_EQ(MainWnd::inst->Wnd->width(), 640);
  EXPECT_EQ(MainWnd::inst->Wnd->LocalToGlobal({0, 0}), engine::Vector2(320, 0));
  // Twice as large both ways: the scale doubles and the interface keeps its size in units.
  engine::Screen::inst().SetSize(1280, 2272);
  canvas = engine::Canvas::Create(1280, 2272);
  interface_start::Draw(*canvas);
  EXPECT_FLOAT_EQ(root.contentScale(), 2.0f);
  EXPECT_EQ(root.width(), 640);
  EXPECT_EQ(GlobalWnd::inst->Wnd->width(), 640);
}

TEST_F(InterfaceStart, APreviewShowsOnlyTheNamedWindow) {
  interface_start::SetPreview("GoldPanel");
  scene_ = std::make_unique<engine::Scene>();
  MainScript& script = scene_->CreateObject("main").AddComponent<MainScript>();
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_EQ(script.mainWnd, nullptr);
  ASSERT_EQ(gui::GRoot::inst().numChildren(), 1);
  EXPECT_EQ(gui::GRoot::inst().GetChildAt(0)->AsCom()->resourceName(), "GoldPanel");
  interface_start::SetPreview("");
}

}  // namespace
