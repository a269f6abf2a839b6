/*
 * Turns tile indices into grid positions and sets up the four walls, each taken from the world's
 * pools, configured, then pushed to that world.
 */
#include "board/game_layout.h"

#include "board/board_world.h"
#include "board/pools.h"
#include "board/wall_block.h"

// Index 13 gives row 1, column 4 and the anchor (352, 680).
Vector2 GameLayout::GetPos(int index, int& num_x, int& num_y, Vector2 /*pos*/) {
  num_y = Row(index);
  num_x = Column(index);
  return GetPos(num_x, num_y);
}

void GameLayout::SetWall(WallBlock& wall, short wallIndex) {
  if (wallIndex < 0 || wallIndex > DownWall) return;
  const WallData& w = kWalls[static_cast<std::size_t>(wallIndex)];
  wall.SetValue(w.p1, w.p2, w.p3, w.p4, w.normal, wallIndex, w.isBottom);
}

void GameLayout::Start(BoardWorld& world) {
  for (short i = LeftWall; i <= DownWall; ++i) {
    WallBlock* wall = world.pools.GetValue<WallBlock>(PoolType::WallBlock);
    if (wall == nullptr) return;
    SetWall(*wall, i);
    wall->world = &world;
    world.Push(wall);
  }
}
