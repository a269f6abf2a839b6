#pragma once
// A level played headless by the autoplay bot with the round rules of level mode: the bot
// aims, the volley flies until every ball has landed, the round ends (spent special blocks go,
// temporary balls go, the board moves down a row above level 3 and takes the next row), a
// cleared board wins, a hit-point block at the launch line loses, and a board standing high
// comes down by itself between rounds with temporary double-attack balls. Used by the level
// validator, the level generator and the level tests.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/vector2.h"
#include "session/auto_aim.h"

class LvData;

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
};

// The tutorial direction of the first shot of levels 1 to 3 (board units, y up negative).
std::optional<engine::Vector2> TutorialDirection(int level);

// The outcome as one line of an expectations file: "<level> <result> <stars> <score> <rounds>".
std::string OutcomeLine(const BotLevelResult& result);

// Plays level `level` of `data` to its end. Needs the player profile (MyData::inst) for the
// score and the level number, and leaves it in level mode on that level. Starts from empty
// object pools and a clock at 0, so that a level plays the same whatever ran before; no game
// screen may be alive (the result is then "stopped", with an error line).
BotLevelResult PlayLevelWithBot(const LvData& data, int level, const BotLevelOptions& options);

// The same game played on the game screen itself, with every rule of the round (the level
// intro, the speed-up, the danger warning, ...) and the bot's aims sent as touches, as the
// command line's autoplay does. Needs the profile and the registered level data (LvData::inst)
// and no game screen alive; starts from empty pools and a clock at 0.
BotLevelResult PlayLevelOnScreen(int level, const BotLevelOptions& options);
