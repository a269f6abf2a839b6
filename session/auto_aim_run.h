#pragma once
// A level played headless by the autoplay bot on the game screen, to its end: won, lost, or
// stopped after too many rounds. Used by the level validator, the level generator and the
// level tests.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/vector2.h"
#include "session/auto_aim.h"

// The longest round a level of the set may take with the bot, in logic ticks (two minutes of
// game time): a level whose balls wander longer than that is made again.
inline constexpr int kLongestLevelRound = 7500;

struct BotLevelOptions {
  AutoAim::Options aim;
  int maxRounds = 120;     // a level still going after this many rounds is stopped
  std::uint64_t seed = 1;  // the game's random draws (mixed with the level number)
};

struct BotLevelResult {
  int level = 0;
  std::string result;  // "won", "lost" or "stopped"
  int stars = 0;       // 0 unless won; a won level has at least one
  int score = 0;
  int rounds = 0;
  std::int64_t ticks = 0;       // logic ticks of the game itself
  int star2 = 0;                // score for two stars
  int star3 = 0;                // score for three stars
  int maxScore = 0;             // the level's reference score
  std::int64_t thinkTicks = 0;  // ticks the bot simulated while choosing
  int longestRound = 0;         // logic ticks from an aim to the next wait for one, at most
};

// The tutorial direction of the first shot of levels 1 to 3 (board units, y up negative).
std::optional<engine::Vector2> TutorialDirection(int level);

// The outcome as one line of an expectations file: "<level> <result> <stars> <score> <rounds>".
std::string OutcomeLine(const BotLevelResult& result);

// Plays level `level` of the registered level data (LvData::inst, of MyData::SUM_LV levels) to
// its end on a game screen of its own, with every rule of the round, the bot's aims sent as
// touches as the command line's autoplay sends them. The game runs in a context of its own
// (a new profile on a store in memory, clock at 0, empty pools, its own delayed calls and
// random stream), so that a level plays the same whatever ran before and the caller's profile,
// screen and clock are left as they were. Without level data the result is "stopped", with an
// error line. A game that stops asking for aims is stopped.
BotLevelResult PlayLevelOnScreen(int level, const BotLevelOptions& options);

class GameWnd;
class MyData;
// Aims along `dir` from the launch point and lets go, as a player's touch on the screen does.
void TapAlong(GameWnd& wnd, engine::Vector2 dir);
// Fills the rounds, score, result and stars of a game that has stopped; a round still in flight
// (aimed at tick `aimedAt`, -1 for none) counts up to the end.
void FinishResult(const GameWnd& wnd, const MyData& profile, std::int64_t aimedAt,
                  BotLevelResult& out);
