/*
 * Classifies level codes and counts the tiles that need a number, so that a type list can be
 * matched with its separate, shorter list of numbers.
 */
#include "board/block_type.h"

namespace LevelCodes {

bool IsKnown(int code) {
  return (code >= 0 && code <= 10) || (code >= 18 && code <= 21) || (code >= 24 && code <= 26);
}

bool TakesNumber(int code) {
  switch (code) {
    case 0:
    case 18:
    case 19:
    case 20:
    case 21:
    case 24:
    case 25:
      return false;
    default:
      return true;
  }
}

int NumberedTiles(const std::vector<std::uint8_t>& types) {
  int n = 0;
  for (std::uint8_t c : types) n += TakesNumber(c) ? 1 : 0;
  return n;
}

}  // namespace LevelCodes
