#pragma once
// Block codes of the level file and of the saved endless board. The same numbers are the
// block kinds of the object pools.
#include <cstdint>
#include <vector>

enum class BlockType : std::int8_t {
  BuffBlock = -3,
  HPBlock = -2,
  WallBlock = -1,
  BlankBlock = 0,
  ZfxBlock = 1,
  ZfxBlockDouble = 2,
  LeftDownTrigngle = 3,
  RightDownTrigngle = 4,
  RightUpTrigngle = 5,
  LeftUpTrigngle = 6,
  BombOnePai = 7,
  BombOneRow = 8,
  BombShiZi = 9,
  Bomb3x3 = 10,
  AtkOnePai = 18,
  AtkOneRow = 19,
  AtkShiZi = 20,
  AddBlock = 21,
  RandomDirBlock = 24,
  ShowAddBlock = 25,
  FixedBlock = 26,
};

namespace LevelCodes {
// The codes a level may hold: 0 (empty), 1..10, 18..21, 24, 25, 26.
bool IsKnown(int code);
// Whether a tile of this code reads its number from LvNum. Every code does except 0 and the
// buff codes 18, 19, 20, 21, 24 and 25 (unknown codes above 25 count as taking one).
bool TakesNumber(int code);
// Number of tiles of `types` that read a number.
int NumberedTiles(const std::vector<std::uint8_t>& types);
}  // namespace LevelCodes
