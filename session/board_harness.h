#pragma once
// A headless board for tests, benchmarks and the bot: lay out a small board (or a level of a
// level set), launch a volley along a direction, run logic ticks until every ball has landed,
// end the round, and read what was destroyed, what remains and where the next launch point
// is. The same layout and volley give the same result, bit for bit.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/block_type.h"
#include "engine/vector2.h"

using engine::Vector2;

class GameWnd;
class LvData;

// FNV-1a over every ball position (bits of x and y) and every block's index and number of a
// game screen's board.
std::uint64_t BoardHash(const GameWnd& wnd);

// The busiest board of the tests and benchmarks, in LayoutText's rows: bricks of 40 with
// triangles, bombs and beams, so that a volley sets off every kind of effect.
inline constexpr const char* kBusiestBoard =
    "40 #3:40 40 40 #18 40 40 #6:40 40\n"
    "40 40 #7:30 40 40 40 #10:30 40 40\n"
    "#5:40 40 40 #19 40 40 40 40 #4:40\n"
    ". . . . . . . . .\n"
    ". . . . . . . . .";

class BoardHarness {
 public:
  static constexpr int kTickMs = 16;

  // One block of a layout: tile index x + 9y (rows 1..9), code and number.
  struct Block {
    short index = 0;
    BlockType type = BlockType::ZfxBlock;
    int num = 1;
  };
  // A block as it stands on the board.
  struct Remaining {
    short index;
    BlockType type;
    int hp;  // hit points (0 for blocks without)
  };

  // A fresh game screen (it becomes GameWnd::inst for the harness's life).
  BoardHarness();
  // Drives the given screen (a screen type of the caller's that answers some facts itself).
  explicit BoardHarness(std::unique_ptr<GameWnd> wnd);
  ~BoardHarness();
  BoardHarness(const BoardHarness&) = delete;
  BoardHarness& operator=(const BoardHarness&) = delete;

  // Lays out `blocks` with `balls` balls at the launch point; radius 0 keeps the skin's size.
  void Layout(std::span<const Block> blocks, int balls, int radius = 0);
  // Lays out a board drawn as text: one line per row, the last line is row 1; nine cells per
  // line, left to right on screen (column 8 first). A cell is "." (empty), "<n>" (a square of
  // n), "d<n>" (double square), "f<n>" (fixed square), "#<code>" or "#<code>:<n>" (any kind by
  // its block code, e.g. "#18" a row beam, "#7:1" a row bomb of 1). False, with nothing laid
  // out, for text that is not such a board.
  bool LayoutText(std::string_view rows, int balls, int radius = 0);
  // Lays out level `level` of a level set, with its ball count, through the level walk.
  bool LayoutLevel(const LvData& data, int level);

  // Launches every ball along `dir` (normalised here).
  void Launch(Vector2 dir);
  // Runs one logic tick; true when the last ball of the round has landed in it (the balls are
  // then gathered at the launch point). Game time is the engine clock's: a caller that needs
  // it to run (the beams count it) advances the clock with each tick, as the game's loop does.
  bool Tick();
  // Runs ticks until every ball has landed, at most maxTicks; the ticks run, or -1.
  int RunUntilLanded(int maxTicks = 100000);
  // Ends the round: spent special blocks go, the balls are switched off and, when `descend`,
  // the board moves down a row. True when that lost the game.
  bool EndRound(bool descend);

  // The blocks on the board in the order of arrival.
  std::vector<Remaining> Blocks() const;
  // Blocks destroyed by hits since the layout.
  int Destroyed() const;
  // Where the next volley leaves from.
  Vector2 LaunchPoint() const;
  int BallCount() const;
  // Balls still in flight this round.
  int Flying() const;
  // FNV-1a over every ball position (bits of x and y) and every block's index and number.
  std::uint64_t Hash() const { return BoardHash(*wnd_); }

  GameWnd& wnd() { return *wnd_; }

 private:
  void Place(int balls, int radius);

  std::unique_ptr<GameWnd> wnd_;
  int destroyedAtLayout_ = 0;
};
