#pragma once
// One level of the level set, and the readers of the level file and the ball-count file.
//
// Level file:      {"target":[{"LvNum":[..],"LvType":[..]}, ...]}  (level L is entry L - 1)
// Ball-count file: {"target":[66,70,...]}                          (balls of level 1, 2, ...)
// Every number is an integer in 0..255. A file that breaks any rule is refused as a whole
// with one error line, so the caller keeps the data it had.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/block_type.h"

struct LvUnit {
  // The numbers (hit points) of the tiles whose code takes a number, in tile order.
  std::vector<std::uint8_t> LvNum;
  // One block code per tile, nine per row, lowest row first; entry j is tile j + 9. 0 = empty.
  std::vector<std::uint8_t> LvType;
};

// The first levels teach the game: their board never moves down, so each of their blocks must
// stand where the board shows it from the start (rows 1 to GameLayout::MaxVis).
inline constexpr int kLevelsWithoutDescent = 3;

// Longest LvType accepted: the last tile index (length - 1 + 9) still fits a 16-bit signed index.
inline constexpr std::size_t kMaxLevelTiles = 32758 - (32758 % 9);

// Parses a level file. Refuses (one error line naming the fault, nullopt) a text that is not
// JSON or not of the shape above, an empty set, a number outside 0..255, an unknown code, an
// LvType that is not whole rows of nine, a level with fewer numbers than numbered tiles, or a
// level that could never be won (a block of a level without descent above the rows shown).
// Extra numbers past the last numbered tile are never read and are accepted.
std::optional<std::vector<LvUnit>> ParseLevelFile(std::string_view text);

// Parses a ball-count file (refusals as above; an empty list is accepted).
std::optional<std::vector<std::uint8_t>> ParseBallFile(std::string_view text);

// Writes a level set / ball counts in the same formats (compact, members in order).
std::string WriteLevelFile(const std::vector<LvUnit>& levels);
std::string WriteBallFile(const std::vector<std::uint8_t>& balls);
