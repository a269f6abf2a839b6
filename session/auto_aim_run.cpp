#include "session/auto_aim_run.h"

#include <algorithm>

#include "board/board_harness.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "gui/timers.h"
#include "progress/my_data.h"
#include "session/aim_guide.h"
#include "session/game_wnd.h"
#include "session/lv_data.h"

using engine::Vector2;

namespace {

// The automatic descent waits this long between two steps (ms of game time).
constexpr int kBoxDownMs = 100;

// One logic tick of the round as the game runs it: the balls move, game time advances and
// the toolkit's delayed calls that fell due run. True when the last ball has landed.
bool GameTick(BoardHarness& harness) {
  const bool landed = harness.Tick();
  engine::Clock::inst().OnTick();
  gui::Timers::Update(static_cast<float>(engine::Clock::kTickSeconds));
  return landed;
}

int TicksOf(int ms) {
  return (ms + BoardHarness::kTickMs - 1) / BoardHarness::kTickMs;
}

}  // namespace

std::optional<Vector2> TutorialDirection(int level) {
  const Vector2 t = Guidelines::TutorialDir(level);
  if (t == Vector2{}) return std::nullopt;
  return t;
}

std::string OutcomeLine(const BotLevelResult& r) {
  return std::to_string(r.level) + " " + r.result + " " + std::to_string(r.stars) + " " +
         std::to_string(r.score) + " " + std::to_string(r.rounds);
}

BotLevelResult PlayLevelWithBot(const LvData& data, int level, const BotLevelOptions& options) {
  BotLevelResult out;
  out.level = level;
  out.result = "stopped";
  if (GameWnd::inst != nullptr || MyData::inst == nullptr) {
    engine::Log::Error("PlayLevelWithBot: needs the profile and no game screen alive");
    return out;
  }
  // A level plays the same whatever was played before it: fresh pools, the clock at 0 and no
  // delayed calls left over.
  PoolsMgr::Inst().Clear();
  engine::Clock::inst().Reset();
  gui::Timers::Isolate timers;
  MyData& profile = *MyData::inst;
  MyData::_GameModel = GameModel::Level;
  profile._Level = level;
  engine::Random::Seed(options.seed * 1000003ull + static_cast<std::uint64_t>(level));

  BoardHarness harness;
  GameWnd& wnd = harness.wnd();
  if (!harness.LayoutLevel(data, level)) return out;
  profile.JsAllScore(wnd.blocks.GetAllBoxNum(), wnd.blocks.GetLastBoxNum());
  out.star2 = profile._Star2;
  out.star3 = profile._Star3;
  out.maxScore = profile.MaxScore;
  const bool descends = level > 3;

  AutoAim bot(options.aim);
  while (out.rounds < options.maxRounds) {
    // A board standing high comes down by itself before the player aims, one row per step,
    // and each step gives half the permanent balls again as temporary double-attack balls.
    bool lost = false;
    while (descends && wnd.blocks._LastHeight()) {
      out.ticks += TicksOf(kBoxDownMs);
      const std::uint64_t before = harness.Hash();
      lost = harness.EndRound(true);
      // A board held up by a fixed block comes no further: stop rather than give balls for
      // ever.
      if (lost || harness.Hash() == before) break;
      const int n = (wnd._BallNum() - wnd._SubBallNum) / 2;
      wnd._SubBallNum += n;
      wnd.AddBall(n, true, true);
    }
    if (lost) {
      out.result = "lost";
      break;
    }

    AimBoard board = AutoAim::Capture(wnd);
    if (wnd.CtlIndex == 0) board.tutorial = TutorialDirection(level);
    const Vector2 dir = bot.Choose(board);
    harness.Launch(dir);
    ++out.rounds;
    int t = 0;
    while (!GameTick(harness) && ++t < options.aim.maxTicks) {
    }
    out.ticks += t + 1;

    // The round ends: the temporary balls go, then the board moves down.
    const bool lostNow = harness.EndRound(false);
    (void)lostNow;
    if (wnd._SubBallNum > 0) {
      wnd._ballmgr.ClearBalls(wnd._SubBallNum);
      wnd._SubBallNum = 0;
    }
    if (descends) {
      bool lastPush = false;
      if (wnd.blocks.DownBoxing(lastPush)) {
        out.result = "lost";
        break;
      }
      wnd.blocks.ClearLastLayerBuff();
      wnd.blocks.ChangeLine();
    }
    if (wnd.blocks.GameOver()) {
      out.result = "won";
      break;
    }
  }
  out.score = profile._Lv_Score;
  if (out.result == "won") out.stars = std::max(1, profile.ShowStarNum());
  out.thinkTicks = bot.ticks();
  return out;
}

BotLevelResult PlayLevelOnScreen(int level, const BotLevelOptions& options) {
  BotLevelResult out;
  out.level = level;
  out.result = "stopped";
  if (GameWnd::inst != nullptr || MyData::inst == nullptr || LvData::inst() == nullptr) {
    engine::Log::Error("PlayLevelOnScreen: needs the profile, the level data and no game screen");
    return out;
  }
  PoolsMgr::Inst().Clear();
  engine::Clock::inst().Reset();
  gui::Timers::Isolate timers;
  engine::Input& input = engine::Input::inst();
  input.Reset();
  MyData& profile = *MyData::inst;
  MyData::_GameModel = GameModel::Level;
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
  bool thresholds = false;
  while (!wnd._IsGameOver && !wnd._IsFail && out.ticks < maxTicks &&
         out.ticks - lastAim < maxWait) {
    input.Dispatch(&wnd);
    engine::Clock::inst().OnTick();
    wnd.Update(16);
    ++out.ticks;
    const bool waiting = wnd.CanCtl() && !wnd.backPanelVisible && !wnd.isStopTime &&
                         !wnd._IsGameOver && !wnd._IsFail;
    if (!waiting) continue;
    lastAim = out.ticks;
    if (!thresholds) {
      // The level has been laid out and its thresholds computed by now.
      thresholds = true;
      out.star2 = profile._Star2;
      out.star3 = profile._Star3;
      out.maxScore = profile.MaxScore;
    }
    if (wnd.CtlIndex >= options.maxRounds) break;
    const Vector2 at = AutoAim::TouchFor(wnd.endDot, bot.Choose(wnd)) + wnd.boxs.origin;
    input.Push({0, engine::TouchPhase::Began, at});
    input.Push({0, engine::TouchPhase::Ended, at});
  }
  out.rounds = wnd.CtlIndex;
  out.score = profile._Lv_Score;
  if (wnd._IsGameOver) {
    out.result = "won";
    out.stars = std::max(1, profile.ShowStarNum());
  } else if (wnd._IsFail) {
    out.result = "lost";
  }
  out.thinkTicks = bot.ticks();
  return out;
}
