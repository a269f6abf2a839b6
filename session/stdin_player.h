#pragma once
// An outside player that plays over standard input and output: a script, another bot or
// research code. At each wait the game writes one JSON line and reads one line back:
//   aim X Y         a touch in board units, as the record files write it
//   dir DX DY       a launch direction, as the trace's launch line writes it
//   use NAME        a tool: bomb, moreballs, clearrow, shield, undo, drop
//   choice NAME     when a window waits (a lost game): continue, or home to end the game
// A line the game cannot take gets one error line on standard error and the game waits again;
// the end of the input ends the game as --rounds does.
#include <optional>
#include <string>
#include <string_view>

#include "engine/vector2.h"

// What one line of the outside player asks for.
struct OutsideMove {
  enum class Kind { Aim, Dir, Use, Choice };
  Kind kind = Kind::Aim;
  engine::Vector2 value;  // the touch (Aim) or the direction (Dir)
  int code = 0;           // a GameWnd::Input (Use) or a GameWnd::Choice (Choice)
};

// Reads one line; none, with `error` set to one line, for a line that is none of the above.
std::optional<OutsideMove> ParseOutsideMove(std::string_view line, std::string& error);

// The lines of --help that describe the outside player.
std::string StdinPlayerHelp();

// What the wait line adds to the trace's ready line so that an outside player can aim: the
// launch point, the ball radius and the board's geometry (tile pitch, grid, walls, launch line,
// the flattest allowed directions, where tile (column, row) stands).
std::string BoardGeometryJson(engine::Vector2 launch, int ballRadius);
