/*
 * Holds the level set and the starting balls, and feeds the board from them. Start asks for the
 * help record, then loads the cache files; OnHelp compares stamps and may queue two delayed
 * downloads, which Tick runs as game time passes. Downloaded text is stored, read back and handed
 * to UpdateBall or UpdateLv, and timesave counts both installs down before the stamp is kept.
 * Callbacks hold a weak_ptr to alive_, since an answer can arrive after the object is gone.
 * BuildLevelModel reads the data through LevelOf and BallsOf and pushes it into a
 * LevelModelTarget.
 */
#include "session/lv_data.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "engine/clock.h"
#include "engine/config.h"
#include "engine/context.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "platform/analyse_utils.h"
#include "platform/download_json.h"
#include "progress/my_data.h"

namespace {

LvData* g_inst = nullptr;
// Each context starts without a level data.
engine::PointerSlot<LvData> instSlot{g_inst};

bool FileExists(const std::string& path) {
  return static_cast<bool>(std::ifstream(path, std::ios::binary));
}

// Without a profile both levels read as 1, which is below kRefreshFromLevel, so no refresh is
// queued then.
LvDataLinks DefaultLinks() {
  LvDataLinks h;
  h.openMaxLevel = [] { return MyData::inst ? MyData::inst->openMaxLv : 1; };
  h.currentLevel = [] { return MyData::inst ? MyData::inst->_Level : 1; };
  h.updateSumLevels = [](int n) { MyData::UpdateSUMLV(n); };
  // The desktop grants file access to the data folder without asking.
  h.permission = [](const std::string&) { return true; };
  h.analytics = [](const std::string& event, const std::string& text) {
    AnalyseUtils::Event(event, text);
  };
  return h;
}

// An address from the help record: a path is on the content server, anything else as given.
std::string OnServer(const std::string& server, const std::string& address) {
  // The constructor strips trailing slashes from the server address, so joining it to "/a/b" gives
  // exactly one slash between them. An empty address stays empty, and front() is not called on it.
  return !address.empty() && address.front() == '/' ? server + address : address;
}

}  // namespace

LvData::LvData(std::string dataFolder, std::string contentServer)
    : links(DefaultLinks()),
      folder_(std::move(dataFolder)),
      server_(std::move(contentServer)),
      alive_(std::make_shared<bool>(true)) {
  while (!server_.empty() && server_.back() == '/') server_.pop_back();
  g_inst = this;
}

LvData::LvData() : LvData(engine::DataFolder::Path(), engine::Config::inst().ContentServer()) {}

LvData::~LvData() {
  *alive_ = false;
  // A later instance may have taken over g_inst; clearing it unconditionally would unregister that
  // one.
  if (g_inst == this) g_inst = nullptr;
}

LvData* LvData::inst() {
  return g_inst;
}

void LvData::LoadBuiltIn(const std::string& levelPath, const std::string& ballPath) {
  if (std::optional<std::string> text = engine::ReadFile(levelPath)) {
    if (auto levels = ParseLevelFile(*text)) LvDatas = std::move(*levels);
  } else {
    engine::Log::Warning("built-in level set not found: " + levelPath);
  }
  if (std::optional<std::string> text = engine::ReadFile(ballPath)) {
    if (auto balls = ParseBallFile(*text)) ballNum = std::move(*balls);
  } else {
    engine::Log::Warning("built-in ball counts not found: " + ballPath);
  }
}

void LvData::LoadBuiltInFrom(const std::string& assetDir) {
  LoadBuiltIn(assetDir + "/levels/lvdata.json", assetDir + "/levels/ball.json");
}

void LvData::Start() {
  // The count is set before the help record is requested, so that the two refresh installs can
  // take it from 2 to 1 to 0.
  timesave(2);
  std::weak_ptr<bool> alive = alive_;
  DownloadJson::DownJson(server_ + kHelpPath, [this, alive](const std::string& text) {
    if (alive.lock()) OnHelp(text);
  });
  if (FileExists(folder_ + "/" + kBallCache)) InstallBalls();
  if (FileExists(folder_ + "/" + kLevelCache)) InstallLevels();
}

void LvData::FixedUpdate() {
  Tick(engine::Clock::inst().GameTime());
}

void LvData::Tick(double gameSeconds) {
  now_ = gameSeconds;
  delays_.Tick(gameSeconds);
}

bool LvData::UpdateLv(const std::string& str) {
  std::optional<std::vector<LvUnit>> levels = ParseLevelFile(str);
  // The text is parsed into a separate result first, so a refusal leaves both LvDatas and the
  // reported total untouched.
  if (!levels) return false;
  LvDatas = std::move(*levels);
  links.updateSumLevels(static_cast<int>(LvDatas.size()));
  return true;
}

bool LvData::UpdateBall(const std::string& str) {
  std::optional<std::vector<std::uint8_t>> balls = ParseBallFile(str);
  if (!balls) return false;
  ballNum = std::move(*balls);
  return true;
}

void LvData::timesave(int value) {
  save = value;
  // Without a help record there is no stamp to store, so reaching 0 then does nothing more. With
  // one, the stored stamp keeps the next start from downloading the same set again.
  if (save != 0 || !help) return;
  engine::SettingsStore::inst().SetInt(kStampKey, help->time);
  links.analytics("UpdatePkg", "在" + std::to_string(links.currentLevel()) + "关卡");
}

void LvData::InstallBalls() {
  std::weak_ptr<bool> alive = alive_;
  DownloadJson::LoadABJson("file://" + folder_ + "/" + kBallCache,
                           [this, alive](const std::string& text) {
                             if (alive.lock() && !text.empty()) UpdateBall(text);
                           });
}

void LvData::InstallLevels() {
  std::weak_ptr<bool> alive = alive_;
  DownloadJson::LoadABJson("file://" + folder_ + "/" + kLevelCache,
                           [this, alive](const std::string& text) {
                             if (alive.lock() && !text.empty()) UpdateLv(text);
                           });
}

void LvData::OnHelp(const std::string& text) {
  if (text.empty()) return;
  std::string error;
  std::optional<JsHelp> parsed = JsHelp::Parse(text, error);
  if (!parsed) {
    // The record came from a server: only its start goes to the log, made printable.
    engine::Log::Error("异常：" + engine::Log::Quote(error) + "\n" + engine::Log::Quote(text));
    parsed = JsHelp::BuiltIn(server_);
  }
  help = std::move(parsed);
  const int stored = engine::SettingsStore::inst().GetInt(kStampKey, 0);
  // Any difference counts, not only a higher stamp: 1112 stored against 1100 from the server also
  // refreshes. With nothing stored yet, the stamp reads as 0.
  if (stored == help->time || links.openMaxLevel() < kRefreshFromLevel) return;
  ScheduleRefresh();
}

// Both delays count from the last tick's game time: with now_ at 100, the balls are due at 580 and
// the levels at 641.
void LvData::ScheduleRefresh() {
  const std::string permission = "android.permission.WRITE_EXTERNAL_STORAGE";
  links.permission(permission);
  std::weak_ptr<bool> alive = alive_;
  // Each download, once stored, is read back through the same path as at start-up; only an
  // accepted file counts towards the installed set.
  delays_.Add(now_, kBallDelaySeconds, [this, alive] {
    DownloadJson::DownJson(
        OnServer(server_, help->Ball),
        [this, alive](const std::string& stored) {
          if (!alive.lock() || stored.empty()) return;
          std::weak_ptr<bool> still = alive_;
          DownloadJson::LoadABJson("file://" + folder_ + "/" + kBallCache,
                                   [this, still](const std::string& text) {
                                     // The count drops only after UpdateBall has accepted the
                                     // text. If either file fails, save stays above 0 and the
                                     // stamp is not stored.
                                     if (still.lock() && !text.empty() && UpdateBall(text))
                                       timesave(save - 1);
                                   });
        },
        kBallCache, [](const std::string& text) { return ParseBallFile(text).has_value(); });
  });
  delays_.Add(now_, kLevelDelaySeconds, [this, alive] {
    DownloadJson::DownJson(
        OnServer(server_, help->LvData),
        [this, alive](const std::string& stored) {
          if (!alive.lock() || stored.empty()) return;
          std::weak_ptr<bool> still = alive_;
          DownloadJson::LoadABJson("file://" + folder_ + "/" + kLevelCache,
                                   [this, still](const std::string& text) {
                                     if (still.lock() && !text.empty() && UpdateLv(text))
                                       timesave(save - 1);
                                   });
        },
        kLevelCache, [](const std::string& text) { return ParseLevelFile(text).has_value(); });
  });
}

void LvData::GetMap(const std::string& url, std::function<void(const DownloadedPicture*)> act) {
  // The name becomes part of both a local path and a server address, so it is checked before
  // either is built.
  if (!engine::IsSafeFileName(url + ".png")) {
    engine::Log::Error("map picture refused: not a plain file name");
    return;
  }
  const std::string remote = server_ + "/php/img/map/32/" + url + ".png";
  const std::string localPath = folder_ + "/" + url + ".png";
  std::weak_ptr<bool> alive = alive_;
  DownloadJson::DownImg(localPath, [alive, remote, act, localPath](const DownloadedPicture* local) {
    if (!alive.lock()) return;
    if (local) {
      act(local);
      return;
    }
    DownloadJson::DownImg(remote,
                          [alive, act, local = localPath](const DownloadedPicture* picture) {
                            // When the server has no picture either, act is not called at all, so
                            // a caller must not wait for it.
                            if (!picture || !alive.lock()) return;
                            // Kept as the PNG it came as; the next look-up finds it locally.
                            engine::WriteFileAtomic(local, picture->png);
                            act(picture);
                          });
  });
}

int LvData::BallsOf(int level) const {
  // The lower bound is tested first: a negative level would turn into a huge value in the unsigned
  // cast, and level 0 would read before the first entry.
  if (level >= 1 && static_cast<std::size_t>(level) <= ballNum.size()) return ballNum[level - 1];
  return kMissingBallCount;
}

// The pointer leads into LvDatas, so it must not be kept across UpdateLv or LoadBuiltIn, which
// replace the set.
const LvUnit* LvData::LevelOf(int level) const {
  const int n = static_cast<int>(LvDatas.size());
  if (level < 1 || n == 0) return nullptr;
  if (level <= n) return &LvDatas[level - 1];
  // With n = 5, level 5 reads entry 4, level 6 entry 3 and level 9 entry 0, so the last level is
  // not played twice in a row. Level 10 gives null.
  if (level <= 2 * n - 1) return &LvDatas[2 * n - level - 1];
  return nullptr;
}

namespace {

// Walks one board: `types` one code per tile, `nums` the numbers of the numbered tiles, each
// raised to at least `minNumber`.
template <typename Num>
void WalkTiles(const std::vector<std::uint8_t>& types, const std::vector<Num>& nums,
               LevelModelTarget& target, int minNumber = 0) {
  std::size_t k = 0;
  bool reportedShort = false;
  // Saved endless boards do not come through ParseLevelFile here, so the cap is applied again to
  // keep j + 9 within the index range.
  const std::size_t tiles = std::min(types.size(), kMaxLevelTiles);
  for (std::size_t j = 0; j < tiles; ++j) {
    const int c = types[j];
    if (c == 0) continue;
    int number = 0;
    if (LevelCodes::TakesNumber(c)) {
      if (k < nums.size()) {
        number = static_cast<int>(nums[k]);
      } else if (!reportedShort) {
        engine::Log::Error("level has fewer numbers than numbered tiles; the rest read as 0");
        reportedShort = true;
      }
      // The position moves on even when the numbers have run out. The missing number starts as 0
      // and is then raised to minNumber, so an endless board gets 1.
      ++k;
      number = std::max(number, minNumber);
    }
    // Tested after the number is taken, so that skipping a tile cannot shift the numbers of the
    // tiles behind it.
    if (!LevelCodes::IsKnown(c)) {
      engine::Log::Error("unknown block code " + std::to_string(c) + " skipped");
      continue;
    }
    // Tile j = 0 goes to row 1 at index 9, and j = 20 to row 3 at index 29.
    target.AddData(1 + static_cast<int>(j / 9), static_cast<std::uint16_t>(j + 9), c, number);
  }
}

}  // namespace

bool BuildLevelModel(const LvData& data, const LevelRequest& request, LevelModelTarget& target) {
  // This limit holds in endless mode too. Both failing paths return before the target is touched,
  // so a false answer leaves it as it was.
  if (request.level > request.sumLevels) {
    engine::Log::Error("没关卡了");
    return false;
  }
  if (request.endless) {
    // A saved brick is alive: saves made before double squares rounded their half up can hold
    // a 0, which would come back as a brick that never breaks.
    WalkTiles(request.endlessTypes, request.endlessNums, target, 1);
  } else {
    const LvUnit* unit = data.LevelOf(request.level);
    if (!unit) {
      // Past the backward reading of the set (or before level 1): no such level.
      engine::Log::Error("没关卡了");
      return false;
    }
    target.initBox(data.BallsOf(request.level));
    WalkTiles(unit->LvType, unit->LvNum, target);
  }
  // Must follow the whole walk, because the target puts its first rows on the board from the
  // finished model.
  target.InitBlock();
  return true;
}
