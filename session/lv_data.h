#pragma once
// The level data: the level set, the starting balls of each level, the cache files that
// replace the built-in set at start-up, and the refresh from the content server.
//
// Refresh: the help record "/BrickData_Lumo/help.json" tells the stamp of the server's newest
// set. When the stamp differs from the stored "jshelp_time" and the player has opened more
// than 800 levels, the ball counts are downloaded 480 s (game time) later and the level set
// 541 s later, into the cache files "Ballv2" and "LvDatav2". When both are installed the stamp
// is stored. A failed or refused download keeps the data in use and leaves the stamp, so the
// next start tries again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "session/game_delay.h"
#include "session/js_help.h"
#include "session/lv_unit.h"

struct DownloadedPicture;

// What the level data needs of the rest of the game. Defaults reach the player profile and
// the analytics; tests replace them.
struct LvDataLinks {
  std::function<int()> openMaxLevel;                   // highest level unlocked
  std::function<int()> currentLevel;                   // level being played
  std::function<void(int)> updateSumLevels;            // the set now has this many levels
  std::function<bool(const std::string&)> permission;  // asks for a platform permission
  std::function<void(const std::string&, const std::string&)> analytics;  // event, text
};

class LvData : public engine::Component {
 public:
  static constexpr const char* kBallCache = "Ballv2";
  static constexpr const char* kLevelCache = "LvDatav2";
  static constexpr const char* kHelpPath = "/BrickData_Lumo/help.json";
  static constexpr const char* kStampKey = "jshelp_time";
  static constexpr double kBallDelaySeconds = 480.0;
  static constexpr double kLevelDelaySeconds = 541.0;
  static constexpr int kRefreshFromLevel = 801;  // refresh only once a player is past 800
  static constexpr int kMissingBallCount = 66;

  // Registers as `inst`. `dataFolder` holds the cache files; `contentServer` is the server's
  // address without a trailing '/' (empty: every download fails at once).
  LvData(std::string dataFolder, std::string contentServer);
  // The game's level data: the engine's data folder and the configured "content_server".
  LvData();
  ~LvData() override;
  LvData(const LvData&) = delete;
  LvData& operator=(const LvData&) = delete;

  // The registered level data, or null.
  static LvData* inst();

  // The built-in set and ball counts shipped with the game (files in the level-file and
  // ball-count formats; a missing or refused file leaves that part empty). Reports nothing
  // to the profile: with the built-in set the total stays as the profile has it.
  void LoadBuiltIn(const std::string& levelPath, const std::string& ballPath);
  // The same from the asset folder: "<assetDir>/levels/lvdata.json" and ".../ball.json".
  void LoadBuiltInFrom(const std::string& assetDir);

  // When the scene starts: sets timesave to 2, asks for the help record and loads the cache
  // files that exist. Answers arrive later through the downloader.
  void Start() override;
  // Every logic tick: Tick with the engine clock's game time.
  void FixedUpdate() override;
  // Runs the refresh's delayed downloads that are due at `gameSeconds` (game time).
  void Tick(double gameSeconds);

  // Parses a level file and, if it is accepted, replaces LvDatas and reports the new count.
  // A refused text keeps the set in use; answers whether it was accepted.
  bool UpdateLv(const std::string& str);
  // Parses a ball-count file and, if accepted, replaces ballNum.
  bool UpdateBall(const std::string& str);

  // Downloads still to finish before the new set counts as installed. Setting 0 completes
  // the refresh: the stamp is stored and the "UpdatePkg" event sent.
  int timesave() const { return save; }
  void timesave(int value);

  // Picture cache for level maps: the local "<data folder>/<url>.png", else the server's
  // "/php/img/map/32/<url>.png". Calls `act` only with a picture; a name that is not a plain
  // file name is refused.
  void GetMap(const std::string& url, std::function<void(const DownloadedPicture*)> act);

  // Starting balls of level L (1-based): entry L - 1 of ballNum, 66 when missing.
  int BallsOf(int level) const;
  // The record of level L: L <= N reads entry L - 1; N < L <= 2N - 1 reads the set backwards
  // (entry 2N - L - 1). Null outside 1..2N - 1.
  const LvUnit* LevelOf(int level) const;

  std::vector<LvUnit> LvDatas;        // the level set; level L is entry L - 1
  std::vector<std::uint8_t> ballNum;  // starting balls; level L is entry L - 1
  std::optional<JsHelp> help;         // the help record once it has arrived
  LvDataLinks links;

  const std::string& ContentServer() const { return server_; }
  const GameDelay& Delays() const { return delays_; }

 private:
  void OnHelp(const std::string& text);
  void InstallBalls();
  void InstallLevels();
  void ScheduleRefresh();

  int save = 0;
  std::string folder_;
  std::string server_;
  GameDelay delays_;
  double now_ = 0.0;
  std::shared_ptr<bool> alive_;
};

// Where the board's model of a level goes: the game screen.
class LevelModelTarget {
 public:
  virtual ~LevelModelTarget() = default;
  // The level starts with this many balls (level mode only).
  virtual void initBox(int balls) = 0;
  // One block of model row h at tile `index` with code `type` and number `num`.
  virtual void AddData(int h, std::uint16_t index, int type, int num) = 0;
  // Every block is in the model: put the first rows on the board.
  virtual void InitBlock() = 0;
};

// What to build: the mode, the level and, in endless mode, the saved board.
struct LevelRequest {
  bool endless = false;
  int level = 1;                           // the profile's current level
  int sumLevels = 1000;                    // the profile's total number of levels
  std::vector<std::uint8_t> endlessTypes;  // saved endless codes, one per tile
  std::vector<int> endlessNums;            // saved endless numbers, in tile order
};

// Builds the level model into `target`: the level walk. Level mode: initBox, then AddData for
// every non-empty tile (row 1 + j / 9, index j + 9), numbered codes taking the next number,
// then InitBlock. A level above the total or outside the set logs "没关卡了" and builds
// nothing. A number missing from the data reads as 0 with one error line. Answers whether
// a model was built.
bool BuildLevelModel(const LvData& data, const LevelRequest& request, LevelModelTarget& target);
