/*
 * Adds the service components to the root object, then points the hooks of the screens, the
 * profile and the game screen at the games SDK. A single static GamesWiring holds the borrowed SDK
 * and the rival panel, which is made at an endless start and replaced once its game screen is
 * gone. Scores flow into that panel, and the previous score and rank are read back from it. The
 * hooks capture the SDK by reference, so RemovePlatformServices has to run before the component is
 * destroyed.
 */
#include "app/platform_wiring.h"

#include <memory>

#include "engine/config.h"
#include "engine/data_folder.h"
#include "engine/scene.h"
#include "engine/score_book.h"
#include "gui/gcomponent.h"
#include "platform/download_json.h"
#include "platform/log_collect.h"
#include "platform/phb.h"
#include "platform/user_sdk.h"
#include "platform/version_notice.h"
#include "progress/cheng_jiu_data.h"
#include "progress/my_data.h"
#include "services/local_games_service.h"
#include "session/game_wnd.h"
#include "session/main_script.h"
#include "ui/screen_links.h"

namespace {

// Sanitizer builds keep their own report of a fatal signal.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnFatalSignalReports = false;
#else
constexpr bool kOwnFatalSignalReports = true;
#endif

// The games service of this run and the rival panel of the game screen it was made for.
struct GamesWiring {
  // Borrowed from the root object; null before WireGames and after RemovePlatformServices.
  GameServiceSDK* sdk = nullptr;
  std::unique_ptr<Phb> phb;
  // Weak, so it does not keep the screen alive. Once it expires the panel must not be used, as it
  // was built on a raw pointer into that screen's window.
  std::weak_ptr<const int> phbScreen;  // the game screen the panel belongs to
};

// The static outlives a run, so RemovePlatformServices has to clear it before another run wires
// its own SDK.
GamesWiring& Games() {
  static GamesWiring wiring;
  return wiring;
}

GameServiceIds IdsOf(const engine::Config& config) {
  GameServiceIds ids;
  ids.starsBoard = config.GetString("games_leaderboard_stars", ids.starsBoard);
  ids.endlessBoard = config.GetString("games_leaderboard_endless", ids.endlessBoard);
  ids.timeBoard = config.GetString("games_leaderboard_time", ids.timeBoard);
  ids.rivalBoard = config.GetString("games_leaderboard_rival", ids.endlessBoard);
  ids.levelAchievement1 = config.GetString("games_achievement_level_6", ids.levelAchievement1);
  ids.levelAchievement2 = config.GetString("games_achievement_level_1001", ids.levelAchievement2);
  return ids;
}

std::unique_ptr<services::GamesService> MakeGamesService(const engine::Config& config,
                                                         const GameServiceIds& ids) {
  services::LocalGamesOptions options;
  options.signInSucceeds = config.GetString("games_sign_in", "ok") != "fail";
  options.playerName = config.GetString("games_player_name", "You");
  options.rivals = config.GetInt("games_rivals", options.rivals);
  options.seed = static_cast<std::uint64_t>(config.GetInt("games_seed", 16));
  options.boards = {{ids.starsBoard, "BoardStars", 60},
                    {ids.endlessBoard, "BoardEndless", 400},
                    {ids.timeBoard, "BoardTime", 90}};
  auto store = engine::DataFolder::FilePath("settings.db");
  return std::make_unique<services::LocalGamesService>(
      engine::ScoreBook::Open(store.value_or(std::string())), std::move(options));
}

// The rival panel of the game screen `game`, made when the screen is new.
Phb& RivalPanel(GameWnd& game) {
  // Needs a wired SDK, which is dereferenced here without a check; endlessOnStart tests for it
  // first. A second start on the same living screen gets the same panel back.
  GamesWiring& g = Games();
  if (!g.phb || g.phbScreen.expired()) {
    // Stays null when the screen has no window or the window has no such child; the panel is made
    // all the same.
    gui::GComponent* start = nullptr;
    if (game.Wnd != nullptr) {
      if (gui::GObject* com = game.Wnd->GetChild("startCom")) start = com->AsCom();
    }
    g.phb =
        std::make_unique<Phb>(start, *g.sdk, g.sdk->Ids().rivalBoard, g.sdk->Ids().endlessBoard);
    g.phbScreen = game.LifeToken();
  }
  return *g.phb;
}

void WireGames(GameServiceSDK& sdk) {
  Games().sdk = &sdk;
  ScreenLinks& links = ScreenLinks::inst();
  links.Login_JinMo = [&sdk](ScreenLinks::Done done) { sdk.Login_JinMo(std::move(done)); };
  links.Login_Zhudong = [&sdk](ScreenLinks::Done done) { sdk.Login_Zhudong(std::move(done)); };
  links.ShowLeaderboard = [&sdk] { sdk.ShowingLeaderboard(); };
  // The panel is looked up at each call, because it does not exist yet at wiring time and changes
  // with the game screen. Without a live one the answer is 0.
  links.GetPreScore = [] {
    const GamesWiring& g = Games();
    return g.phb && !g.phbScreen.expired() ? static_cast<int>(g.phb->GetPreScore()) : 0;
  };
  links.GetRank = [] {
    const GamesWiring& g = Games();
    return g.phb && !g.phbScreen.expired() ? g.phb->GetRank() : 0;
  };
  // The profile passes only the star count; the board id is added here.
  MyData::Links().ReportStarLeaderboard = [&sdk](int stars) {
    sdk.ReportScore(stars, sdk.Ids().starsBoard);
  };
  // The two level achievements unlock through the service.
  ChengJiuData::firstLevelAchievement = sdk.Ids().levelAchievement1;
  ChengJiuData::secondLevelAchievement = sdk.Ids().levelAchievement2;
  ChengJiuData::SetAchievement = [&sdk](const std::string& id, double percent) {
    sdk.SetAchievement(id, static_cast<float>(percent));
  };
  // An endless start signs in silently and, signed in, loads the rivals around the player.
  GameWnd::endlessOnStart = [](GameWnd& game) {
    if (Games().sdk == nullptr) return;
    Phb& phb = RivalPanel(game);
    std::weak_ptr<const int> screen = game.LifeToken();
    // The answer may come after the screen has closed. RivalPanel keeps the same panel while the
    // screen's token lives, so testing the token also guards the captured reference against a
    // replaced panel.
    ScreenLinks::inst().Login_JinMo([&phb, screen](bool ok) {
      if (ok && !screen.expired()) phb.Init();
    });
  };
  GameWnd::endlessUpdateScore = [](int score) {
    GamesWiring& g = Games();
    // A score that arrives before the panel exists, or after its screen has gone, is dropped.
    if (g.phb && !g.phbScreen.expired()) g.phb->UpdateScore(score);
  };
}

}  // namespace

void AddPlatformServices(engine::GameObject& main, const engine::Config& config) {
  main.AddComponent<DownloadJson>();
  VersionNotice& notice = main.AddComponent<VersionNotice>();
  LogCollectSetup crash;
  crash.endpoint = config.CrashLogEndpoint();
  crash.storeHost = config.StorePage();
  crash.packageName = config.PackageName();
  if (!engine::DataFolder::Path().empty())
    crash.queueFolder = engine::DataFolder::Path() + "/crashlog";
  crash.catchFatalSignals = kOwnFatalSignalReports;
  crash.onNewerVersion = [&notice](float newest) { notice.Tell(newest); };
  main.AddComponent<LogCollect>(std::move(crash));

  const GameServiceIds ids = IdsOf(config);
  GameServiceSDK& sdk = main.AddComponent<GameServiceSDK>(MakeGamesService(config, ids), ids);
  // A raw pointer to the component, cleared again in RemovePlatformServices.
  if (MainScript::inst != nullptr) MainScript::inst->userSDK = &sdk;
  main.AddComponent<TimePhb>(sdk, ids.timeBoard);
  WireGames(sdk);
}

void RemovePlatformServices() {
  GamesWiring& g = Games();
  // The panel was built on the SDK, so it goes first, while the SDK still exists.
  g.phb.reset();
  g.sdk = nullptr;
  if (MainScript::inst != nullptr) MainScript::inst->userSDK = nullptr;
  ScreenLinks& links = ScreenLinks::inst();
  // Just the five links set by WireGames are copied back; assigning the whole object would also
  // reset any others it holds.
  const ScreenLinks defaults = ScreenLinks::Defaults();
  links.Login_JinMo = defaults.Login_JinMo;
  links.Login_Zhudong = defaults.Login_Zhudong;
  links.ShowLeaderboard = defaults.ShowLeaderboard;
  links.GetPreScore = defaults.GetPreScore;
  links.GetRank = defaults.GetRank;
  // An empty function, not null, so the profile can still call it and the stars go nowhere.
  MyData::Links().ReportStarLeaderboard = [](int) {};
  ChengJiuData::SetAchievement = nullptr;
  GameWnd::endlessOnStart = nullptr;
  GameWnd::endlessUpdateScore = nullptr;
}
