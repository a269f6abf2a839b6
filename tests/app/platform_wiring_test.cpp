// The platform services as a run wires them: the screens' sign-in and leaderboard calls, the
// profile's star total and the achievements reach the games service, and the end of the run
// puts every seam back.
#include <gtest/gtest.h>

#include "app/platform_services.h"
#include "engine/config.h"
#include "engine/data_folder.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "platform/user_sdk.h"
#include "progress/cheng_jiu_data.h"
#include "progress/my_data.h"
#include "services/local_games_service.h"
#include "session/game_wnd.h"
#include "tests/support/interface_util.h"
#include "tests/support/test_util.h"
#include "ui_framework/screen_links.h"

namespace {

TEST(PlatformWiring, ScreensAndProfileReachTheGamesService) {
  testsupport::TempDir dir;
  ASSERT_TRUE(engine::DataFolder::Init(dir.Path()));
  engine::SettingsStore::SetInstance(engine::SettingsStore::Open(dir.File("settings.db")));
  ASSERT_NE(testsupport::LoadGamePackage(), nullptr);
  engine::Config& config = engine::Config::inst();
  ASSERT_TRUE(
      config.LoadText(R"({"games_rivals": 30, "games_leaderboard_stars": "stars-id"})", "test"));
  {
    engine::Scene scene;
    engine::GameObject& main = scene.CreateObject("main");
    AddPlatformServices(main, config);
    auto* sdk = main.GetComponent<GameServiceSDK>();
    ASSERT_NE(sdk, nullptr);
    auto& service = static_cast<services::LocalGamesService&>(sdk->Service());

    // The main screen's leaderboard button: sign in, then the service's leaderboard screen.
    bool signedIn = false;
    ScreenLinks::inst().Login_Zhudong([&](bool ok) {
      signedIn = ok;
      if (ok) ScreenLinks::inst().ShowLeaderboard();
    });
    for (int i = 0; i < 40 && service.Screen() == nullptr; ++i) scene.Frame();
    EXPECT_TRUE(signedIn);
    EXPECT_NE(service.Screen(), nullptr);

    MyData::Links().ReportStarLeaderboard(12);
    EXPECT_EQ(service.BestOf("stars-id"), 12);
    ASSERT_TRUE(ChengJiuData::SetAchievement);
    ChengJiuData::UpdateLv(6);
    EXPECT_EQ(service.AchievementProgress(ChengJiuData::firstLevelAchievement), 100.0);
    // No endless game yet: no rival known.
    EXPECT_EQ(ScreenLinks::inst().GetRank(), 0);
    RemovePlatformServices();
  }
  // Nothing of the run is left to be called.
  EXPECT_FALSE(ChengJiuData::SetAchievement);
  EXPECT_FALSE(GameWnd::links.endlessOnStart);
  EXPECT_FALSE(GameWnd::links.endlessUpdateScore);
  ScreenLinks::inst() = ScreenLinks::Defaults();
  MyData::Links() = ProfileLinks::Defaults();
  config.Clear();
  testsupport::UnloadPackages();
  engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
}

}  // namespace
