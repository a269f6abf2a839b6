#include "app/board_view.h"

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/screen.h"

namespace {

using engine::Color;
using engine::Vector2;

// Board figures in the board container's frame.
constexpr int kPitch = 68;     // tile size
constexpr int kColumns = 9;    // column 0 is the rightmost
constexpr int kRows = 11;      // row 0 is the bottom row
constexpr int kAnchorX = 624;  // x of the right edge of column 0
constexpr int kAnchorY = 748;  // y of the bottom edge of row 0, the bottom line

// The four walls as their corner points: left, right, top, bottom.
constexpr Vector2 kWalls[4][4] = {
    {{10, 0}, {-10, 0}, {-10, 748}, {10, 748}},
    {{630, 0}, {660, 0}, {660, 748}, {630, 748}},
    {{0, 0}, {0, -20}, {640, -20}, {640, 0}},
    {{0, 748}, {0, 808}, {640, 808}, {640, 748}},
};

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
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      float right = static_cast<float>(kAnchorX - kPitch * x);
      float bottom = static_cast<float>(kAnchorY - kPitch * y);
      canvas.FillRect(right - kPitch, bottom - kPitch, kPitch, kPitch,
                      (x + y) % 2 == 0 ? kTileLight : kTileDark);
    }
  }
  const float left = static_cast<float>(kAnchorX - kPitch * kColumns);
  for (int x = 0; x <= kColumns; ++x) {
    float gx = static_cast<float>(kAnchorX - kPitch * x);
    canvas.DrawLine({gx, 0}, {gx, static_cast<float>(kAnchorY)}, 1.0f, kGridLine);
  }
  for (int y = 0; y <= kRows; ++y) {
    float gy = static_cast<float>(kAnchorY - kPitch * y);
    canvas.DrawLine({left, gy}, {static_cast<float>(kAnchorX), gy}, 1.0f, kGridLine);
  }
  for (int w = 0; w < 4; ++w) canvas.FillPolygon(kWalls[w], 4, w == 3 ? kBottomWall : kWall);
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
