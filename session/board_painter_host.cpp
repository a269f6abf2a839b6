#include "session/board_painter_host.h"

BoardPainterHost::BoardPainterHost(std::function<BoardView()> source) : source_(std::move(source)) {
  SetTouchable(false);
  // The board changes on most frames: the interface keeps what lies under and over it.
  SetLive(true);
  // The board's extent below its origin (the top wall above it is drawn too).
  SetSize(BoardPainter::kWidth, BoardPainter::kTop + BoardPainter::kHeight);
}

void BoardPainterHost::Refresh() {
  if (source_ && painter_.Changed(source_())) gui::MarkLiveDirty();
}

void BoardPainterHost::DrawSelf(gui::DrawContext& dc) {
  if (source_) painter_.Draw(dc.canvas, source_());
}
