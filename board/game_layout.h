#pragma once
// The board's frame and grid: board units of the 640 x 1136 design in the board container's
// local frame, x to the right, y downwards. 9 columns x 11 rows of 68-unit tiles; column 0 is
// the rightmost, row 0 the bottom row. The play field spans x 10..630 and y 0..748.
#include <array>

#include "engine/vector2.h"

using engine::Vector2;

class BoardWorld;
class WallBlock;

class PoolsMgr;

class GameLayout {
 public:
  static constexpr int PX = 68;                 // tile pitch, units
  static constexpr int row = 9;                 // columns of the grid
  static constexpr int MaxLine = 11;            // rows of the link grid (0..10)
  static constexpr int MaxRow = 11;             // same figure
  static constexpr int row_index = 10;          // highest row index
  static constexpr int MaxVis = 9;              // highest row in which a block is seen
  static constexpr int offx = 12;               // x of the board's left edge
  static constexpr int width = 612;             // width of the tile area, 9 x 68
  static constexpr int height = 748;            // y of the board's bottom edge, 11 x 68
  static constexpr int right = 624;             // x of column 0's right edge
  static constexpr int kTiles = row * MaxLine;  // tile indices 0..98
  static constexpr float kLaunchLine = 747.0f;  // y of the line balls launch from and land on
  // Where the board container sits in the 640 x 1136 design (the board frame's origin).
  static constexpr Vector2 kOrigin{0.0f, 200.0f};
  static constexpr short LeftWall = 0;
  static constexpr short RightWall = 1;
  static constexpr short UpWall = 2;
  static constexpr short DownWall = 3;
  static constexpr std::array<int, 4> wall_index = {0, 1, 2, 3};

  // One wall: corners p1..p4 (the edge line runs p1 -> p4), inward normal, bottom flag.
  struct WallData {
    Vector2 p1, p2, p3, p4;
    Vector2 normal;
    bool isBottom;
  };
  // The walls by index: left, right, top, bottom.
  static constexpr std::array<WallData, 4> kWalls = {{
      {{10, 0}, {-10, 0}, {-10, 748}, {10, 748}, {1, 0}, false},
      {{630, 0}, {660, 0}, {660, 748}, {630, 748}, {-1, 0}, false},
      {{0, 0}, {0, -20}, {640, -20}, {640, 0}, {0, 1}, false},
      {{0, 748}, {0, 808}, {640, 808}, {640, 748}, {0, -1}, true},
  }};

  // Inner faces of the side walls: the play field's x range.
  static constexpr float kLeftFace = kWalls[LeftWall].p1.x;
  static constexpr float kRightFace = kWalls[RightWall].p1.x;
  // Launch point of a new game with the 28-unit default ball: (636 / 2, 747 - 14).
  static constexpr Vector2 kStartPoint{318.0f, 733.0f};

  // 636; half of it is the x of a new level's launch point.
  static constexpr int sumWidth() { return 636; }

  // Anchor of tile (num_x, num_y): its cell's bottom-right corner (624 - 68x, 748 - 68y).
  static constexpr Vector2 GetPos(int num_x, int num_y) {
    return {static_cast<float>(right - PX * num_x), static_cast<float>(height - PX * num_y)};
  }
  // Centre of tile (num_x, num_y)'s cell.
  static constexpr Vector2 CellCentre(int num_x, int num_y) {
    return GetPos(num_x, num_y) - Vector2(PX / 2.0f, PX / 2.0f);
  }
  // Column and row of a tile index.
  static constexpr int Column(int index) { return index % row; }
  static constexpr int Row(int index) { return index / row; }
  // Column and row of a tile index (row 10 is not clamped) and the tile's anchor. The last
  // argument is unused.
  static Vector2 GetPos(int index, int& num_x, int& num_y, Vector2 pos = {});
  // Tile index x + 9y, unchecked.
  static constexpr short GetIndex(int x, int y) { return static_cast<short>(x + row * y); }

  // Gives `wall` the corners, normal, index and bottom flag of wall `wallIndex` (0..3).
  static void SetWall(WallBlock& wall, short wallIndex);

  // When the layout starts: takes the four walls from the board's pools, sets them from the
  // wall table and hands them to the board's world.
  void Start(BoardWorld& world);
};
