#include "session/auto_aim_run.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/context.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "session/aim_guide.h"
#include "session/game_wnd.h"
#include "session/lv_data.h"

using engine::Vector2;

std::optional<Vector2> TutorialDirection(int level) {
  const Vector2 t = Guidelines::TutorialDir(level);
  if (t == Vector2{}) return std::nullopt;
  return t;
}

std::string OutcomeLine(const BotLevelResult& r) {
  return std::to_string(r.level) + " " + r.result + " " + std::to_string(r.stars) + " " +
         std::to_string(r.score) + " " + std::to_string(r.rounds);
}

BotLevelResult PlayLevelOnScreen(int level, const BotLevelOptions& options) {
  BotLevelResult out;
  out.level = level;
  out.result = "stopped";
  const LvData* levels = LvData::inst();
  if (levels == nullptr) {
    engine::Log::Error("PlayLevelOnScreen: needs the level data");
    return out;
  }
  const int levelCount = MyData::SUM_LV;
  // The level is played in a game context of its own, so that it plays the same whatever ran
  // before and leaves the caller's game as it was: a fresh profile on a store in memory, the
  // clock at 0, empty pools, its own delayed calls, input and random stream. Only the levels
  // are carried in.
  engine::Context context;
  engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  MyData::SUM_LV = levelCount;
  MyData::_GameModel = GameModel::Level;
  MyData profile(0.0);
  profile._Start();
  LvData data("", "");
  data.LvDatas = levels->LvDatas;
  data.ballNum = levels->ballNum;
  engine::Input& input = engine::Input::inst();
  engine::Random::Seed(options.seed * 1000003ull + static_cast<std::uint64_t>(level));

  GameWnd wnd;
  wnd.SelectLv(level);
  AutoAim bot(options.aim);
  const std::int64_t maxTicks =
      static_cast<std::int64_t>(options.maxRounds + 1) * (options.aim.maxTicks + 1000);
  // A game that stops asking for aims (a board held up above the line by a fixed block keeps
  // descending by itself) is stopped once a round's worth of ticks has passed without one.
  const std::int64_t maxWait = options.aim.maxTicks + 1000;
  std::int64_t lastAim = 0;
  std::int64_t aimedAt = -1;  // tick of the aim of the round in flight
  bool thresholds = false;
  while (!wnd.IsGameOver() && !wnd.IsFail() && out.ticks < maxTicks &&
         out.ticks - lastAim < maxWait) {
    input.Dispatch(&wnd);
    engine::Clock::inst().OnTick();
    wnd.Update(16);
    ++out.ticks;
    const bool waiting = wnd.CanCtl() && !wnd.BackPanelVisible() && !wnd.IsStopTime() &&
                         !wnd.IsGameOver() && !wnd.IsFail();
    if (!waiting) continue;
    lastAim = out.ticks;
    if (aimedAt >= 0) {
      out.longestRound = std::max(out.longestRound, static_cast<int>(out.ticks - aimedAt));
    }
    if (!thresholds) {
      // The level has been laid out and its thresholds computed by now.
      thresholds = true;
      out.star2 = profile._Star2;
      out.star3 = profile._Star3;
      out.maxScore = profile.MaxScore;
    }
    if (wnd.Launches() >= options.maxRounds) break;
    TapAlong(wnd, bot.Choose(wnd));
    aimedAt = out.ticks;
  }
  FinishResult(wnd, profile, aimedAt, out);
  out.thinkTicks = bot.ticks();
  return out;
}

void TapAlong(GameWnd& wnd, Vector2 dir) {
  const Vector2 at = AutoAim::TouchFor(wnd.LaunchPoint(), dir) + wnd.Boxs().origin;
  engine::Input& input = engine::Input::inst();
  input.Push({0, engine::TouchPhase::Began, at});
  input.Push({0, engine::TouchPhase::Ended, at});
}

void FinishResult(const GameWnd& wnd, const MyData& profile, std::int64_t aimedAt,
                  BotLevelResult& out) {
  if (aimedAt >= 0) {
    out.longestRound = std::max(out.longestRound, static_cast<int>(out.ticks - aimedAt));
  }
  out.rounds = wnd.Launches();
  out.score = profile._Lv_Score;
  if (wnd.IsGameOver()) {
    out.result = "won";
    out.stars = std::max(1, profile.ShowStarNum());
  } else if (wnd.IsFail()) {
    out.result = "lost";
  }
}
