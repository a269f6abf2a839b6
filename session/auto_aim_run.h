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

// Plays level `level` of the registered level data (LvData::inst) to its end on the game
// screen itself, with every rule of the round, the bot's aims sent as touches as the command
// line's autoplay sends them. Needs the player profile (MyData::inst), and leaves it in level
// mode; no game screen may be alive (the result is then "stopped", with an error line).
// Starts from empty object pools and a clock at 0, so that a level plays the same whatever
// ran before. A game that stops asking for aims is stopped.
BotLevelResult PlayLevelOnScreen(int level, const BotLevelOptions& options);
