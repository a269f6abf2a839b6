#pragma once
// The four walls of the board by wall index (0 left, 1 right, 2 top, 3 bottom) and their hit
// flashes.
#include <array>
#include <span>

#include "board/wall_block.h"

class WallMgr {
 public:
  // Stores a wall in the first empty slot; other blocks leave the slot empty.
  void Push(BlockBase* block);
  // The wall array.
  std::span<WallBlock* const> GetBlock() const { return wallBlocks; }
  // Wall i, or null.
  WallBlock* operator[](int i) const;
  // Plays wall i's hit flash (counted here until the board's pictures exist).
  void Play(int index);

  std::array<WallBlock*, 4> wallBlocks{};
  std::array<int, 4> flashes{};
};
