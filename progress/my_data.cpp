#include "progress/my_data.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/clock.h"
#include "engine/context.h"
#include "engine/log.h"
#include "engine/saturating.h"
#include "engine/settings_store.h"
#include "progress/serialization.h"

namespace {

// Each context starts without a profile; the one built in it sets the pointer.
engine::PointerSlot<MyData> instSlot{MyData::inst};

}  // namespace

MyData* MyData::inst = nullptr;
int MyData::SUM_LV = 1000;
GameModel MyData::_GameModel = GameModel::Level;
int MyData::openTarget = 0;
bool MyData::NowTargetNumZore = false;
bool MyData::target_btn = false;

namespace {

// Each context starts with the game's first values: no level file read, level mode, no
// golden aim charges.
engine::ValueSlot<int> levelCountSlot{MyData::SUM_LV};
engine::ValueSlot<GameModel> modeSlot{MyData::_GameModel};
engine::ValueSlot<int> aimChargesSlot{MyData::openTarget};
engine::ValueSlot<bool> chargesZeroSlot{MyData::NowTargetNumZore};
engine::ValueSlot<bool> autoBuySlot{MyData::target_btn};

engine::SettingsStore& Store() {
  return engine::SettingsStore::inst();
}

// Calls a link if it is wired; an unwired link answers the default of its result.
template <typename R, typename... A, typename... Args>
R Call(const std::function<R(A...)>& link, Args&&... args) {
  if (link) return link(std::forward<Args>(args)...);
  if constexpr (!std::is_void_v<R>) return R{};
}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Reads a stored JSON value. An absent or empty text yields nothing quietly; a broken one
// yields nothing with one error line, and the stored text is left as it is.
template <typename C>
std::optional<C> ReadStored(std::string_view key) {
  std::string text = Store().GetString(key);
  if (IsBlank(text)) return std::nullopt;
  std::string why;
  auto record = C::FromJson(text, &why);
  if (!record) {
    engine::Log::Error("MyData: stored \"" + std::string(key) + "\" is unreadable (" + why +
                       "); using the defaults");
  }
  return record;
}

using StarRecord = Serialization<std::uint16_t, std::uint8_t>;
using BallRecord = Serialization<int, std::string>;

}  // namespace

std::string MyData::GetBallName(int index) {
  if (!IsBallIndex(index)) return {};
  constexpr int perDiameter = static_cast<int>(std::size(types) * std::size(nums));
  constexpr int numCount = static_cast<int>(std::size(nums));
  constexpr int typeCount = static_cast<int>(std::size(types));
  std::string name = std::to_string(head[index / perDiameter]);
  name += '_';
  name += types[(index / numCount) % typeCount];
  name += '_';
  name += nums[index % numCount];
  return name;
}

int MyData::GetBallDiameter(int index) {
  if (!IsBallIndex(index)) return 0;
  return head[index / static_cast<int>(std::size(types) * std::size(nums))];
}

int MyData::GetBallPrice(int index) {
  if (!IsBallIndex(index)) return 0;
  return economy::kSkinPrices[index % economy::kSkinPrices.size()];
}

ProfileLinks& MyData::Links() {
  static ProfileLinks links = ProfileLinks::Defaults();
  return links;
}

namespace {

// A context keeps the links as the program wired them; what it sets stays in it.
engine::KeptSlot<ProfileLinks> linksSlot{MyData::Links()};

}  // namespace

MyData::MyData() : MyData(engine::Clock::inst().GameTime()) {}

MyData::MyData(double gameTimeSeconds) : startAt_(gameTimeSeconds + 0.5) {
  inst = this;
  openMaxLv = Call(Links().ChengJiuGetLv);
  if (openMaxLv < 1) {
    engine::Log::Error("MyData: stored level " + std::to_string(openMaxLv) +
                       " is below the first; using 1");
    openMaxLv = 1;
  }
  if (auto stars = ReadStored<StarRecord>("_StarLv")) starLv_ = std::move(stars->target);
  _Level = openMaxLv;
  isSound = Store().GetInt("isSound", 0) == 1;
  SetSound(isSound);
  const int storedCoins = Store().GetInt("Coin", 100);
  if (storedCoins < 0) {
    engine::Log::Error("MyData: stored coins " + std::to_string(storedCoins) +
                       " are below 0; using 0");
  }
  Set_Coin(std::max(storedCoins, 0));
  SetBomNum(Store().GetInt("BomNum", 3));
  SetAddBallNum(Store().GetInt("AddBallNum", 3));
  SetOneLineNum(Store().GetInt("onelineNum", 3));
  SetTaotaoNum(Store().GetInt("TaotaoNum", 3));
  Set_OpenTarget(Store().GetInt("_OpenTarget", 0));
}

MyData::~MyData() {
  if (inst == this) inst = nullptr;
}

void MyData::FixedUpdate() {
  UpdateDelayed(engine::Clock::inst().GameTime());
}

void MyData::UpdateDelayed(double gameTimeSeconds) {
  if (!started_ && gameTimeSeconds >= startAt_) _Start();
}

void MyData::_Start() {
  if (started_) return;
  started_ = true;
  auto balls = ReadStored<BallRecord>("BallData");
  if (balls && !balls->target.Empty()) {
    ballData_ = std::move(balls->target);
  } else {
    // Every player owns the default skin; an empty owned list would leave nothing to play with.
    ballData_.Clear();
    ballData_.Add(_DefultBallIndex, std::string(_DefultBallName));
  }
  Call(Links().ComleteBall, static_cast<int>(ballData_.Count()));
  const int stored = Store().GetInt("BallIndex", _DefultBallIndex);
  // A broken owned list has had its error line; the choice then falls back with it.
  const bool listBroken = !balls && !Store().GetString("BallData").empty();
  if (!listBroken && (!IsBallIndex(stored) || !ballData_.Contains(stored))) {
    engine::Log::Error("MyData: the stored ball skin " + std::to_string(stored) +
                       " is not an owned skin; the default skin is in use");
  }
  SetCurBall(stored);
  InitEndLess();
  target_btn = Store().GetInt("_OpenTargetBtn", 0) == 1;
}

std::string MyData::GetLanguage() {
  std::string key = Call(Links().GetLanguage);
  return key.empty() ? std::string("English") : key;
}

void MyData::Set_Coin(int value) {
  coin = value;
  Store().SetInt("Coin", coin);
  Call(Links().SetGlobalData);
}

void MyData::SetBomNum(int value) {
  bomNum = value;
  if (value >= 0) Store().SetInt("BomNum", value);
}

void MyData::SetOneLineNum(int value) {
  onelineNum = value;
  if (value >= 0) Store().SetInt("onelineNum", value);
}

void MyData::SetTaotaoNum(int value) {
  taotao = value;
  if (value >= 0) Store().SetInt("TaotaoNum", value);
}

void MyData::SetAddBallNum(int value) {
  addballNum = value;
  if (value >= 0) Store().SetInt("AddBallNum", value);
}

void MyData::Set_OpenTarget(int value) {
  int old = openTarget;
  if (value <= 0) {
    openTarget = 0;
    NowTargetNumZore = true;
  } else {
    openTarget = value;
    NowTargetNumZore = false;
  }
  Store().SetInt("_OpenTarget", openTarget);
  if (openTarget < old) Call(Links().OnTarget);
  Call(Links().TargetIcon);
}

void MyData::Set_OpenTargetBtn(bool on) {
  target_btn = on;
  NowTargetNumZore = false;
  Store().SetInt("_OpenTargetBtn", on ? 1 : 0);
}

bool MyData::SetReward(int rewardGold) {
  // Widened so that a huge reward or charge cannot overflow.
  long long c = static_cast<long long>(coin) + rewardGold;
  if (rewardGold < 0) {
    if (c < 0) return false;
    Set_Coin(static_cast<int>(c));
    return true;
  }
  if (c > std::numeric_limits<int>::max()) c = std::numeric_limits<int>::max();
  Set_Coin(static_cast<int>(c));
  Call(Links().PlayOneShot, std::string_view("Sound/line_dingding"));
  return true;
}

void MyData::SetCurBall(int index) {
  if (!IsBallIndex(index) || !ballData_.Contains(index)) index = _DefultBallIndex;
  ballindex = index;
  const std::string* name = ballData_.Find(index);
  ballType_ =
      Call(Links().GetItemURL, name ? std::string_view(*name) : std::string_view(_DefultBallName));
  Store().SetInt("BallIndex", index);
}

void MyData::MBall(int index, const std::string& name) {
  // The owned list must be loaded before it changes, or the load would undo the purchase.
  if (!started_) _Start();
  if (ballData_.Contains(index)) return;
  if (!IsBallIndex(index)) {
    engine::Log::Error("MyData: ball skin " + std::to_string(index) +
                       " is not in the catalogue; not added");
    return;
  }
  ballData_.Add(index, name.empty() ? GetBallName(index) : name);
  StoreBallData();
  Call(Links().ComleteBall, static_cast<int>(ballData_.Count()));
}

void MyData::StoreBallData() {
  BallRecord record(ballData_);
  Store().SetString("BallData", record.ToJson());
}

void MyData::StoreStarLv() {
  StarRecord record(starLv_);
  Store().SetString("_StarLv", record.ToJson());
}

void MyData::UpdateLevel(int lv) {
  if (lv != openMaxLv) return;
  openMaxLv = engine::SaturatingAdd(lv, 1);
  Call(Links().ChengJiuUpdateLv, openMaxLv);
}

void MyData::UpdateSUMLV(int lv) {
  SUM_LV = lv;
  Call(Links().RefreshLevelList);
}

int MyData::GetStar(int temp) const {
  if (temp < 0 || temp > std::numeric_limits<std::uint16_t>::max()) return 0;
  const std::uint8_t* stars = starLv_.Find(static_cast<std::uint16_t>(temp));
  return stars ? *stars : 0;
}

int MyData::GetSumStar() const {
  int sum = 0;
  for (const auto& entry : starLv_) sum += entry.second;
  return sum;
}

int MyData::ShowStarNum() const {
  if (_Star3 == 0) return 0;
  if (_Lv_Score >= _Star3) return 3;
  if (_Lv_Score < _Star2) return 1;
  return 2;
}

int MyData::OverGame() {
  int s = ShowStarNum();
  if (_Level < 0 || _Level > std::numeric_limits<std::uint16_t>::max()) {
    engine::Log::Error("MyData: level " + std::to_string(_Level) + " cannot hold stars");
    return 0;
  }
  auto level = static_cast<std::uint16_t>(_Level);
  if (std::uint8_t* old = starLv_.Find(level)) {
    if (*old >= s) return 0;
    int before = *old;
    *old = static_cast<std::uint8_t>(s);
    ReportScore(GetSumStar());
    s -= before;
  } else {
    starLv_.Add(level, static_cast<std::uint8_t>(s));
    ReportScore(GetSumStar());
    Call(Links().CompleteLv);
  }
  Call(Links().Complete3Star, s);
  return s;
}

void MyData::ReportScore(int num) {
  StoreStarLv();
  // The overlay's star figure shows the new sum at once, not after the next coin change.
  Call(Links().SetGlobalData);
  Call(Links().ReportStarLeaderboard, num);
  Call(Links().SetUserLevel, num);
}

void MyData::JsAllScore(int n1, int n2) {
  n1 = n1 < 0 ? 0 : n1;
  n2 = n2 < 0 ? 0 : n2;
  // Single precision throughout, the block term added as a float, as the thresholds have
  // always been computed.
  long long blockTerm = 5LL * n1 * (n1 + 1LL);
  float sum = STAR3_LAST * 10.0f * static_cast<float>(n2) + static_cast<float>(blockTerm);
  constexpr float kMaxInt = 2147483520.0f;  // largest float below 2^31
  MaxScore = sum >= kMaxInt ? std::numeric_limits<int>::max() : static_cast<int>(sum);
  float star3 = static_cast<float>(MaxScore) * STAR3_PERCENT;
  _Star3 = static_cast<int>(std::floor(star3));
  float star2 = static_cast<float>(_Star3) * 0.7f;
  _Star2 = static_cast<int>(std::floor(star2));
  _Lv_Score = 0;
  CtrlIndex = -1;
}

void MyData::JsAllScore() {
  _Star2 = 0;
  _Star3 = 0;
  MaxScore = 0;
  _Lv_Score = EndLessScore;
}

int MyData::AddScore(int index, bool buff, int& _CurIndex) {
  if (index == CtrlIndex) {
    _CurCtlIndex = engine::SaturatingAdd(_CurCtlIndex, 1);
  } else {
    CtrlIndex = index;
    _Step_Score = 0;
    _PreLvScore = _Lv_Score;
    _CurCtlIndex = 1;
  }
  // Each block of a shot scores more than the one before: a long shot stops at the top of int.
  _Step_Score = engine::SaturatingAdd(_Step_Score, buff ? 30 : StepAddScore);
  if (Call(Links().ExtraBallBonusRunning)) _Step_Score = engine::SaturatingAdd(_Step_Score, 40);
  _Lv_Score = engine::SaturatingAdd(_Lv_Score, _Step_Score);
  _CurIndex = _CurCtlIndex;
  return _Lv_Score;
}

int MyData::BackScore() {
  _Lv_Score = _PreLvScore;
  return _Lv_Score;
}

int MyData::GetAtkLvNum() {
  std::string key = "LvNum" + std::to_string(_Level);
  int starts = engine::SaturatingAdd(Store().GetInt(key, 0), 1);
  Store().SetInt(key, starts);
  return starts;
}

int MyData::DownCount() const {
  return _GameModel == GameModel::EndLess ? EndLessIndex - 1 : 0;
}

bool MyData::IsFrist() {
  int seen = Store().GetInt("ISFirst", 0);
  Store().SetInt("ISFirst", 1);
  return seen == 0;
}

void MyData::SetSound(bool isSoundOff) {
  isSound = isSoundOff;
  Store().SetInt("isSound", isSoundOff ? 1 : 0);
  Call(Links().SetSoundVolume, isSoundOff ? 0.0f : 1.0f);
}

void MyData::InitEndLess() {
  // A stored value the game cannot have written is brought into range, with one error line
  // for the whole save: a huge ball count or height would stall the start for ever.
  std::string clamped;
  auto read = [&clamped](const char* key, int fallback, int lo, int hi) {
    const int stored = Store().GetInt(key, fallback);
    const int value = stored < lo ? lo : stored > hi ? hi : stored;
    if (value != stored) {
      clamped += clamped.empty() ? "" : ", ";
      clamped += std::string(key) + " " + std::to_string(stored) + " -> " + std::to_string(value);
    }
    return value;
  };
  EndLessIndex = read("EndLessIndex", 0, 0, kMaxEndlessRows);
  EndLessScore = read("EndLessScore", 0, 0, std::numeric_limits<int>::max());
  EndLessHeight = read("EndLessHeight", 0, 0, kMaxEndlessRows + 10);
  EndLessBallNum = read("EndLessBallNum", 1, 1, kMaxEndlessBalls);
  if (!clamped.empty())
    engine::Log::Error("MyData: saved endless game out of range (" + clamped + ")");
  if (auto nums = ReadStored<Serialization<int>>("BlockNumArr"))
    BlockNumArr = std::move(nums->target);
  if (auto codes = ReadStored<Serialization<std::uint8_t>>("BlockTypeArr"))
    BlockTypeArr = std::move(codes->target);
}

void MyData::SaveEndLess() {
  // The six values are one saved game: a process killed in the middle keeps the old one whole.
  engine::SettingsGroup group(Store());
  Store().SetInt("EndLessIndex", EndLessIndex);
  Store().SetInt("EndLessScore", EndLessScore);
  Store().SetInt("EndLessHeight", EndLessHeight);
  Store().SetInt("EndLessBallNum", EndLessBallNum);
  Store().SetString("BlockNumArr", Serialization<int>(BlockNumArr).ToJson());
  Store().SetString("BlockTypeArr", Serialization<std::uint8_t>(BlockTypeArr).ToJson());
}
