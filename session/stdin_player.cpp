/*
 * Turns one line of text from an outside program into a move, and writes the board's measures as
 * JSON text. The line is split at whitespace, then the word count and the first word together
 * choose the branch. A branch that matches gives its own error for a bad argument; a line that
 * fits none gets the general one. No state is kept between calls.
 */
#include "session/stdin_player.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "board/game_layout.h"
#include "engine/json.h"
#include "session/aim_guide.h"
#include "session/game_wnd.h"
#include "session/play_session.h"

namespace {

// An infinity or NaN counts as unreadable even if the parser takes it: NaN differs from 0, so it
// would otherwise pass the zero test for directions.
bool ReadFloat(const std::string& text, float& out) {
  return engine::ParseFloat(text, out) && std::isfinite(out);
}

std::string Num(float v) {
  return engine::FloatText(v);
}

}  // namespace

// On success `error` is left untouched, so the caller must go by the returned optional and not by
// an empty message.
std::optional<OutsideMove> ParseOutsideMove(std::string_view line, std::string& error) {
  std::istringstream words{std::string(line)};
  std::vector<std::string> w;
  for (std::string word; words >> word;) w.push_back(word);
  OutsideMove move;
  // The count must match exactly: "aim 3" or "aim 3 4 5" skips this branch and ends in the general
  // error.
  if (w.size() == 3 && (w[0] == "aim" || w[0] == "dir")) {
    move.kind = w[0] == "aim" ? OutsideMove::Kind::Aim : OutsideMove::Kind::Dir;
    // "aim 0 0" is a valid point, but "dir 0 0" points nowhere and is refused; "dir 0 1" passes
    // because one part is not 0.
    if (ReadFloat(w[1], move.value.x) && ReadFloat(w[2], move.value.y) &&
        (move.kind == OutsideMove::Kind::Aim || move.value.x != 0.0f || move.value.y != 0.0f)) {
      return move;
    }
    error = "'" + w[0] + "' needs two numbers" +
            std::string(move.kind == OutsideMove::Kind::Dir ? ", not both 0" : "");
    return std::nullopt;
  }
  if (w.size() == 2 && w[0] == "use") {
    move.kind = OutsideMove::Kind::Use;
    move.code = AimRecord::InputFrom(w[1]);
    // The level-start video is no tool a player presses during a round.
    if (move.code >= 0 && move.code != static_cast<int>(GameWnd::Input::AdsBtn)) return move;
    error = "unknown tool '" + w[1] + "' (bomb, moreballs, clearrow, shield, undo, drop)";
    return std::nullopt;
  }
  // A negative code marks an unknown name, as for the tools above.
  if (w.size() == 2 && w[0] == "choice") {
    move.kind = OutsideMove::Kind::Choice;
    move.code = AimRecord::ChoiceFrom(w[1]);
    if (move.code >= 0) return move;
    error = "unknown choice '" + w[1] + "' (continue, home)";
    return std::nullopt;
  }
  error = "not understood: '" + std::string(line) + "' (aim X Y, dir DX DY, use TOOL, choice NAME)";
  return std::nullopt;
}

std::string StdinPlayerHelp() {
  return "  --player stdin      a program plays over standard input and output: at each wait the\n"
         "                      game writes the --trace ready line with the launch point and the\n"
         "                      board's geometry (or, after a loss, a choice line) and reads one\n"
         "                      line: aim X Y (board units), dir DX DY, use TOOL (bomb,\n"
         "                      moreballs, clearrow, shield, undo, drop) or choice NAME\n"
         "                      (continue, home); a bad line gets an error line on standard\n"
         "                      error and the game waits again; the end of input stops the game\n";
}

// The result is a run of members without outer braces or a leading comma, so the caller must place
// it inside an object it has opened itself.
std::string BoardGeometryJson(engine::Vector2 launch, int ballRadius) {
  const engine::Vector2 tile00 = GameLayout::CellCentre(0, 0);
  // One cell further in both directions, so the difference in x is the column step and the
  // difference in y the row step, each with its sign.
  const engine::Vector2 tile11 = GameLayout::CellCentre(1, 1);
  return "\"launch\":[" + Num(launch.x) + "," + Num(launch.y) +
         "],\"radius\":" + std::to_string(ballRadius) +
         ",\"geometry\":{\"tile\":" + std::to_string(GameLayout::PX) +
         ",\"columns\":" + std::to_string(GameLayout::row) +
         ",\"rows\":" + std::to_string(GameLayout::MaxLine) +
         ",\"tile_index\":\"column + 9 * row\"" + ",\"centre_of_tile_0\":[" + Num(tile00.x) + "," +
         Num(tile00.y) + "],\"column_step\":" + Num(tile11.x - tile00.x) +
         ",\"row_step\":" + Num(tile11.y - tile00.y) +
         ",\"left_wall\":" + Num(GameLayout::kLeftFace) +
         ",\"right_wall\":" + Num(GameLayout::kRightFace) + ",\"top_wall\":0" +
         ",\"launch_line\":" + Num(GameLayout::kLaunchLine) + ",\"flattest\":[[" +
         Num(Guidelines::leftMin.x) + "," + Num(Guidelines::leftMin.y) + "],[" +
         Num(Guidelines::rightMin.x) + "," + Num(Guidelines::rightMin.y) + "]]}";
}
