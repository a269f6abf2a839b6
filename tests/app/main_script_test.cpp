/*
 * Starts MainScript on a fresh scene with a chosen screen, notch and platform version, then checks
 * what the start stored and measured and where later ticks and frames go. The fixture backs the
 * settings with a real file, so reopening that file stands for a new launch of the program. Fake
 * windows write their calls to one log, which shows both the calls and their order. Time moves
 * only when a test drives the clock, so the online minutes can be checked to the tick.
 */
#include "session/main_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/screen.h"
#include "engine/settings_store.h"
#include "platform/sdk_utils.h"
#include "session/app_param.h"
#include "tests/support/alloc_counter.h"

namespace {

namespace fs = std::filesystem;

// The clock, screen, bridge, settings store and AppParam sizes are shared by the whole process, so
// SetUp and TearDown must put back whatever a test changes in them.
class Bootstrap : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart. Tests within one process
    // reuse the name, hence the removal before the directory is created.
    dir_ = fs::temp_directory_path() / ("ninefold_boot_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    OpenStore();
    engine::Clock::inst().Reset();
    engine::Screen::inst().Reset();
    AppParam::ScreenWidth = AppParam::ScreenHeight = AppParam::FitHeight = 0;
  }
  void TearDown() override {
    // The script goes first, while the bridge and the store it was started with are still in
    // place.
    scene_.reset();
    SDKUtils::SetBridge(nullptr);
    MainScript::links.onlineCredit = nullptr;
    // Swaps the file store for one in memory before the directory holding the file is deleted.
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    fs::remove_all(dir_);
  }
  // (Re)opens the store file, as a new launch of the program does.
  void OpenStore() {
    engine::SettingsStore::SetInstance(
        engine::SettingsStore::Open((dir_ / "settings.db").string()));
  }
  // Starts a script on a screen of w x h pixels with a notch, through the desktop bridge.
  // The script lives on the root object of a fresh scene, as in the program.
  MainScript* Launch(int w, int h, int notch = 0, int version = 30) {
    // The old scene is dropped before the new one is built, so two scripts never live at once. The
    // screen size and the bridge must be set before AddComponent, because the script has already
    // started when it returns. The scene owns the returned script, which is valid until the next
    // Launch or reset.
    scene_.reset();
    engine::Screen::inst().SetSize(w, h);
    SDKUtils::SetBridge(std::make_unique<DesktopUtils>(notch, version));
    scene_ = std::make_unique<engine::Scene>();
    return &scene_->CreateObject("main").AddComponent<MainScript>();
  }
  // Runs n ticks of 16 ms. The clock moves before the script is called, so the script sees the
  // time of the current tick. A null script lets time pass without any update.
  static void Ticks(int n, MainScript* script) {
    for (int i = 0; i < n; ++i) {
      engine::Clock::inst().OnTick();
      if (script != nullptr) script->_Update(16, 0.0f);
    }
  }

  fs::path dir_;
  std::unique_ptr<engine::Scene> scene_;
};

// The fakes keep a reference to this log. A test's local log is gone before TearDown destroys the
// script and the windows it owns, so the fakes must not log from their destructors.
struct Calls {
  std::vector<std::string> log;
};

class FakeMainWnd : public IMainWnd {
 public:
  explicit FakeMainWnd(Calls& calls) : calls_(calls) {}
  void Update(int tick) override { calls_.log.push_back("main.Update " + std::to_string(tick)); }
  void DrawUpdate(int ms) override {
    calls_.log.push_back("main.DrawUpdate " + std::to_string(ms));
  }
  void SetGlobalData(int a, int b) override {
    calls_.log.push_back("main.SetGlobalData " + std::to_string(a) + "," + std::to_string(b));
  }
  void Hide() override { calls_.log.push_back("main.Hide"); }

 private:
  Calls& calls_;
};

class FakeGlobalWnd : public IGlobalWnd {
 public:
  explicit FakeGlobalWnd(Calls& calls) : calls_(calls) {}
  void SetGlobalData(int a, int b) override {
    calls_.log.push_back("global.SetGlobalData " + std::to_string(a) + "," + std::to_string(b));
  }
  void Show(bool is2Page) override {
    calls_.log.push_back(std::string("global.Show ") + (is2Page ? "1" : "0"));
  }
  void SetTopLayer(bool isOk) override {
    calls_.log.push_back(std::string("global.SetTopLayer ") + (isOk ? "1" : "0"));
  }
  void SetTopLayerAndHidden(bool isOk) override {
    calls_.log.push_back(std::string("global.SetTopLayerAndHidden ") + (isOk ? "1" : "0"));
  }

 private:
  Calls& calls_;
};

class FakeGameWnd : public IGameWnd {
 public:
  explicit FakeGameWnd(Calls& calls) : calls_(calls) {}
  void Hide() override { calls_.log.push_back("game.Hide"); }

 private:
  Calls& calls_;
};

TEST_F(Bootstrap, LaunchCounterCountsEveryStart) {
  EXPECT_FALSE(engine::SettingsStore::inst().HasKey("_Login"));
  MainScript* first = Launch(640, 1136);
  EXPECT_EQ(MainScript::_LogIn, 1);
  EXPECT_EQ(engine::SettingsStore::inst().GetInt("_Login"), 1);
  EXPECT_EQ(MainScript::inst, first);
  EXPECT_EQ(engine::Screen::inst().SleepTimeout(), engine::Screen::kNeverSleep);
  scene_.reset();
  EXPECT_EQ(MainScript::inst, nullptr);

  // The second count has to come from the file, since the store that held the first one is
  // replaced here.
  OpenStore();
  Launch(640, 1136);
  EXPECT_EQ(MainScript::_LogIn, 2);
  EXPECT_EQ(engine::SettingsStore::inst().GetInt("_Login"), 2);
}

// The scale is the smaller of width / 640 and usable height / 1136, and the base size is the
// screen divided by it. For 1080x2400 that is min(1.6875, 2.11), giving 640 x 1422. With an 88
// pixel notch the usable height is 2312, and 2312 / 1.6875 gives 1370.
TEST_F(Bootstrap, ContentScaleAndWindowOffset) {
  struct Case {
    int w, h, notch;
    float scale;
    int baseWidth, baseHeight;
  };
  const Case cases[] = {
      {640, 1136, 0, 1.0f, 640, 1136},
      {1080, 2400, 0, 1.6875f, 640, 1422},            // tall: extra height
      {1536, 2048, 0, 2048.0f / 1136.0f, 852, 1136},  // wide: extra width
      {1080, 2400, 88, 1.6875f, 640, 1370},           // notch: usable height shrinks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " notch " +
                 std::to_string(c.notch));
    // These are statics, so without the reset a row would start with the sizes of the row before.
    AppParam::ScreenWidth = AppParam::ScreenHeight = AppParam::FitHeight = 0;
    auto script = Launch(c.w, c.h, c.notch);
    ASSERT_TRUE(script->Initialised());
    EXPECT_EQ(AppParam::ScreenWidth, c.w);
    EXPECT_EQ(AppParam::FitHeight, c.notch);
    EXPECT_EQ(AppParam::ScreenHeight, c.h - c.notch);
    EXPECT_FLOAT_EQ(AppParam::ContentScale(), c.scale);
    EXPECT_EQ(AppParam::GUIBaseWidth(), c.baseWidth);
    EXPECT_EQ(AppParam::GUIBaseHeight(), c.baseHeight);
    EXPECT_FLOAT_EQ(MainScript::offxy.x, c.baseWidth * 0.5f);
    // The notch is in screen pixels and must be scaled before it is added: 685 + 88 / 1.6875 is
    // about 737.1.
    EXPECT_FLOAT_EQ(MainScript::offxy.y, c.baseHeight * 0.5f + c.notch / c.scale);
  }
}

TEST_F(Bootstrap, AppOpenAdvertFromTheFourthStart) {
  for (int start = 1; start <= 5; ++start) {
    // Reopening the same file carries the count from one start to the next, so starts 1 to 3 are
    // refused and 4 and 5 allowed.
    OpenStore();
    Launch(640, 1136);
    auto* bridge = static_cast<DesktopUtils*>(SDKUtils::inst());
    EXPECT_EQ(bridge->AdOpenAllowed(), start > 3) << "start " << start;
  }
  // Asking without counting never allows it and leaves the count alone.
  SDKUtils::inst()->SetAbOpen(false);
  EXPECT_FALSE(static_cast<DesktopUtils*>(SDKUtils::inst())->AdOpenAllowed());
  EXPECT_EQ(engine::SettingsStore::inst().GetInt("OpenScreenNum"), 5);
}

TEST_F(Bootstrap, WindEffectDependsOnThePlatformVersion) {
  for (int version : {23, 24}) {
    MainScript* script = Launch(640, 1136, 0, version);
    engine::GameObject* wind = script->InitEffectWind();
    ASSERT_NE(wind, nullptr);
    // Both versions get an object; up to 23 it is only an empty, unnamed one.
    EXPECT_EQ(wind->Name(), version > 23 ? "effect_wind" : "") << version;
    EXPECT_EQ(script->InitEffectWind(), wind);  // made once
    // The root object "main" and the wind object: the repeated call added nothing.
    EXPECT_EQ(scene_->ObjectCount(), 2u);
  }
}

TEST_F(Bootstrap, SceneDrivesTheTickAndTheFrame) {
  MainScript* script = Launch(640, 1136);
  Calls calls;
  script->SetMainWnd(std::make_unique<FakeMainWnd>(calls));
  // The script is not called directly here. Its update and frame calls must arrive through the
  // scene it is attached to.
  scene_->Tick();
  engine::Clock::inst().BeginFrame(0.016);
  scene_->Frame();
  EXPECT_EQ(calls.log, (std::vector<std::string>{"main.Update 16", "main.DrawUpdate 16"}));
}

TEST_F(Bootstrap, ScreenFitAppliesOnce) {
  Launch(1080, 2400, 88);
  // Launch has already fitted the screen with the bridge's notch of 88, so this later height of 10
  // must be ignored.
  SDKUtils::inst()->InitScreen(10);
  EXPECT_EQ(AppParam::FitHeight, 88);
  EXPECT_EQ(AppParam::ScreenHeight, 2400 - 88);
  EXPECT_EQ(engine::Screen::inst().NotchHeight(), 88);
}

// RecordCredit is a free function and has only this shared list to write to. Tests that use it
// clear it first.
std::vector<int> g_credits;
void RecordCredit(int minutes) {
  g_credits.push_back(minutes);
}

TEST_F(Bootstrap, OnlineMinutes) {
  g_credits.clear();
  MainScript::links.onlineCredit = &RecordCredit;
  auto script = Launch(640, 1136);

  // 3812 ticks are 60.992 s of game time: a = 60, nothing yet.
  Ticks(3812, script);
  EXPECT_TRUE(g_credits.empty());
  // The next tick reaches a = 61: one minute, and the counting restarts from now.
  Ticks(1, script);
  ASSERT_EQ(g_credits, std::vector<int>{1});
  EXPECT_NEAR(script->_OnlineTime, 61.008, 1e-3);
  // Counting restarts at 61.008 s, not at the full minute. Restarting at 60 s would bring the next
  // credit at 121 s, inside these 3812 ticks.
  Ticks(3812, script);
  EXPECT_EQ(g_credits.size(), 1u);
  Ticks(1, script);
  EXPECT_EQ(g_credits, (std::vector<int>{1, 1}));

  // A hitch: 130 s pass without a tick reaching the script, then two minutes at once.
  Ticks(8126, nullptr);
  Ticks(1, script);
  EXPECT_EQ(g_credits, (std::vector<int>{1, 1, 2}));
  // The total adds up minutes, not calls: 1 + 1 + 2 over three credits.
  EXPECT_EQ(script->OnlineMinutesCredited(), 4);
}

TEST_F(Bootstrap, TickAllocatesNothing) {
  MainScript* script = Launch(640, 1136);
  MainScript::links.onlineCredit = &RecordCredit;
  g_credits.clear();
  // Room is reserved before counting begins, so that the push_back in RecordCredit does not
  // allocate inside the measured part.
  g_credits.reserve(4);
  testsupport::AllocationScope scope;
  Ticks(3813, script);  // includes a minute being credited
  scene_->Tick();
  EXPECT_EQ(scope.Count(), 0u);
  // Proves that the measured ticks really went through the crediting path.
  EXPECT_EQ(g_credits.size(), 1u);
}

TEST_F(Bootstrap, TickAndFrameReachOnlyExistingScreens) {
  auto script = Launch(640, 1136);
  // Before the main screen exists only the minutes count.
  Ticks(3813, script);
  script->FrameUpdate();
  script->SetGlobalData();
  script->ShowBlock(true);
  script->SetTopLayer(true);
  script->SetTopLayerAndHidden(false);
  script->HideMainAndGame();
  // This test links no receiver for the credit, yet the minute is still counted.
  EXPECT_EQ(script->OnlineMinutesCredited(), 1);

  Calls calls;
  script->SetMainWnd(std::make_unique<FakeMainWnd>(calls));
  // The windows get the tick length of 16; the second argument does not reach them. The frame call
  // below reports 0 because no frame has begun since SetUp reset the clock.
  script->_Update(16, 123.0f);
  script->FrameUpdate();
  script->SetGlobalData();
  script->HideMainAndGame();
  EXPECT_EQ(calls.log, (std::vector<std::string>{"main.Update 16", "main.DrawUpdate 0",
                                                 "main.SetGlobalData 0,0", "main.Hide"}));

  calls.log.clear();
  // The game window is handed over as a plain pointer and stays owned by the test, unlike the main
  // and global windows, which move into the script.
  FakeGameWnd game(calls);
  script->SetGlobalWnd(std::make_unique<FakeGlobalWnd>(calls));
  script->SetGameWnd(&game);
  script->SetGlobalData();
  script->ShowBlock(true);
  script->SetTopLayer(false);
  script->SetTopLayerAndHidden(true);
  script->HideMainAndGame();
  // The order matters too: global data goes to the global window before the main one, and the main
  // window hides before the game.
  EXPECT_EQ(calls.log,
            (std::vector<std::string>{"global.SetGlobalData 0,0", "main.SetGlobalData 0,0",
                                      "global.Show 1", "global.SetTopLayer 0",
                                      "global.SetTopLayerAndHidden 1", "main.Hide", "game.Hide"}));
}

TEST_F(Bootstrap, FrameUpdateCarriesTheFrameMilliseconds) {
  auto script = Launch(640, 1136);
  Calls calls;
  script->SetMainWnd(std::make_unique<FakeMainWnd>(calls));
  // 33.9 ms must arrive as 33: the fraction is cut off, not rounded.
  engine::Clock::inst().BeginFrame(0.0339);
  script->FrameUpdate();
  ASSERT_EQ(calls.log.size(), 1u);
  EXPECT_EQ(calls.log[0], "main.DrawUpdate 33");
}

}  // namespace
