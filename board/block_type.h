#pragma once
// Block codes of the level file and of the saved endless board. The same numbers are the
// block kinds of the object pools.
#include <cstdint>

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
