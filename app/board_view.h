#pragma once
// The picture of the empty board: the four walls and the 9 x 11 tile grid, drawn in design
// units at the screen's content scale. It stands in for the game screen until that exists, in
// a run without the interface's screens (which cover it).
namespace engine {
class Canvas;
class Input;
class Screen;
}  // namespace engine

// Draws one whole frame: the background, the board, and the finger while it is down.
void DrawBoardFrame(engine::Canvas& canvas, const engine::Screen& screen,
                    const engine::Input& input);
