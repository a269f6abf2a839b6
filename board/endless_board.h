#pragma once
// A saved endless game as the block manager writes and reads it; the player profile holds one
// and stores it.
#include <cstdint>
#include <vector>

struct EndlessBoard {
  int EndLessIndex = 0;   // rounds played
  int EndLessScore = 0;   // score so far
  int EndLessHeight = 0;  // rows generated so far; 0: no saved board
  int EndLessBallNum = 1;
  std::vector<std::uint8_t> BlockTypeArr;  // the 99 tiles from row 2 up, block codes
  std::vector<int> BlockNumArr;            // numbers of the numbered tiles, in tile order
};
