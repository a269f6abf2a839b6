#include "app/board_view.h"

#include "board/game_layout.h"
#include "engine/canvas.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "session/board_painter.h"
#include "session/game_wnd.h"
#include "session/warring_mgr.h"
#include "ui/interface_start.h"

namespace {

using engine::Color;
using engine::Vector2;

constexpr Color kBackground = Color::Hex(0x141a2e);
constexpr Color kDesignArea = Color::Hex(0x1d2542);
constexpr Color kFinger = Color::Hex(0xffffff, 0.6f);

// The board: the game screen's when one exists, else the empty board.
void DrawBoard(engine::Canvas& canvas) {
  static BoardPainter painter;
  // An open game window paints its board itself.
  if (GameWnd::inst != nullptr && GameWnd::inst->IsOpen()) return;
  // Under the interface's own screens the empty board would flash through the splash's fade
  // before the main screen comes: it stands in only for a run without them.
  if (GameWnd::inst == nullptr && interface_start::Started()) return;
  if (GameWnd::inst != nullptr) {
    GameWnd& wnd = *GameWnd::inst;
    const bool warning = wnd.Warning() != nullptr && wnd.Warning()->Showing();
    painter.Draw(canvas,
                 BoardView::Of(wnd, engine::Clock::inst().GameTime(), warning, &wnd.Guide()));
  } else {
    painter.Draw(canvas, BoardView{});
  }
}

}  // namespace

void DrawBoardFrame(engine::Canvas& canvas, const engine::Screen& screen,
                    const engine::Input& input) {
  canvas.Clear(kBackground);
  canvas.Save();
  Vector2 offset = screen.DesignOffset();
  float s = screen.ContentScale();
  canvas.Translate(offset.x, offset.y);
  // Scaling after translating keeps the offset in window pixels: with offset 40 and scale 2,
  // design x 100 lands at 40 + 2 * 100 = 240.
  canvas.Scale(s, s);
  canvas.FillRect(0, 0, engine::Screen::kDesignWidth, engine::Screen::kDesignHeight, kDesignArea);
  canvas.Save();
  canvas.Translate(GameLayout::kOrigin.x, GameLayout::kOrigin.y);
  DrawBoard(canvas);
  canvas.Restore();
  if (input.IsDown()) {
    Vector2 p = input.Position();
    canvas.FillCircle(p.x, p.y, 14.0f, kFinger);
  }
  canvas.Restore();
}
