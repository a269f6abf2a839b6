#pragma once
// The autoplay bot's brain. Given the board as it stands (blocks, balls, launch point, level
// and mode) it picks the direction of the next volley, within the allowed angles. It plays
// each candidate direction on a private copy of the board with the same simulation code,
// headless, and scores what comes out: a cleared board first, then no loss, then blocks
// destroyed, hit points taken, balls gained and how far the remaining blocks stand from the
// launch line.
//
// Thinking leaves the live game exactly as it was: the private board is a board world of its
// own (no game screen is built) whose balls and blocks report only to it, come from pools of
// its own and draw from a stream of its own, played in an engine context of its own; the game
// screen instance, the random generator, the game clock, the toolkit's delayed calls and the
// running score are untouched. The choice itself is deterministic: the same board and options
// give the same direction. Thinking is bounded as a round is: once a tried volley runs into
// the round's bound (a board that keeps turning the balls), no further direction is tried and
// the best so far is taken.
#include <cstdint>
#include <optional>
#include <vector>

#include "board/block_type.h"
#include "board/game_layout.h"
#include "engine/vector2.h"

class GameWnd;

// The board as the bot sees it.
struct AimBoard {
  struct Block {
    short index = 0;  // tile index x + 9y
    BlockType type = BlockType::ZfxBlock;
    int hp = 0;   // hit points now (0 for blocks without)
    int num = 0;  // number as placed (the double square's is twice the level's number)
  };
  // A row that has not come onto the board yet (it enters at the top as the board descends).
  struct Waiting {
    int row = 0;  // model row
    std::uint16_t index = 0;
    BlockType type = BlockType::ZfxBlock;
    int num = 0;
  };

  std::vector<Block> blocks;     // on the board, in order of arrival
  std::vector<Waiting> waiting;  // the level model's rows still to come
  int balls = 0;                 // balls at the launch point
  int doubleBalls = 0;           // of them, double-attack balls (listed first)
  int shield = 0;                // shield charges of every ball
  int radius = 0;                // ball radius, 0 for the skin in use
  engine::Vector2 launch = GameLayout::kStartPoint;
  bool descends = true;  // the board moves down a row after the round (endless, or above 3)
  int level = 0;         // the level played (0: none); on the first, balls count one contact
  bool endless = false;  // played in endless mode
  // The tutorial direction a first shot snaps to, when it is within its snapping angle.
  std::optional<engine::Vector2> tutorial;
};

// What one simulated volley did.
struct AimOutcome {
  bool cleared = false;     // no hit-point block and no waiting row left after the round
  bool lost = false;        // the descent brought a hit-point block to the launch line
  int destroyed = 0;        // hit-point blocks destroyed
  int damage = 0;           // hit points taken
  int ballsGained = 0;      // balls added by add-ball blocks
  int ticks = 0;            // logic ticks until every ball had landed
  bool calledDown = false;  // the volley ran into the round's bound and was called down
  double value = 0.0;       // the bot's score of the outcome (higher is better)
};

class AutoAim {
 public:
  struct Options {
    int coarse = 29;         // directions tried evenly over the allowed angles
    int refine = 4;          // extra directions around each of the best two coarse ones
    int maxTicks = 30000;    // a volley still flying after this many ticks counts as it stands
    std::uint64_t seed = 1;  // the simulation's own random draws (random-direction blocks)
  };

  AutoAim();
  explicit AutoAim(Options options);

  // The board of a game screen waiting for a shot.
  static AimBoard Capture(const GameWnd& wnd);

  // The direction of the next volley (unit length, within the allowed angles).
  engine::Vector2 Choose(const AimBoard& board);
  // Shorthand: the board of a game screen.
  engine::Vector2 Choose(const GameWnd& wnd) { return Choose(Capture(wnd)); }

  // Plays one volley along `dir` on a private copy of `board` and scores it.
  AimOutcome Try(const AimBoard& board, engine::Vector2 dir);

  // A touch point in board coordinates that aims along `dir` from `launch` as the aiming
  // handler reads it: far along the ray (for precision) and inside the board above the
  // launch line.
  static engine::Vector2 TouchFor(engine::Vector2 launch, engine::Vector2 dir);
  // A direction clamped to the allowed angles, as the aim guide clamps it (unit length).
  static engine::Vector2 Allowed(engine::Vector2 dir);

  // Work done so far: volleys simulated and logic ticks they ran.
  std::int64_t volleys() const { return volleys_; }
  std::int64_t ticks() const { return ticks_; }

 private:
  Options options_;
  std::int64_t volleys_ = 0;
  std::int64_t ticks_ = 0;
};
