#include "session/board_painter_host.h"

BoardPainterHost::BoardPainterHost(std::function<BoardView()> source) : source_(std::move(source)) {
  SetTouchable(false);
  // The board's extent below its origin (the top wall above it is drawn too).
  SetSize(BoardPainter::kWidth, BoardPainter::kTop + BoardPainter::kHeight);
}

void BoardPainterHost::Refresh() {
  if (source_ && painter_.Changed(source_())) gui::MarkDirty();
}

void BoardPainterHost::DrawSelf(gui::DrawContext& dc) {
  if (source_) painter_.Draw(dc.canvas, source_());
}
