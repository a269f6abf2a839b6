// `--window NAME`: the run shows only that window of the package.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/run.h"
#include "engine/canvas.h"
#include "engine/headless_backend.h"
#include "engine/input.h"
#include "engine/settings_store.h"
#include "gui/ui_package.h"
#include "tests/support/test_util.h"
#include "ui/global_wnd.h"

namespace {

TEST(WindowPreview, OnlyTheNamedWindowIsDrawn) {
  testsupport::TempDir dir;
  engine::HeadlessBackend backend;
  AppOptions options;
  options.headless = true;
  options.maxTicks = 30;
  options.dataDir = dir.File("data");
  options.window = "GoldPanel";
  gui::UIPackage::ClearMissingNames();
  ASSERT_EQ(RunApp(options, &backend), 0);
  engine::Canvas* frame = backend.LastFrame();
  ASSERT_NE(frame, nullptr);
  // A plain background where the overlay is transparent, the coin counter where it sits.
  const std::uint32_t background = frame->PixelAt(320, 600);
  EXPECT_EQ(background, 0xff101010u);
  auto coin = GlobalWnd::gold_pos;
  EXPECT_NE(frame->PixelAt(static_cast<int>(coin.x), static_cast<int>(coin.y)), background);
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty());

  // A touch sent headless reaches the button under it: the coin counter opens a shop.
  static int shops = 0;
  GlobalWnd::links.openShop = [] { ++shops; };
  backend.InjectTouch({0, engine::TouchPhase::Began, coin});
  backend.InjectTouch({0, engine::TouchPhase::Ended, coin});
  ASSERT_EQ(RunApp(options, &backend), 0);
  EXPECT_EQ(shops, 1);
  GlobalWnd::links.openShop = nullptr;

  // An unknown name is logged once and the run goes on.
  options.window = "NoSuchWnd";
  testsupport::ErrorLines errors;
  EXPECT_EQ(RunApp(options, &backend), 0);
  int lines = 0;
  for (const std::string& e : errors.lines) lines += e.find("NoSuchWnd") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace

// Windows that show themselves through an effect ending faded out are drawn half-way through
// it, not as the empty picture they are before and after.
TEST(WindowPreview, WindowsShownByAnEffectAreDrawnMidWay) {
  for (const char* name : {"SplashWnd", "TipWnd"}) {
    testsupport::TempDir dir;
    engine::HeadlessBackend backend;
    AppOptions options;
    options.headless = true;
    options.maxTicks = 30;
    options.dataDir = dir.File("data");
    options.window = name;
    ASSERT_EQ(RunApp(options, &backend), 0) << name;
    engine::Canvas* frame = backend.LastFrame();
    ASSERT_NE(frame, nullptr) << name;
    int drawn = 0;
    for (int y = 0; y < 1136; y += 8) {
      for (int x = 0; x < 640; x += 8) drawn += frame->PixelAt(x, y) != 0xff101010u;
    }
    EXPECT_GT(drawn, 100) << name << " drew only the background";
  }
}

// A preview shows a window as it stands and keeps nothing: the player's store (here with
// 4,321 coins) has no key more or less afterwards, so no later start takes it for an absence.
TEST(WindowPreview, APreviewNeverWritesTheStore) {
  for (const char* name : {"MainWnd", "GoldPanel"}) {
    SCOPED_TRACE(name);
    testsupport::TempDir dir;
    const std::string data = dir.File("data");
    std::filesystem::create_directories(data);
    const std::string store = data + "/settings.db";
    engine::SettingsStore::Open(store)->SetInt("Coin", 4321);
    engine::HeadlessBackend backend;
    AppOptions options;
    options.headless = true;
    options.maxTicks = 120;
    options.dataDir = data;
    options.window = name;
    ASSERT_EQ(RunApp(options, &backend), 0);
    auto after = engine::SettingsStore::Open(store);
    EXPECT_EQ(after->GetInt("Coin"), 4321);
    for (const char* key : {"LastTime", "OffLineDue", "_Login", "ISFirst", "Task"}) {
      EXPECT_FALSE(after->HasKey(key)) << key;
    }
  }
}
