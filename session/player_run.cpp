/*
 * Plays one level from setup to result, with a player model deciding the aims, tools and
 * continues. A private context, settings store, profile and level data are built first, then the
 * window that uses them. One loop then dispatches input, ticks the clock and updates the window,
 * and asks the model for a move only on ticks when the window waits for one.
 */
#include "session/player_run.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/context.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "session/lv_data.h"

using engine::Vector2;

namespace {

// The price of the continue offered after the loss that just came (one more than before).
constexpr int kPricePerContinue = 100;

}  // namespace

PlayerLevelResult PlayLevelAsPlayer(int level, const PlayerLevelOptions& options) {
  PlayerLevelResult res;
  BotLevelResult& out = res.game;
  out.level = level;
  out.result = "stopped";
  const LvData* levels = LvData::inst();
  if (levels == nullptr) {
    engine::Log::Error("PlayLevelAsPlayer: needs the level data");
    return res;
  }
  // Read before the new context and written back after it, so the profile starts with the caller's
  // level count.
  const int levelCount = MyData::SUM_LV;
  // Declared ahead of the profile, level data and window, so it is destroyed after them.
  engine::Context context;
  engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  engine::SettingsStore::inst().SetInt("Coin", options.coins);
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
  PlayerOptions po = options.player;
  // Mixes three numbers so that aim errors differ by level and by game seed: seeds 1 and 1 at
  // level 5 give 1000003 + 7919 + 5 = 1007927. Overflow just wraps, as the type is unsigned.
  po.seed = po.seed * 1000003ull + options.seed * 7919ull + static_cast<std::uint64_t>(level);
  PlayerModel player(po);
  // A round of the longest kind, then the next aim: a game that waits no more is stopped.
  constexpr std::int64_t kMaxWait = 31000;
  // 120 rounds allow 121 * 31000 = 3751000 ticks in total.
  const std::int64_t maxTicks = static_cast<std::int64_t>(options.maxRounds + 1) * kMaxWait;
  std::int64_t lastAim = 0;
  std::int64_t aimedAt = -1;
  bool thresholds = false;
  while (!wnd.IsGameOver() && out.ticks < maxTicks && out.ticks - lastAim < kMaxWait) {
    if (wnd.IsFail()) {
      // With a ClearLineNum of 0 the price is 100, with 2 it is 300.
      const int price = kPricePerContinue * (wnd.ClearLineNum() + 1);
      if (GameWnd::links.continueGame == nullptr || !player.TakesContinue(profile._Coin(), price))
        break;
      wnd.OfferContinue();
      profile.SetReward(-price);
      GameWnd::links.continueGame(wnd);
      ++res.continues;
      if (wnd.IsFail()) break;
    }
    input.Dispatch(&wnd);
    engine::Clock::inst().OnTick();
    wnd.Update(16);
    ++out.ticks;
    const bool waiting = wnd.CanCtl() && !wnd.BackPanelVisible() && !wnd.IsStopTime() &&
                         !wnd.IsGameOver() && !wnd.IsFail();
    if (!waiting) continue;
    lastAim = out.ticks;
    // A shot was under way and the window waits again, so the round is over. A tool press leaves
    // aimedAt at -1 and is not timed.
    if (aimedAt >= 0) {
      out.longestRound = std::max(out.longestRound, static_cast<int>(out.ticks - aimedAt));
      aimedAt = -1;
    }
    if (!thresholds) {
      thresholds = true;
      out.star2 = profile._Star2;
      out.star3 = profile._Star3;
      out.maxScore = profile.MaxScore;
    }
    // Tested after the timing above, so the last permitted round still counts towards
    // longestRound.
    if (wnd.Launches() >= options.maxRounds) break;
    if (const std::optional<GameWnd::Input> tool = player.ToolToUse(wnd)) {
      // The button as a person presses it; the shot waits for the next tick.
      switch (*tool) {
        case GameWnd::Input::ZhaOneLine:
          wnd.ZhaOneLine();
          break;
        case GameWnd::Input::ScreenBom:
          wnd.ScreenBom();
          break;
        default:
          break;
      }
      ++res.tools;
      continue;
    }
    TapAlong(wnd, player.Choose(wnd));
    aimedAt = out.ticks;
  }
  // aimedAt is still 0 or more here if the loop ended during a shot.
  FinishResult(wnd, profile, aimedAt, out);
  return res;
}
