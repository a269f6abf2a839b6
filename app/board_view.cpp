#include "app/board_view.h"

#include "board/game_layout.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/screen.h"

namespace {

using engine::Color;
using engine::Vector2;

// The grid's right edge (column 0) and its bottom line (row 0).
constexpr int kAnchorX = GameLayout::offx + GameLayout::width;
constexpr int kAnchorY = GameLayout::height;
constexpr float kPx = GameLayout::PX;

constexpr Color kBackground = Color::Hex(0x141a2e);
constexpr Color kDesignArea = Color::Hex(0x1d2542);
constexpr Color kField = Color::Hex(0x222c52);
constexpr Color kTileLight = Color::Hex(0x2a3562);
constexpr Color kTileDark = Color::Hex(0x263059);
constexpr Color kGridLine = Color::Hex(0x3a4680);
constexpr Color kWall = Color::Hex(0x6c7bd0);
constexpr Color kBottomWall = Color::Hex(0xe0a040);
constexpr Color kFinger = Color::Hex(0xffffff, 0.6f);

void DrawBoard(engine::Canvas& canvas) {
  canvas.FillRect(10, 0, 620, 748, kField);
  for (int y = 0; y < GameLayout::MaxLine; ++y) {
    for (int x = 0; x < GameLayout::row; ++x) {
      // A tile's anchor is the bottom-right corner of its cell.
      Vector2 anchor{static_cast<float>(kAnchorX - GameLayout::PX * x),
                     static_cast<float>(kAnchorY - GameLayout::PX * y)};
      canvas.FillRect(anchor.x - kPx, anchor.y - kPx, kPx, kPx,
                      (x + y) % 2 == 0 ? kTileLight : kTileDark);
    }
  }
  const float left = static_cast<float>(kAnchorX - GameLayout::PX * GameLayout::row);
  for (int x = 0; x <= GameLayout::row; ++x) {
    float gx = static_cast<float>(kAnchorX - GameLayout::PX * x);
    canvas.DrawLine({gx, 0}, {gx, static_cast<float>(kAnchorY)}, 1.0f, kGridLine);
  }
  for (int y = 0; y <= GameLayout::MaxLine; ++y) {
    float gy = static_cast<float>(kAnchorY - GameLayout::PX * y);
    canvas.DrawLine({left, gy}, {static_cast<float>(kAnchorX), gy}, 1.0f, kGridLine);
  }
  for (const GameLayout::WallData& wall : GameLayout::kWalls) {
    const Vector2 corners[4] = {wall.p1, wall.p2, wall.p3, wall.p4};
    canvas.FillPolygon(corners, 4, wall.isBottom ? kBottomWall : kWall);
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
  canvas.Scale(s, s);
  canvas.FillRect(0, 0, engine::Screen::kDesignWidth, engine::Screen::kDesignHeight, kDesignArea);
  canvas.Save();
  canvas.Translate(kBoardOriginX, kBoardOriginY);
  DrawBoard(canvas);
  canvas.Restore();
  if (input.IsDown()) {
    Vector2 p = input.Position();
    canvas.FillCircle(p.x, p.y, 14.0f, kFinger);
  }
  canvas.Restore();
}
