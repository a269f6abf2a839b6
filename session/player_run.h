#pragma once
// A level played headless by the player model on the game screen, to its end, with every rule
// of the round: its aims are sent as touches, its tools pressed as buttons and its continues
// paid from the profile's coins. Used by the level validator and the level generator.
#include <cstdint>

#include "session/auto_aim_run.h"
#include "session/player_model.h"

struct PlayerLevelOptions {
  PlayerOptions player;
  int coins = 100;         // the profile's coins at the start: what the player has earned so far
  int maxRounds = 120;     // a level still going after this many rounds is stopped
  std::uint64_t seed = 1;  // the game's random draws (mixed with the level number)
};

struct PlayerLevelResult {
  BotLevelResult game;  // thinkTicks stays 0: the model simulates nothing
  int tools = 0;        // tools pressed
  int continues = 0;    // continue offers taken
};

// Plays level `level` of the registered level data in a game context of its own (as
// PlayLevelOnScreen does). A lost game goes on when the player takes the continue and the
// game has a continue (GameWnd::links.continueGame); otherwise it ends lost.
PlayerLevelResult PlayLevelAsPlayer(int level, const PlayerLevelOptions& options);
