/*
 * Builds the service components of a run from the configuration and hangs them on one game object.
 * The board and achievement ids are read once, then shared by the local games service, the
 * component that wraps it and the play-time board, so all of them name the same boards. Wiring
 * comes last, once the wrapper it links to exists.
 */
#include "app/platform_services.h"

#include <memory>

#include "app/wiring.h"
#include "engine/config.h"
#include "engine/data_folder.h"
#include "engine/scene.h"
#include "engine/score_book.h"
#include "platform/download_json.h"
#include "platform/log_collect.h"
#include "platform/phb.h"
#include "platform/user_sdk.h"
#include "platform/version_notice.h"
#include "services/local_games_service.h"

namespace {

// Sanitizer builds keep their own report of a fatal signal.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnFatalSignalReports = false;
#else
constexpr bool kOwnFatalSignalReports = true;
#endif

GameServiceIds IdsOf(const engine::Config& config) {
  GameServiceIds ids;
  ids.starsBoard = config.GetString("games_leaderboard_stars", ids.starsBoard);
  ids.endlessBoard = config.GetString("games_leaderboard_endless", ids.endlessBoard);
  ids.timeBoard = config.GetString("games_leaderboard_time", ids.timeBoard);
  // Falls back to the endless board's id as just read, so this must follow that line: with only
  // games_leaderboard_endless set to "E", the rival board is "E" too.
  ids.rivalBoard = config.GetString("games_leaderboard_rival", ids.endlessBoard);
  ids.levelAchievement1 = config.GetString("games_achievement_level_6", ids.levelAchievement1);
  ids.levelAchievement2 = config.GetString("games_achievement_level_1001", ids.levelAchievement2);
  return ids;
}

std::unique_ptr<services::GamesService> MakeGamesService(const engine::Config& config,
                                                         const GameServiceIds& ids) {
  services::LocalGamesOptions options;
  // Only the exact value "fail" makes sign-in fail; a missing key or another spelling succeeds.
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

}  // namespace

void AddPlatformServices(engine::GameObject& main, const engine::Config& config) {
  main.AddComponent<DownloadJson>();
  VersionNotice& notice = main.AddComponent<VersionNotice>();
  LogCollectSetup crash;
  crash.endpoint = config.CrashLogEndpoint();
  crash.storePage = config.StorePage();
  // Without a data folder the queue folder keeps its default, instead of becoming "/crashlog" at
  // the file system's root.
  if (!engine::DataFolder::Path().empty())
    crash.queueFolder = engine::DataFolder::Path() + "/crashlog";
  crash.catchFatalSignals = kOwnFatalSignalReports;
  // Holds the notice by reference, so the callback must not run after that component is gone.
  crash.onNewerVersion = [&notice](float newest) { notice.Tell(newest); };
  main.AddComponent<LogCollect>(std::move(crash));

  const GameServiceIds ids = IdsOf(config);
  GameServiceSDK& sdk = main.AddComponent<GameServiceSDK>(MakeGamesService(config, ids), ids);
  main.AddComponent<TimePhb>(sdk, ids.timeBoard);
  WireGamesService(sdk);
}

// The session calls this before it destroys the scene, while the linked component still exists.
void RemovePlatformServices() {
  UnwireGamesService();
}
