#pragma once
// The board painter as an interface object: added to the game screen's board container
// ("boxs", whose local frame is the board's), it draws the board when the interface draws and
// tells the interface to redraw when the board changed. It lets every touch through.
#include <functional>

#include "gui/gobject.h"
#include "session/board_painter.h"

class BoardPainterHost : public gui::GObject {
 public:
  // `source` answers what the board shows now; it is asked at every check and every draw.
  explicit BoardPainterHost(std::function<BoardView()> source);

  // Each drawn frame, before the interface draws: tells the interface that the board (a live
  // object) must be drawn again when it looks different from its last drawing.
  void Refresh();

  BoardPainter& painter() { return painter_; }

 protected:
  void DrawSelf(gui::DrawContext& dc) override;

 private:
  std::function<BoardView()> source_;
  BoardPainter painter_;
};
