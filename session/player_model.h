#pragma once
// A model of a person playing: it sees what the game shows (the board and the plain aim
// guide's line over it), picks a target as a player would, and aims with a Gaussian error of a
// few degrees. It never simulates a volley. When a loss is near it presses a tool's button if
// the tool can be paid for, and after a loss it takes the continue offer when it has the coins.
// It decides only; the caller sends its aims as touches and presses the buttons it names, so
// that its games record and replay like any other.
//
// A player is named on the command line as NAME[:KEY=VALUE,...]:
//   person   aims at what the guide's line crosses, 1 degree of error, tools and continues
//   casual   the same with 3 degrees of error
//   lowest   aims at the lowest brick, 1 degree of error, tools and continues
// and the keys change one option: error=DEGREES, target=guide|lowest, tools=on|off,
// continues=on|off, seed=N. For example "person:error=0.5,tools=off".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/random.h"
#include "engine/vector2.h"
#include "session/game_wnd.h"

struct PlayerOptions {
  enum class Target : int {
    Guide,   // the direction whose guide line meets the best target (low bricks, extra balls,
             // a way behind the bricks)
    Lowest,  // straight at the brick nearest the launch line
  };
  std::string name = "person";
  double aimError = 1.0;  // standard deviation of the aim, degrees
  Target target = Target::Guide;
  bool tools = true;      // presses a tool when a loss is near
  bool continues = true;  // takes the continue offer when it has the coins
  std::uint64_t seed = 1;
};

// Reads NAME[:KEY=VALUE,...]; none, with `error` set to one line, for an unknown name or key or
// a bad value.
std::optional<PlayerOptions> ParsePlayer(std::string_view text, std::string& error);
// The lines of --help that describe the players.
std::string PlayerHelp();

class PlayerModel {
 public:
  explicit PlayerModel(PlayerOptions options);

  // The direction of the next shot from the board of `wnd`, with the aim error (unit length,
  // within the allowed angles).
  engine::Vector2 Choose(const GameWnd& wnd);
  // The direction the player means, before the error.
  engine::Vector2 Intended(const GameWnd& wnd) const;
  // The tool button to press before this shot, when a loss is near and a tool can be paid for
  // (one tool a round).
  std::optional<GameWnd::Input> ToolToUse(const GameWnd& wnd);
  // After a loss: whether the player takes the continue offer that costs `price` coins.
  bool TakesContinue(int coins, int price) const { return options_.continues && coins >= price; }

  const PlayerOptions& options() const { return options_; }

 private:
  PlayerOptions options_;
  engine::RandomStream random_;
  int toolRound_ = -1;  // the launch number of the round a tool was pressed in
};
